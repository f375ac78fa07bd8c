// Every command: what it changes, its log lines and flags, and that its undo gives back exactly
// the bytes a save wrote before it (and its redo the bytes after it).
#include <functional>
#include <string>
#include <vector>

#include "support/ops_env.h"

namespace {

using namespace tv::ops;
using tvtest::A;
using tvtest::OpsEnv;

// One row of the table run by DoUndoRedo. The three flags are the expected SquishChanged,
// SqaChanged and View.LinksStale after the command. A row must record a single history step,
// because one undo has to lead back to the starting bytes.
struct Case {
  const char* name;
  // A lambda returning a plain Change fits here too, as in "batch +RO": std::function converts its
  // result to Outcome.
  std::function<Outcome(OpsEnv&)> run;
  std::vector<std::string> log;  // the command's lines
  bool squish, sqa, links;
  // May be null where log, flags and bytes say enough. It runs a second time after the redo, so it
  // must only read the store.
  std::function<void(OpsEnv&)> check;  // what the store holds after the command
};

// These look the index up by tag at the moment of the call, because a sort or a move gives the
// areas other positions.
int Z(OpsEnv& e) { return e.Area("ZETA"); }
int Al(OpsEnv& e) { return e.Area("ALPHA"); }
int M(OpsEnv& e) { return e.Area("MID"); }

const Case kCases[] = {
    {"toggle",
     [](OpsEnv& e) {
       // Area index and link position. Position 0 of ZETA is 2:450/10, which starts without the
       // mark, so the toggle sets it.
       return ToggleReadOnly(e.s, e.h, {Z(e), 0});
     },
     {"Set R/O link 2:450/10 echoarea ZETA"},
     true,
     false,
     true,
     [](OpsEnv& e) { EXPECT_EQ(e.Links("ZETA"), "2:450/10R 2:450/30R 2:450/50"); }},
    // Column by column; the passive, free, description and group slots are skipped.
    {"block change",
     [](OpsEnv& e) {
       // First and last area, then first and last column, all inclusive. Column 0 gives 2:450/10
       // in both areas, column 1 gives 30 in ZETA and 20 in ALPHA, and column 2 gives only ZETA's
       // 50, as ALPHA has just two subscriptions.
       return ReadOnlyInBlock(e.s, e.h, FlagMode::Change, {0, 1, 0, 5});
     },
     {"Set R/O link 2:450/10 echoarea ZETA", "Set R/O link 2:450/10 echoarea ALPHA",
      "Clear R/O link 2:450/30 echoarea ZETA", "Set R/O link 2:450/20 echoarea ALPHA",
      "Set R/O link 2:450/50 echoarea ZETA"},
     true,
     false,
     true,
     [](OpsEnv& e) {
       EXPECT_EQ(e.Links("ZETA"), "2:450/10R 2:450/30 2:450/50R");
       EXPECT_EQ(e.Links("ALPHA"), "2:450/10R 2:450/20R");
     }},
    // Set on a subscription that is read-only already still logs it.
    {"block set",
     [](OpsEnv& e) {
       // Columns 1 to 2 of ZETA alone: 30 has the mark already, 50 gets it, and 10 in column 0
       // lies outside the block and stays as it is.
       return ReadOnlyInBlock(e.s, e.h, FlagMode::Set, {0, 0, 1, 2});
     },
     {"Set R/O link 2:450/30 echoarea ZETA", "Set R/O link 2:450/50 echoarea ZETA"},
     true,
     false,
     true,
     [](OpsEnv& e) { EXPECT_EQ(e.Links("ZETA"), "2:450/10 2:450/30R 2:450/50R"); }},
    {"links page pairs",
     [](OpsEnv& e) {
       // Pairs of address and area index, logged in the order given. 2:450/10 is not read-only in
       // MID, so its Clear is logged without changing anything; the bytes differ through ZETA's
       // 30.
       return ReadOnlyOfLinks(e.s, e.h, FlagMode::Clear,
                              {{A(2, 450, 30), Z(e)}, {A(2, 450, 10), M(e)}});
     },
     {"Clear R/O link 2:450/30 echoarea ZETA", "Clear R/O link 2:450/10 echoarea MID"},
     true,
     false,
     true,
     [](OpsEnv& e) { EXPECT_EQ(e.Links("ZETA"), "2:450/10 2:450/30 2:450/50"); }},
    {"area cell",
     [](OpsEnv& e) {
       return ToggleReadOnlyInArea(e.s, e.h, {A(2, 450, 20), Al(e)});
     },
     {"Set R/O link 2:450/20 echoarea ALPHA"},
     true,
     false,
     true,
     nullptr},
    {"passthru",
     [](OpsEnv& e) { return TogglePassthru(e.s, e.h, M(e)); },
     {"Set passthru MID"},
     true,
     false,
     false,
     [](OpsEnv& e) { EXPECT_EQ(e.s.store.Area(M(e)).Passthru, 1); }},
    {"passthru rows",
     [](OpsEnv& e) {
       // A range of areas, not a list: 2 to 9 ends at the last area there is, which leaves MID (2)
       // and EMPTY (3).
       return PassthruInAreas(e.s, e.h, FlagMode::Set, {2, 9});
     },
     {"Set passthru MID", "Set passthru EMPTY"},
     true,
     false,
     false,
     nullptr},
    {"insert",
     [](OpsEnv& e) { return InsertLink(e.s, e.h, Z(e), "2:450/40"); },
     {"Add link 2:450/40 area ZETA"},
     true,
     false,
     true,
     [](OpsEnv& e) { EXPECT_EQ(e.Links("ZETA"), "2:450/10 2:450/30R 2:450/40 2:450/50"); }},
    // A link the store does not know gets a record at once; its long address widens the NODE
    // lines' column, which the undo narrows again.
    {"insert new link",
     [](OpsEnv& e) { return InsertLink(e.s, e.h, M(e), "21:65000/65000.999"); },
     {"Add link 21:65000/65000.999 area MID"},
     true,
     false,
     true,
     [](OpsEnv& e) {
       EXPECT_NE(e.s.store.LinkList.Find(A(21, 65000, 65000, 999)), nullptr);
       // MID grows from three subscriptions to four and becomes the longest list.
       EXPECT_EQ(e.s.store.MaxLinks, 4);
     }},
    // Two subscriptions and a passive link of the area whose squish.cfg line lists it by -y.
    {"delete",
     [](OpsEnv& e) {
       // Area index, position, and whether the position counts in the passive list. The same
       // position 1 therefore names two different entries here. The passive one gets no log line,
       // so three deletions give two lines.
       return DeleteLinks(e.s, e.h, {{Al(e), 1, true}, {Al(e), 1, false}, {Al(e), 0, false}});
     },
     {"Delete link 2:450/20", "Delete link 2:450/10"},
     true,
     true,
     true,
     [](OpsEnv& e) {
       EXPECT_EQ(e.Links("ALPHA"), "");
       ASSERT_EQ(e.s.store.Area(Al(e)).PassiveLinks.size(), 1u);
     }},
    {"delete passive only",
     [](OpsEnv& e) {
       // Removing a passive link raises both file flags but leaves LinksStale false, unlike the
       // row above, where subscriptions go as well.
       return DeleteLinks(e.s, e.h, {{Al(e), 1, true}});
     },
     {},
     true,
     true,
     false,
     nullptr},
    {"change address",
     [](OpsEnv& e) {
       // The read-only mark of 30 moves to the new address, and the entry takes its sorted place
       // behind 50.
       return ChangeLinkAddress(e.s, e.h, {Z(e), 1}, "2:450/60");
     },
     {"Change link 2:450/30 to 2:450/60"},
     true,
     false,
     true,
     [](OpsEnv& e) { EXPECT_EQ(e.Links("ZETA"), "2:450/10 2:450/50 2:450/60R"); }},
    {"sort name",
     [](OpsEnv& e) { return SortAreas(e.s, e.h, tv::AreaSortOrder::ByName); },
     {"Sort echoareas by name"},
     true,
     true,
     true,
     [](OpsEnv& e) { EXPECT_EQ(e.Tags(), "ALPHA EMPTY MID ZETA"); }},
    {"sort group",
     [](OpsEnv& e) { return SortAreas(e.s, e.h, tv::AreaSortOrder::ByGroup); },
     {"Sort echoareas by group"},
     true,
     true,
     true,
     [](OpsEnv& e) { EXPECT_EQ(e.Tags(), "EMPTY ZETA ALPHA MID"); }},
    {"sort description",
     [](OpsEnv& e) { return SortAreas(e.s, e.h, tv::AreaSortOrder::ByDescription); },
     {"Sort echoareas by Description"},
     true,
     true,
     true,
     [](OpsEnv& e) { EXPECT_EQ(e.Tags(), "ALPHA EMPTY MID ZETA"); }},
    {"sort links",
     [](OpsEnv& e) { return SortAreas(e.s, e.h, tv::AreaSortOrder::ByLinkCount); },
     {"Sort echoareas by number of links"},
     true,
     true,
     true,
     [](OpsEnv& e) {
       // ZETA and MID both have three links, so this checks the size and not which of them comes
       // first.
       EXPECT_EQ(e.s.store.Area(0).Links.size(), 3u);
       EXPECT_EQ(e.s.store.Area(3).Tag, "EMPTY");
     }},
    {"move",
     [](OpsEnv& e) { return MoveArea(e.s, e.h, 3, 0); },
     {"Move area EMPTY from 3 to 0 position"},
     true,
     true,
     true,
     [](OpsEnv& e) { EXPECT_EQ(e.Tags(), "EMPTY ZETA ALPHA MID"); }},
    {"batch +RO",
     [](OpsEnv& e) {
       std::string tags;
       // The command logs nothing itself and hands back the tags of the areas it changed, two
       // blanks after each. EMPTY passes the predicate too but has no subscription of 2:450/10, so
       // it is not named.
       Change c = SetReadOnlyWhere(
           e.s, e.h, A(2, 450, 10), true, [](const tv::TAreaRec& a) { return a.Tag != "MID"; },
           tags);
       EXPECT_EQ(tags, "ZETA  ALPHA  ");
       return c;
     },
     {},
     true,
     false,
     true,
     [](OpsEnv& e) { EXPECT_EQ(e.Links("MID"), "2:450/10 2:450/20.1 2:460/5"); }},
};

// Takes each row through do, undo, redo and undo again on a fresh environment, so no row sees what
// another one changed.
TEST(Commands, DoUndoRedo) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    OpsEnv e;
    const std::string before = e.Bytes();
    const Outcome o = c.run(e);
    EXPECT_FALSE(o.Refused());
    EXPECT_EQ(o.change().log.List(), c.log);
    EXPECT_EQ(e.s.store.SquishChanged, c.squish);
    EXPECT_EQ(e.s.store.SqaChanged, c.sqa);
    EXPECT_EQ(e.s.store.View.LinksStale, c.links);
    if (c.check) c.check(e);
    const std::string after = e.Bytes();
    // Without this, a command that did nothing would pass the undo comparison below.
    EXPECT_NE(after, before);
    // The steps below need a recorded step, so a failure ends the whole test here.
    ASSERT_TRUE(e.h.CanUndo());

