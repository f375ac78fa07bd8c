// The commands on whole areas and links through the real window: each menu item once, the
// double click and Ctrl+M of the areas grid, Shift+Ctrl+Home/End on both grids, with the
// answers queued on the scripted platform. The commands' details are the engine's tests.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTabWidget>
#include <regex>

#include "config/writers.h"
#include "ops/link_commands.h"
#include "ui/area_handlers.h"
#include "ui/qt/grid_events.h"
#include "ui/qt/window_test_env.h"

namespace {

using tvtest::ClickCell;
using tvtest::DoubleClickCell;
using tvtest::Key;
using tvtest::SelectBlock;

// The example: rows 1 SU.GENERAL (group A; 2:463/5, 2:5020/10 read-only, 2:5020/20.1; passive
// 2:5020/99), 2 R50.SYSOP (passthru, group B; 2:5020/10, 10.3, 77; passive 30), 3 LOCAL.TEST
// (group A, no links), 4 empty. Columns 2..6 link slots, 7 Description, 8 Group.
struct Window : tvtest::WindowEnv {
  Window() : w(Open()) {
    tvtest::ShowActive(w);
    startLines = tvtest::LogMessages(cfg.log).size();
  }
  tv::GridView* areas() { return w.areasView(); }
  tv::GridView* links() { return w.linksView(); }
  void Trigger(const char* name) {
    QAction* a = w.findChild<QAction*>(name);
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
  }
  void Input(std::initializer_list<std::optional<std::string>> answers) {
    for (const auto& a : answers) platform.inputs.push_back(a);
  }
  std::string Tags() {
    std::string out;
    for (int i = 0; i < session.store.AreaCount(); ++i)
      out += (i ? " " : "") + session.store.Area(i).Tag;
    return out;
  }
  std::string Bytes() {
    tv::Messages unused;
    return tv::GenerateSquishCfg(session, false, unused) + "\n--\n" +
           tv::GenerateSqaFixCfg(session, unused);
  }
  std::vector<std::string> Logged() {
    std::vector<std::string> all = tvtest::LogMessages(cfg.log);
    return {all.begin() + static_cast<long>(startLines), all.end()};
  }
  const tv::TLinkRec* Link(const tv::TFidoAddr& a) { return session.store.LinkList.Find(a); }
  tv::AreasGrid& grid1() { return w.grids().StringGrid1; }

