// Reading squish.cfg: area lines, continuation lines, the read-only merge, what is reported,
// and the reconciliation with the sqafix.cfg ECHOAREA records.
#include <gtest/gtest.h>

#include "config/squish_parts.h"
#include "config/writers.h"
#include "test_readers_fixture.h"

namespace tv::testing {
namespace {

using SquishReader = ReaderTest;

// The fields of an area that differ from a fresh one, in a fixed order.
std::string Summary(const TAreaRec& a) {
  // Only what differs from a fresh area is appended, so a case's expected string also proves that
  // the other fields named here kept their defaults. Tag and Path come first, without labels.
  std::string r = a.Tag + " " + a.Path;
  auto add = [&](const char* name, const std::string& v) {
    if (!v.empty()) r += std::string(" ") + name + "=" + v;
  };
  add("links", Addrs(a.Links));
  add("orphanro", Addrs(a.OrphanRO));
  add("passive", Addrs(a.PassiveLinks));
  add("extra", Join(a.ExtraFlags));
  add("bad", Join(a.BadWords));
  add("comment", a.Comment);
  // The letters are added in this fixed order, not in the order of the words on the line: "-$ -0"
  // still gives "flags=0$".
  std::string flags;
  if (a.Passthru) flags += "0";
  if (a.SquishBase) flags += "$";
  if (a.HasGroupFlag) flags += "g";
  if (a.HasDescFlag) flags += "n";
  if (a.HasPassiveFlag) flags += "y";
  if (a.IsLocal) flags += "L";
  add("flags", flags);
  // -1 marks a number that was not given, so a 0 that was read would still show up, as "m=0".
  if (a.MaxMsgs != -1) add("m", std::to_string(a.MaxMsgs));
  if (a.SkipMsgs != -1) add("s", std::to_string(a.SkipMsgs));
  if (a.MaxDays != -1) add("d", std::to_string(a.MaxDays));
  if (a.PrimaryAddr) add("p", AddrFull(*a.PrimaryAddr, true));
  if (a.Group != ' ') add("g", std::string(1, a.Group));
  // The brackets keep an empty description apart from a missing one: an empty string gives
  // "desc=[]", no description gives nothing. The reconciliation test depends on that difference.
  if (a.Description) r += " desc=[" + *a.Description + "]";
  return r;
}

// One area line and all it must produce. Short addresses are completed from 2:10/20 until a full
// one moves the base.
struct AreaCase {
  const char* name;
  std::string text;  // after "Address 2:10/20\n"
  bool parma;
  std::string area;  // Summary of the only area
  // Counts only what is shown to the user. Numbers that do not convert are merely logged, so that
  // case expects 0 although it keeps five bad flags.
  int messages;
};

TEST_F(SquishReader, AreaLines) {
  // In the first case "2" after 2:10/1 is 2:10/2, ".5" is point 5 of that node, and "-x2" then
  // marks 2:10/2 itself, hence its "!". The two BAR cases share the start "-x2:10/7 2:10/1": with
  // Parma on, the barred address becomes a read-only link, with Parma off it goes to OrphanRO, and
  // naming it again adds no second entry. In the -y case "-y5" is read from the main address as
  // 2:10/5, while the plain "3" after it still follows 2:40/1.
  const std::vector<AreaCase> cases = {
      {"shorthand and -x against the word before", "EchoArea FOO c:\\msg\\foo -$ 2:10/1 2 .5 -x2",
       false, "FOO c:\\msg\\foo links=2:10/1.0 2:10/2.0! 2:10/2.5 flags=$", 0},
      {"manager line with TABs",
       "EchoArea RU.SPORT.OTHER  K:\\POST\\RU\\SPORT\\OTHER\t-0 -$ -$d60\t 2:5020/828.777 "
       "2:5020/1042 2:6000/8632",
       false,
       "RU.SPORT.OTHER K:\\POST\\RU\\SPORT\\OTHER links=2:5020/828.777 2:5020/1042.0 "
       "2:6000/8632.0 flags=0$ d=60",
       0},
      {"tag upper-cased, local, flags without case",
       "localarea my.local  /m/l -$M200 -$S10 -P2:10/30 -$gc -Xfoo.bar", false,
       "MY.LOCAL /m/l bad=-Xfoo.bar flags=gL m=200 s=10 p=2:10/30.0 g=C", 1},
      {"parma: -x of no link becomes a read-only link", "EchoArea BAR path -x2:10/7 2:10/1", true,
       "BAR path links=2:10/1.0 2:10/7.0!", 0},
      {"-x of no link stays barred", "EchoArea BAR path -x2:10/7 2:10/1 -x7 -x2:10/7", false,
       "BAR path links=2:10/1.0 orphanro=2:10/7.0", 0},
      {"-p sets the base of what follows", "EchoArea P path -p2:30/5 .1 7", false,
       "P path links=2:30/5.1 2:30/7.0 p=2:30/5.0", 0},
      {"-p after the first link leaves the chain alone", "EchoArea P path 2:10/1 -p2:20/1 5 -x5",
       false, "P path links=2:10/1.0 2:10/5.0! p=2:20/1.0", 0},
      {"-y against the main address, base unmoved", "EchoArea Y path 2:40/1 -y5 3 -y.4", false,
       "Y path links=2:40/1.0 2:40/3.0 passive=2:10/5.0 2:10/20.4 flags=y", 0},
      {"quoted description", "EchoArea D path -$n\"Two words\" 1:1/1", false,
       "D path links=1:1/1.0 flags=n desc=[Two words]", 0},
      {"unquoted description", "EchoArea D path -$nOneWord", false, "D path flags=n desc=[OneWord]",
       0},
      {"open quote ending at a later quote", "EchoArea D path -$n\" spaced text\" 1/1", false,
       "D path links=2:1/1.0 flags=n desc=[ spaced text]", 0},
      {"unterminated quote stays one word", "EchoArea D path -$n\"abc def", false,
       "D path bad=def flags=n desc=[abc]", 1},
      {"whole-word flags", "EchoArea W path -0x -$x -$ -0 -", false,
       "W path extra=-0x|-$x|- flags=0$", 0},
      {"numbers that do not convert are kept",
       "EchoArea N path -$m12x -$s99999999999 -$d-5 -$m+3 -$m -$s7", false,
       "N path extra=-$m12x|-$s99999999999|-$d-5|-$m+3|-$m s=7", 0},
      {"bad addresses kept verbatim, base unmoved",
       "EchoArea B path 2:10/1 2:abc -xfoo -pbar -y1/x .3", false,
       "B path links=2:10/1.0 2:10/1.3 bad=2:abc|-xfoo|-pbar|-y1/x", 4},
      {"comment from the first ';'", "EchoArea C path 2:10/1 ; moderated by 2:10/99 -0", false,
       "C path links=2:10/1.0 comment=; moderated by 2:10/99 -0", 0},
      {"comment glued to a word", "EchoArea C path 2:10/1;2:10/2", false,
       "C path links=2:10/1.0 comment=;2:10/2", 0},
      {"group flag without a letter", "EchoArea G path -$g", false, "G path extra=-$g", 0},
  };
  for (const AreaCase& c : cases) {
    // Each case needs its own session, or areas and messages of earlier cases would add up. Parma
    // has to be set before the read because it decides what becomes of a -x without a link.
    NewSession(false);
    s->settings.Parma = c.parma;
    ReadSquish("Address 2:10/20\n" + c.text + "\n");
    // An assertion rather than an expectation: Area(0) below must not be touched if the line gave
    // no area.
    ASSERT_EQ(st().AreaCount(), 1) << c.name;
    EXPECT_EQ(Summary(st().Area(0)), c.area) << c.name;
    EXPECT_EQ(Shown().size(), static_cast<size_t>(c.messages)) << c.name;
    // The Address line takes index 0 and line number 1. The area is therefore entry 1 of the raw
    // lines, counted from zero, but LineNo 2, counted from one.
    EXPECT_EQ(st().SquishLines[1].kind, RawLine::AreaSlot) << c.name;
    EXPECT_EQ(st().Area(0).LineNo, 2) << c.name;
  }
}

// What does not read is said as values: shown and logged, or only logged, with the file and the
// line it is about; the reader itself shows and logs nothing.
TEST_F(SquishReader, BadAddressMessagesAndLog) {
  ReadSquish("EchoArea B path 2:abc\n\nEchoArea C path -xfoo -$mx\n");
  const std::vector<Message> expected = {
      {MessageKind::Report, "\"2:abc\" is not valid FIDO-address (squish.cfg; line 1)",
       "squish.cfg", 1},
      {MessageKind::Report, "\"foo\" is not valid FIDO-address (squish.cfg; line 3)", "squish.cfg",
       3},
      {MessageKind::Log, "Bad number in flag -$mx (squish.cfg; line 3)", "squish.cfg", 3}};
  EXPECT_EQ(Said(), expected);
  EXPECT_TRUE(platform->messages.empty());
  EXPECT_EQ(ReadFile("tallivar.log"), "");
}

TEST_F(SquishReader, ContinuationLinesJoinTheArea) {
  // The -x2:10/3 on the first line has no link yet and gets one from the third line, and the -x1
  // there reaches back to the link of the first. Read-only marks thus have to be settled over the
  // whole area, not line by line. The tag matches without case, the comment line between does not
  // end the area, and the second path is dropped.
  ReadSquish(
      "EchoArea FOO path 2:10/1 -x2:10/3 ; first\n"
      "; a comment between\n"
      "EchoArea foo other-path 3 -x1 ; second\n"
      "EchoArea BAR p2 1:1/1\n"
      "EchoArea FOO path3 1:2/3\n");
  ASSERT_EQ(st().AreaCount(), 3);  // a tag seen before, but not just before, is a new area
  EXPECT_EQ(Summary(st().Area(0)), "FOO path links=2:10/1.0! 2:10/3.0! comment=; first ; second");
  EXPECT_EQ(st().Area(2).LineNo, 5);
  // A continuation line gets a slot of its own, although it adds no area, so the list still holds
  // one entry for each line of the file.
  std::vector<RawLine::Kind> kinds;
  for (const RawLine& l : st().SquishLines) kinds.push_back(l.kind);
  EXPECT_EQ(kinds, (std::vector<RawLine::Kind>{RawLine::AreaSlot, RawLine::Text, RawLine::AreaSlot,
                                               RawLine::AreaSlot, RawLine::AreaSlot}));
  // The first FOO has two links, the other two areas one each. The maximum has to include links
  // added by continuation lines.
  EXPECT_EQ(st().MaxLinks, 2);
  EXPECT_EQ(st().MaxTagLen, 3);
}

TEST_F(SquishReader, OtherLinesStayAsTheyWere) {
  // The blanks push the link past the first 1100 bytes of its line, so a reader with a fixed
  // 1024-byte buffer would lose it.
  const std::string longArea = "EchoArea LONG path" + std::string(1100, ' ') + "1:1/1";
  const std::string text =
      ";EchoArea OLD path 1:1/1\r\n"
      ";;EchoArea OLDER path\r\n"
      ";NewAreaPlace\r\n"
      "include sqnetfil.cfg\r\n"
      "\r\n"
      "EchoArea\r\n"  // no tag: not an area
      "   \t\r\n" +
      longArea + "\r\n" + "; " + std::string(1100, 'c') + "\r\n";
  ReadSquish(text);
  ASSERT_EQ(st().AreaCount(), 1);
  EXPECT_EQ(st().Area(0).Links.size(), 1u);
  std::vector<std::string> raw;
  // The area line leaves an empty text, since its content now lives in the area record. Every
  // other line keeps its bytes without the line end, even blanks and TABs alone.
  for (const RawLine& l : st().SquishLines) raw.push_back(l.text);
  EXPECT_EQ(raw, (std::vector<std::string>{";EchoArea OLD path 1:1/1", ";;EchoArea OLDER path",
                                           ";NewAreaPlace", "include sqnetfil.cfg", "", "EchoArea",
                                           "   \t", "", "; " + std::string(1100, 'c')}));
  EXPECT_EQ(st().SquishShape.eol, LineEnd::CRLF);
}

TEST_F(SquishReader, BlankLinesOfAnLfFileAndCtrlZ) {
  // Five lines come before the Ctrl-Z: "a", two blank ones, the area and another blank one. From
  // the Ctrl-Z on, all bytes go to the tail unread, so Y is no area. The literal is split after
  // \x1A because the E of EchoArea would otherwise be taken as another hex digit.
  ReadSquish(
      "a\n\n\nEchoArea X p\n\n\x1A"
      "EchoArea Y p\n");
  EXPECT_EQ(st().SquishLines.size(), 5u);
  EXPECT_EQ(st().AreaCount(), 1);
  EXPECT_EQ(st().SquishShape.eol, LineEnd::LF);
  EXPECT_EQ(st().SquishShape.tail,
            "\x1A"
            "EchoArea Y p\n");
}

TEST_F(SquishReader, AddressLines) {
  st().MainAddr = A(2, 5020, 1);  // from sqafix.cfg
  // The first Address line replaces the address from sqafix.cfg, and a later one changes nothing:
  // "6" after the second line is still 2:5030/6, not 1:1/6.
  ReadSquish("address 2:5030/2\nEchoArea A p 5\nADDRESS 1:1/1\nEchoArea B p 6\n");
  EXPECT_EQ(st().MainAddr, A(2, 5030, 2));
  EXPECT_EQ(Addrs(st().Area(1).Links), "2:5030/6.0");
  // A main address that does not parse is reported and the one in force stays, so short
  // links are not read against garbage.
  NewSession(false);
  st().MainAddr = A(2, 5020, 1);
  ReadSquish("Address x/y\nEchoArea A p 5\n");
  EXPECT_EQ(st().MainAddr, A(2, 5020, 1));
  EXPECT_EQ(Addrs(st().Area(0).Links), "2:5020/5.0");
  EXPECT_EQ(Shown(),
            std::vector<std::string>{"\"x/y\" is not valid FIDO-address (squish.cfg; line 1)"});
}

TEST_F(SquishReader, DebugLines) {
  NewSession(true);
  ReadSquish("EchoArea A p 1:1/1\nEchoArea A p 1:1/2\nEchoArea B p\n");
  const std::string log = LogText();
  std::vector<std::string> msgs;
  size_t pos = 0;
  // Each search starts where the last one hit, so a marker found only before its predecessor does
  // not count. Other log lines may stand between them.
  for (const char* m : {"Area:A", "last R/O end", "links", "end links", "Area:A", "Area:B",
                        "last R/O", "last R/O end", "end parsing squish.cfg"}) {
    pos = log.find(m, pos);
    EXPECT_NE(pos, std::string::npos) << m;
    // With npos as the start every further search would fail too, and bury the first missing
    // marker under false ones.
    if (pos == std::string::npos) break;
  }
  // Only the first line's links are wrapped.
  EXPECT_EQ(log.find("end links", log.find("end links") + 1), std::string::npos);
}

TEST_F(SquishReader, ReconciliationTakesTheSqaFixSide) {
  // The first argument is sqafix.cfg, the second squish.cfg. The two ALPHA records go to the two
  // ALPHA areas in file order, the first with group A, the second with B. On the BETA line ".1"
  // follows 5020/7 and becomes the passive link 2:5020/7.1.
  ReadBoth(
      "Address 2:5020/100\n"
      "EchoArea MISSING.ONE X \"gone\" 1:1/1\n"
      "EchoArea BETA c \"Beta talk\" +h 5020/7 .1 bad\n"
      "EchoArea ALPHA A \"\" 5020/9\n"
      "EchoArea ALPHA B \"second alpha\"\n",
      "EchoArea alpha p -$gQ -$n\"squish desc\" -y5020/5 -y5020/9\n"
      "EchoArea BETA p 5020/1 5020/2\n"
      "EchoArea GAMMA p -$gZ -$nown\n"
      "EchoArea ALPHA p2\n");
  ASSERT_EQ(st().AreaCount(), 4);
  // An empty SqaFix description replaces the squish.cfg one and stays (the area keeps its
  // ECHOAREA line); the -y links come first, and one the ECHOAREA line repeats is not doubled.
  EXPECT_EQ(Summary(st().Area(0)), "ALPHA p passive=2:5020/5.0 2:5020/9.0 flags=gny g=A desc=[]");
  EXPECT_EQ(
      Summary(st().Area(1)),
      "BETA p links=2:5020/1.0 2:5020/2.0 passive=2:5020/7.0 2:5020/7.1 g=C desc=[Beta talk]");
  // Words of the ECHOAREA line that are neither group, description nor address are kept apart from
  // the area's own ExtraFlags and BadWords, which Summary shows and which stay empty here.
  EXPECT_EQ(Join(st().Area(1).SqaOptions), "+h");
  EXPECT_EQ(Join(st().Area(1).SqaBadWords), "bad");
  EXPECT_EQ(Summary(st().Area(2)), "GAMMA p flags=gn g=Z desc=[own]");   // not in sqafix.cfg
  EXPECT_EQ(Summary(st().Area(3)), "ALPHA p2 g=B desc=[second alpha]");  // the tag listed twice
  // Matched records are used up and the rest move to LeftDescs, so nothing may remain in the
  // startup list.
  EXPECT_TRUE(st().Startup.DescList.empty());
  // SqaFix areas squish.cfg lacks are reported and kept for the writer.
  ASSERT_EQ(st().LeftDescs.size(), 1u);
  EXPECT_EQ(st().LeftDescs[0].RawLine, "EchoArea MISSING.ONE X \"gone\" 1:1/1");
  // An index from zero into the sqafix.cfg lines: the Address line is 0, MISSING.ONE is 1.
  EXPECT_EQ(st().LeftDescs[0].SqaLineIdx, 1);
  EXPECT_EQ(Shown().back(), "Something wrong in Area Description\rneed to synchronize configs");
  // Q stays marked although ALPHA's group was replaced by A, while X belongs only to a record that
  // found no area and is not marked.
  for (char g : {'A', 'B', 'C', 'Q', 'Z'}) EXPECT_EQ(st().GroupsUsed[g - 'A'], 1) << g;
  EXPECT_EQ(st().GroupsUsed['X' - 'A'], 0);
  // ALPHA and BETA each end up with two passive links, some of them from sqafix.cfg, so this
  // maximum has to be taken after the merge.
  EXPECT_EQ(st().MaxPassive, 2);
  EXPECT_EQ(st().MaxLinks, 2);
}

TEST_F(SquishReader, LeftDescriptionsAreLoggedWithDebug) {
  NewSession(true);
  // Both records lack an area, hence the count of 2. The group is logged in upper case ("q" as
  // "Q"), and a missing description as an empty pair of quotes.
  ReadBoth("EchoArea ZED q \"Z talk\"\nEchoArea YPS A\n", "EchoArea FIRST p\n");
  EXPECT_TRUE(Logged("updating Areas from aDesc"));
  EXPECT_TRUE(Logged("some left descriptions (ZED) 2"));
  EXPECT_TRUE(Logged("some left descriptions \"ZED\" \"Q\" \"Z talk\" \"FIRST\""));
  EXPECT_TRUE(Logged("some left descriptions \"YPS\" \"A\" \"\" \"FIRST\""));
  EXPECT_TRUE(Logged("end updating Areas from aDesc"));
}

TEST_F(SquishReader, ReconciliationOutOfOrderMatchesEveryArea) {
  // Areas in the reverse order of sqafix.cfg, with one tag twice in both files.
  std::string sqa, squish;
  const int n = 300;
  for (int i = 0; i < n; ++i)
    sqa += "EchoArea T" + std::to_string(i) + " A \"d" + std::to_string(i) + "\"\n";
  sqa += "EchoArea T7 B \"again\"\n";
  // Area k is T(299-k), so a match that only walks both lists in step would pair nearly every area
  // with a wrong record.
  for (int i = n - 1; i >= 0; --i) squish += "EchoArea T" + std::to_string(i) + " p\n";
  squish += "EchoArea T7 p\n";
  ReadBoth(sqa, squish);
  ASSERT_EQ(st().AreaCount(), n + 1);
  for (int k = 0; k < n; ++k) {
    const TAreaRec& a = st().Area(k);
    ASSERT_TRUE(a.Description) << a.Tag;
    // Description and tag carry the same number: the first area is T299 and must hold "d299",
    // whose "299" rebuilds the tag.
    EXPECT_EQ("T" + a.Description->substr(1), a.Tag);
  }
  // The second T7 area takes the second T7 record. The first one got "d7", which the loop has
  // already checked.
  EXPECT_EQ(*st().Area(n).Description, "again");
  EXPECT_TRUE(st().LeftDescs.empty());
  EXPECT_TRUE(Shown().empty());
}

TEST_F(SquishReader, ReadsTheConfiguredFileAndReconciles) {
  WriteFile("tallivar.ini", "[COMMON]\nSquish=" + Path("sq.cfg") + "\n");
  // The file does not exist yet, so this call has to fail with the path and the system's reason.
  // The second call below then succeeds in the same session.
  EXPECT_EQ(ReadSquishConfig(*s, said).message(),
            "Error open file " + Path("sq.cfg") + ": No such file or directory");
  WriteFile("sq.cfg", "EchoArea A p\r\n");
  ReadSqa("EchoArea A B \"desc\"\n");
  ASSERT_TRUE(ReadSquishConfig(*s, said).ok());
  // Group B stands only in sqafix.cfg, so it proves that this entry point also reconciles and does
  // not just parse.
  EXPECT_EQ(st().Area(0).Group, 'B');
}

TEST_F(SquishReader, HostileBytesKeepEveryLine) {
  using namespace std::string_literals;
  // The s suffix keeps the NUL bytes inside the literal. The last input gives its length instead,
  // for the same reason: a plain conversion would end at the first NUL.
  const std::vector<std::string> inputs = {
      "EchoArea N\0UL pa\0th 1:1/1\0 -x\0\r\nNode \0 \0\n"s,
      "EchoArea D path -$m123456789012345678901234567890 2:123456789012345678901234567890/1\n",
      "EchoArea Q path -$n\"never closed 1:1/1\nNode 1:1/1 p A \"half\nEchoArea X A \"open",
      "EchoArea E path 1:1/1\r",  // ends in the middle of a CR LF
      "EchoArea B path " + std::string(100000, '"') + "\n",
      "EchoArea L path " + std::string(1 << 20, 'x') + "\n",
      std::string("\xFF\xFE\x1A\x00\x80", 5),
  };
  for (const std::string& in : inputs) {
    NewSession(false);
    ReadBoth(in, in);
    FileShape shape;
    // Splitting stops at a Ctrl-Z for squish.cfg (true) but not for sqafix.cfg (false), so the
    // same bytes can give two different line counts.
    EXPECT_EQ(st().SquishLines.size(), SplitLines(in, true, shape).size());
    EXPECT_EQ(st().SqaLines.size(), SplitLines(in, false, shape).size());
    for (const auto& a : st().AreaList) {
      for (const TAreaLink& l : a->Links) EXPECT_FALSE(l.IsInvalid()) << a->Tag;
    }
  }
  // This looks at the last input, still loaded after the loop: its first two bytes form a line,
  // and the tail starts with the Ctrl-Z itself.
  EXPECT_EQ(st().SquishShape.tail, std::string("\x1A\x00\x80", 3));
}

// A NUL ends a line for the tosser, which reads lines as C strings: an area line with a control
// character in its words stays text, byte for byte and in its place, so that no word moves past
// it; one in the comment is the comment's. The parallel reader agrees on where areas begin.
TEST_F(SquishReader, ControlCharactersKeepTheLineAsItStands) {
  using namespace std::string_literals;
  const std::string nul = "EchoArea NUL c:\\msg\\nul -$ 2:10/2 a\0b 2:10/4\r\n"s;
  const std::string ctrl = "EchoArea CTRL c:\\msg\\ctrl -$ 2:10/2 x\x01y 2:10/3\r\n";
  const std::string squish = "Address 2:10/20\r\nEchoArea ONE c:\\msg\\one -$ 2:10/2\r\n" + nul +
                             "EchoArea ONE c:\\msg\\one 2:10/3 ; the comment\x01\r\n" + ctrl +
                             "EchoArea TWO c:\\msg\\two -$ 2:10/2\r\n";
  ReadBoth("EchoArea NUL A \"kept\"\r\n", squish);
  ASSERT_EQ(st().AreaCount(), 2);
  EXPECT_EQ(Summary(st().Area(0)),
            "ONE c:\\msg\\one links=2:10/2.0 2:10/3.0 comment=; the comment flags=$");
  EXPECT_EQ(Summary(st().Area(1)), "TWO c:\\msg\\two links=2:10/2.0 flags=$");
  std::vector<std::string> reports;
  for (const Message& m : said)
    if (m.kind == MessageKind::Report) reports.push_back(m.text);
  EXPECT_EQ(reports,
            (std::vector<std::string>{
                "Control character 0x00 in an area line: the line is kept as it stands and not "
                "edited (squish.cfg; line 3)",
                "Control character 0x01 in an area line: the line is kept as it stands and not "
                "edited (squish.cfg; line 5)"}));
  // Written back: both lines as they were, in their order; the sqafix.cfg record of the area
  // squish.cfg no longer shows is kept too.
  st().Area(1).Passthru = 1;
  Messages unused;
  const std::string out = GenerateSquishCfg(*s, false, unused);
  const size_t atNul = out.find("\r\n" + nul), atCtrl = out.find("\r\n" + ctrl);
  EXPECT_NE(atNul, std::string::npos);
  EXPECT_NE(atCtrl, std::string::npos);
  EXPECT_LT(atNul, atCtrl);
  EXPECT_NE(GenerateSqaFixCfg(*s, unused).find("EchoArea NUL A \"kept\"\r\n"), std::string::npos);
  // A cut between the runs of the parallel reader never lands on such a line.
  EXPECT_EQ(AreaLineTag(TrimLine(nul.substr(0, nul.size() - 2))), "");
}

}  // namespace
}  // namespace tv::testing
