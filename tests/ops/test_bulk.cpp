// The bulk commands over groups and substrings: what each changes, the log lines in the order
// the menu commands write them, the flags, and that the undo gives back the bytes a save wrote
// before the command.
#include <functional>
#include <string>
#include <vector>

#include "ops/bulk_commands.h"
#include "ops/save.h"
#include "support/ops_env.h"

namespace {

using namespace tv::ops;
using tvtest::A;
using tvtest::OpsEnv;

// Areas (ZETA A, ALPHA B, MID B, EMPTY A) and links (10 AB, 20 Ab, 70 b, 80 no group string)
// of ops_env.h.
AreaChoice Groups(std::string_view letters) { return *GroupChoiceOfLetters(letters); }
AreaChoice Substring(const std::string& text) { return *ReadSubstring(text); }
LinkChoice Links(std::vector<tv::TFidoAddr> links) { return {false, std::move(links)}; }
const LinkChoice kAll{true, {}};

struct Case {
  const char* name;
  std::function<Change(OpsEnv&)> run;
  std::vector<std::string> log;
  bool squish, sqa;
  std::function<void(OpsEnv&)> check;
};

const Case kCases[] = {
    {"passthru of groups",
     [](OpsEnv& e) { return BulkPassthru(e.s, e.h, FlagMode::Set, Groups("B")); },
     {"Set passthru on \"B\" group(s)"},
     true,
     false,
     [](OpsEnv& e) {
       EXPECT_EQ(e.s.store.Area(e.Area("MID")).Passthru, 1);
       EXPECT_EQ(e.s.store.Area(e.Area("ZETA")).Passthru, 0);
     }},
    {"passthru of a substring",
     [](OpsEnv& e) { return BulkPassthru(e.s, e.h, FlagMode::Change, Substring("a -alpha")); },
     {"Change passthru on substring \"A -ALPHA\""},
     true,
     false,
     [](OpsEnv& e) { EXPECT_EQ(e.s.store.Area(e.Area("ZETA")).Passthru, 1); }},
    // Every link of group A: the marks set, and full access to A becomes read-only access.
    {"read-only of all links in groups",
     [](OpsEnv& e) { return BulkReadOnly(e.s, e.h, FlagMode::Set, Groups("A"), kAll); },
     {"Set R/O on all links \"A\" group(s)"},
     true,
     true,
     [](OpsEnv& e) {
       EXPECT_EQ(e.Links("ZETA"), "2:450/10R 2:450/30R 2:450/50R");
       EXPECT_EQ(tv::GroupText(*e.s.store.LinkList.Find(A(2, 450, 10))), "aB");
       EXPECT_EQ(tv::GroupText(*e.s.store.LinkList.Find(A(2, 450, 70))), "b");  // none of A
     }},
    {"read-only of one link in groups, cleared",
     [](OpsEnv& e) {
       return BulkReadOnly(e.s, e.h, FlagMode::Clear, Groups("AB"), Links({A(2, 450, 20)}));
     },
     {},
     false,
     true,
     [](OpsEnv& e) { EXPECT_EQ(tv::GroupText(*e.s.store.LinkList.Find(A(2, 450, 20))), "AB"); }},
    {"read-only of all links in a substring",
     [](OpsEnv& e) { return BulkReadOnly(e.s, e.h, FlagMode::Change, Substring("ZETA"), kAll); },
     {"Change R/O on all links \"ZETA\" substring", "Change R/O on link(s) \"ZETA\" substring"},
     true,
     false,
     [](OpsEnv& e) { EXPECT_EQ(e.Links("ZETA"), "2:450/10R 2:450/30 2:450/50R"); }},
    // 70 may only read group B (read-only in ALPHA and MID), 80 has the default groups, which
    // this node does not list: read-write.
    {"add links to groups",
     [](OpsEnv& e) {
       return BulkLinks(e.s, e.h, true, Groups("B"), Links({A(2, 450, 70), A(2, 450, 80)}));
     },
     {"Add 2:450/70 2:450/80  links in group(s) \"B\""},
     true,
     false,
     [](OpsEnv& e) {
       EXPECT_EQ(e.Links("ALPHA"), "2:450/10 2:450/20 2:450/70R 2:450/80");
       EXPECT_EQ(e.Links("MID"), "2:450/10 2:450/20.1 2:450/70R 2:450/80 2:460/5");
       EXPECT_EQ(e.s.store.MaxLinks, 5);
     }},
    {"delete all links of a substring",
     [](OpsEnv& e) { return BulkLinks(e.s, e.h, false, Substring("ALPHA"), kAll); },
     {"Delete all links substring \"ALPHA\""},
     true,
     false,
     [](OpsEnv& e) {
       EXPECT_EQ(e.Links("ALPHA"), "");
       EXPECT_EQ(e.s.store.Area(e.Area("ALPHA")).PassiveLinks.size(), 2u);  // passive ones stay
     }},
    {"delete one link from groups",
     [](OpsEnv& e) { return BulkLinks(e.s, e.h, false, Groups("AB"), Links({A(2, 450, 10)})); },
     {"Delete 2:450/10  links from group(s) \"AB\""},
     true,
     false,
     [](OpsEnv& e) { EXPECT_EQ(e.Links("ZETA"), "2:450/30R 2:450/50"); }},
    {"delete the areas of groups",
     [](OpsEnv& e) { return BulkDeleteAreas(e.s, e.h, Groups("A")); },
     {"Delete echoarea(s) in \"A\" group(s)"},
     true,
     true,
     [](OpsEnv& e) { EXPECT_EQ(e.Tags(), "ALPHA MID"); }},
    {"delete the areas of a substring",
     [](OpsEnv& e) { return BulkDeleteAreas(e.s, e.h, Substring("*")); },
     {"Delete echoarea(s) for \"*\" substring"},
     true,
     true,
     [](OpsEnv& e) { EXPECT_EQ(e.Tags(), ""); }},
    {"purge values",
     [](OpsEnv& e) {
       return EditPurge(e.s, e.h, {0, 1}, {PurgeRow{2, ""}, PurgeRow{1, "200"}, PurgeRow{1, "-5"}})
           .change();
     },
     {},
     true,
     false,
     [](OpsEnv& e) {
       EXPECT_EQ(e.s.store.Area(0).MaxMsgs, 200);
       EXPECT_EQ(e.s.store.Area(1).MaxDays, 0);  // a negative number counts as 0
       EXPECT_EQ(e.s.store.Area(2).MaxMsgs, -1);
     }},
};

TEST(Bulk, DoUndoRedo) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    OpsEnv e;
    const std::string before = e.Bytes();
    const Change ch = c.run(e);
    EXPECT_EQ(ch.log.List(), c.log);
    EXPECT_EQ(e.s.store.SquishChanged, c.squish);
    EXPECT_EQ(e.s.store.SqaChanged, c.sqa);
    if (c.check) c.check(e);
    const std::string after = e.Bytes();
    EXPECT_NE(after, before);
    ASSERT_TRUE(e.h.CanUndo());
    e.h.Undo(e.s);
    EXPECT_EQ(e.Bytes(), before);
    EXPECT_FALSE(e.s.store.SquishChanged || e.s.store.SqaChanged);
    e.h.Redo(e.s);
    EXPECT_EQ(e.Bytes(), after);
    if (c.check) c.check(e);
  }
}

