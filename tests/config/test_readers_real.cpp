// A realistic pair of configuration files of a node (CP866, CR LF, TABs, comment blocks,
// mixed-case tags, long lines, barred nodes, broken words) loaded into the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "test_readers_fixture.h"

namespace tv::testing {
namespace {

// Loads four fixture files, the two configurations, the password list and the notes, and checks
// the resulting store against known values. SetUp repeats the whole load for each test, so the
// tests share no state and can run in any order. Files are read in binary mode because the line
// comparison depends on the CR LF pairs and the closing 0x1A byte. A file that cannot be opened
// yields an empty string, which SetUp turns into a failure for the two configurations.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(TALLIVAR_FIXTURES) + "/real/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class RealFiles : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    sqa = Fixture("sqafix.cfg");
    squish = Fixture("squish.cfg");
    ASSERT_FALSE(sqa.empty());
    ASSERT_FALSE(squish.empty());
    // Both configurations go in first: the password list and the notes attach only to links and
    // areas that already exist.
    ReadBoth(sqa, squish);
    // The configured path is a DOS one, so the list is applied from fixture text rather than
    // opened by that name. A failed assertion here keeps the test body from running.
    ASSERT_EQ(st().PwdListFile, "C:\\SQAFIX\\PASSWORD.LST");
    ApplyPasswordText(*s, Fixture("password.lst"));
    // Must be set before the notes are read, or the UTF-8 literals expected below would not match
    // the CP866 bytes.
    s->settings.RecodeNote = true;
    ReadNotesText(*s, Fixture("notes.txt"), said);
  }

  // Compares the stored tag exactly, so pass it in upper case. An unknown tag is recorded as a
  // failure and area 0 is returned to keep the reference valid; mismatches reported after that
  // concern the wrong area.
  const TAreaRec& AreaByTag(const std::string& tag) {
    for (const auto& a : st().AreaList) {
      if (a->Tag == tag) return *a;
    }
    ADD_FAILURE() << tag;
    return st().Area(0);
  }
  // Descriptions stay in the OEM code page in the store, unlike link names, and need recoding
  // before a comparison. "-" stands for no description at all, as opposed to an empty one.
  std::string Display(const std::optional<std::string>& d) {
    return d ? s->oem.OemToUtf8(*d) : "-";
  }

  std::string sqa, squish;
};

// Every line that is not an area line comes back byte for byte, in its place.
void ExpectLinesKept(const std::vector<RawLine>& kept, const std::string& bytes, bool ctrlZ) {
  FileShape shape;
  const std::vector<std::string> lines = SplitLines(bytes, ctrlZ, shape);
  // Area and node lines keep a slot in the list, so index i means the same line on both sides.
  // Stopping on a size mismatch also keeps kept[i] in range.
  ASSERT_EQ(kept.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    if (kept[i].kind == RawLine::Text) {
      EXPECT_EQ(kept[i].text, lines[i]) << i;
    }
  }
}

TEST_F(RealFiles, RawLinesAndShape) {
  // The flag makes Ctrl-Z count as the end of the text for squish.cfg only; the byte itself is
  // kept in the shape's tail, checked below.
  ExpectLinesKept(st().SquishLines, squish, true);
  ExpectLinesKept(st().SqaLines, sqa, false);
  EXPECT_EQ(st().SquishShape.eol, LineEnd::CRLF);
  EXPECT_EQ(st().SquishShape.tail, "\x1A");
  EXPECT_EQ(st().SqaShape.eol, LineEnd::CRLF);
  const long slots = std::count_if(st().SquishLines.begin(), st().SquishLines.end(),
                                   [](const RawLine& l) { return l.kind == RawLine::AreaSlot; });
  EXPECT_EQ(slots, 35);  // 34 areas, one of them on two lines
  // NodeTailLine is an index into SqaLines. In this file the node block is closed by an area line.
  EXPECT_EQ(st().SqaLines[static_cast<size_t>(st().NodeTailLine)].kind, RawLine::AreaSlot);
  EXPECT_EQ(st().MainAddr, A(2, 5020, 828));
}

