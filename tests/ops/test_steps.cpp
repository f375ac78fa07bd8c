// The primitive steps and the composite: each makes its change and takes it back to the byte,
// and what it says of itself in the terms of the files, made again on the files read afresh,
// gives the same files.
#include <functional>
#include <string>
#include <vector>

#include "ops/link_commands.h"
#include "ops/replay.h"
#include "ops/save.h"
#include "support/ops_env.h"

namespace {

using namespace tv::ops;
using tvtest::A;
using tvtest::OpsEnv;

std::unique_ptr<Composite> Command(std::unique_ptr<Step> step) {
  return std::make_unique<Composite>("test", std::move(step));
}

// A test's own area, ready to be inserted.
std::unique_ptr<tv::TAreaRec> NewArea(const std::string& tag) {
  auto a = std::make_unique<tv::TAreaRec>();
  a->Tag = tag;
  a->Path = "c:\\msg\\" + tag;
  a->SquishBase = 1;
  a->Links = {tv::TAreaLink(A(2, 450, 10), 1), tv::TAreaLink(A(2, 450, 20))};
  a->Group = 'B';
  a->Description = "new one";
  return a;
}

struct Case {
  const char* name;
  std::function<std::unique_ptr<Composite>(OpsEnv&)> make;
};

const Case kCases[] = {
    {"flips",
     [](OpsEnv&) {
       return Command(FlagFlips(FlagTarget::ReadOnly, FlagMode::Change,
                                {MakeFlip(0, 0, 0), MakeFlip(0, 1, 1), MakeFlip(2, 2, 0)}));
     }},
    {"passthru",
     [](OpsEnv& e) {
       return Command(FlagFlips(FlagTarget::Passthru, FlagMode::Set,
                                {MakeFlip(static_cast<size_t>(e.Area("MID")), 0, 0)}));
     }},
    {"link edits in three areas",
     [](OpsEnv& e) {
       return Command(LinkEdits({
           {LinkEdit::Kind::Insert, e.Area("EMPTY"), 0, false, tv::TAreaLink(A(2, 450, 20), 1)},
           {LinkEdit::Kind::Remove, e.Area("ALPHA"), 0, true, {}},  // a passive link
           {LinkEdit::Kind::Readdress, e.Area("ZETA"), 0, false, tv::TAreaLink(A(2, 450, 99))},
           {LinkEdit::Kind::Remove, e.Area("MID"), 2, false, {}},
           {LinkEdit::Kind::Remove, e.Area("MID"), 0, false, {}},
       }));
     }},
    {"areas inserted",
     [](OpsEnv&) {
       std::vector<std::pair<int, std::unique_ptr<tv::TAreaRec>>> areas;
       areas.emplace_back(1, NewArea("NEW.ONE"));
       areas.emplace_back(5, NewArea("NEW.LAST"));
       return Command(InsertAreas(std::move(areas)));
     }},
    {"areas removed",
     [](OpsEnv& e) {
       return Command(RemoveAreas({e.Area("ALPHA"), e.Area("EMPTY")}));
     }},
    {"link record added",
     [](OpsEnv&) {
       auto rec = std::make_unique<tv::TLinkRec>();
       rec->Addr = tv::TAreaLink(A(2, 450, 15));
       rec->Password = "secret";
       rec->Groups[0] = 1;
       rec->Name = "Fifteen";
       return Command(AddLinkRecord(std::move(rec)));
     }},
    {"link record removed", [](OpsEnv&) { return Command(RemoveLinkRecord(A(2, 450, 70))); }},
    {"link record edited",
     [](OpsEnv& e) {
       LinkFields f = LinkFields::Of(*e.s.store.LinkList.Find(A(2, 450, 20)));
       f.Password = "newpw";
       f.Groups = {};
       f.Groups[2] = 2;
       f.Name = "Renamed";
       return Command(EditLinkRecord(A(2, 450, 20), std::move(f)));
     }},
    {"reorder",
     [](OpsEnv&) {
       return Command(Reorder({3, 1, 0, 2}));
     }},
    {"move", [](OpsEnv&) { return Command(MoveOne(0, 3)); }},
    {"groups",
     [](OpsEnv& e) {
       return Command(SetGroups({{e.Area("ZETA"), 'C'}, {e.Area("MID"), 'A'}}));
     }},
};

// Each primitive: undo gives the bytes before, redo those after, and its terms replayed on the
// files read again give those after too.
TEST(Steps, EachPrimitiveUndoesAndReplaysToTheByte) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    OpsEnv e;
    const std::string before = e.Bytes();
    const Change ch = e.h.Do(e.s, c.make(e));
    EXPECT_TRUE(ch.Any());
    const std::string after = e.Bytes();
    EXPECT_NE(after, before);
    EXPECT_EQ(e.s.store.SquishChanged || e.s.store.SqaChanged, true);

