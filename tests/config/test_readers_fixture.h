// A session for the reader tests: a scripted platform, an INI file and a log in a fresh
// temporary directory; the readers' messages in `said`, with helpers to read back what a
// message box would show and what the log would get.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "config/readers.h"
#include "core/session.h"
#include "support/scripted_platform.h"

namespace tv {
// For the test framework's failure output.
inline void PrintTo(const Message& m, std::ostream* os) {
  *os << "{kind " << static_cast<int>(m.kind) << ", \"" << m.text << "\", \"" << m.file << "\", "
      << m.line << "}";
}
}  // namespace tv

namespace tv::testing {

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "tvreaders-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir = templ;
    NewSession(false);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // A fresh session; `debug` turns the Debug lines of the log on.
  void NewSession(bool debug) {
    platform = std::make_unique<ScriptedPlatform>();
    s = std::make_unique<Session>(*platform, (dir / "tallivar.ini").string());
    s->log = Log((dir / "tallivar.log").string(), true, debug);
    std::filesystem::remove(dir / "tallivar.log");
    said.clear();
  }

  std::string Path(const std::string& name) const { return (dir / name).string(); }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The texts a message box would show, in order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const Message& m : said)
      if (m.kind == MessageKind::Report || m.kind == MessageKind::Notice) out.push_back(m.text);
    return out;
  }
  // The lines the log would get, each ended by '\n' (Debug lines with Debug on).
  std::string LogText() const {
    std::string out;
    for (const Message& m : said) {
      if (m.kind == MessageKind::Report || m.kind == MessageKind::Log ||
          (m.kind == MessageKind::Debug && s->log.debug()))
        out += m.text + "\n";
    }
    return out;
  }
  bool Logged(const std::string& text) const { return LogText().find(text) != std::string::npos; }
  std::vector<Message> Said() const { return std::vector<Message>(said.begin(), said.end()); }

  void ReadSqa(const std::string& text) { ReadSqaFixText(*s, text, "sqafix.cfg", said); }
  void ReadSquish(const std::string& text) { ReadSquishText(*s, text, "squish.cfg", said); }
  // Both files as the start-up reads them: sqafix.cfg, squish.cfg, the reconciliation.
  void ReadBoth(const std::string& sqa, const std::string& squish) {
    ReadSqa(sqa);
    ReadSquish(squish);
    ReconcileDescriptions(*s, said);
  }

  Store& st() { return s->store; }

  std::filesystem::path dir;
  std::unique_ptr<ScriptedPlatform> platform;
  std::unique_ptr<Session> s;
  Messages said;
};

// Addresses as "zone:net/node.point", with "!" after read-only ones, joined by blanks.
inline std::string Addrs(const TListLink& links) {
  std::string r;
  for (const TAreaLink& l : links) {
    if (!r.empty()) r += ' ';
    r += AddrFull(l, true);
    if (l.ReadOnly) r += '!';
  }
  return r;
}

inline std::string Join(const TextList& words) {
  std::string r;
  for (const std::string& w : words) {
    if (!r.empty()) r += '|';
    r += w;
  }
  return r;
}

inline TFidoAddr A(int z, int n, int f, int p = 0) {
  return TFidoAddr{static_cast<uint16_t>(z), static_cast<uint16_t>(n), static_cast<uint16_t>(f),
                   static_cast<uint16_t>(p)};
}

}  // namespace tv::testing
