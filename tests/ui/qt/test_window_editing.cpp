// Editing in the grids with real keys and mouse clicks on the example configuration: the
// read-only and passthru toggles, Insert, Delete and Change Address, type-ahead, F5, copy, and
// each command taken back and made again through the Edit menu's keys.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>

#include "config/writers.h"
#include "ops/commands.h"
#include "ui/qt/grid_events.h"
#include "ui/qt/window_test_env.h"

namespace {

using tvtest::ClickCell;
using tvtest::Key;
using tvtest::SelectBlock;

// The example: rows 1 SU.GENERAL (group A; 2:463/5, 2:5020/10 read-only, 2:5020/20.1; passive
// 2:5020/99), 2 R50.SYSOP (passthru, group B; 2:5020/10, 10.3, 77; passive 30), 3 LOCAL.TEST
// (no links), 4 empty. Columns 2..6 link slots, 7 Description, 8 Group. Links page rows:
// 1 2:463/5, 2 2:5020/10, 3 2:5020/10.3, 4 2:5020/20.1, 5 2:5020/77, 6 empty.
struct Editing : tvtest::WindowEnv {
  Editing() : w(Open()) {
    tvtest::ShowActive(w);
    startLines = Lines().size();
  }
  tv::GridView* areas() { return w.areasView(); }
  tv::GridView* links() { return w.linksView(); }
  void ShowLinks() { w.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1); }
  // The log lines written since the window was opened.
  std::vector<std::string> Logged() {
    std::vector<std::string> all = Lines();
    return {all.begin() + static_cast<long>(startLines), all.end()};
  }
  std::vector<std::string> Lines() { return tvtest::LogMessages(cfg.log); }
  std::string LinksOf(int area) {
    std::string out;
    for (const tv::TAreaLink& l : session.store.Area(area).Links)
      out += (out.empty() ? "" : " ") + tv::AddrFull(l, false) + (l.ReadOnly ? "R" : "");
    return out;
  }
  std::string Bytes() {
    tv::Messages unused;
    return tv::GenerateSquishCfg(session, false, unused) + "\n--\n" +
           tv::GenerateSqaFixCfg(session, unused);
  }
  bool Flags(bool squish, bool sqa) {
    return session.store.SquishChanged == squish && session.store.SqaChanged == sqa;
  }
  // Undo with Alt+Backspace and Redo with Ctrl+Y, then Undo again: the bytes a save would write
  // come back each time, and the change flags with them when the undo reaches the file as read.
  void UndoRedoKeys(const std::string& before, const std::string& after, bool toSaved = true) {
    Key(areas(), Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(Bytes(), before);
    if (toSaved) {
      EXPECT_TRUE(Flags(false, false));
    }
    Key(areas(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Bytes(), after);
    Key(areas(), Qt::Key_Backspace, Qt::ShiftModifier | Qt::AltModifier);  // nothing to redo
    EXPECT_EQ(Bytes(), after);
    Key(areas(), Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(Bytes(), before);
  }

  tv::MainWindow& w;
  size_t startLines = 0;
};

TEST(WindowEditing, ReadOnlyKeysOnTheAreasPage) {
  Editing e;
  const std::string before = e.Bytes();
  ClickCell(e.areas(), 1, 2);
  Key(e.areas(), Qt::Key_Space);
  EXPECT_EQ(e.LinksOf(0), "2:463/5R 2:5020/10R 2:5020/20.1");
  Key(e.areas(), Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(e.LinksOf(0), "2:463/5 2:5020/10R 2:5020/20.1");
  // A block over link slots, a passive cell, the description and the group: Change on the
  // subscriptions only, column by column.
  SelectBlock(e.areas(), 3, 1, 8, 2);
  EXPECT_EQ(e.w.grids().StringGrid1.Selection(), (tv::GridRect{3, 1, 8, 2}));
  const std::string beforeBlock = e.Bytes();
  Key(e.areas(), Qt::Key_Space);
  EXPECT_EQ(e.LinksOf(0), "2:463/5 2:5020/10 2:5020/20.1R");
  EXPECT_EQ(e.LinksOf(1), "2:5020/10 2:5020/10.3R 2:5020/77R");
  EXPECT_EQ(e.w.grids().StringGrid1.Selection(), (tv::GridRect{3, 1, 8, 2}));  // kept
  EXPECT_TRUE(e.Flags(true, false));
  EXPECT_TRUE(e.session.store.View.LinksStale);
  EXPECT_EQ(e.Logged(), (std::vector<std::string>{
                            "Set R/O link 2:463/5.0 echoarea SU.GENERAL",
                            "Clear R/O link 2:463/5.0 echoarea SU.GENERAL",
                            "Clear R/O link 2:5020/10.0 echoarea SU.GENERAL",
                            "Set R/O link 2:5020/10.3 echoarea R50.SYSOP",
                            "Set R/O link 2:5020/20.1 echoarea SU.GENERAL",
                            "Set R/O link 2:5020/77.0 echoarea R50.SYSOP",
                        }));
  e.UndoRedoKeys(beforeBlock, e.Bytes(), false);
  // Back through every step to the file as read.
  for (int i = 0; i < 2; ++i) Key(e.areas(), Qt::Key_Backspace, Qt::AltModifier);
  EXPECT_EQ(e.Bytes(), before);
  EXPECT_TRUE(e.Flags(false, false));
}

TEST(WindowEditing, ReadOnlyKeysOnTheLinksPage) {
  Editing e;
  e.ShowLinks();
  // The link's own cell: 2:5020/10's first area is read-only, so both are cleared.
  ClickCell(e.links(), 2, 1);
  Key(e.links(), Qt::Key_Space);
  EXPECT_EQ(e.LinksOf(0), "2:463/5 2:5020/10 2:5020/20.1");
  EXPECT_EQ(e.LinksOf(1), "2:5020/10 2:5020/10.3 2:5020/77");
  EXPECT_FALSE(e.session.store.View.LinksStale);  // the links page is refilled at once
  // An area cell: that area only.
  ClickCell(e.links(), 2, 3);
  Key(e.links(), Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(e.LinksOf(1), "2:5020/10R 2:5020/10.3 2:5020/77");
  EXPECT_TRUE(e.w.grids().StringGrid2.IsReadOnlyCell(2, 3));
  // Space with a block does nothing on the links page.
  const std::string before = e.Bytes();
  SelectBlock(e.links(), 1, 1, 2, 3);
  Key(e.links(), Qt::Key_Space);
  EXPECT_EQ(e.Bytes(), before);
  EXPECT_EQ(e.Logged(), (std::vector<std::string>{
                            "Clear R/O link 2:5020/10.0 echoarea SU.GENERAL",
                            "Clear R/O link 2:5020/10.0 echoarea R50.SYSOP",
                            "Set R/O link 2:5020/10.0 echoarea R50.SYSOP",
                        }));
  EXPECT_TRUE(e.Flags(true, false));
}

TEST(WindowEditing, PassthruKeyOnOneRowAndOnThree) {
  Editing e;
  const std::string before = e.Bytes();
  ClickCell(e.areas(), 1, 1);
  Key(e.areas(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(e.session.store.Area(0).Passthru, 1);
  EXPECT_EQ(e.areas()->rowMark(1), tv::RowMarkKind::Passthru);
  SelectBlock(e.areas(), 2, 1, 2, 3);
  Key(e.areas(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(e.session.store.Area(0).Passthru + e.session.store.Area(1).Passthru +
                e.session.store.Area(2).Passthru,
            1);
  EXPECT_EQ(e.Logged(),
            (std::vector<std::string>{"Set passthru SU.GENERAL", "Clear passthru SU.GENERAL",
                                      "Clear passthru R50.SYSOP", "Set passthru LOCAL.TEST"}));
  EXPECT_TRUE(e.Flags(true, false));
  EXPECT_FALSE(e.session.store.View.LinksStale);
  const std::string after = e.Bytes();
  Key(e.areas(), Qt::Key_Backspace, Qt::AltModifier);
  Key(e.areas(), Qt::Key_Backspace, Qt::AltModifier);
  EXPECT_EQ(e.Bytes(), before);
  EXPECT_TRUE(e.Flags(false, false));
  EXPECT_EQ(e.areas()->rowMark(1), tv::RowMarkKind::Normal);
  Key(e.areas(), Qt::Key_Y, Qt::ControlModifier);
  Key(e.areas(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(e.Bytes(), after);
  EXPECT_EQ(e.Logged().back(), "Redo Set passthru LOCAL.TEST");
  // Ctrl let go before the P: still Ctrl+P.
  ClickCell(e.areas(), 3, 1);
  QTest::keyPress(e.areas(), Qt::Key_P, Qt::ControlModifier);
  QTest::keyRelease(e.areas(), Qt::Key_P);
  EXPECT_EQ(e.session.store.Area(2).Passthru, 0);
}

TEST(WindowEditing, InsertAsksForTheLink) {
  Editing e;
  auto& g1 = e.w.grids().StringGrid1;
  ASSERT_EQ(g1.ColCount(), 9);
  const std::string before = e.Bytes();
  // Between two links, and past MaxLinks: the grid gains a link column.
  e.platform.inputs = {std::string("2:5020/15")};
  ClickCell(e.areas(), 1, 1);
  Key(e.areas(), Qt::Key_Insert);
  EXPECT_EQ(e.platform.prompts, std::vector<std::string>{"Enter link:"});
  EXPECT_EQ(e.LinksOf(0), "2:463/5 2:5020/10R 2:5020/15 2:5020/20.1");
  EXPECT_EQ(g1.ColCount(), 10);
  EXPECT_EQ(e.areas()->model()->columnCount(), 9);
  EXPECT_EQ(e.areas()->model()->data(e.areas()->model()->index(0, 3)).toString(), "2:5020/15.0");
  const std::string after = e.Bytes();
  e.UndoRedoKeys(before, after);
  EXPECT_EQ(g1.ColCount(), 9);  // the column goes with the undo
  Key(e.areas(), Qt::Key_Y, Qt::ControlModifier);

  // Read-only by group access: 2:5020/20.1 may only read group A.
  e.platform.inputs = {std::string("2:5020/20.1")};
  ClickCell(e.areas(), 3, 2);
  Key(e.areas(), Qt::Key_Insert);
  EXPECT_EQ(e.LinksOf(2), "2:5020/20.1R");
  // Refused: no address, an address the area has already; Cancel.
  e.platform.inputs = {std::string("2:5020/x"), std::string("2:5020/10"), std::nullopt};
  const std::string now = e.Bytes();
  ClickCell(e.areas(), 1, 2);
  for (int i = 0; i < 3; ++i) Key(e.areas(), Qt::Key_Insert);
  EXPECT_EQ(e.platform.messages, (std::vector<std::string>{
                                     tv::ops::NotAnAddressText("2:5020/x"),
                                     tv::ops::AlreadySubscribedText("2:5020/10.0", "SU.GENERAL")}));
  EXPECT_EQ(e.Bytes(), now);
  // Ctrl+Insert is the copy, not an insert; the empty last row takes no link.
  Key(e.areas(), Qt::Key_Insert, Qt::ControlModifier);
  ClickCell(e.areas(), 4, 2);
  Key(e.areas(), Qt::Key_Insert);
  EXPECT_EQ(e.platform.prompts.size(), 5u);
  EXPECT_EQ(e.Logged(), (std::vector<std::string>{
                            "Add link 2:5020/15.0 area SU.GENERAL",
                            "Undo Add link 2:5020/15.0 area SU.GENERAL",
                            "Redo Add link 2:5020/15.0 area SU.GENERAL",
                            "Undo Add link 2:5020/15.0 area SU.GENERAL",
                            "Redo Add link 2:5020/15.0 area SU.GENERAL",
                            "Add link 2:5020/20.1 area LOCAL.TEST",
                        }));
}

TEST(WindowEditing, DeleteOverABlockWithAPassiveCell) {
  Editing e;
  const std::string before = e.Bytes();
  SelectBlock(e.areas(), 4, 1, 7, 1);  // 2:5020/20.1, the passive 2:5020/99, a free slot, desc
  Key(e.areas(), Qt::Key_Delete);
  EXPECT_EQ(e.LinksOf(0), "2:463/5 2:5020/10R");
  EXPECT_TRUE(e.session.store.Area(0).PassiveLinks.empty());
  EXPECT_EQ(e.Logged(), std::vector<std::string>{"Delete link 2:5020/20.1"});
  EXPECT_TRUE(e.Flags(true, true));
  EXPECT_EQ(e.w.grids().StringGrid1.Cell(1, 4), "");
  e.UndoRedoKeys(before, e.Bytes());
  EXPECT_EQ(e.w.grids().StringGrid1.Cell(1, 5), "2:5020/99.0");  // shown again
  // Delete on the description changes nothing.
  ClickCell(e.areas(), 1, 7);
  Key(e.areas(), Qt::Key_Delete);
  EXPECT_EQ(e.Bytes(), before);
}

TEST(WindowEditing, CtrlEChangesTheAddress) {
  Editing e;
  const std::string before = e.Bytes();
  e.platform.inputs = {std::string("2:5020/25")};
  ClickCell(e.areas(), 1, 3);  // the read-only 2:5020/10
  Key(e.areas(), Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(e.LinksOf(0), "2:463/5 2:5020/20.1 2:5020/25R");
  EXPECT_EQ(e.Logged(), std::vector<std::string>{"Change link 2:5020/10.0 to 2:5020/25.0"});
  e.UndoRedoKeys(before, e.Bytes());
  // The tag is no subscription: nothing is asked.
  ClickCell(e.areas(), 1, 1);
  Key(e.areas(), Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(e.platform.prompts.size(), 1u);
}

TEST(WindowEditing, TypeAheadInLabel1) {
  Editing e;
  auto* label = e.w.findChild<QLabel*>("Label1");
  auto& g1 = e.w.grids().StringGrid1;
  ClickCell(e.areas(), 1, 1);
  QTest::keyClicks(e.areas(), "5");
  EXPECT_EQ(g1.Current().Col, 2);  // 2:463/5.0
  QTest::keyClicks(e.areas(), "02");
  EXPECT_EQ(label->text(), "502");
  EXPECT_EQ(g1.Current().Col, 3);  // 2:5020/10.0
  Key(e.areas(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(g1.Current().Col, 4);  // 2:5020/20.1
  EXPECT_EQ(e.areas()->currentIndex(), e.areas()->model()->index(0, 3));
  Key(e.areas(), Qt::Key_Backspace);
  EXPECT_EQ(label->text(), "50");
  QTest::keyClicks(e.areas(), "s");
  EXPECT_EQ(label->text(), "50S");
  Key(e.areas(), Qt::Key_Down);
  EXPECT_EQ(label->text(), "");
  EXPECT_EQ(g1.Current().Row, 2);  // the grid moved as usual
  // The text survives a page change and searches the links page there.
  QTest::keyClicks(e.areas(), "sys");
  e.ShowLinks();
  ClickCell(e.links(), 1, 1);
  Key(e.links(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(e.w.grids().StringGrid2.Current().Row, 2);  // R50.SYSOP of 2:5020/10
  EXPECT_EQ(e.w.grids().StringGrid2.Current().Col, 3);
  EXPECT_TRUE(e.Logged().empty());
}

TEST(WindowEditing, F5RepaintsAndCopyTakesTheBlock) {
  Editing e;
  e.session.settings.AddressLengthS = 4;
  ClickCell(e.areas(), 2, 3);
  Key(e.areas(), Qt::Key_F5);
  EXPECT_EQ(e.w.grids().StringGrid1.Cell(2, 3), ".3");
  Key(e.areas(), Qt::Key_F5, Qt::ControlModifier);
  EXPECT_TRUE(e.Flags(false, false));

  SelectBlock(e.areas(), 2, 2, 3, 3);
  Key(e.areas(), Qt::Key_C, Qt::ControlModifier);
  Key(e.areas(), Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(e.platform.clipboard, std::vector<std::string>(2, "10.0 .3\n \n"));
  e.ShowLinks();
  SelectBlock(e.links(), 1, 2, 2, 3);
  Key(e.links(), Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(e.platform.clipboard.back(), "2:5020/10.0 SU.GENERAL\n2:5020/10.3 R50.SYSOP\n");
  EXPECT_TRUE(e.Logged().empty());
}

// The keys of commands that menu items carry run those items, and a greyed item does nothing.
TEST(WindowEditing, GridKeysRunTheirMenuItems) {
  Editing e;
  std::vector<std::string> ran;
  for (const char* name : {"MoveArea", "EditAreaFlags1"}) {
    QAction* a = e.w.findChild<QAction*>(name);
    QObject::connect(a, &QAction::triggered, [&ran, name] { ran.push_back(name); });
  }
  ClickCell(e.areas(), 1, 2);
  Key(e.areas(), Qt::Key_M, Qt::ControlModifier);  // its question cancelled
  Key(e.areas(), Qt::Key_Z, Qt::ControlModifier);  // the flags dialog cancelled
  EXPECT_EQ(ran, (std::vector<std::string>{"MoveArea", "EditAreaFlags1"}));
  EXPECT_EQ(e.platform.prompts, (std::vector<std::string>{"Enter position number:"}));
  EXPECT_EQ(e.platform.flagDialogs.size(), 1u);
  e.w.findChild<QAction*>("EditAreaFlags1")->setEnabled(false);
  Key(e.areas(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(ran.size(), 2u);
  EXPECT_TRUE(e.Logged().empty());
}

TEST(WindowEditing, ABlockIsRepaintedWithOneSignal) {
  Editing e;
  QSignalSpy changed(e.areas()->model(), &QAbstractItemModel::dataChanged);
  SelectBlock(e.areas(), 2, 1, 6, 3);
  Key(e.areas(), Qt::Key_Space);
  EXPECT_EQ(changed.count(), 1);
}

}  // namespace
