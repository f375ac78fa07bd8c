// Reading sqafix.cfg: the keyword lines, the slots kept for the writer, and what is reported.
#include <gtest/gtest.h>

#include "test_readers_fixture.h"

namespace tv::testing {
namespace {

using namespace std::string_literals;
using SqaFixReader = ReaderTest;

struct EchoCase {
  const char* line;
  const char* tag;
  char group;
  const char* desc;
  const char* options;  // joined by '|'
  const char* links;
  const char* bad;  // joined by '|'
  int messages;
};

TEST_F(SqaFixReader, EchoAreaLines) {
  const std::vector<EchoCase> cases = {
      {"echoarea test.area a \"General talk\" -r 10/1 2 .3", "TEST.AREA", 'A', "General talk", "-r",
       "2:10/1.0 2:10/2.0 2:10/2.3", "", 0},
      {"EchoArea TEST B -x \"Test area\" 2:10/7", "TEST", 'B', "Test area", "", "2:10/7.0", "", 0},
      {"EchoArea TEST b 2:10/7", "TEST", 'B', "", "", "2:10/7.0", "", 0},
      // The group is one character: the rest of the word is read as an address.
      {"EchoArea TEST AB 2:10/7", "TEST", 'A', "", "", "2:10/7.0", "B", 1},
      // A TAB after the letter, a line ending in a TAB, options and links mixed.
      {"EchoArea\tRU.SPORT\tD\t\"Спорт\" +h 5020/1 -c .5\t", "RU.SPORT", 'D', "Спорт", "+h|-c",
       "2:5020/1.0 2:5020/1.5", "", 0},
      // A word that does not parse is kept and does not move the base of the next one.
      {"EchoArea X A \"d\" 5020/1 5020/x .7", "X", 'A', "d", "", "2:5020/1.0 2:5020/1.7", "5020/x",
       1},
      // No closing quote: the description runs to the end of the line.
      {"EchoArea X A \"open text 1/1", "X", 'A', "open text 1/1", "", "", "", 0},
      // A quote as the very last character opens no description.
      {"EchoArea X A 1/1 \"", "X", 'A', "", "", "2:1/1.0", "\"", 1},
      {"ECHOAREA", "", ' ', "", "", "", "", 0},
      {"EchoArea TAG", "TAG", ' ', "", "", "", "", 0},
  };
  for (const EchoCase& c : cases) {
    NewSession(false);
    ReadSqa(std::string("Address 2:5020/100\r\n") + c.line + "\r\n");
    ASSERT_EQ(st().Startup.DescList.size(), 1u) << c.line;
    const TDescRec& d = st().Startup.DescList[0];
    EXPECT_EQ(d.Tag, c.tag) << c.line;
    EXPECT_EQ(d.Group, c.group) << c.line;
    EXPECT_EQ(d.Description, c.desc) << c.line;
    EXPECT_EQ(Join(d.Options), c.options) << c.line;
    EXPECT_EQ(Addrs(d.Links), c.links) << c.line;
    EXPECT_EQ(Join(d.BadWords), c.bad) << c.line;
    EXPECT_EQ(d.RawLine, c.line);
    EXPECT_EQ(d.SqaLineIdx, 1);
    EXPECT_EQ(Shown().size(), static_cast<size_t>(c.messages)) << c.line;
    EXPECT_EQ(st().SqaLines[1].kind, RawLine::AreaSlot);
  }
}

TEST_F(SqaFixReader, BadEchoAreaAddressIsReportedWithTheTag) {
  ReadSqa("; areas\nEchoArea TEST AB 2:10/7\n");
  const std::string msg = "\"B\" is not valid FIDO-address (sqafix.cfg; ECHOAREA TEST)";
  EXPECT_EQ(Said(), (std::vector<Message>{{MessageKind::Report, msg, "sqafix.cfg", 2}}));
  EXPECT_TRUE(platform->messages.empty());
}

TEST_F(SqaFixReader, NodeLines) {
  ReadSqa(
      "Address 2:5020/100\n"
      "Node 2:5020/2160.0       *          ANR      +!C +A              \"\x88\xA2\xA0\xAD "
      "\x8F\xA5\xE2\xE0\xAE\xA2\"\n"
      "Node 5020/1 pw Abc -x \"John Smith\"\n"
      "Node\t5020/9 pw A \"Tab Line\"\n"
      "Node 5020/2 pw2 \"Two words\"\n"
      "Node 5020/1 other Z \"Again\"\n");
  ASSERT_EQ(st().LinkList.Count(), 3);
  const TLinkRec* hub = st().LinkList.Find(A(2, 5020, 2160));
  ASSERT_TRUE(hub);
  EXPECT_EQ(hub->Password, "*");
  EXPECT_EQ(hub->Name, "Иван Петров");
  EXPECT_EQ(Join(hub->Options), "+!C|+A");
  EXPECT_EQ(hub->Groups[0], 1);
  EXPECT_EQ(hub->Groups['N' - 'A'], 1);
  EXPECT_EQ(hub->Groups['R' - 'A'], 1);
  EXPECT_EQ(hub->AllGroups, 0);

  const TLinkRec* one = st().LinkList.Find(A(2, 5020, 1));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->Password, "pw");  // the second line for the address was dropped
  EXPECT_EQ(one->Name, "John Smith");
  EXPECT_EQ(Join(one->Options), "-x");
  EXPECT_EQ((std::array<uint8_t, 3>{one->Groups[0], one->Groups[1], one->Groups[2]}),
            (std::array<uint8_t, 3>{1, 2, 2}));

