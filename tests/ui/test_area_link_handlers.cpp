// The commands on whole areas and links as the window starts them: the dialogs they ask through
// the platform (again after an answer that cannot be taken), the current cell and link they act
// on, and the grids afterwards.
#include <string>
#include <vector>

#include "ops/link_commands.h"
#include "support/ops_env.h"
#include "ui/area_handlers.h"
#include "ui/grid_commands.h"
#include "ui/link_handlers.h"

namespace {

using tv::GridRect;
using tvtest::A;

struct Env : tvtest::OpsEnv {
  Env() : g(s) { g.StartupFill(); }
  void Select(GridRect sel) { g.StringGrid1.SetSelectionFromView(sel, {sel.Left, sel.Top}); }
  void Input(std::initializer_list<std::optional<std::string>> answers) {
    for (const auto& a : answers) platform.inputs.push_back(a);
  }
  tv::MainGrids g;
};

// Rows: 1 ZETA, 2 ALPHA, 3 MID, 4 EMPTY; column 8 the description, 9 the group.
TEST(AreaHandlers, CreateAsksAgainAfterARefusal) {
  Env e;
  e.Input({"zeta", "new.one", "c:\\msg\\a b", "c:\\msg\\new", "b", std::nullopt});
  tv::CreateareaClick(e.g);
  EXPECT_EQ(
      e.platform.prompts,
      (std::vector<std::string>{
          "Enter areatag:", "Enter areatag:", "Enter areabase's path and name:",
          "Enter areabase's path and name:", "Enter area's group:", "Enter area's description:"}));
  ASSERT_EQ(e.platform.messages.size(), 2u);
  EXPECT_EQ(e.platform.messages[0], "Echoarea ZETA exists already");
  EXPECT_EQ(e.Tags(), "ZETA ALPHA MID EMPTY NEW.ONE");
  EXPECT_EQ(e.g.StringGrid1.Cell(5, 1), "NEW.ONE");  // the grid is refilled
  EXPECT_EQ(e.g.StringGrid1.Cell(5, e.g.StringGrid1.GroupCol()), "B");
  EXPECT_EQ(*e.s.store.Area(4).Description, "");  // the description box was cancelled

  Env cancelled;
  cancelled.Input({"NEW", std::nullopt});
  tv::CreateareaClick(cancelled.g);
  EXPECT_EQ(cancelled.Tags(), "ZETA ALPHA MID EMPTY");
  EXPECT_FALSE(cancelled.g.history.CanUndo());
}

TEST(AreaHandlers, DeleteMoveEditOnTheGrid) {
  Env e;
  e.Select({1, 2, 1, 3});  // ALPHA and MID
  tv::Delete2Click(e.g);   // the question answered No
  EXPECT_EQ(e.platform.confirmations, (std::vector<std::string>{tv::DeleteAreasQuestion(2)}));
  EXPECT_EQ(e.Tags(), "ZETA ALPHA MID EMPTY");
  e.platform.answers.push_back(tv::Answer::Yes);
  tv::Delete2Click(e.g);
  EXPECT_EQ(e.Tags(), "ZETA EMPTY");
  EXPECT_EQ(e.g.StringGrid1.Cell(2, 1), "EMPTY");
  tv::Undo1Click(e.g);

  e.g.StringGrid1.SetCurrent(4, 1);
  e.Input({"1"});
  tv::MoveAreaClick(e.g);  // one row, to the first place
  EXPECT_EQ(e.Tags(), "EMPTY ZETA ALPHA MID");
  e.Select({1, 1, 1, 2});
  e.Input({"4"});
  tv::MoveAreaClick(e.g);  // a block of two, to the end
  EXPECT_EQ(e.Tags(), "ALPHA MID EMPTY ZETA");
  EXPECT_EQ(e.platform.prompts.size(), 2u);

  // A double click edits the cell's description or group.
  e.g.StringGrid1.SetCurrent(1, e.g.StringGrid1.DescCol());
  e.Input({"Альфа"});
  tv::StringGrid1DblClick(e.g);
  EXPECT_EQ(e.g.StringGrid1.Cell(1, e.g.StringGrid1.DescCol()), "Альфа");
  e.g.StringGrid1.SetCurrent(1, e.g.StringGrid1.GroupCol());
  e.Input({"x"});
  tv::StringGrid1DblClick(e.g);
  EXPECT_EQ(e.g.StringGrid1.Cell(1, e.g.StringGrid1.GroupCol()), "X");
  e.g.StringGrid1.SetCurrent(1, 1);
  tv::StringGrid1DblClick(e.g);  // the tag: nothing
  EXPECT_EQ(e.platform.prompts.size(), 4u);
}

TEST(AreaHandlers, DeleteByList) {
  Env e;
  const std::string list = e.dir / "unsub.lst";
  tvtest::WriteFile(list, "-ZETA gone\r\nALPHA\r\n  -mid\r\n");
  e.platform.files.push_back(list);
  e.g.SetActivePage(tv::Page::Links);
  tv::deletearealistClick(e.g);
  EXPECT_EQ(e.Tags(), "ALPHA EMPTY");
  EXPECT_EQ(e.g.ActivePage(), tv::Page::Areas);
  EXPECT_EQ(e.platform.longMessages, (std::vector<std::string>{"ZETA MID \rwas deleted"}));
}

TEST(LinkHandlers, TheCurrentLinkOnBothPages) {
  Env e;
  e.g.StringGrid1.SetCurrent(1, 3);  // ZETA's second subscription
  EXPECT_EQ(tv::CurrentLink(e.g), A(2, 450, 30));
  e.g.StringGrid1.SetCurrent(1, 1);
  EXPECT_FALSE(tv::CurrentLink(e.g));
  e.g.SetActivePage(tv::Page::Links);
  const int row = e.s.store.LinkList.IndexOf(A(2, 450, 20)) + 1;
  e.g.StringGrid2.SetCurrent(row, 1);
  EXPECT_EQ(tv::CurrentLink(e.g), A(2, 450, 20));
  e.g.StringGrid2.SetCurrent(row, 2);  // an area cell is no link
  EXPECT_FALSE(tv::CurrentLink(e.g));

  e.g.StringGrid2.SetCurrent(row, 1);
  tv::killlinkClick(e.g);  // and leaves the links page
  EXPECT_EQ(e.s.store.LinkList.Find(A(2, 450, 20)), nullptr);
  EXPECT_EQ(e.g.ActivePage(), tv::Page::Areas);
  EXPECT_EQ(e.Links("ALPHA"), "2:450/10");
}

// Join new link: the groups dialog offers the groups in use, preset from NewLink/Groups (Ab:
// A ticked, B greyed); its Cancel keeps the presets.
TEST(LinkHandlers, JoinAsksItsFiveQuestions) {
  Env e;
  e.s.ini.WriteString("NewLink", "Groups", "Ab");
  e.s.ini.WriteString("NewLink", "flags", "-x");
  e.Input({"15", "p w", "pw15", "Fifteen", "-x junk +y"});
  tv::joinnewpointClick(e.g);
  EXPECT_EQ(e.platform.prompts, (std::vector<std::string>{
                                    "Enter link address:", "Enter link  2:450/15  password",
                                    "Enter link  2:450/15  password", "Enter link  2:450/15  name",
                                    "Enter link  2:450/15  flags"}));
  ASSERT_EQ(e.platform.groupDialogs.size(), 1u);
  const tv::GroupDialog& d = e.platform.groupDialogs[0];
  EXPECT_EQ(d.caption, "Enter link  2:450/15  group(s)");
  EXPECT_EQ(d.offered, tv::ops::GroupsOfText("AB"));
  EXPECT_EQ(d.preset.boxes, tv::ops::GroupsOfText("Ab"));
  EXPECT_TRUE(d.threeState);
  const tv::TLinkRec* rec = e.s.store.LinkList.Find(A(2, 450, 15));
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(tv::GroupText(*rec), "Ab");
  EXPECT_EQ(rec->Options, (tv::TextList{"-x", "+y"}));
  EXPECT_EQ(e.platform.messages.size(), 1u);  // the refused password

  // An address that is a link already stops before the password.
  Env again;
  again.Input({"2:450/10"});
  tv::joinnewpointClick(again.g);
  EXPECT_EQ(again.platform.prompts.size(), 1u);
  EXPECT_EQ(
      again.platform.messages,
      (std::vector<std::string>{"Link 2:450/10 is joined already: sqafix.cfg has its NODE line"}));
  // An empty password ends the join with a word.
  Env none;
  none.Input({"1:1/1", ""});
  tv::joinnewpointClick(none.g);
  EXPECT_EQ(none.platform.messages,
            (std::vector<std::string>{"No link was joined: its password is empty"}));
  EXPECT_EQ(none.s.store.LinkList.Find(A(1, 1, 1)), nullptr);
}

TEST(LinkHandlers, EditNameGroupsAndDefaultGroups) {
  Env e;
  e.g.StringGrid1.SetCurrent(2, 3);  // ALPHA's 2:450/20
  e.Input({"New Name"});
  tv::EditNameClick(e.g);
  EXPECT_EQ(e.s.store.LinkList.Find(A(2, 450, 20))->Name, "New Name");

  e.platform.groupAnswers.push_back([](tv::GroupBoxes& b) {
    b.boxes = {};
    return 1;  // Ok with nothing ticked
  });
  tv::EditgroupsClick(e.g);
  EXPECT_EQ(e.platform.messages.back(), "No groups selected!");
  EXPECT_EQ(e.platform.groupDialogs.back().preset.boxes, tv::ops::GroupsOfText("Ab"));
  e.platform.groupAnswers.push_back([](tv::GroupBoxes& b) {
    b.boxes[2] = 2;  // and read-only C, which no area uses
    return 1;
  });
  tv::EditgroupsClick(e.g);
  EXPECT_EQ(tv::GroupText(*e.s.store.LinkList.Find(A(2, 450, 20))), "Abc");

  tv::EditDefGroup(e.g);  // sqafix.cfg has no DEFAULTNODEGROUPS statement: nothing
  EXPECT_EQ(e.platform.groupDialogs.size(), 2u);
}

}  // namespace
