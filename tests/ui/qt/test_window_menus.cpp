// The menus that follow the selection, the context menu on the right button, the find dialog,
// the sorts, Undo and Redo in the Edit menu, the menus by keyboard, and the grid headers: what
// the window shows and does with real mouse clicks and keys on the example configuration.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "ui/qt/grid_events.h"
#include "ui/qt/window_test_env.h"

namespace {

using tvtest::ClickCell;
using tvtest::Key;
using tvtest::SelectBlock;

// The example (rows 1 SU.GENERAL, 2 R50.SYSOP passthru, 3 LOCAL.TEST, 4 empty; columns 2..6
// link slots, 7 Description, 8 Group), shown and active.
struct Menus : tvtest::WindowEnv {
  Menus() : w(Open()) { tvtest::ShowActive(w); }
  tv::GridView* areas() { return w.areasView(); }
  tv::GridView* links() { return w.linksView(); }
  void ShowLinks() { w.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1); }
  QAction* Action(const char* name) { return w.findChild<QAction*>(name); }
  QMenu* Menu(const char* name) { return w.findChild<QMenu*>(name); }
  // Opens a menu as a click on its title does, and closes it again.
  void OpenMenu(const char* menu) {
    Menu(menu)->popup(QPoint(0, 0));
    Menu(menu)->hide();
  }
  QStringList SubItems(const char* item) {
    QStringList out;
    if (QMenu* m = Action(item)->menu())
      for (QAction* a : m->actions()) out << a->text();
    return out;
  }
  std::string Tags() {
    std::string out;
    for (int i = 0; i < session.store.AreaCount(); ++i)
      out += (i ? " " : "") + session.store.Area(i).Tag;
    return out;
  }
  tv::MainWindow& w;
};

// Enabled / ticked of the context menu's six items, as letters: E enabled, T ticked, - neither.
std::string PopupStates(QMenu* popup) {
  std::string out;
  for (QAction* a : popup->actions())
    out += a->isEnabled() ? (a->isChecked() ? 'T' : 'E') : (a->isChecked() ? '!' : '-');
  return out;
}

TEST(WindowMenus, ContextMenuOnTheRightButton) {
  Menus e;
  QMenu* popup = e.Menu("PopupMenu1");
  auto& g1 = e.w.grids().StringGrid1;
  SelectBlock(e.areas(), 2, 1, 4, 2);
  // The press alone changes nothing; the release makes the cell under the pointer current.
  QTest::mousePress(e.areas()->viewport(), Qt::RightButton, {}, tvtest::CellPoint(e.areas(), 1, 3));
  EXPECT_EQ(g1.Selection(), (tv::GridRect{2, 1, 4, 2}));
  EXPECT_FALSE(popup->isVisible());
  QTest::mouseRelease(e.areas()->viewport(), Qt::RightButton, {},
                      tvtest::CellPoint(e.areas(), 1, 3));
  EXPECT_EQ(g1.Selection(), (tv::GridRect{3, 1, 3, 1}));
  EXPECT_TRUE(popup->isVisible());
  // Insert, Remove, Edit, ReadOnly, Passthru, Info: a read-only subscription.
  EXPECT_EQ(PopupStates(popup), "EEETEE");
  popup->hide();

  struct Case {
    int row, col;
    const char* states;
  };
  for (const Case c : {Case{2, 2, "EEEETE"},     // a plain subscription of the passthru area
                       Case{1, 5, "E---EE"},     // a passive link's cell
                       Case{2, 7, "E---TE"},     // the description of the passthru area
                       Case{4, 2, "-----E"}}) {  // the empty last row: only Info
    SCOPED_TRACE(c.row * 10 + c.col);
    ClickCell(e.areas(), c.row, c.col, Qt::RightButton);
    EXPECT_EQ(g1.Current().Row, c.row);
    EXPECT_EQ(PopupStates(popup), c.states);
    popup->hide();
  }
  // An item runs its command on the cell clicked.
  ClickCell(e.areas(), 1, 3, Qt::RightButton);
  e.Action("ReadOnly2")->trigger();
  EXPECT_EQ(e.session.store.Area(0).Links[1].ReadOnly, 0);
  ClickCell(e.areas(), 3, 1, Qt::RightButton);
  e.Action("Passthru2")->trigger();
  EXPECT_EQ(e.session.store.Area(2).Passthru, 1);
  popup->hide();

  // On the links page the three link items are disabled while it is shown, enabled after.
  e.ShowLinks();
  ClickCell(e.links(), 2, 3, Qt::RightButton);
  EXPECT_EQ(e.w.grids().StringGrid2.Current().Col, 3);
  EXPECT_EQ(PopupStates(popup), "---E-E");
  popup->hide();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(popup->actions()[i]->isEnabled());
  // The left button opens nothing.
  ClickCell(e.links(), 2, 2);
  EXPECT_FALSE(popup->isVisible());
}