TEST_F(RealFiles, Areas) {
  ASSERT_EQ(st().AreaCount(), 34);
  // Areas keep the order of squish.cfg, so the first two are taken by index and the others by tag.
  const TAreaRec& sport = st().Area(0);
  EXPECT_EQ(sport.Tag, "RU.SPORT.OTHER");
  EXPECT_EQ(sport.Path, "K:\\POST\\RU\\SPORT\\OTHER");
  EXPECT_EQ(Addrs(sport.Links), "2:5020/828.777 2:5020/1042.0 2:6000/8632.0");
  EXPECT_TRUE(sport.Passthru && sport.SquishBase);
  EXPECT_EQ(sport.MaxDays, 60);
  EXPECT_EQ(sport.Group, 'R');
  EXPECT_EQ(Display(sport.Description), "Спорт: всё остальное");

  const TAreaRec& football = st().Area(1);  // lower case in squish.cfg
  EXPECT_EQ(football.Tag, "RU.SPORT.FOOTBALL");
  EXPECT_EQ(Addrs(football.Links), "2:5020/52.0 2:5020/52.777 2:5020/1042.0 2:5020/2160.0");
  EXPECT_EQ(football.MaxMsgs, 500);
  EXPECT_EQ(football.SkipMsgs, 50);
  EXPECT_EQ(Display(football.Description), "Футбол");

  const TAreaRec& talk = AreaByTag("RU.TALK");
  EXPECT_EQ(talk.Links.size(), 9u);
  // Options and passive links come from sqafix.cfg and squish.cfg alike, so this area shows the
  // two files joined in one record.
  EXPECT_EQ(Join(talk.SqaOptions), "+h|-c");
  EXPECT_EQ(Addrs(talk.PassiveLinks), "2:5020/2160.0");
  EXPECT_EQ(Display(talk.Description), "Разговоры обо всём");
  ASSERT_TRUE(talk.Notes);
  EXPECT_EQ(*talk.Notes, (TextList{"Модератор: Иван Петров", "second note"}));

  const TAreaRec& today = AreaByTag("RU.FIDONET.TODAY");
  EXPECT_EQ(Addrs(today.Links), "2:463/68.0 2:5020/194.0! 2:5020/400.0");
  EXPECT_EQ(today.Comment, "; moderated, do not touch");

  const TAreaRec& admin = AreaByTag("N5020.ADMIN");
  EXPECT_EQ(Addrs(admin.Links), "2:5020/52.0 2:5020/828.2 2:5020/828.13");
  EXPECT_EQ(AddrFull(*admin.PrimaryAddr, true), "2:5020/828.1");

  const TAreaRec& local = AreaByTag("MY.LOCAL");
  EXPECT_TRUE(local.IsLocal);
  EXPECT_EQ(local.Group, 'Z');  // not in sqafix.cfg: its own -$g and -$n stay
  EXPECT_EQ(Display(local.Description), "Локальная база");

  const TAreaRec& barred = AreaByTag("RU.SEXY.BARRED");
  EXPECT_EQ(Addrs(barred.Links), "2:5020/52.0!");
  EXPECT_EQ(barred.OrphanRO.size(), 15u);
  EXPECT_EQ(AddrFull(barred.OrphanRO.back(), true), "2:5020/3014.0");

  const TAreaRec& develop = AreaByTag("RU.FTN.DEVELOP");  // two lines, one area
  // This area owns the extra slot that makes 35 slots for 34 areas.
  EXPECT_EQ(Addrs(develop.Links), "2:5020/52.0 2:5020/194.0 2:5020/400.0!");
  EXPECT_EQ(Addrs(develop.PassiveLinks), "2:5020/715.0");

  const TAreaRec& bad = AreaByTag("BAD.ADDR");
  // Words that fail to parse are kept whole, with their flag prefix, and do not stop the valid
  // link on the same line from being read.
  EXPECT_EQ(Join(bad.BadWords), "2:50x0/1|-xfoo");
  EXPECT_EQ(Join(bad.ExtraFlags), "-$mx12");
  EXPECT_EQ(Addrs(bad.Links), "2:5020/52.0");

  const TAreaRec& big = AreaByTag("RU.BIG.HUB");
  EXPECT_EQ(big.Links.size(), 50u);
  EXPECT_EQ(st().MaxLinks, 50);
  EXPECT_EQ(AreaByTag("RU.CHESS").Group, ' ');  // not in sqafix.cfg, no -$g

  // Letters index from 'A', so 'L' is element 11.
  for (char g : {'A', 'L', 'N', 'R', 'Z'}) EXPECT_EQ(st().GroupsUsed[g - 'A'], 1) << g;
  // The longest tag is RU.SPORT.FOOTBALL, 17 characters.
  EXPECT_EQ(st().MaxTagLen, 17);
}