    e.h.Undo(e.s);
    EXPECT_EQ(e.Bytes(), before);
    // The store is back in the state it was loaded in, so neither file counts as changed.
    EXPECT_FALSE(e.s.store.SquishChanged);
    EXPECT_FALSE(e.s.store.SqaChanged);
    e.h.Redo(e.s);
    EXPECT_EQ(e.Bytes(), after);
    EXPECT_EQ(e.s.store.SquishChanged, c.squish);
    EXPECT_EQ(e.s.store.SqaChanged, c.sqa);
    if (c.check) c.check(e);
    // A second undo shows that the redo put the step back whole, ready to be undone again.
    e.h.Undo(e.s);
    EXPECT_EQ(e.Bytes(), before);
  }
}

// The undo logs the lines of a step last to first with "Undo" in front, and the redo logs them in
// their first order. A step that logged nothing is named by its own title instead, as in "Undo
// Delete links".
TEST(Commands, UndoAndRedoLogTheCommandsLines) {
  OpsEnv e;
  ReadOnlyInBlock(e.s, e.h, FlagMode::Change, {0, 0, 0, 1});
  e.h.Undo(e.s);
  e.h.Redo(e.s);
  DeleteLinks(e.s, e.h, {{e.Area("ALPHA"), 1, true}});  // a step without lines of its own
  e.h.Undo(e.s);
  EXPECT_EQ(e.LogLines(), (std::vector<std::string>{
                              "Set R/O link 2:450/10 echoarea ZETA",
                              "Clear R/O link 2:450/30 echoarea ZETA",
                              "Undo Clear R/O link 2:450/30 echoarea ZETA",
                              "Undo Set R/O link 2:450/10 echoarea ZETA",
                              "Redo Set R/O link 2:450/10 echoarea ZETA",
                              "Redo Clear R/O link 2:450/30 echoarea ZETA",
                              "Undo Delete links",
                          }));
}