TEST(WindowMenus, AreasAndLinksMenusFollowTheSelection) {
  Menus e;
  ClickCell(e.areas(), 2, 1);  // the passthru area
  e.OpenMenu("Areas1");
  EXPECT_TRUE(e.Action("Passthru1")->isChecked());
  EXPECT_TRUE(e.SubItems("Passthru1").isEmpty());
  e.Action("Passthru1")->trigger();
  EXPECT_EQ(e.session.store.Area(1).Passthru, 0);

  SelectBlock(e.areas(), 1, 1, 3, 4);
  e.OpenMenu("Areas1");
  EXPECT_FALSE(e.Action("Passthru1")->isChecked());
  EXPECT_EQ(e.SubItems("Passthru1"),
            QStringList({"Set Passthru in selection", "Clear Passthru in selection",
                         "Change Passthru in selection"}));
  e.Action("Passthru1")->menu()->actions()[0]->trigger();  // Set
  for (int i = 0; i < 3; ++i) EXPECT_EQ(e.session.store.Area(i).Passthru, 1);
  e.OpenMenu("Points1");
  EXPECT_EQ(e.SubItems("ReadOnly1"), QStringList({"Set R/O in selection", "Clear R/O in selection",
                                                  "Change R/O in selection"}));
  e.Action("ReadOnly1")->menu()->actions()[1]->trigger();  // Clear
  EXPECT_EQ(e.session.store.Area(0).Links[1].ReadOnly, 0);
  EXPECT_TRUE(e.Action("Insert1")->isEnabled());

  ClickCell(e.areas(), 1, 2);  // one cell again: plain commands
  e.OpenMenu("Areas1");
  EXPECT_TRUE(e.SubItems("Passthru1").isEmpty());
  e.Action("Passthru1")->trigger();
  EXPECT_EQ(e.session.store.Area(0).Passthru, 0);
  e.Action("ReadOnly1")->trigger();
  e.OpenMenu("Points1");
  EXPECT_TRUE(e.SubItems("ReadOnly1").isEmpty());
  EXPECT_TRUE(e.Action("ReadOnly1")->isChecked());

  // The links page: the Areas menu is disabled, Insert, Delete and Change Address too.
  e.ShowLinks();
  EXPECT_FALSE(e.Menu("Areas1")->menuAction()->isEnabled());
  SelectBlock(e.links(), 1, 2, 1, 3);
  e.OpenMenu("Points1");
  EXPECT_FALSE(e.Action("Insert1")->isEnabled() || e.Action("Delete1")->isEnabled() ||
               e.Action("Edit1")->isEnabled());
  e.Action("ReadOnly1")->menu()->actions()[0]->trigger();  // Set on 2:5020/10 and 10.3
  EXPECT_EQ(e.session.store.Area(1).Links[0].ReadOnly + e.session.store.Area(1).Links[1].ReadOnly,
            2);
  ClickCell(e.links(), 1, 1);
  e.OpenMenu("Points1");
  EXPECT_TRUE(e.SubItems("ReadOnly1").isEmpty());
  EXPECT_FALSE(e.Action("ReadOnly1")->isChecked());
  EXPECT_EQ(tvtest::LogMessages(e.cfg.log).back(), "Set R/O link 2:5020/10.3 echoarea R50.SYSOP");
}

