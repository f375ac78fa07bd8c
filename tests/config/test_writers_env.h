// A session for the writer tests: scripted platform, an INI and both configuration paths in
// a scratch directory, what the readers and writers said, and small builders for areas and
// links.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/session.h"
#include "ops/save.h"
#include "support/scripted_platform.h"
#include "support/testutil.h"

namespace tvtest {

inline tv::TFidoAddr A(int z, int n, int f, int p = 0) {
  return tv::TFidoAddr{static_cast<uint16_t>(z), static_cast<uint16_t>(n), static_cast<uint16_t>(f),
                       static_cast<uint16_t>(p)};
}

struct WriterEnv {
  TempDir dir;
  tv::ScriptedPlatform platform;
  tv::Session s;
  tv::Messages said;

  WriterEnv() : s(platform, dir / "tallivar.ini") {
    s.ini.WriteString("COMMON", "Squish", squishPath());
    s.ini.WriteString("COMMON", "Sqafix", sqafixPath());
  }
  std::string squishPath() const { return dir / "squish.cfg"; }
  std::string sqafixPath() const { return dir / "sqafix.cfg"; }
  std::string logPath() const { return dir / "tallivar.log"; }

  void EnableLog(bool debug) { s.log = tv::Log(logPath(), true, debug); }
  // The lines the log would get from what was said, each ended by '\n' (Debug lines only after
  // EnableLog(true)).
  std::string LogText() const {
    std::string out;
    for (const tv::Message& m : said) {
      if (m.kind == tv::MessageKind::Report || m.kind == tv::MessageKind::Log ||
          (m.kind == tv::MessageKind::Debug && s.log.debug()))
        out += m.text + "\n";
    }
    return out;
  }
  // The texts said with `kind`, in order.
  std::vector<std::string> Said(tv::MessageKind kind) const {
    std::vector<std::string> out;
    for (const tv::Message& m : said)
      if (m.kind == kind) out.push_back(m.text);
    return out;
  }

  tv::TAreaRec& AddArea(const std::string& tag, const std::string& path = "c:\\msg\\x") {
    auto a = std::make_unique<tv::TAreaRec>();
    a->Tag = tag;
    a->Path = path;
    s.store.MaxTagLen = std::max(s.store.MaxTagLen, static_cast<int>(tag.size()));
    s.store.AreaList.push_back(std::move(a));
    return *s.store.AreaList.back();
  }
  tv::TLinkRec& AddLink(const tv::TFidoAddr& a, const std::string& password) {
    auto l = std::make_unique<tv::TLinkRec>();
    l->Addr = tv::TAreaLink(a);
    l->Password = password;
    return s.store.LinkList.Add(std::move(l));
  }
};

inline std::vector<std::string> SplitLf(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

// The save commands as the program runs them, each with a history of its own: "Save
// Squish.Cfg", "Save SqaFix.cfg", "Save all configs".
inline tv::Status SaveSquishCfg(tv::Session& s, tv::Messages& said) {
  tv::ops::History h;
  return tv::ops::Save(s, h, tv::ops::SaveWhat::Squish, said);
}
inline tv::Status savesqaClick(tv::Session& s, tv::Messages& said) {
  tv::ops::History h;
  return tv::ops::Save(s, h, tv::ops::SaveWhat::SqaFix, said);
}
inline tv::Status savebothconfig(tv::Session& s, tv::Messages& said) {
  tv::ops::History h;
  return tv::ops::Save(s, h, tv::ops::SaveWhat::Both, said);
}

}  // namespace tvtest
