// squish.cfg generation: the layout of an area line, the continuation lines at the length and
// word limits, the Parma dialect and the placement of lines into the file's slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "config/readers.h"
#include "config/tosser_words.h"
#include "config/writers.h"
#include "test_writers_env.h"

using namespace tv;
using tvtest::A;
using tvtest::SplitLf;
using tvtest::WriterEnv;

namespace {

// The layout example: FOO, c:\msg\foo, Squish base, 2:10/1.0 read-only, 2:10/2.0, 2:10/2.5.
TAreaRec& Foo(WriterEnv& e) {
  e.s.store.MaxTagLen = 8;
  TAreaRec& a = e.AddArea("FOO", "c:\\msg\\foo");
  a.SquishBase = 1;
  a.Links = {TAreaLink(A(2, 10, 1), 1), TAreaLink(A(2, 10, 2)), TAreaLink(A(2, 10, 2, 5))};
  return a;
}

TEST(SquishWriter, AreaLineLayout) {
  struct Case {
    const char* name;
    std::function<void(WriterEnv&)> setup;
    std::string line;
  };
  const std::string head = "EchoArea FOO      c:\\msg\\foo ";
  const std::vector<Case> cases = {
      {"layout example", [](WriterEnv& e) { Foo(e); }, head + " -$ -x2:10/1.0\t2:10/1.0 2.0 .5 "},
      {"blank separator",
       [](WriterEnv& e) {
         Foo(e);
         e.s.settings.Use9 = false;
       },
       head + " -$ -x2:10/1.0 2:10/1.0 2.0 .5 "},
      {"no flags, no links: separator after the path's blank",
       [](WriterEnv& e) {
         Foo(e).Links.clear();
         e.s.store.Area(0).SquishBase = 0;
       },
       head + "\t"},
      {"purge value without Keep$ drops -$",
       [](WriterEnv& e) {
         Foo(e).Links.clear();
         e.s.store.Area(0).MaxMsgs = 200;
       },
       head + " -$m200\t"},
      {"Keep$ keeps -$ before the purge values",
       [](WriterEnv& e) {
         TAreaRec& a = Foo(e);
         a.Links.clear();
         a.MaxMsgs = 200;
         a.SkipMsgs = 0;
         a.MaxDays = 30;
         e.s.settings.KeepDollar = true;
       },
       head + " -$ -$m200 -$s0 -$d30\t"},
      {"every first-line flag in order",
       [](WriterEnv& e) {
         TAreaRec& a = Foo(e);
         a.Links = {TAreaLink(A(2, 10, 7)), TAreaLink(A(2, 10, 8))};
         a.Passthru = 1;
         a.HasGroupFlag = 1;
         a.Group = 'C';
         a.HasDescFlag = 1;
         a.Description = "Two words";
         a.PrimaryAddr = A(2, 10, 5);
         a.HasPassiveFlag = 1;
         a.PassiveLinks = {TAreaLink(A(2, 10, 9)), TAreaLink(A(2, 11, 1))};
         a.ExtraFlags = {"-f", "-+1:2/3"};
         a.BadWords = {"10/x"};
         e.s.settings.AddressLength = 3;
       },
       head + " -0 -$ -$gC -$n\"Two words\" -p2:10/5.0 -y2:10/9.0 -y2:11/1.0 -f -+1:2/3 10/x"
              "\t7.0 8.0 "},
      {"-p with a read-only link: the first link is full",
       [](WriterEnv& e) {
         Foo(e).PrimaryAddr = A(2, 10, 5);
         e.s.settings.AddressLength = 3;
       },
       head + " -$ -p2:10/5.0 -x2:10/1.0\t2:10/1.0 2.0 2.5 "},
      {"read-only addresses are all in full form",
       [](WriterEnv& e) {
         Foo(e).Links = {TAreaLink(A(2, 10, 1), 1), TAreaLink(A(2, 10, 1, 5), 1)};
         e.s.settings.AddressLength = 4;
       },
       head + " -$ -x2:10/1.0 -x2:10/1.5\t2:10/1.0 .5 "},
      {"-x addresses naming no link follow the read-only links",
       [](WriterEnv& e) { Foo(e).OrphanRO = {TAreaLink(A(2, 20, 3))}; },
       head + " -$ -x2:10/1.0 -x2:20/3.0\t2:10/1.0 2.0 .5 "},
      {"a barred address subscribed since then follows its own mark",
       [](WriterEnv& e) { Foo(e).OrphanRO = {TAreaLink(A(2, 10, 2))}; },
       head + " -$ -x2:10/1.0\t2:10/1.0 2.0 .5 "},
      {"comment ends the first line",
       [](WriterEnv& e) {
         TAreaRec& a = Foo(e);
         a.Links.resize(1);
         a.Comment = "; moderated";
       },
       head + " -$ -x2:10/1.0\t2:10/1.0  ; moderated"},
      {"LocalArea, PointZero off, tag longer than the column",
       [](WriterEnv& e) {
         TAreaRec& a = Foo(e);
         a.IsLocal = 1;
         a.Tag = "A.VERY.LONG.TAG";
         a.Links = {TAreaLink(A(2, 10, 1)), TAreaLink(A(2, 10, 1, 3))};
         e.s.settings.PointZero = false;
         e.s.settings.AddressLength = 4;
       },
       "LocalArea A.VERY.LONG.TAG c:\\msg\\foo  -$\t2:10/1 .3 "},
      {"Parma: read-only links inside the link list",
       [](WriterEnv& e) {
         Foo(e).OrphanRO.clear();
         e.s.settings.AddressLength = 4;
       },
       ""},  // filled below with parma on
  };
  for (const Case& c : cases) {
    WriterEnv e;
    e.s.settings.AddressLength = 4;
    c.setup(e);
    const bool parma = c.line.empty();
    const std::string want = parma ? head + " -$\t -x2:10/1.0 2.0 .5 \n" : c.line + "\n";
    EXPECT_EQ(GenerateSquishCfg(e.s, parma, e.said), want) << c.name;
    EXPECT_TRUE(e.Said(MessageKind::Notice).empty()) << c.name;
  }
}

// Many links on distinct nets, each written in full form "2:5000/1000.0" (13 characters).
void ManyLinks(TAreaRec& a, int count, int ro = 0) {
  for (int i = 0; i < count; ++i)
    a.Links.push_back(TAreaLink(A(2, 5000 + i, 1000), i < ro ? 1 : 0));
}

// Splits a generated area line at the separator: the part before and the link words after.
std::pair<std::string, std::vector<std::string>> Parts(const std::string& line, char sep = '\t') {
  size_t t = line.find(sep);
  std::vector<std::string> words;
  if (t == std::string::npos) return {line, words};
  std::istringstream in(line.substr(t + 1));
  for (std::string w; in >> w;) words.push_back(w);
  return {line.substr(0, t), words};
}

TEST(SquishWriter, ContinuationAtTheLengthLimit) {
  // The head "EchoArea FOO " + path + " " is 14 + path characters; with " -$" and 13-character
  // addresses the next address fits while head + 3 + 3 + 14 * written + 13 stays below 1024.
  struct Case {
    size_t pathLen;
    size_t firstLineLinks;
  };
  for (const Case& c : std::vector<Case>{{11, 70}, {10, 71}}) {
    WriterEnv e;
    TAreaRec& a = e.AddArea("FOO", std::string(c.pathLen, 'p'));
    a.SquishBase = 1;
    ManyLinks(a, 100);
    const auto lines = SplitLf(GenerateSquishCfg(e.s, false, e.said));
    ASSERT_EQ(lines.size(), 2u) << c.pathLen;
    auto [head1, links1] = Parts(lines[0]);
    auto [head2, links2] = Parts(lines[1]);
    EXPECT_EQ(links1.size(), c.firstLineLinks);
    EXPECT_EQ(links1.size() + links2.size(), 100u);
    EXPECT_LT(lines[0].size(), 1024u);
    EXPECT_EQ(head2, "EchoArea FOO " + std::string(c.pathLen, 'p') + "  -$");
    EXPECT_EQ(links2.front(), "2:" + std::to_string(5000 + c.firstLineLinks) + "/1000.0");
  }
}

// The count the word limit is measured with: the tosser splits at blanks and TABs only.
TEST(SquishWriter, WordsAsTheTosserCountsThem) {
  const std::pair<std::string_view, int> cases[] = {
      {"", 0}, {" \t ", 0}, {"a", 1}, {"a b", 2}, {" a  b\t\tc ", 3}, {"a\rb\x01z\xA0y", 1},
  };
  for (const auto& [line, words] : cases) EXPECT_EQ(CountWords(line), words) << line;
}

TEST(SquishWriter, ContinuationAtTheWordLimit) {
  struct Case {
    const char* name;
    bool parma;
    const char* desc;  // a description flag, when not null
    size_t firstLineLinks;
  };
  const std::vector<Case> cases = {
      // keyword, tag, path and -$ are four words: 123 links make 127.
      {"plain", false, nullptr, 123},
      {"a description of three words counts three", false, "one two three", 120},
      {"Parma keeps to the length limit only", true, nullptr, 300},
  };
  for (const Case& c : cases) {
    WriterEnv e;
    e.s.settings.AddressLength = 4;
    TAreaRec& a = e.AddArea("FOO", "p");
    a.SquishBase = 1;
    if (c.desc) {
      a.HasDescFlag = 1;
      a.Description = c.desc;
    }
    for (int i = 1; i <= 300; ++i) a.Links.push_back(TAreaLink(A(2, 10, 1, i)));
    const auto lines = SplitLf(GenerateSquishCfg(e.s, c.parma, e.said));
    EXPECT_EQ(Parts(lines[0]).second.size(), c.firstLineLinks) << c.name;
    size_t total = 0;
    for (const auto& l : lines) {
      if (!c.parma) {
        EXPECT_LE(CountWords(l), 127) << c.name;
      }
      total += Parts(l).second.size();
    }
    EXPECT_EQ(total, 300u) << c.name;
  }
}

TEST(SquishWriter, ContinuationFlags) {
  struct Case {
    uint8_t squishBase;
    int32_t maxMsgs, skipMsgs, maxDays;
    std::string flags;  // between the path's blank and the separator of the second line
  };
  const std::vector<Case> cases = {
      {1, -1, -1, -1, " -$"},
      {0, -1, -1, -1, ""},  // a *.MSG area stays one
      {0, 200, -1, 30, " -$d30 -$m200"},
      {0, -1, 5, -1, " -$s5"},
      {1, 200, 5, -1, " -$m200"},
      {1, 0, -1, -1, " -$"},
      {0, -1, -1, 0, " -$"},  // a purge value makes it a Squish base
  };
  for (const Case& c : cases) {
    WriterEnv e;
    TAreaRec& a = e.AddArea("FOO", "p");
    a.SquishBase = c.squishBase;
    a.MaxMsgs = c.maxMsgs;
    a.SkipMsgs = c.skipMsgs;
    a.MaxDays = c.maxDays;
    ManyLinks(a, 100);
    const auto lines = SplitLf(GenerateSquishCfg(e.s, false, e.said));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Parts(lines[1]).first, "EchoArea FOO p " + c.flags) << c.flags;
  }
}