    const std::optional<FileEdits> terms = e.h.UnsavedInFileTerms(e.s, FileSide::Squish);
    ASSERT_TRUE(terms.has_value());
    EXPECT_FALSE(terms->empty());
    EXPECT_EQ(e.Bytes(), after);  // describing took the store back and brought it forward

    e.h.Undo(e.s);
    EXPECT_EQ(e.Bytes(), before);
    EXPECT_FALSE(e.s.store.SquishChanged || e.s.store.SqaChanged);
    e.h.Redo(e.s);
    EXPECT_EQ(e.Bytes(), after);

    OpsEnv fresh;
    std::vector<std::string> missed;
    Replay(fresh.s, fresh.h, "Merge", *terms, missed);
    EXPECT_TRUE(missed.empty()) << missed.front();
    EXPECT_EQ(fresh.Bytes(), after);
    fresh.h.Undo(fresh.s);
    EXPECT_EQ(fresh.Bytes(), before);
  }
}

// The composite runs its steps in order and takes them back in reverse: the flip names an area
// by its place after the sort, so an undo in order would flip another area and sort wrongly.
TEST(Steps, ACompositeIsUndoneInReverse) {
  OpsEnv e;
  const std::string before = e.Bytes();
  std::vector<std::unique_ptr<Step>> steps;
  steps.push_back(Reorder({3, 1, 0, 2}));  // EMPTY ALPHA ZETA MID
  steps.push_back(FlagFlips(FlagTarget::Passthru, FlagMode::Set, {MakeFlip(2, 0, 0)}));  // ZETA
  steps.push_back(LinkEdits({{LinkEdit::Kind::Insert, 0, 0, false, tv::TAreaLink(A(2, 450, 70))}}));
  e.h.Do(e.s, std::make_unique<Composite>("Three steps", std::move(steps),
                                          std::vector<std::string>{"The command's own line"}));
  EXPECT_EQ(e.Tags(), "EMPTY ALPHA ZETA MID");
  EXPECT_EQ(e.s.store.Area(2).Passthru, 1);
  EXPECT_EQ(e.Links("EMPTY"), "2:450/70");
  const std::string after = e.Bytes();

  e.h.Undo(e.s);
  EXPECT_EQ(e.Bytes(), before);
  e.h.Redo(e.s);
  EXPECT_EQ(e.Bytes(), after);
  EXPECT_EQ(e.LogLines(),
            (std::vector<std::string>{
                "The command's own line", "Set passthru ZETA", "Add link 2:450/70 area EMPTY",
                "Undo Add link 2:450/70 area EMPTY", "Undo Set passthru ZETA",
                "Undo The command's own line", "Redo The command's own line",
                "Redo Set passthru ZETA", "Redo Add link 2:450/70 area EMPTY"}));
}

// The commands of the window, described after they were made (a sort after a toggle: the
// toggle's area named by its tag, not by the place the sort gave it), and replayed on files
// that another program changed meanwhile: what still fits is made, the rest is named.
TEST(Steps, UnsavedCommandsReplayOnFilesChangedMeanwhile) {
  OpsEnv e;
  ASSERT_FALSE(ToggleReadOnly(e.s, e.h, {e.Area("ZETA"), 0}).log.Empty());
  ASSERT_FALSE(InsertLink(e.s, e.h, e.Area("MID"), "2:450/77").Refused());
  SortAreas(e.s, e.h, tv::AreaSortOrder::ByName);
  ASSERT_FALSE(ChangeLinkAddress(e.s, e.h, {e.Area("ALPHA"), 1}, "2:450/21").Refused());
  const std::optional<FileEdits> terms = e.h.UnsavedInFileTerms(e.s, FileSide::Squish);
  ASSERT_TRUE(terms.has_value());
  ASSERT_GE(terms->size(), 4u);
  EXPECT_EQ((*terms)[0].kind, FileEdit::Kind::ReadOnly);
  EXPECT_EQ((*terms)[0].tag, "ZETA");
  EXPECT_TRUE((*terms)[0].on);

  // Another program added an area and took MID away; the replay keeps its areas.
  OpsEnv other;
  tvtest::WriteFile(other.dir / "squish.cfg",
                    "; test node\r\n"
                    "Address 2:450/1\r\n"
                    "EchoArea ZETA zeta -$ -x2:450/30 2:450/10 30 50\r\n"
                    "EchoArea ALPHA alpha -$ -y2:450/60 2:450/10 20\r\n"
                    "EchoArea EMPTY empty -$\r\n"
                    "EchoArea BETA beta -$ 2:450/10\r\n");
  tv::Messages said;
  ASSERT_TRUE(Reload(other.s, other.h, said).ok());
  std::vector<std::string> missed;
  Replay(other.s, other.h, "Merge", *terms, missed);
  EXPECT_EQ(missed, (std::vector<std::string>{"MID: no such area"}));
  EXPECT_EQ(other.Tags(), "ALPHA EMPTY ZETA BETA");
  EXPECT_EQ(other.Links("ZETA"), "2:450/10R 2:450/30R 2:450/50");
  EXPECT_EQ(other.Links("ALPHA"), "2:450/10 2:450/21");
  EXPECT_TRUE(other.s.store.SquishChanged);
  EXPECT_TRUE(other.LogLines().empty());  // the lines were written when the edits were made
}