TEST(WindowMenus, FindDialogUpAndDown) {
  Menus e;
  auto& g1 = e.w.grids().StringGrid1;
  ClickCell(e.areas(), 1, 1);
  Key(e.areas(), Qt::Key_F, Qt::ControlModifier);
  auto* dialog = e.w.findChild<QDialog*>("FindDialog1");
  ASSERT_TRUE(dialog && dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  dialog->findChild<QLineEdit*>("FindText")->setText("test");
  QTest::mouseClick(dialog->findChild<QPushButton*>("FindNext"), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());  // closed by the search
  EXPECT_EQ(g1.Current().Row, 3);
  EXPECT_EQ(g1.Current().Col, 1);  // LOCAL.TEST

  // Up from there: the description of the row above holds "talk"; nothing before row 1.
  e.Action("ToolButton4")->trigger();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->findChild<QLineEdit*>("FindText")->text(), "test");  // kept
  dialog->findChild<QRadioButton*>("FindUp")->setChecked(true);
  dialog->findChild<QLineEdit*>("FindText")->setText("talk");
  QTest::mouseClick(dialog->findChild<QPushButton*>("FindNext"), Qt::LeftButton);
  EXPECT_EQ(g1.Current().Row, 2);
  EXPECT_EQ(g1.Current().Col, 7);
  e.w.Find1Click();
  QTest::mouseClick(dialog->findChild<QPushButton*>("FindNext"), Qt::LeftButton);
  EXPECT_EQ(e.platform.messages, std::vector<std::string>{"No matches found"});
  EXPECT_EQ(g1.Current().Col, 7);
  const auto log = tvtest::LogMessages(e.cfg.log);
  EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
            (std::vector<std::string>{"Find \"TEST\" substring", "Find \"TALK\" substring",
                                      "Find \"TALK\" substring"}));
}

TEST(WindowMenus, SortsAndTheEditMenu) {
  Menus e;
  QAction* undo = e.Action("Undo1");
  QAction* redo = e.Action("Redo1");
  EXPECT_FALSE(undo->isEnabled() || redo->isEnabled());
  struct Case {
    const char* item;
    const char* tags;
    const char* line;
    const char* undoText;
  };
  for (const Case& c : {
           Case{"byName1", "LOCAL.TEST R50.SYSOP SU.GENERAL", "Sort echoareas by name",
                "Undo Sort areas by name"},
           Case{"byGroup1", "LOCAL.TEST SU.GENERAL R50.SYSOP", "Sort echoareas by group",
                "Undo Sort areas by group"},
           Case{"byDescription1", "R50.SYSOP LOCAL.TEST SU.GENERAL",
                "Sort echoareas by Description", "Undo Sort areas by description"},
           // Both areas with three links come first, in an order not fixed.
           Case{"byNumberoflinks1", "LOCAL.TEST", "Sort echoareas by number of links",
                "Undo Sort areas by number of links"},
       }) {
    SCOPED_TRACE(c.item);
    e.Action(c.item)->trigger();
    EXPECT_TRUE(e.Tags().ends_with(c.tags));
    EXPECT_EQ(e.w.grids().StringGrid1.Cell(1, 1), e.session.store.Area(0).Tag);
    EXPECT_EQ(tvtest::LogMessages(e.cfg.log).back(), c.line);
    EXPECT_TRUE(e.session.store.SquishChanged && e.session.store.SqaChanged);
    EXPECT_EQ(undo->text(), c.undoText);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
  }
  // Back to the order as read through the menu, then forward again by the keys.
  for (int i = 0; i < 4; ++i) undo->trigger();
  EXPECT_EQ(e.Tags(), "SU.GENERAL R50.SYSOP LOCAL.TEST");
  EXPECT_FALSE(e.session.store.SquishChanged || e.session.store.SqaChanged);
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_EQ(redo->text(), "Redo Sort areas by name");
  EXPECT_EQ(tvtest::LogMessages(e.cfg.log).back(), "Undo Sort echoareas by name");
  Key(e.areas(), Qt::Key_Y, Qt::ControlModifier);
  Key(e.areas(), Qt::Key_Backspace, Qt::ShiftModifier | Qt::AltModifier);
  EXPECT_EQ(e.Tags(), "LOCAL.TEST SU.GENERAL R50.SYSOP");
  EXPECT_EQ(redo->text(), "Redo Sort areas by description");
  // The links page follows the order.
  e.ShowLinks();
  EXPECT_EQ(e.w.grids().StringGrid2.Cell(2, 2), "SU.GENERAL");  // 2:5020/10
}