  tv::MainWindow& w;
  size_t startLines = 0;
};

// The new items stand in their menus with the captions of the menu map.
TEST(WindowAreasLinks, ItemsInTheirMenus) {
  Window e;
  const struct {
    const char* menu;
    const char* item;
    const char* caption;
  } items[] = {
      {"Areas1", "MoveArea", "Move Area(s)..."},
      {"Areas1", "Delete2", "Delete area(s)"},
      {"Areas1", "deletearealist", "Delete area(s) by list..."},
      {"Areas1", "EditDescription1", "Edit Description"},
      {"Areas1", "EditGroup1", "Edit Group"},
      {"Areas1", "Createarea", "Create new area"},
      {"Points1", "EditName", "Edit Name"},
      {"Points1", "Editgroups", "Edit groups"},
      {"Points1", "joinnewpoint", "Join new link"},
      {"Points1", "killlink", "Kill link"},
      {"Misc1", "EditDefGroups", "Edit DefaultNodeGroups"},
      {"Misc1", "Deleteptbase1", "Delete Passthru areas bases"},
  };
  for (const auto& it : items) {
    QMenu* menu = e.w.findChild<QMenu*>(it.menu);
    ASSERT_NE(menu, nullptr) << it.menu;
    QAction* a = e.w.findChild<QAction*>(it.item);
    ASSERT_NE(a, nullptr) << it.item;
    EXPECT_TRUE(menu->actions().contains(a)) << it.item;
    EXPECT_EQ(a->text(), it.caption);
    EXPECT_TRUE(a->isEnabled()) << it.item;
  }
}

TEST(WindowAreasLinks, CreateDescribeRegroupAndUndo) {
  Window e;
  const std::string before = e.Bytes();
  e.Input({"new.area", "/msg/new", "c", "Новая"});
  e.Trigger("Createarea");
  EXPECT_EQ(e.Tags(), "SU.GENERAL R50.SYSOP LOCAL.TEST NEW.AREA");
  EXPECT_EQ(e.grid1().Cell(4, 1), "NEW.AREA");  // refilled
  EXPECT_EQ(e.grid1().Cell(4, 7), "Новая");
  EXPECT_EQ(e.grid1().Cell(4, 8), "C");
  EXPECT_TRUE(e.session.store.SquishChanged && e.session.store.SqaChanged);
  const std::string created = e.Bytes();
  EXPECT_TRUE(std::regex_search(created, std::regex("\nEchoArea NEW\\.AREA +/msg/new +-\\$")))
      << created;

  // The description and group of the current row, from the menu and by a double click.
  ClickCell(e.areas(), 3, 1);
  e.Input({"Тест", "d"});
  e.Trigger("EditDescription1");
  e.Trigger("EditGroup1");
  EXPECT_EQ(e.grid1().Cell(3, 7), "Тест");
  EXPECT_EQ(e.session.store.Area(2).Group, 'D');
  e.Input({"Sysops", "z"});
  DoubleClickCell(e.areas(), 2, 7);
  DoubleClickCell(e.areas(), 2, 8);
  DoubleClickCell(e.areas(), 2, 1);  // the tag: nothing asked
  EXPECT_EQ(e.grid1().Cell(2, 7), "Sysops");
  EXPECT_EQ(e.grid1().Cell(2, 8), "Z");
  EXPECT_EQ(e.session.store.Area(1).Group, 'Z');
  EXPECT_EQ(e.platform.prompts.size(), 8u);
  EXPECT_EQ(e.platform.prompts[6], "Enter Description");
  EXPECT_EQ(e.platform.prompts[7], "Enter group letter");

  // Back through the five commands with the Edit menu's key, to the files as read.
  for (int i = 0; i < 4; ++i) Key(e.areas(), Qt::Key_Backspace, Qt::AltModifier);
  EXPECT_EQ(e.Bytes(), created);
  Key(e.areas(), Qt::Key_Backspace, Qt::AltModifier);
  EXPECT_EQ(e.Bytes(), before);
  EXPECT_FALSE(e.session.store.SquishChanged || e.session.store.SqaChanged);
}

TEST(WindowAreasLinks, MoveByKeyAndMenu) {
  Window e;
  ClickCell(e.areas(), 3, 2);
  e.Input({"1"});
  Key(e.areas(), Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(e.Tags(), "LOCAL.TEST SU.GENERAL R50.SYSOP");
  EXPECT_EQ(e.grid1().Cell(1, 1), "LOCAL.TEST");
  EXPECT_EQ(e.Logged(), (std::vector<std::string>{"Move area LOCAL.TEST from 2 to 0 position"}));
  // A block of two rows to a place beyond the last: the block ends last, in its order.
  SelectBlock(e.areas(), 1, 1, 2, 2);
  e.Input({"99"});
  e.Trigger("MoveArea");
  EXPECT_EQ(e.Tags(), "R50.SYSOP LOCAL.TEST SU.GENERAL");
  EXPECT_EQ(e.platform.prompts,
            (std::vector<std::string>{"Enter position number:", "Enter position number:"}));
  EXPECT_TRUE(e.session.store.View.LinksStale);
}

TEST(WindowAreasLinks, DeleteSelectedByListAndPassthruBases) {
  Window e;
  SelectBlock(e.areas(), 1, 1, 3, 1);
  e.Trigger("Delete2");  // the question answered No
  EXPECT_EQ(e.Tags(), "SU.GENERAL R50.SYSOP LOCAL.TEST");
  e.platform.answers.push_back(tv::Answer::Yes);
  e.Trigger("Delete2");
  EXPECT_EQ(e.Tags(), "R50.SYSOP LOCAL.TEST");
  EXPECT_EQ(e.platform.confirmations, (std::vector<std::string>(2, tv::DeleteAreasQuestion(1))));
  EXPECT_EQ(e.grid1().Cell(1, 1), "R50.SYSOP");

  // From the links page the list leaves for the areas page.
  e.w.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
  const std::string list = e.dir / "unsubscribe.lst";
  tvtest::WriteFile(list, "-local.test bye\r\nR50.SYSOP\r\n");
  e.platform.files.push_back(list);
  e.Trigger("deletearealist");
  EXPECT_EQ(e.Tags(), "R50.SYSOP");
  EXPECT_EQ(e.platform.longMessages, (std::vector<std::string>{"LOCAL.TEST \rwas deleted"}));
  EXPECT_EQ(e.w.findChild<QTabWidget*>("PageControl1")->currentIndex(), 0);

  // The passthru area's .sqd, .sqi and .sql go at once; its .sqb stays, and so does the area.
  const std::string base = e.dir / "r50";
  e.session.store.Area(0).Path = base;
  for (const char* ext : {".sqb", ".sqd", ".sqi", ".sql"}) tvtest::WriteFile(base + ext, "x");
  e.platform.answers.push_back(tv::Answer::Yes);
  e.Trigger("Deleteptbase1");
  EXPECT_EQ(e.platform.confirmations.back(), tv::DeletePassthruBasesQuestion(1));
  EXPECT_TRUE(tvtest::Exists(base + ".sqb"));
  for (const char* ext : {".sqd", ".sqi", ".sql"}) EXPECT_FALSE(tvtest::Exists(base + ext)) << ext;
  EXPECT_EQ(e.Tags(), "R50.SYSOP");
  EXPECT_EQ(e.Logged().back(), "Delete Squish bases of passthru echoareas");
}

TEST(WindowAreasLinks, LinkCommandsOnTheCurrentLink) {
  Window e;
  const tv::TFidoAddr node10{2, 5020, 10, 0}, node77{2, 5020, 77, 0}, node55{2, 5020, 55, 0};
  ClickCell(e.areas(), 1, 3);  // SU.GENERAL's 2:5020/10
  e.Input({"Ivan P."});
  e.Trigger("EditName");
  EXPECT_EQ(e.Link(node10)->Name, "Ivan P.");
  EXPECT_TRUE(e.session.store.SqaChanged && !e.session.store.SquishChanged);

  e.platform.groupAnswers.push_back([](tv::GroupBoxes& b) {
    b.boxes[1] = 2;  // B read-only
    return 1;
  });
  e.Trigger("Editgroups");
  ASSERT_EQ(e.platform.groupDialogs.size(), 1u);
  const tv::GroupDialog& d = e.platform.groupDialogs[0];
  EXPECT_EQ(d.caption, "Edit link  2:5020/10.0  group(s)");
  EXPECT_TRUE(d.threeState);
  EXPECT_EQ(d.buttons, (std::vector<std::pair<std::string, int>>{{"Ok", 1}, {"Cancel", 2}}));
  EXPECT_EQ(tv::GroupText(*e.Link(node10)), "Ab");

  e.Input({"2:5020/55", "pw55", "Fifty Five", "+x"});
  e.platform.groupAnswers.push_back([](tv::GroupBoxes& b) {
    b.boxes[0] = 1;
    return 1;
  });
  e.Trigger("joinnewpoint");
  ASSERT_NE(e.Link(node55), nullptr);
  EXPECT_EQ(e.Link(node55)->Password, "pw55");
  EXPECT_EQ(e.Link(node55)->Name, "Fifty Five");
  EXPECT_EQ(tv::GroupText(*e.Link(node55)), "A");
  EXPECT_EQ(e.platform.groupDialogs.back().caption, "Enter link  2:5020/55.0  group(s)");

  // Killed from its own cell of the links page, which is then left for the areas page.
  auto* pages = e.w.findChild<QTabWidget*>("PageControl1");
  pages->setCurrentIndex(1);
  int row = 0;
  for (int r = 1; r < e.w.grids().StringGrid2.RowCount(); ++r)
    if (const tv::TLinkRec* l = e.w.grids().StringGrid2.LinkAt(r); l && l->Addr.Addr() == node77)
      row = r;
  ASSERT_GT(row, 0);
  ClickCell(e.links(), row, 1);
  e.Trigger("killlink");
  EXPECT_EQ(e.Link(node77), nullptr);
  EXPECT_EQ(pages->currentIndex(), 0);
  // R50.SYSOP keeps 2:5020/10 and 10.3; its passive link moves up beside them.
  EXPECT_EQ(e.grid1().Cell(2, 4), "2:5020/30.0");
  EXPECT_EQ(e.session.store.Area(1).Links.size(), 2u);
  EXPECT_TRUE(e.session.store.SquishChanged);

  // The default node groups of "DefaultNodeGroups AB": B made read-only.
  e.platform.groupAnswers.push_back([](tv::GroupBoxes& b) {
    b.boxes[1] = 2;
    return 1;
  });
  e.Trigger("EditDefGroups");
  EXPECT_EQ(e.platform.groupDialogs.back().caption, "Edit DefaultNodeGroups");
  EXPECT_EQ(e.session.store.DefaultNodeGroups[1], 2);

  // Saved: the new NODE line, no trace of the killed link in squish.cfg, the new default groups.
  e.Trigger("ToolButton1");
  EXPECT_TRUE(e.platform.errors.empty());
  const std::string sqafix = tvtest::ReadFile(e.cfg.sqafix);
  const std::string squish = tvtest::ReadFile(e.cfg.squish);
  EXPECT_TRUE(std::regex_search(sqafix, std::regex("\nNode +2:5020/55\\.0 +pw55 +A +\\+x ")));
  EXPECT_NE(sqafix.find("\nDefaultNodeGroups Ab\r\n"), std::string::npos);
  EXPECT_EQ(squish.find("77"), std::string::npos);
}

// Shift+Ctrl+End and Shift+Ctrl+Home extend the selection from where it started, on both grids.
TEST(WindowAreasLinks, ShiftCtrlHomeAndEndExtendTheSelection) {
  Window e;
  tv::AreasGrid& g1 = e.grid1();
  ClickCell(e.areas(), 2, 3);
  Key(e.areas(), Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(g1.Current().Col, g1.ColCount() - 1);
  EXPECT_EQ(g1.Current().Row, g1.RowCount() - 1);
  EXPECT_EQ(g1.Selection(), (tv::GridRect{3, 2, g1.ColCount() - 1, g1.RowCount() - 1}));
  Key(e.areas(), Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(g1.Current().Col, 1);
  EXPECT_EQ(g1.Current().Row, 1);
  EXPECT_EQ(g1.Selection(), (tv::GridRect{1, 1, 3, 2}));
  // Ctrl alone still only moves.
  Key(e.areas(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(g1.Selection(), (tv::GridRect{g1.ColCount() - 1, g1.RowCount() - 1, g1.ColCount() - 1,
                                          g1.RowCount() - 1}));

  e.w.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
  tv::LinksGrid& g2 = e.w.grids().StringGrid2;
  ClickCell(e.links(), 2, 1);
  Key(e.links(), Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(g2.Selection(), (tv::GridRect{1, 2, g2.ColCount() - 1, g2.RowCount() - 1}));
}

// Where a find, the type-ahead or the right button moved the cursor, Shift with a movement key
// selects from there, not from the cell clicked before.
TEST(WindowAreasLinks, ShiftExtendsFromWhereTheCursorWasMoved) {
  Window e;
  tv::AreasGrid& g1 = e.grid1();
  ClickCell(e.areas(), 1, 2);
  QTest::keyClicks(e.areas(), "LOCAL");  // the type-ahead: LOCAL.TEST's tag
  ASSERT_EQ(g1.Selection(), (tv::GridRect{1, 3, 1, 3}));
  Key(e.areas(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(g1.Selection(), (tv::GridRect{1, 3, 1, 4}));
  // The right button: from the cell it made current.
  QTest::mouseClick(e.areas()->viewport(), Qt::RightButton, {}, tvtest::CellPoint(e.areas(), 2, 5));
  e.w.findChild<QMenu*>("PopupMenu1")->hide();
  Key(e.areas(), Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(g1.Selection(), (tv::GridRect{5, 2, g1.ColCount() - 1, g1.RowCount() - 1}));
  // A block made with the mouse still grows from its first corner.
  SelectBlock(e.areas(), 2, 1, 3, 2);
  Key(e.areas(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(g1.Selection(), (tv::GridRect{2, 1, 3, 3}));
}

}  // namespace