// Each command made again is a command of its own, under its name: Undo takes them back one at
// a time, down to the other program's version; what no longer fits names its command.
TEST(Steps, ReplayedCommandsAreUndoneOneByOne) {
  OpsEnv e;
  ToggleReadOnly(e.s, e.h, {e.Area("ZETA"), 0});
  TogglePassthru(e.s, e.h, e.Area("MID"));
  ASSERT_FALSE(EditLinkName(e.s, e.h, A(2, 450, 20), "Renamed").Refused());
  const std::optional<std::vector<UnsavedCommand>> unsaved = e.h.UnsavedCommands(e.s);
  ASSERT_TRUE(unsaved.has_value());

  OpsEnv other;  // MID is gone there
  tvtest::WriteFile(other.dir / "squish.cfg",
                    "; test node\r\n"
                    "Address 2:450/1\r\n"
                    "EchoArea ZETA zeta -$ -x2:450/30 2:450/10 30 50\r\n"
                    "EchoArea ALPHA alpha -$ -y2:450/60 2:450/10 20\r\n"
                    "EchoArea EMPTY empty -$\r\n");
  tv::Messages said;
  ASSERT_TRUE(Reload(other.s, other.h, said).ok());
  const std::string theirs = other.Bytes();
  std::vector<std::string> missed;
  ReplayCommands(other.s, other.h, *unsaved, missed);
  EXPECT_EQ(missed, (std::vector<std::string>{"MID: no such area (Toggle passthru)"}));
  EXPECT_EQ(other.Links("ZETA"), "2:450/10R 2:450/30R 2:450/50");
  EXPECT_EQ(other.s.store.LinkList.Find(A(2, 450, 20))->Name, "Renamed");
  EXPECT_TRUE(other.s.store.SquishChanged && other.s.store.SqaChanged);

  EXPECT_EQ(other.h.UndoText(), "Undo Edit name");
  other.h.Undo(other.s);
  EXPECT_EQ(other.h.UndoText(), "Undo Toggle R/O");
  other.h.Undo(other.s);
  EXPECT_FALSE(other.h.CanUndo());
  EXPECT_EQ(other.Bytes(), theirs);
  EXPECT_FALSE(other.s.store.SquishChanged || other.s.store.SqaChanged);
}

// A command that changed one field of a record makes only that field again: the fields the
// other program changed in the same record meanwhile stay as it wrote them.
TEST(Steps, ReplayKeepsTheOtherProgramsFieldsOfARecord) {
  OpsEnv e;
  const int zeta = e.Area("ZETA");
  const tv::TAreaRec& z = e.s.store.Area(zeta);
  e.h.Do(e.s, Command(SetPurge({{zeta, 200, z.SkipMsgs, z.MaxDays, z.SquishBase}})));
  ASSERT_FALSE(EditLinkName(e.s, e.h, A(2, 450, 20), "Renamed").Refused());
  const std::optional<std::vector<UnsavedCommand>> unsaved = e.h.UnsavedCommands(e.s);
  ASSERT_TRUE(unsaved.has_value());

  OpsEnv other;  // a purge age for ZETA, a new password for 2:450/20
  std::string squish = tvtest::kOpsSquish, sqafix = tvtest::kOpsSqafix;
  squish.replace(squish.find("zeta -$"), 7, "zeta -$ -$d30");
  sqafix.replace(sqafix.find("pw20"), 4, "newpw");
  tvtest::WriteFile(other.dir / "squish.cfg", squish);
  tvtest::WriteFile(other.dir / "sqafix.cfg", sqafix);
  tv::Messages said;
  ASSERT_TRUE(Reload(other.s, other.h, said).ok());
  std::vector<std::string> missed;
  ReplayCommands(other.s, other.h, *unsaved, missed);
  EXPECT_TRUE(missed.empty());
  const tv::TAreaRec& oz = other.s.store.Area(other.Area("ZETA"));
  EXPECT_EQ(oz.MaxMsgs, 200);
  EXPECT_EQ(oz.MaxDays, 30);
  const tv::TLinkRec* link = other.s.store.LinkList.Find(A(2, 450, 20));
  EXPECT_EQ(link->Name, "Renamed");
  EXPECT_EQ(link->Password, "newpw");
}

}  // namespace