TEST(Commands, InsertKeepsTheOrderAndFollowsGroupAccess) {
  // The area's tag, the answer as typed, and the subscriptions expected afterwards, where R marks
  // a read-only one.
  struct Ins {
    const char* area;
    const char* answer;
    const char* links;
  };
  const Ins cases[] = {
      {"ZETA", "2:450/20", "2:450/10 2:450/20 2:450/30R 2:450/50"},
      {"ZETA", " 60 ", "2:450/10 2:450/30R 2:450/50 2:450/60"},  // short form, blanks around
      // 70 may only read group B; 80 has no group string, which counts as '*'.
      {"ALPHA", "2:450/70", "2:450/10 2:450/20 2:450/70R"},
      {"ALPHA", "2:450/80", "2:450/10 2:450/20 2:450/80"},
      {"ZETA", "2:450/70", "2:450/10 2:450/30R 2:450/50 2:450/70"},  // no access to A at all
      {"EMPTY", "1:1/1", "1:1/1"},
  };
  for (const Ins& c : cases) {
    OpsEnv e;
    EXPECT_FALSE(InsertLink(e.s, e.h, e.Area(c.area), c.answer).Refused()) << c.answer;
    EXPECT_EQ(e.Links(c.area), c.links) << c.answer;
  }
}