TEST_F(RealFiles, LinksAndPasswords) {
  EXPECT_EQ(st().LinkList.Count(), 31);
  const TLinkRec& hub = *st().LinkList.Find(A(2, 5020, 2160));
  EXPECT_EQ(hub.Name, "Иван Петров");
  EXPECT_EQ(hub.Password, "real00");
  EXPECT_EQ(hub.PwdSource, 1);
  EXPECT_EQ(Join(hub.Options), "+!C|+A");
  EXPECT_EQ(hub.Notes, TextList{"Звонить после 23:00"});

  const TLinkRec& same = *st().LinkList.Find(A(2, 5020, 1042));
  // The list repeats the password from sqafix.cfg, which gives 2 instead of the 1 of a replaced
  // "*".
  EXPECT_EQ(same.PwdSource, 2);
  EXPECT_EQ(same.Notes, TextList{"hub"});
  // Group letters are stored by case: 1 for upper, 2 for lower, so this link has a lower-case "r".
  EXPECT_EQ(same.Groups['R' - 'A'], 2);
  const TLinkRec& point = *st().LinkList.Find(A(2, 5020, 828, 777));
  EXPECT_EQ(point.Password, "pw02");  // the list's other password changes nothing
  EXPECT_EQ(point.PwdSource, 0);
  EXPECT_EQ(point.Groups['A' - 'A'], 2);
  const TLinkRec& noName = *st().LinkList.Find(A(2, 5020, 545));
  EXPECT_EQ(noName.Name, "");
  EXPECT_EQ(noName.AllGroups, 1);

  EXPECT_EQ(st().LinkList.Find(A(2, 5020, 9999))->Password, "");
  EXPECT_EQ(st().MaxNodeAddrLen, 14);  // 2:5020/828.777
  EXPECT_EQ(st().NewAreaMaxMsgs, 1000);
  EXPECT_EQ(st().NewAreaMaxDays, 45);
  EXPECT_EQ(st().DefaultNodeGroups['R' - 'A'], 2);
}

TEST_F(RealFiles, WhatIsReported) {
  // The whole list is compared, so any additional message from the passwords or notes fails the
  // test too. For "-xfoo" the message quotes only the address part, while the area keeps the full
  // word.
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "\"2:50x0/1\" is not valid FIDO-address (squish.cfg; line 93)",
                         "\"foo\" is not valid FIDO-address (squish.cfg; line 93)",
                         "Something wrong in Area Description\rneed to synchronize configs"}));
  // Two descriptions are left over but only one message is shown for them. RU.TALK is among them
  // although its area exists and has its options, so a tag can be both matched and left over.
  ASSERT_EQ(st().LeftDescs.size(), 2u);
  EXPECT_EQ(st().LeftDescs[0].Tag, "RU.TALK");
  EXPECT_EQ(st().LeftDescs[1].Tag, "RU.GONE");
  // A bad number in a flag goes to the log alone and is absent from the shown messages above.
  EXPECT_TRUE(Logged("Bad number in flag -$mx12 (squish.cfg; line 93)"));
}

}  // namespace
}  // namespace tv::testing
