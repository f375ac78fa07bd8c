// Load, save, load, save: every line no writer regenerates comes back byte for byte with its
// line end, loading what was saved gives the same store, and the second save gives the same
// bytes as the first. Run on a small pair of files that holds every kind of kept text, and on
// the realistic fixture pair when it is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "config/readers.h"
#include "config/writers.h"
#include "pair_env.h"
#include "random_pairs.h"

using namespace tv;
using tvtest::ReadFile;
using tvtest::WriteFile;

namespace {

using tvtest::Files;
using tvtest::LoadAndSave;
using tvtest::Loaded;

std::vector<std::string> Lines(const std::string& t, bool stopAtCtrlZ) {
  FileShape shape;
  return SplitLines(t, stopAtCtrlZ, shape);
}

// A raw line that the sqafix.cfg writer regenerates all the same.
bool IsDefaultNodeGroups(const std::string& line) {
  std::string head = line.substr(0, 17);
  for (char& c : head) c = UpperAscii(c);
  return head == "DEFAULTNODEGROUPS";
}

// Every raw line the reader kept is in the output, in order.
void ExpectKeptLines(const std::vector<RawLine>& raw, const std::string& out, bool ctrlZ,
                     const char* what) {
  const auto lines = Lines(out, ctrlZ);
  size_t j = 0;
  for (const RawLine& r : raw) {
    if (r.kind != RawLine::Text || IsDefaultNodeGroups(r.text)) continue;
    while (j < lines.size() && lines[j] != r.text) ++j;
    ASSERT_LT(j, lines.size()) << what << ": lost line \"" << r.text << "\"";
    ++j;
  }
}

// `configure` sets the settings of both loads; `withTail` compares the place of new NODE
// lines too (a first save may move the lines around it).
void RoundTrip(const Files& f, const std::function<void(Settings&)>& configure = {},
               bool withTail = true) {
  Loaded first;
  LoadAndSave(first, f, configure);
  if (::testing::Test::HasFatalFailure()) return;

  // The kept lines and the framing of both files.
  ExpectKeptLines(first.env.s.store.SquishLines, first.squishOut, true, "squish.cfg");
  ExpectKeptLines(first.env.s.store.SqaLines, first.sqafixOut, false, "sqafix.cfg");
  EXPECT_EQ(f.squish.find("\r\n") != std::string::npos,
            first.squishOut.find("\r\n") != std::string::npos);
  EXPECT_EQ(f.sqafix.find("\r\n") != std::string::npos,
            first.sqafixOut.find("\r\n") != std::string::npos);

  Loaded second;
  LoadAndSave(second, {first.squishOut, first.sqafixOut, f.passwords}, configure);
  if (::testing::Test::HasFatalFailure()) return;
  // The store as the saved files hold it is the store they were saved from.
  EXPECT_EQ(tvtest::Dump(second.env.s, withTail), tvtest::Dump(first.env.s, withTail));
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

// Generated pairs under every address length and PointZero, with the other layout settings
// mixed: the first save may rewrite the files, every later one gives the same bytes.
TEST(RoundTrip, GeneratedPairs) {
  tvtest::PairGenerator gen(20240611);
  for (int i = 0; i < 20; ++i) {
    for (bool pz : {true, false}) {
      const Files f = gen.Next(pz);
      for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE("pair " + std::to_string(i) + " PointZero " + std::to_string(pz) +
                     " AddressLength " + std::to_string(level) + "\nsquish.cfg:\n" + f.squish +
                     "\nsqafix.cfg:\n" + f.sqafix);
        RoundTrip(
            f,
            [&](Settings& set) {
              set.PointZero = pz;
              set.AddressLength = level;
              set.Use9 = (i + level) % 2 == 0;
              set.KeepDollar = i % 3 == 0;
            },
            false);
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

}  // namespace
