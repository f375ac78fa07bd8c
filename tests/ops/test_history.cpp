// The undo history: the saved state of each file side across saves, its bound, its names.
#include <string>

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

}  // namespace