TEST(Commands, InsertPastMaxLinksChangesTheColumns) {
  OpsEnv e;
  // This is 3, from ZETA and MID; ALPHA has two subscriptions.
  const int before = e.s.store.MaxLinks;
  const int alpha = e.Area("ALPHA");
  Change c = InsertLink(e.s, e.h, alpha, "2:450/40").change();
  EXPECT_EQ(e.s.store.MaxLinks, before);
  EXPECT_FALSE(c.columns);
  // ALPHA goes from two to three, which still fits the columns, so the change names the edited
  // area but asks for no new columns. ZETA then goes from three to four and does.
  EXPECT_EQ(c.linkEdits, (std::vector<AreaLinks>{{alpha, LinksEdit::Added, false}}));
  c = InsertLink(e.s, e.h, e.Area("ZETA"), "2:450/40").change();
  EXPECT_EQ(e.s.store.MaxLinks, before + 1);
  EXPECT_TRUE(c.columns);
  c = e.h.Undo(e.s);
  EXPECT_EQ(e.s.store.MaxLinks, before);
  EXPECT_TRUE(c.columns);
  // The undo reports what it does itself, a removal, and not the insertion it reverses. ALPHA
  // keeps its third link, so the maximum falls back to 3.
  EXPECT_EQ(c.linkEdits, (std::vector<AreaLinks>{{e.Area("ZETA"), LinksEdit::Removed, false}}));
}