// What the group versions log as a request and the substring versions only as a change.
TEST(Bulk, NothingToChange) {
  OpsEnv e;
  BulkPassthru(e.s, e.h, FlagMode::Clear, Groups("AB"));  // none is passthru
  BulkPassthru(e.s, e.h, FlagMode::Set, Substring("NOSUCH"));
  BulkLinks(e.s, e.h, true, Groups("B"), Links({A(2, 450, 10)}));  // both B areas have it
  BulkLinks(e.s, e.h, true, Substring("ZETA"), Links({A(2, 450, 10)}));
  BulkDeleteAreas(e.s, e.h, Groups("Q"));
  BulkDeleteAreas(e.s, e.h, Substring("NOSUCH"));
  EXPECT_FALSE(e.h.CanUndo());
  EXPECT_FALSE(e.s.store.SquishChanged || e.s.store.SqaChanged);
  EXPECT_EQ(e.LogLines(), (std::vector<std::string>{"Clear passthru on \"AB\" group(s)",
                                                    "Add 2:450/10  links in group(s) \"B\"",
                                                    "Delete echoarea(s) in \"Q\" group(s)"}));
}

TEST(Bulk, ChoicesAsTheDialogsGiveThem) {
  OpsEnv e;
  e.s.store.Area(e.Area("EMPTY")).Group = ' ';  // an area without a group is in no choice
  tv::GroupBoxes boxes;
  EXPECT_FALSE(ReadGroupChoice(e.s.store, boxes));  // "No groups selected!"
  boxes.boxes[1] = 1;
  boxes.boxes[0] = 2;  // a greyed box is no choice
  EXPECT_EQ(GroupChoiceLabel(*ReadGroupChoice(e.s.store, boxes)), "\"B\"");
  boxes.all = 1;
  const AreaChoice all = *ReadGroupChoice(e.s.store, boxes);
  EXPECT_EQ(GroupChoiceLabel(all), "All");
  EXPECT_EQ(ChosenAreas(e.s, all), (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(ReadSubstring(""));  // "you must enter substring!"
  EXPECT_EQ(ChosenAreas(e.s, Substring("a -LPH")), (std::vector<int>{0}));
  // Change twice: every area is back, and the configuration still counts as changed.
  BulkPassthru(e.s, e.h, FlagMode::Change, Groups("B"));
  BulkPassthru(e.s, e.h, FlagMode::Change, Groups("B"));
  EXPECT_EQ(e.s.store.Area(1).Passthru + e.s.store.Area(2).Passthru, 0);
  EXPECT_TRUE(e.s.store.SquishChanged);
}

// The read-only mark of a subscription added to a group A area, by the link's group string and
// the default node groups.
TEST(Bulk, ReadOnlyOfAddedSubscriptions) {
  struct Row {
    const char* groups;  // the NODE line's group string ("" for none)
    const char* defaults;
    bool readOnly;
  };
  const Row rows[] = {
      {"a", "", true},   {"A", "", false},  {"*", "a", true},
      {"*", "A", false}, {"*", "B", false}, {"", "a", true},  // no group string: the defaults
      {"B", "a", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.groups) + "/" + r.defaults);
    OpsEnv e;
    tvtest::WriteFile(e.dir / "sqafix.cfg", std::string("Address 2:450/1\r\nDefaultNodeGroups ") +
                                                r.defaults + "\r\nNode 2:450/99 pw " + r.groups +
                                                " \"N\"\r\nEchoArea ZETA A \"Zeta\"\r\n");
    tv::Messages said;
    ASSERT_TRUE(tv::ops::Reload(e.s, e.h, said).ok());
    BulkLinks(e.s, e.h, true, Groups("A"), Links({A(2, 450, 99)}));
    EXPECT_EQ(e.s.store.Area(e.Area("ZETA")).Links.back().ReadOnly, r.readOnly ? 1 : 0);
  }
}

TEST(Bulk, PurgeRowsStartAndRefuse) {
  OpsEnv e;
  e.s.store.Area(0).MaxMsgs = 200;
  e.s.store.Area(1).MaxMsgs = 100;
  const PurgeRows start = PurgeRowsOf(e.s.store, {0, 1, 2});
  EXPECT_EQ(start[0].state, 0);  // -$s: none has it
  EXPECT_EQ(start[1].state, 2);  // -$m: some have it, grey with the last value
  EXPECT_EQ(start[1].text, "100");
  EXPECT_FALSE(EditPurge(e.s, e.h, {0, 1, 2}, start, &start).change().Any());  // Ok, unchanged

  // One bad row refuses every row.
  const PurgeRows bad = {PurgeRow{1, "5"}, PurgeRow{2, ""}, PurgeRow{1, "x1"}};
  EXPECT_EQ(EditPurge(e.s, e.h, {0}, bad).Why(), "'x1' is not a valid integer value");
  EXPECT_EQ(e.s.store.Area(0).SkipMsgs, -1);

  // Clearing the last value makes a plain "-$" area.
  e.s.store.Area(0).SquishBase = 0;
  ASSERT_FALSE(
      EditPurge(e.s, e.h, {0}, {PurgeRow{2, ""}, PurgeRow{0, ""}, PurgeRow{2, ""}}).Refused());
  EXPECT_EQ(e.s.store.Area(0).MaxMsgs, -1);
  EXPECT_EQ(e.s.store.Area(0).SquishBase, 1);
  EXPECT_NE(e.Bytes().find("EchoArea ZETA  zeta  -$ -x"), std::string::npos) << e.Bytes();
}

}  // namespace