  // A quoted name right after the password: no group string (the default node groups).
  const TLinkRec* two = st().LinkList.Find(A(2, 5020, 2));
  ASSERT_TRUE(two);
  EXPECT_EQ(two->Name, "Two words");
  EXPECT_EQ(two->Groups, (std::array<uint8_t, 26>{}));
  EXPECT_EQ(two->NoGroupString, 1);
  EXPECT_TRUE(two->Options.empty());
  EXPECT_TRUE(HasAllGroups(*two));
  EXPECT_FALSE(HasAllGroups(*one));

  EXPECT_EQ(st().LinkList.Find(A(2, 5020, 9)), nullptr);  // "Node" + TAB is no node line
  const std::vector<RawLine::Kind> kinds = {RawLine::Text, RawLine::NodeSlot, RawLine::NodeSlot,
                                            RawLine::Text, RawLine::NodeSlot, RawLine::NodeSlot};
  ASSERT_EQ(st().SqaLines.size(), kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(st().SqaLines[i].kind, kinds[i]) << i;
  EXPECT_EQ(st().SqaLines[3].text, "Node\t5020/9 pw A \"Tab Line\"");
  EXPECT_EQ(st().MaxNodeAddrLen, 13);  // "2:5020/2160.0"
  EXPECT_EQ(st().MaxGroupsLen, 3);     // "ANR" and "Abc"; not the dropped line's
  EXPECT_TRUE(Shown().empty());
}

TEST_F(SqaFixReader, NodeLinesThatCannotBeRegenerated) {
  ReadSqa(
      "Node 2:5020/77\n"                   // no password
      "Node 2:5020/78 \"\" Ab \"Name\"\n"  // a password of two quotes is still a password
      "Node 2:50x0/5 pw A \"Broken\"\n"
      "Node 2:5020/77 secret AB -x \"Ivan\"\n");  // the same link again, now with a password
  // A NODE line without a password stays text so that a save keeps it, but its link exists.
  ASSERT_EQ(st().SqaLines[0].kind, RawLine::Text);
  EXPECT_EQ(st().SqaLines[0].text, "Node 2:5020/77");
  const TLinkRec* bare = st().LinkList.Find(A(2, 5020, 77));
  ASSERT_TRUE(bare);
  EXPECT_EQ(st().SqaLines[1].kind, RawLine::NodeSlot);
  // Its second line is not dropped as a duplicate: it carries the password a save must keep.
  EXPECT_EQ(st().SqaLines[3].kind, RawLine::NodeSlot);
  EXPECT_EQ(bare->Password, "secret");
  EXPECT_EQ(bare->Name, "Ivan");
  EXPECT_EQ(bare->Options, std::vector<std::string>{"-x"});
  // An address that does not parse: reported, kept as text, no link (not even the marker).
  EXPECT_EQ(st().SqaLines[2].kind, RawLine::Text);
  EXPECT_EQ(st().SqaLines[2].text, "Node 2:50x0/5 pw A \"Broken\"");
  EXPECT_EQ(st().LinkList.Count(), 2);
  EXPECT_EQ(st().LinkList.Find(kInvalidAddr), nullptr);
  EXPECT_EQ(Shown(),
            std::vector<std::string>{"\"2:50x0/5\" is not valid FIDO-address (sqafix.cfg; NODE )"});
}

TEST_F(SqaFixReader, MainAddressThatDoesNotParseKeepsTheOneInForce) {
  ReadSqa("Address 2:50x0/1\nAddress 2:5020/1\nEchoArea T A 10\n");
  EXPECT_EQ(st().MainAddr, A(2, 0, 0));  // only the first ADDRESS line counts
  EXPECT_EQ(Shown(), std::vector<std::string>{
                         "\"2:50x0/1\" is not valid FIDO-address (sqafix.cfg; ADDRESS )"});
  EXPECT_EQ(Addrs(st().Startup.DescList[0].Links), "2:0/10.0");
}

TEST_F(SqaFixReader, SettingsLines) {
  ReadSqa(
      "ADDRESS 2:5020/828\n"
      "Address 1:1/1\n"
      "NewAreaFlags -$m500 -$s100 -$d30 -p\n"
      "NEWAREAFLAGS -$M700 -$Dx -$s123456789012345678901234567890\n"
      "DefaultNodeGroups ABcd\n"
      "DefaultNodeGroups\tz\n"
      "PasswordList C:\\SQAFIX\\PASSWD.LST more\n");
  EXPECT_EQ(st().MainAddr, A(2, 5020, 828));  // the second ADDRESS changes nothing
  EXPECT_EQ(st().SqaLines[1].text, "Address 1:1/1");
  EXPECT_EQ(st().NewAreaMaxMsgs, 700);   // a later line overrides what it names
  EXPECT_EQ(st().NewAreaSkipMsgs, 100);  // bad numbers are ignored
  EXPECT_EQ(st().NewAreaMaxDays, 30);
  EXPECT_TRUE(st().DefaultNodeGroupsSeen);
  const auto& g = st().DefaultNodeGroups;
  EXPECT_EQ((std::array<uint8_t, 4>{g[0], g[1], g[2], g[3]}), (std::array<uint8_t, 4>{1, 1, 2, 2}));
  EXPECT_EQ(g['Z' - 'A'], 2);
  EXPECT_TRUE(st().PwdListSet);
  EXPECT_EQ(st().PwdListFile, "C:\\SQAFIX\\PASSWD.LST");
  for (const RawLine& l : st().SqaLines) EXPECT_EQ(l.kind, RawLine::Text);
}

TEST_F(SqaFixReader, RawLinesKeepEveryByte) {
  const std::string longLine = "; " + std::string(1000, 'x');
  const std::string text = "% comment\n\n  indented\t\n" + longLine + "\n\nEnd\0x\n"s;
  ReadSqa(text);
  std::vector<std::string> got;
  for (const RawLine& l : st().SqaLines) got.push_back(l.text);
  EXPECT_EQ(got,
            (std::vector<std::string>{"% comment", "", "  indented\t", longLine, "", "End\0x"s}));
  EXPECT_EQ(st().SqaShape.eol, LineEnd::LF);
}

struct TailCase {
  const char* name;
  std::string text;
  int tail;
};

TEST_F(SqaFixReader, NodeTailLine) {
  const std::vector<TailCase> cases = {
      {"node then area", "a\nb\nc\nNode 1:1/1 p A\nEchoArea X A\n", 4},
      {"blank lines close the block", "a\nb\nc\nNode 1:1/1 p A\nNode 1:1/2 p A\n\n\n% x\n", 5},
      {"stops at a % line", "a\nb\nc\nNode 1:1/1 p A\nmore\n%end\nEchoArea X A\n", 5},
      {"no nodes: before the closing areas", "a\nb\nc\nd\nEchoArea X A\n\nEchoArea Y A\n", 4},
      {"no nodes, nothing after", "a\nb\nc\nd\n", 3},
      {"empty file", "", 0},
      {"single line", "Node 1:1/1 p A\n", 0},
  };
  for (const TailCase& c : cases) {
    NewSession(false);
    ReadSqa(c.text);
    EXPECT_EQ(st().NodeTailLine, c.tail) << c.name;
    EXPECT_LE(st().NodeTailLine, std::max(0, static_cast<int>(st().SqaLines.size()) - 1)) << c.name;
  }
}

// The reader measures nothing: it keeps the longest descriptions, longest first, for the window
// to measure (a hub has tens of thousands).
TEST_F(SqaFixReader, KeepsTheLongestDescriptionsForTheWindow) {
  std::string text = "EchoArea A A \"\x8F\xE0\xA8\xA2\xA5\" 1:1/1 2 3\nEchoArea B A \"ab\" 1:1/1\n";
  for (int i = 0; i < 40; ++i)
    text += "EchoArea T" + std::to_string(i) + " A \"" + std::string(static_cast<size_t>(i), 'x') +
            "\"\n";
  ReadSqa(text);
  EXPECT_EQ(st().Startup.DescList[0].Description, "\x8F\xE0\xA8\xA2\xA5");  // stays OEM
  ASSERT_EQ(st().Startup.LongestDescs.size(), 16u);
  for (size_t k = 0; k < 16; ++k) EXPECT_EQ(st().Startup.LongestDescs[k], std::string(39 - k, 'x'));
  NewSession(false);
  ReadSqa(text.substr(0, text.find("EchoArea T")));
  EXPECT_EQ(st().Startup.LongestDescs, (std::vector<std::string>{"\x8F\xE0\xA8\xA2\xA5", "ab"}));
}

// The maxima are the areas' once both files are read: the ECHOAREA links count as passive links
// of the area they join.
TEST_F(SqaFixReader, MaximaFollowTheReconciledAreas) {
  ReadBoth("EchoArea A A \"a\" 1:1/1 2 3\nEchoArea GONE A 1:1/4 5 6 7\n",
           "EchoArea A p 1:1/9 -y1:1/8\nEchoArea LONGER.TAG p 1:1/1 2\n");
  EXPECT_EQ(st().MaxPassive, 4);  // -y1:1/8 and the three of sqafix.cfg; not GONE's four
  EXPECT_EQ(st().MaxLinks, 2);
  EXPECT_EQ(st().MaxTagLen, 10);
}

TEST_F(SqaFixReader, MissingFileIsAnError) {
  WriteFile("tallivar.ini", "[COMMON]\nSqafix=" + Path("nope.cfg") + "\n");
  Status r = ReadSqaFixConfig(*s, said);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.message(), "Error open file " + Path("nope.cfg") + ": No such file or directory");

  WriteFile("sqa.cfg", "Address 2:5020/1\r\nEchoArea X A\r\n");
  WriteFile("tallivar.ini", "[COMMON]\nSqafix=" + Path("sqa.cfg") + "\n");
  ASSERT_TRUE(ReadSqaFixConfig(*s, said).ok());
  EXPECT_EQ(st().MainAddr, A(2, 5020, 1));
  EXPECT_EQ(st().SqaShape.eol, LineEnd::CRLF);
}

}  // namespace
}  // namespace tv::testing