TEST(WindowMenus, MenusByKeyboard) {
  Menus e;
  // Ctrl+A is "Save Squish config as ...", not the grid's select-all.
  ClickCell(e.areas(), 1, 1);
  Key(e.areas(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(e.platform.dialogs, std::vector<std::string>{"Save Squish.Cfg as ..."});
  EXPECT_EQ(e.w.grids().StringGrid1.Selection(), (tv::GridRect{1, 1, 1, 1}));
  Key(e.areas(), Qt::Key_E, Qt::AltModifier);
  EXPECT_EQ(QApplication::activePopupWidget(), e.Menu("EditMenu1"));
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  QTest::keyClick(e.w.menuBar(), Qt::Key_Escape);
  Key(e.areas(), Qt::Key_F10);
  EXPECT_EQ(QApplication::activePopupWidget(), e.Menu("File1"));
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
  EXPECT_EQ(QApplication::activePopupWidget(), e.Menu("EditMenu1"));
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  QTest::keyClick(e.w.menuBar(), Qt::Key_Escape);
  // Ctrl+Tab and Ctrl+Shift+Tab switch the pages; the grid shown takes the keys.
  Key(e.areas(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(e.w.grids().ActivePage(), tv::Page::Links);
  EXPECT_TRUE(e.links()->hasFocus());
  Key(e.links(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(e.w.grids().ActivePage(), tv::Page::Areas);
  EXPECT_TRUE(e.areas()->hasFocus());
}

TEST(WindowMenus, HeadersFitAndSelectNothing) {
  Menus e;
  tv::GridView* v = e.areas();
  QHeaderView* cols = v->horizontalHeader();
  QHeaderView* rows = v->verticalHeader();
  auto& g1 = e.w.grids().StringGrid1;
  // "Group" is wider than the 30 pixels the layout gives its column.
  EXPECT_GE(cols->sectionSize(7), cols->sectionSizeHint(7));
  EXPECT_GT(g1.ColWidth(8), 30);

  ClickCell(v, 2, 3);
  QTest::mouseClick(cols->viewport(), Qt::LeftButton, {},
                    QPoint(cols->sectionViewportPosition(2) + 5, cols->height() / 2));
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                    QPoint(5, rows->sectionViewportPosition(0) + 5));
  EXPECT_EQ(g1.Selection(), (tv::GridRect{3, 2, 3, 2}));
  EXPECT_EQ(v->selectionModel()->selectedIndexes().size(), 1);

  // A row dragged by its number moves the area, and selects nothing on the way.
  const QPoint from(10, rows->sectionViewportPosition(0) + 5);
  const QPoint to(10, rows->sectionViewportPosition(2) + rows->sectionSize(2) - 3);
  QTest::mousePress(rows->viewport(), Qt::LeftButton, {}, from);
  QTest::mouseMove(rows->viewport(), QPoint(10, rows->sectionViewportPosition(1) + 5));
  QTest::mouseMove(rows->viewport(), to);
  EXPECT_EQ(g1.Selection(), (tv::GridRect{3, 2, 3, 2}));
  QTest::mouseRelease(rows->viewport(), Qt::LeftButton, {}, to);
  QCoreApplication::processEvents();
  EXPECT_EQ(e.session.store.Area(2).Tag, "SU.GENERAL");
  EXPECT_EQ(tvtest::LogMessages(e.cfg.log).back(), "Move area SU.GENERAL from 0 to 2 position");
  EXPECT_EQ(e.Action("Undo1")->text(), "Undo Move area");
  e.Action("Undo1")->trigger();
  EXPECT_EQ(e.Tags(), "SU.GENERAL R50.SYSOP LOCAL.TEST");
  EXPECT_EQ(g1.Cell(1, 1), "SU.GENERAL");
  EXPECT_FALSE(e.session.store.SquishChanged || e.session.store.SqaChanged);
  e.Action("Redo1")->trigger();
  EXPECT_EQ(e.Tags(), "R50.SYSOP LOCAL.TEST SU.GENERAL");

  // The number column is sized by its right edge.
  const int width = rows->width();
  QTest::mousePress(rows->viewport(), Qt::LeftButton, {}, QPoint(width - 2, 5));
  QTest::mouseMove(rows->viewport(), QPoint(width + 40, 5));
  QTest::mouseRelease(rows->viewport(), Qt::LeftButton, {}, QPoint(width + 40, 5));
  EXPECT_EQ(rows->width(), width + 40);
  EXPECT_EQ(g1.ColWidth(0), width + 40);
  EXPECT_EQ(e.session.store.Area(2).Tag, "SU.GENERAL");  // no row moved

  // A hub's row numbers fit in bold beside the mark.
  for (int i = 0; i < 20000; ++i) {
    auto a = std::make_unique<tv::TAreaRec>();
    a->Tag = "AREA." + std::to_string(i);
    e.session.store.AreaList.push_back(std::move(a));
  }
  e.w.Repaint1Click();
  QFont bold = rows->font();
  bold.setBold(true);
  EXPECT_GE(rows->width(), QFontMetrics(bold).horizontalAdvance("20004") + 12);
  EXPECT_EQ(g1.ColWidth(0), rows->width());
}

}  // namespace