TEST(SquishWriter, ReadOnlyPartSpansLines) {
  // 100 read-only links do not fit on one line: the first line ends inside the read-only part
  // (no separator), the next continues it; read back, the area is the same.
  WriterEnv e;
  TAreaRec& a = e.AddArea("FOO", "p");
  ManyLinks(a, 100, 100);
  const std::string text = GenerateSquishCfg(e.s, false, e.said);
  const auto lines = SplitLf(text);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].find('\t'), std::string::npos);
  for (const auto& l : lines) EXPECT_LT(l.size(), 1024u);

  WriterEnv back;
  ReadSquishText(back.s, text, "squish.cfg", back.said);
  ASSERT_EQ(back.s.store.AreaCount(), 1);
  const TListLink& got = back.s.store.Area(0).Links;
  ASSERT_EQ(got.size(), 100u);
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(got[i].Addr() == a.Links[i].Addr());
    EXPECT_EQ(got[i].ReadOnly, 1);
  }
}

TEST(SquishWriter, EveryLineTakesAnAddress) {
  // Head and flags alone pass the limit: each line still takes one address, and ends.
  for (bool longPath : {false, true}) {
    WriterEnv e;
    TAreaRec& a = e.AddArea("FOO", longPath ? std::string(1100, 'p') : "p");
    if (!longPath) a.ExtraFlags = {"-" + std::string(1100, 'f')};
    ManyLinks(a, 3, 1);
    const auto lines = SplitLf(GenerateSquishCfg(e.s, false, e.said));
    // The first line: the read-only address alone and the separator; with the long path
    // every later line takes one link, else the short continuation lines take the rest.
    ASSERT_EQ(lines.size(), longPath ? 4u : 2u) << longPath;
    EXPECT_EQ(lines[0].substr(lines[0].size() - 17), " -x2:5000/1000.0\t");
    for (size_t i = 1; i < lines.size(); ++i)
      EXPECT_EQ(Parts(lines[i]).second.size(), longPath ? 1u : 3u);
  }
}

