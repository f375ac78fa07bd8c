// Load, save, load, save: every line no writer regenerates comes back byte for byte with its
// line end, loading what was saved gives the same store, and the second save gives the same
// bytes as the first. Run on a small pair of files that holds every kind of kept text, and on
// the realistic fixture pair when it is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "config/readers.h"
#include "config/writers.h"
#include "test_writers_env.h"

using namespace tv;
using tvtest::ReadFile;
using tvtest::WriteFile;

namespace {

struct Files {
  std::string squish, sqafix, passwords;  // passwords: empty when there is no list
};

// Everything the store holds that a save could lose, as text, so a failure shows the field.
std::string Dump(const Session& s) {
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
  o << "main " << AddrFull(st.MainAddr, true) << " tail " << st.NodeTailLine << "\n";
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
      << int(l.PwdSource) << " ";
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
  tvtest::WriterEnv env;
  std::string squishOut, sqafixOut;
};

// Writes the files into a fresh directory, loads them as the start-up does, saves both.
void LoadAndSave(Loaded& l, const Files& f) {
  tvtest::WriterEnv& e = l.env;
  WriteFile(e.squishPath(), f.squish);
  WriteFile(e.sqafixPath(), f.sqafix);
  ASSERT_TRUE(ReadSqaFixConfig(e.s).ok());
  if (!f.passwords.empty()) {
    WriteFile(e.dir / "passwords.lst", f.passwords);
    e.s.store.PwdListFile = e.dir / "passwords.lst";
  }
  ASSERT_TRUE(ReadSquishConfig(e.s).ok());
  if (e.s.store.PwdListSet) ApplyPasswordList(e.s);
  e.s.settings.SqafixConfigSave = 2;
  ASSERT_TRUE(savebothconfig(e.s).ok());
  l.squishOut = ReadFile(e.squishPath());
  l.sqafixOut = ReadFile(e.sqafixPath());
}

std::vector<std::string> Lines(const std::string& t, bool stopAtCtrlZ) {
  FileShape shape;
  return SplitLines(t, stopAtCtrlZ, shape);
}

// Every raw line the reader kept is in the output, in order.
void ExpectKeptLines(const std::vector<RawLine>& raw, const std::string& out, bool ctrlZ,
                     const char* what) {
  const auto lines = Lines(out, ctrlZ);
  size_t j = 0;
  for (const RawLine& r : raw) {
    if (r.kind != RawLine::Text) continue;
    while (j < lines.size() && lines[j] != r.text) ++j;
    ASSERT_LT(j, lines.size()) << what << ": lost line \"" << r.text << "\"";
    ++j;
  }
}

void RoundTrip(const Files& f) {
  Loaded first;
  LoadAndSave(first, f);
  if (::testing::Test::HasFatalFailure()) return;

  // The kept lines and the framing of both files.
  ExpectKeptLines(first.env.s.store.SquishLines, first.squishOut, true, "squish.cfg");
  ExpectKeptLines(first.env.s.store.SqaLines, first.sqafixOut, false, "sqafix.cfg");
  EXPECT_EQ(f.squish.find("\r\n") != std::string::npos,
            first.squishOut.find("\r\n") != std::string::npos);
  EXPECT_EQ(f.sqafix.find("\r\n") != std::string::npos,
            first.sqafixOut.find("\r\n") != std::string::npos);

  Loaded second;
  LoadAndSave(second, {first.squishOut, first.sqafixOut, f.passwords});
  if (::testing::Test::HasFatalFailure()) return;
  // The store as the saved files hold it is the store they were saved from.
  EXPECT_EQ(Dump(second.env.s), Dump(first.env.s));
  EXPECT_EQ(second.squishOut, first.squishOut);
  EXPECT_EQ(second.sqafixOut, first.sqafixOut);
}

TEST(RoundTrip, EveryKindOfKeptText) {
  Files f;
  f.sqafix =
      "; SqaFix configuration\n"
      "Address 2:5020/100\n"
      "PasswordList passwords.lst\n"
      "DefaultNodeGroups ABc\n"
      "\n"
      "Node 2:5020/1 secret AB -x \"Vasya Pupkin\"\n"
      "Node 2:5020/2\n"         // no password: stays as it is
      "Node 2:5020/bad pw A\n"  // not an address: stays as it is
      "Node\t2:5020/3 pw A\n"   // a TAB after Node: not a NODE line
      "Node 2:5020/4 * Ab\n"    // password in the list only
      "\n"
      "EchoArea RU.TEST a \"\x92\xa5\xe1\xe2\" -r 2:5020/4\n"
      "EchoArea NET.LOCAL b\n"
      "EchoArea GONE.AREA c \"not in squish.cfg\"\n"
      "EchoArea BAD.ADDR A \"x\" 2:5020/zz\n"
      "% end\n";
  f.passwords = "2:5020/4 fromlist\n";
  f.squish =
      "; Squish configuration\n"
      "Address 2:5020/100\n"
      "\n"
      "EchoArea RU.TEST   c:\\msg\\rutest -$ -$m500 -x2:5020/1 2:5020/1 2 .5 ; moderated\n"
      "EchoArea NET.LOCAL c:\\msg\\netloc -$ -x2:5020/77 -f 2:5020/1\n"
      "; between the lines of one area\n"
      "EchoArea NET.LOCAL c:\\msg\\netloc 2:5020/4\n"
      "LocalArea BAD.ADDR c:\\msg\\bad -$ 2:5020/1 10/x\n"
      "EchoArea MSG.AREA  c:\\msg\\msgarea -p2:5020/100.1 2:5020/4 5\n"
      "Route zone 2:*\n";
  RoundTrip(f);

  // The same pair with CR LF line ends and a Ctrl-Z tail after squish.cfg.
  auto crlf = [](std::string t) {
    std::string o;
    for (char c : t) {
      if (c == '\n') o += '\r';
      o += c;
    }
    return o;
  };
  RoundTrip({crlf(f.squish) + "\x1a", crlf(f.sqafix), f.passwords});
}

// The lines of `bytes` (LF ends a line) with their line ends, without the area lines, which
// the writers regenerate.
std::vector<std::string> KeptLinesWithEnds(const std::string& bytes) {
  std::vector<std::string> kept;
  for (size_t at = 0; at < bytes.size();) {
    const size_t lf = std::min(bytes.find('\n', at), bytes.size() - 1);
    const std::string line = bytes.substr(at, lf + 1 - at);
    if (line.rfind("EchoArea", 0) != 0) kept.push_back(line);
    at = lf + 1;
  }
  return kept;
}

// Lines end where the tosser's fgets ends them: at an LF. A lone CR is a byte of its line, so
// a commented-out area line stays one comment line, whatever follows its CR; and every line the
// writers do not regenerate keeps its own line end.
TEST(RoundTrip, LineEndsAsTheTosserReadsThem) {
  const std::string sqafixCrlf = "Address 2:5020/100\r\nEchoArea LIVE A \"d\"\r\n";
  {
    SCOPED_TRACE("a lone CR inside a comment line");
    const std::string comment =
        ";EchoArea OLD c:\\msg\\old 2:5020/1\rEchoArea REVIVED c:\\msg\\rev 2:5020/2\r\n";
    Loaded l;
    LoadAndSave(l, {"Address 2:5020/100\r\n" + comment + "EchoArea LIVE c:\\msg\\live 2:5020/3\r\n",
                    sqafixCrlf, ""});
    ASSERT_EQ(l.env.s.store.AreaCount(), 1);
    EXPECT_EQ(l.env.s.store.Area(0).Tag, "LIVE");
    EXPECT_NE(l.squishOut.find("\r\n" + comment), std::string::npos) << l.squishOut;
    EXPECT_EQ(l.squishOut.find("\nEchoArea REVIVED"), std::string::npos) << l.squishOut;
  }
  {
    SCOPED_TRACE("files with CR line ends only: one line each");
    const Files f{"; squish\rEchoArea A c:\\a 2:5020/1\r", "; sqafix\rAddress 2:5020/100\r", ""};
    Loaded l;
    LoadAndSave(l, f);
    EXPECT_EQ(l.env.s.store.AreaCount(), 0);
    EXPECT_EQ(l.squishOut, f.squish);
    EXPECT_EQ(l.sqafixOut, f.sqafix);
  }
  {
    SCOPED_TRACE("LF lines inside CR LF files");
    const Files f{
        "; crlf head\r\n; lf line\nAddress 2:5020/100\r\nEchoArea A c:\\a 2:5020/1\r\n"
        "; lf between\nEchoArea B c:\\b 2:5020/2\n; cr\rin a crlf line\r\n; last, no line end",
        "; lf\nAddress 2:5020/100\r\nEchoArea A A \"d\"\r\n; tail lf\n\r\n", ""};
    Loaded l;
    LoadAndSave(l, f);
    EXPECT_EQ(KeptLinesWithEnds(l.squishOut), KeptLinesWithEnds(f.squish));
    EXPECT_EQ(KeptLinesWithEnds(l.sqafixOut), KeptLinesWithEnds(f.sqafix));
    // The regenerated lines take the style most lines have: CR LF here.
    for (const std::string& out : {l.squishOut, l.sqafixOut}) {
      for (size_t at = out.find("EchoArea"); at != std::string::npos;
           at = out.find("EchoArea", at + 1))
        EXPECT_EQ(out.substr(out.find('\n', at) - 1, 2), "\r\n") << out;
    }
  }
}

TEST(RoundTrip, RealisticFixture) {
  const std::filesystem::path dir = std::filesystem::path(TALLIVAR_FIXTURES) / "real";
  if (!std::filesystem::exists(dir / "squish.cfg")) GTEST_SKIP() << "no fixture in " << dir;
  Files f{ReadFile((dir / "squish.cfg").string()), ReadFile((dir / "sqafix.cfg").string()), ""};
  for (const char* name : {"passwords.lst", "passwd.lst", "password.lst"}) {
    if (std::filesystem::exists(dir / name)) f.passwords = ReadFile((dir / name).string());
  }
  RoundTrip(f);
}

}  // namespace