TEST(Commands, RefusedAnswersChangeNothing) {
  struct Refusal {
    std::function<Outcome(OpsEnv&)> run;
    const char* text;
  };
  const Refusal cases[] = {
      {[](OpsEnv& e) { return InsertLink(e.s, e.h, 0, "2:450/x"); },
       "\"2:450/x\" is not valid FIDO-address"},
      {[](OpsEnv& e) { return InsertLink(e.s, e.h, 0, ""); }, "\"\" is not valid FIDO-address"},
      {[](OpsEnv& e) { return InsertLink(e.s, e.h, 0, "2:450/30"); },
       "Link 2:450/30 is already subscribed to echoarea ZETA"},
      {[](OpsEnv& e) {
         // Area 0, position 0 is ZETA's 2:450/10. The short form is accepted elsewhere, but this
         // number is too large for an address.
         return ChangeLinkAddress(e.s, e.h, {0, 0}, "70000");
       },
       "\"70000\" is not valid FIDO-address"},
      {[](OpsEnv& e) {
         // The short form is completed to 2:450/50 before the check for duplicates, and the
         // message shows the full address.
         return ChangeLinkAddress(e.s, e.h, {0, 0}, "50");
       },
       "Link 2:450/50 is already subscribed to echoarea ZETA"},
      // The same address again is no change at all, and no message either.
      {[](OpsEnv& e) {
         return ChangeLinkAddress(e.s, e.h, {0, 0}, "2:450/10");
       },
       ""},
  };
  for (const Refusal& c : cases) {
    OpsEnv e;
    const std::string before = e.Bytes();
    const Outcome o = c.run(e);
    EXPECT_EQ(o.Why(), c.text);
    EXPECT_EQ(e.Bytes(), before) << c.text;
    // Equal bytes alone would not show a raised flag, a stale view or an empty step left in the
    // history.
    EXPECT_FALSE(e.s.store.SquishChanged || e.s.store.View.LinksStale || e.h.CanUndo()) << c.text;
    EXPECT_TRUE(e.LogLines().empty()) << c.text;
  }
}

TEST(Commands, LinkToggleFollowsItsFirstSubscription) {
  OpsEnv e;
  const tv::TFidoAddr ten = A(2, 450, 10);
  // The order matters: ZETA comes first, so its mark decides for all three areas.
  const std::vector<LinkArea> all = {
      {ten, e.Area("ZETA")}, {ten, e.Area("ALPHA")}, {ten, e.Area("MID")}};
  // Now ZETA is plain and ALPHA read-only. Toggling each one by itself would clear ALPHA;
  // following ZETA sets all three, and the next call clears all three.
  ToggleReadOnly(e.s, e.h, {e.Area("ALPHA"), 0});  // first plain, second read-only
  ToggleLinkReadOnly(e.s, e.h, all);
  for (const char* t : {"ZETA", "ALPHA", "MID"})
    EXPECT_EQ(e.s.store.Area(e.Area(t)).Links[0].ReadOnly, 1) << t;
  ToggleLinkReadOnly(e.s, e.h, all);
  for (const char* t : {"ZETA", "ALPHA", "MID"})
    EXPECT_EQ(e.s.store.Area(e.Area(t)).Links[0].ReadOnly, 0) << t;
}

TEST(Commands, NothingToDoIsNoStep) {
  OpsEnv e;
  const int empty = e.Area("EMPTY");
  // An empty block, a position that does not exist and a move to the same place must all leave the
  // history alone, or the user would get undo steps that do nothing.
  EXPECT_FALSE(ReadOnlyInBlock(e.s, e.h, FlagMode::Set, {empty, empty, 0, 9}).Any());
  EXPECT_FALSE(ToggleReadOnly(e.s, e.h, {empty, 0}).Any());
  EXPECT_FALSE(DeleteLinks(e.s, e.h, {{empty, 0, false}}).Any());
  EXPECT_FALSE(MoveArea(e.s, e.h, 2, 2).Any());
  EXPECT_FALSE(e.h.CanUndo());
  EXPECT_FALSE(e.s.store.SquishChanged);
}

}  // namespace