// The tosser reads at most 4,095 bytes and 127 words of a line. The flag words the reader takes
// from any line of an area (-y addresses, flags not modelled, words that did not read) move on
// to continuation lines like the links, so that no line passes 4,000 bytes; read back, the area
// is the same.
TEST(SquishWriter, LinesStayWithinWhatTheTosserReads) {
  struct Case {
    const char* name;
    std::function<void(TAreaRec&)> fill;
  };
  const std::vector<Case> cases = {
      {"300 passive links",
       [](TAreaRec& a) {
         a.HasPassiveFlag = 1;
         for (int i = 0; i < 300; ++i) a.PassiveLinks.push_back(TAreaLink(A(2, 6000 + i, 1)));
         ManyLinks(a, 10, 3);
       }},
      {"4,500 bytes of flags not modelled, and a comment",
       [](TAreaRec& a) {
         for (int i = 0; i < 90; ++i) a.ExtraFlags.push_back("-q" + std::string(48, 'a' + i % 26));
         a.BadWords = {"10/x", "zz"};
         a.Comment = "; moderated";
         ManyLinks(a, 5);
       }},
      {"long flags and many links",
       [](TAreaRec& a) {
         a.SquishBase = 1;
         a.MaxMsgs = 500;
         a.HasPassiveFlag = 1;
         for (int i = 0; i < 120; ++i) a.PassiveLinks.push_back(TAreaLink(A(2, 6000 + i, 1)));
         for (int i = 0; i < 40; ++i) a.ExtraFlags.push_back("-f" + std::string(60, 'f'));
         ManyLinks(a, 300, 30);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriterEnv e;
    TAreaRec& a = e.AddArea("FOO", "c:\\msg\\foo");
    c.fill(a);
    const std::string text = GenerateSquishCfg(e.s, false, e.said);
    const auto lines = SplitLf(text);
    ASSERT_GT(lines.size(), 1u);
    for (const auto& l : lines) {
      EXPECT_LE(l.size(), 4000u);
      EXPECT_LE(CountWords(l), 127);
    }
    WriterEnv back;
    ReadSquishText(back.s, text, "squish.cfg", back.said);
    ASSERT_EQ(back.s.store.AreaCount(), 1);
    const TAreaRec& b = back.s.store.Area(0);
    EXPECT_EQ(b.HasPassiveFlag, a.HasPassiveFlag);
    EXPECT_EQ(b.PassiveLinks, a.PassiveLinks);
    EXPECT_EQ(b.ExtraFlags, a.ExtraFlags);
    EXPECT_EQ(b.BadWords, a.BadWords);
    EXPECT_EQ(b.Comment, a.Comment);
    EXPECT_EQ(b.MaxMsgs, a.MaxMsgs);
    ASSERT_EQ(b.Links.size(), a.Links.size());
    for (size_t i = 0; i < a.Links.size(); ++i) {
      EXPECT_TRUE(b.Links[i].Addr() == a.Links[i].Addr());
      EXPECT_EQ(b.Links[i].ReadOnly, a.Links[i].ReadOnly);
    }
  }
}

// A tag, path or flag word of 64 characters or more overruns the tosser's word buffer: the save
// still writes it, logs each area and tells the operator once.
TEST(SquishWriter, WordsTheTosserCannotTakeAreReported) {
  WriterEnv e;
  e.EnableLog(false);
  const std::string w63(63, 'w');
  e.AddArea("FINE", "c:\\" + std::string(60, 'p')).ExtraFlags = {"-" + std::string(62, 'e')};
  e.AddArea("LONG.PATH", "c:\\" + std::string(61, 'p'));
  e.AddArea("LONG.FLAG").ExtraFlags = {"-e", "-" + w63};
  TAreaRec& d = e.AddArea("LONG.DESC");
  d.HasDescFlag = 1;
  d.Description = std::string(60, 'd') + " short";  // -$n" and the first word: 64
  e.AddArea(std::string(64, 'T'));
  for (int i = 0; i < 12; ++i) e.AddArea("MANY" + std::to_string(i)).BadWords = {"2:" + w63};

  ASSERT_TRUE(tvtest::SaveSquishCfg(e.s, e.said).ok());
  const std::string text = tvtest::ReadFile(e.squishPath());
  EXPECT_NE(text.find(" -" + w63), std::string::npos);  // written as it is
  ASSERT_EQ(e.Said(MessageKind::Warning).size(), 1u);
  const std::string shown = e.Said(MessageKind::Warning)[0];
  EXPECT_TRUE(e.platform.warnings.empty());  // said, for the caller to show
  EXPECT_TRUE(shown.starts_with(
      e.squishPath() + " was saved, but the tosser cannot read words of 64 characters or more"))
      << shown;
  for (const char* tag : {"LONG.PATH", "LONG.FLAG", "LONG.DESC", "MANY0"})
    EXPECT_NE(shown.find(std::string("\r") + tag + ": \""), std::string::npos) << tag;
  EXPECT_NE(shown.find("\r" + std::string(64, 'T') + ": \""), std::string::npos);
  EXPECT_EQ(shown.find("FINE"), std::string::npos);
  EXPECT_NE(shown.find("MANY5"), std::string::npos);
  EXPECT_EQ(shown.find("MANY6"), std::string::npos);  // ten areas, then how many more
  EXPECT_TRUE(shown.ends_with("\r... and 6 more (see the log)")) << shown;
  const std::string log = e.LogText();
  EXPECT_NE(log.find("Warning: area MANY11 holds a word of 65 characters (\"2:" +
                     std::string(38, 'w') + "...\"); the tosser reads words of at most 63"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Warning: area FINE"), std::string::npos);

  // Save as warns the same way; a store without such words says nothing.
  ASSERT_TRUE(tv::ops::SaveSquishCfgAs(e.s, e.dir / "copy.cfg", e.said).ok());
  EXPECT_EQ(e.Said(MessageKind::Warning).size(), 2u);
  WriterEnv quiet;
  quiet.AddArea("FINE", "c:\\" + std::string(60, 'p'));
  ASSERT_TRUE(tvtest::SaveSquishCfg(quiet.s, quiet.said).ok());
  EXPECT_TRUE(quiet.Said(MessageKind::Warning).empty());

  // A hub's store, generated in blocks on several threads: the areas come out in file order.
  WriterEnv hub;
  for (int i = 0; i < 1500; ++i)
    hub.AddArea("A" + std::to_string(i), i % 700 == 3 ? "c:\\" + std::string(70, 'p') : "p");
  ASSERT_TRUE(tvtest::SaveSquishCfg(hub.s, hub.said).ok());
  ASSERT_EQ(hub.Said(MessageKind::Warning).size(), 1u);
  const std::string listed = hub.Said(MessageKind::Warning)[0];
  const size_t a3 = listed.find("\rA3: "), a703 = listed.find("\rA703: "),
               a1403 = listed.find("\rA1403: ");
  EXPECT_TRUE(a3 < a703 && a703 < a1403 && a1403 != std::string::npos) << listed;
  EXPECT_EQ(std::count(listed.begin(), listed.end(), '\r'), 3);
}

TEST(SquishWriter, ParmaLimitAndMessage) {
  WriterEnv e;
  e.s.settings.Parma = true;
  TAreaRec& a = e.AddArea("BIG", "p");
  ManyLinks(a, 400, 1);
  const auto lines = SplitLf(GenerateSquishCfg(e.s, true, e.said));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_LT(lines[0].size(), 4095u);
  EXPECT_GT(lines[0].size(), 4095u - 40);
  EXPECT_GT(CountWords(lines[0]), 127);
  EXPECT_EQ(Parts(lines[0]).second.front(), "-x2:5000/1000.0");
  ASSERT_EQ(e.Said(MessageKind::Notice).size(), 1u);
  EXPECT_EQ(e.Said(MessageKind::Notice)[0],
            "слишком длинная строка!(Area:BIG)! а Parma Tosser не поддерживает разбиение на "
            "несколько строк. выберите более короткий вид адреса!\rLine too long!(Area:BIG)! "
            "Parma Tosser do not support multi-line list of links. Choose shorter addres length");
}

TEST(SquishWriter, SlotsTakeTheAreasInOrder) {
  struct Case {
    const char* name;
    int areas;
    LineEnd eol;
    bool finalEol;
    std::string tail;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"areas deleted: the last slots become empty lines", 1, LineEnd::LF, true, "",
       "; head\nEchoArea A0 p \t\n\n; mid\n\n; end\n"},
      {"more areas than slots: appended after the last line", 4, LineEnd::CRLF, true, "",
       "; head\r\nEchoArea A0 p \t\r\nEchoArea A1 p \t\r\n; mid\r\nEchoArea A2 p \t\r\n"
       "; end\r\nEchoArea A3 p \t\r\n"},
      {"no final line end, Ctrl-Z tail", 3, LineEnd::LF, false, "\x1a junk",
       "; head\nEchoArea A0 p \t\nEchoArea A1 p \t\n; mid\nEchoArea A2 p \t\n; end\x1a junk"},
  };
  for (const Case& c : cases) {
    WriterEnv e;
    for (int i = 0; i < c.areas; ++i) e.AddArea("A" + std::to_string(i), "p");
    e.s.store.SquishLines = {{RawLine::Text, "; head"}, {RawLine::AreaSlot, {}},
                             {RawLine::AreaSlot, {}},   {RawLine::Text, "; mid"},
                             {RawLine::AreaSlot, {}},   {RawLine::Text, "; end"}};
    for (RawLine& l : e.s.store.SquishLines) l.eol = c.eol;
    if (!c.finalEol) e.s.store.SquishLines.back().eol = LineEnd::None;
    e.s.store.SquishShape = FileShape{c.eol, c.finalEol, c.tail};
    EXPECT_EQ(GenerateSquishCfg(e.s, false, e.said), c.want) << c.name;
  }
}

}  // namespace
