// The undo history: the saved state of each file side across saves, its bound, its names.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ops/link_commands.h"
#include "ops/save.h"
#include "support/ops_env.h"

namespace {

using namespace tv::ops;
using tvtest::OpsEnv;

void Toggle(OpsEnv& e) { ToggleReadOnly(e.s, e.h, {0, 0}); }

TEST(History, UndoingBackToTheSaveClearsThatSidesFlag) {
  OpsEnv e;
  Toggle(e);                                                   // squish.cfg side only
  ASSERT_TRUE(Save(e.s, e.h, SaveWhat::Squish, e.said).ok());  // the saved state: after the toggle
  SortAreas(e.s, e.h, tv::AreaSortOrder::ByName);              // both sides
  EXPECT_TRUE(e.s.store.SquishChanged && e.s.store.SqaChanged);

  e.h.Undo(e.s);  // back to the saved squish.cfg; sqafix.cfg as read
  EXPECT_FALSE(e.s.store.SquishChanged);
  EXPECT_FALSE(e.s.store.SqaChanged);
  e.h.Undo(e.s);  // before the saved state: squish.cfg differs from the file again
  EXPECT_TRUE(e.s.store.SquishChanged);
  EXPECT_FALSE(e.s.store.SqaChanged);
  e.h.Redo(e.s);
  EXPECT_FALSE(e.s.store.SquishChanged);
  e.h.Redo(e.s);
  EXPECT_TRUE(e.s.store.SquishChanged && e.s.store.SqaChanged);

  // A save of sqafix.cfg alone marks only its own side saved; the history survives it.
  ASSERT_TRUE(Save(e.s, e.h, SaveWhat::SqaFix, e.said).ok());
  EXPECT_TRUE(e.s.store.SquishChanged);
  e.h.Undo(e.s);
  EXPECT_FALSE(e.s.store.SquishChanged);
  EXPECT_TRUE(e.s.store.SqaChanged);
}

TEST(History, ANewCommandAfterUndoDropsTheRedoAndTheSavedStateBeyondIt) {
  OpsEnv e;
  Toggle(e);
  ASSERT_TRUE(Save(e.s, e.h, SaveWhat::Squish, e.said).ok());
  e.h.Undo(e.s);
  TogglePassthru(e.s, e.h, 1);
  EXPECT_FALSE(e.h.CanRedo());
  EXPECT_EQ(e.h.Count(), 1u);
  e.h.Undo(e.s);
  EXPECT_TRUE(e.s.store.SquishChanged);  // the saved state cannot be reached any more
}

TEST(History, KeepsItsNewestSteps) {
  OpsEnv e(3);
  for (int i = 0; i < 5; ++i) Toggle(e);
  EXPECT_EQ(e.h.Count(), 3u);
  int undone = 0;
  while (e.h.CanUndo()) {
    e.h.Undo(e.s);
    ++undone;
  }
  EXPECT_EQ(undone, 3);
  EXPECT_TRUE(e.s.store.SquishChanged);  // the loaded state was dropped with the oldest steps

  OpsEnv small(1000, 1);  // memory bound: only the newest step is kept
  Toggle(small);
  Toggle(small);
  EXPECT_EQ(small.h.Count(), 1u);

  OpsEnv none(0);  // the batch mode's history
  Toggle(none);
  EXPECT_FALSE(none.h.CanUndo());
  EXPECT_TRUE(none.s.store.SquishChanged);
}

TEST(History, NamesItsSteps) {
  OpsEnv e;
  EXPECT_EQ(e.h.UndoText(), "Undo");
  EXPECT_EQ(e.h.RedoText(), "Redo");
  ReadOnlyInBlock(e.s, e.h, FlagMode::Set, {0, 3, 0, 9});
  InsertLink(e.s, e.h, 0, "2:450/40");
  EXPECT_EQ(e.h.UndoText(), "Undo Insert link");
  e.h.Undo(e.s);
  EXPECT_EQ(e.h.UndoText(), "Undo Set R/O in selection");
  EXPECT_EQ(e.h.RedoText(), "Redo Insert link");
}

// What a merge makes again: the commands a file does not hold yet, each under its own name. A
// save of one file takes only the commands that touched nothing else out of the list; a file
// that holds an undone command leaves the history nothing it can say.
TEST(History, UnsavedCommandsAreThoseNoFileHoldsYet) {
  struct Case {
    const char* actions;  // r toggle R/O (squish.cfg), n rename a link (sqafix.cfg), s sort
                          // (both), q save squish.cfg, f save sqafix.cfg, u undo
    std::optional<std::vector<std::string>> unsaved;
  };
  using Names = std::vector<std::string>;
  const std::map<char, std::function<void(OpsEnv&)>> kActions = {
      {'r', Toggle},
      {'n', [](OpsEnv& e) { EditLinkName(e.s, e.h, tvtest::A(2, 450, 10), "Renamed"); }},
      {'s', [](OpsEnv& e) { SortAreas(e.s, e.h, tv::AreaSortOrder::ByName); }},
      {'q', [](OpsEnv& e) { EXPECT_TRUE(Save(e.s, e.h, SaveWhat::Squish, e.said).ok()); }},
      {'f', [](OpsEnv& e) { EXPECT_TRUE(Save(e.s, e.h, SaveWhat::SqaFix, e.said).ok()); }},
      {'u', [](OpsEnv& e) { e.h.Undo(e.s); }},
  };
  const Case cases[] = {
      {"rns", Names{"Toggle R/O", "Edit name", "Sort areas by name"}},
      {"rqn", Names{"Edit name"}},
      {"nqr", Names{"Edit name", "Toggle R/O"}},  // sqafix.cfg lacks the name still
      {"nfrq", Names{}},
      {"rqsf", Names{"Sort areas by name"}},  // squish.cfg lacks the sort
      {"rqu", std::nullopt},                  // squish.cfg holds the toggle undone since
      {"nqu", Names{}},                       // squish.cfg was saved past a step that left it alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.actions);
    OpsEnv e;
    for (const char* a = c.actions; *a; ++a) std::invoke(kActions.at(*a), e);
    const std::string bytes = e.Bytes();
    const std::optional<std::vector<UnsavedCommand>> got = e.h.UnsavedCommands(e.s);
    EXPECT_EQ(e.Bytes(), bytes);  // described without a trace
    ASSERT_EQ(got.has_value(), c.unsaved.has_value());
    if (!got) continue;
    Names names;
    for (const UnsavedCommand& u : *got) {
      names.push_back(u.name);
      EXPECT_FALSE(u.edits.empty()) << u.name;
    }
    EXPECT_EQ(names, *c.unsaved);
  }
}

}  // namespace