// A hub-sized selection takes the side-by-side paths: the lines in shares, the pairs by area.
TEST(Commands, LargeSelectionsKeepTheirOrder) {
  // A named local, so that it lasts to the end of the test.
  const tvtest::ForcedCpus cpus(4);  // the log lines built side by side
  struct Big {
    tvtest::TempDir dir;
    tv::ScriptedPlatform platform;
    // Must stand after dir and platform: members are initialised in the order of declaration, and
    // the session is built from both.
    tv::Session s{platform, dir / "t.ini"};
    History h;
    Big() {
      s.settings.PointZero = false;
      s.log = tv::Log(dir / "t.log", true, false);
      for (int i = 0; i < 1000; ++i) {
        auto a = std::make_unique<tv::TAreaRec>();
        a->Tag = "A" + std::to_string(1000 + i);
        for (int k = 1; k <= 50; ++k) a->Links.emplace_back(A(1, 1, k));
        s.store.AreaList.push_back(std::move(a));
      }
    }
  };
  Big b;
  const Change c = ReadOnlyInBlock(b.s, b.h, FlagMode::Change, {0, 999, 0, 49});
  const std::vector<std::string> lines = c.log.List();
  ASSERT_EQ(lines.size(), 50000u);
  EXPECT_EQ(lines[1], "Set R/O link 1:1/1 echoarea A1001");  // column by column
  EXPECT_EQ(lines[1000], "Set R/O link 1:1/2 echoarea A1000");
  EXPECT_EQ(lines.back(), "Set R/O link 1:1/50 echoarea A1999");
  b.h.Undo(b.s);
  // The command filled entries 0 to 49999 of the log file, so entry 50000 is the first line of the
  // undo, which starts with the command's last one.
  EXPECT_EQ(tvtest::LogMessages(b.dir / "t.log")[50000], "Undo Set R/O link 1:1/50 echoarea A1999");

  // Link by link, as the links page gives them, with an area named twice and one that is not
  // there: the same lines whether the pairs come all at once or a few at a time.
  std::vector<LinkArea> pairs;
  // The step through the areas is 1, 2 or 3 depending on the link, so the links cover different
  // areas: 16 links with 1000 areas, 17 with 500 and 17 with 334 make 30178 pairs.
  for (int k = 1; k <= 50; ++k)
    for (int i = 0; i < 1000; i += (k % 3) + 1) pairs.push_back({A(1, 1, k), i});
  // Link 7 went in steps of 2 and took even areas only, so this pair is new and comes after those
  // of link 50, out of the link order.
  pairs.push_back({A(1, 1, 7), 5});
  pairs.push_back({A(1, 1, 7), 4000});
  ASSERT_GE(pairs.size(), 20000u);
  Big few;
  std::vector<std::string> inPieces;
  for (size_t at = 0; at < pairs.size(); at += 5000) {
    // The last piece is cut at the end of the list: with 30180 pairs it holds 180.
    const std::vector<LinkArea> part(
        pairs.begin() + static_cast<long>(at),
        pairs.begin() + static_cast<long>(std::min(at + 5000, pairs.size())));
    for (const std::string& l : ReadOnlyOfLinks(few.s, few.h, FlagMode::Set, part).log.List())
      inPieces.push_back(l);
  }
  // The undo above took b back to unmarked links, the state few started from, so both runs begin
  // alike and their lines can be compared.
  EXPECT_EQ(ReadOnlyOfLinks(b.s, b.h, FlagMode::Set, pairs).log.List(), inPieces);
}
