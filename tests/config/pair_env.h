// A pair of configuration files loaded as the start-up loads them and saved with "Save all
// configs", and the store dumped as text so that two loads can be compared field by field.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "config/readers.h"
#include "config/writers.h"
#include "test_writers_env.h"

namespace tvtest {

struct Files {
  std::string squish, sqafix, passwords;  // passwords: empty when there is no list
};

// Everything the store holds that a save could lose, as text, so a failure shows the field.
// `withTail`: also the place of new NODE lines, which depends on where the file's lines stand.
inline std::string Dump(const tv::Session& s, bool withTail = true) {
  using namespace tv;
  const Store& st = s.store;
  std::ostringstream o;
  auto addr = [&](const TAreaLink& l) { return AddrFull(l, true) + (l.ReadOnly ? "R" : ""); };
  auto list = [&](const TListLink& v) {
    std::string t;
    for (const auto& l : v) t += addr(l) + ",";
    return t;
  };
  auto words = [](const TextList& v) {
    std::string t;
    for (const auto& w : v) t += w + "|";
    return t;
  };
  o << "main " << AddrFull(st.MainAddr, true);
  if (withTail) o << " tail " << st.NodeTailLine;
  o << "\n";
  for (const auto& ap : st.AreaList) {
    const TAreaRec& a = *ap;
    o << "area " << a.Tag << " " << a.Path << " x[" << words(a.ExtraFlags) << "] o["
      << words(a.SqaOptions) << "] l[" << list(a.Links) << "] y["
      << list(a.PassiveLinks)
      // Without Keep$ a purge value stands for the Squish base (the " -$" is not written).
      << "] " << int(a.Passthru)
      << int(a.SquishBase ||
             (!s.settings.KeepDollar && (a.MaxMsgs >= 0 || a.SkipMsgs >= 0 || a.MaxDays >= 0)))
      << int(a.HasGroupFlag) << int(a.HasDescFlag) << int(a.HasPassiveFlag) << int(a.IsLocal) << " "
      << a.MaxMsgs << "/" << a.SkipMsgs << "/" << a.MaxDays << " p"
      << (a.PrimaryAddr ? AddrFull(*a.PrimaryAddr, true) : "-") << " g" << a.Group << " d"
      << (a.Description ? "\"" + *a.Description + "\"" : "-") << " c[" << a.Comment << "] b["
      << words(a.BadWords) << "] r[" << list(a.OrphanRO) << "] sb[" << words(a.SqaBadWords)
      << "]\n";
  }
  for (int i = 0; i < st.LinkList.Count(); ++i) {
    const TLinkRec& l = st.LinkList[i];
    o << "link " << addr(l.Addr) << " " << l.Name << " " << l.Password << " " << int(l.AllGroups)
      << int(l.PwdSource) << int(l.NoGroupString) << " ";
    for (uint8_t g : l.Groups) o << int(g);
    o << " [" << words(l.Options) << "]\n";
  }
  for (const TDescRec& d : st.LeftDescs) o << "left " << d.RawLine << "\n";
  o << "dng " << st.DefaultNodeGroupsSeen;
  for (uint8_t g : st.DefaultNodeGroups) o << int(g);
  o << "\n";
  return o.str();
}

struct Loaded {
  WriterEnv env;
  std::string squishOut, sqafixOut;
};

// Writes the files into the session's directory and loads them as the start-up does;
// `configure` sets the settings first.
inline void LoadPair(WriterEnv& e, const Files& f,
                     const std::function<void(tv::Settings&)>& configure = {}) {
  if (configure) configure(e.s.settings);
  WriteFile(e.squishPath(), f.squish);
  WriteFile(e.sqafixPath(), f.sqafix);
  ASSERT_TRUE(tv::ReadSqaFixConfig(e.s, e.said).ok());
  if (!f.passwords.empty()) {
    WriteFile(e.dir / "passwords.lst", f.passwords);
    e.s.store.PwdListFile = e.dir / "passwords.lst";
  }
  ASSERT_TRUE(tv::ReadSquishConfig(e.s, e.said).ok());
  if (e.s.store.PwdListSet) tv::ApplyPasswordList(e.s, e.said);
}

// Loads the files into a fresh directory and saves both ("Save all configs", sqafix.cfg always).
inline void LoadAndSave(Loaded& l, const Files& f,
                        const std::function<void(tv::Settings&)>& configure = {}) {
  WriterEnv& e = l.env;
  LoadPair(e, f, configure);
  if (::testing::Test::HasFatalFailure()) return;
  e.s.settings.SqafixConfigSave = 2;
  ASSERT_TRUE(savebothconfig(e.s, e.said).ok());
  l.squishOut = ReadFile(e.squishPath());
  l.sqafixOut = ReadFile(e.sqafixPath());
}

}  // namespace tvtest
