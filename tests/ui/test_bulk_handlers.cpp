// The Group and Substring menus' commands as the window starts them: the dialogs they show
// (captions, buttons, the links offered), the three messages of an empty choice, the question
// before a bulk deletion, the flags dialog's rows, the area lists' files and the page after.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ops/bulk_commands.h"
#include "ops/save.h"
#include "support/ops_env.h"
#include "ui/area_handlers.h"
#include "ui/bulk_handlers.h"
#include "ui/grid_commands.h"

namespace {

using tv::FlagRow;
using tv::FlagRows;
using tv::GroupBoxes;
using tv::LinkDialogAnswer;
using tv::TextAnswer;

struct Env : tvtest::OpsEnv {
  Env() : g(s) { g.StartupFill(); }
  // Ticks the group letters (or "All Groups" for "*") and presses the button.
  void Groups(const std::string& letters, int button) {
    platform.groupAnswers.push_back([letters, button](GroupBoxes& b) {
      for (char c : letters) (c == '*' ? b.all : b.boxes[static_cast<size_t>(c - 'A')]) = 1;
      return button;
    });
  }
  void Texts(std::vector<std::string> texts, int button) {
    platform.textAnswers.push_back(TextAnswer{button, std::move(texts)});
  }
  void Tick(std::vector<size_t> ticked, bool all = false) {
    platform.linkAnswers.push_back(LinkDialogAnswer{1, all, std::move(ticked)});
  }
  tv::MainGrids g;
};

// The current directory for the area lists, put back afterwards.
struct InDir {
  explicit InDir(const std::string& dir) : old(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDir() { std::filesystem::current_path(old); }
  std::filesystem::path old;
};

TEST(BulkHandlers, DialogsAndTheirChoices) {
  Env e;
  e.Groups("B", 3);
  tv::Passthru3Click(e.g);  // Set Passthru on ALPHA and MID
  ASSERT_EQ(e.platform.groupDialogs.size(), 1u);
  const tv::GroupDialog& d = e.platform.groupDialogs[0];
  EXPECT_EQ(d.caption, "Group passthru operation");
  EXPECT_EQ(d.offered, e.s.store.GroupsUsed);
  EXPECT_EQ(d.buttons, (std::vector<std::pair<std::string, int>>{
                           {"Set Passthru", 3}, {"Clear Passthru", 4}, {"Change Passthru", 5},
                           {"Cancel", 2}}));
  EXPECT_TRUE(e.s.store.Area(e.Area("ALPHA")).Passthru && e.s.store.Area(e.Area("MID")).Passthru);

  // Read-only by substring from the links page: the link chooser offers every link with its
  // name; the change leaves the links page.
  e.g.SetActivePage(tv::Page::Links);
  e.Texts({"zeta"}, 3);
  e.Tick({0});
  tv::ReadOnly4Click(e.g);
  EXPECT_EQ(e.platform.textDialogs.back().caption, "ReadOnly operation for substring");
  ASSERT_EQ(e.platform.linkDialogs.size(), 1u);
  EXPECT_EQ(e.platform.linkDialogs[0].caption, "Choose Link(s)");
  EXPECT_EQ(e.platform.linkDialogs[0].links.size(), 8u);  // with the ones squish.cfg alone knows
  EXPECT_EQ(e.platform.linkDialogs[0].links[1],
            (std::pair<std::string, std::string>{"2:450/20", "Twenty"}));
  EXPECT_EQ(e.Links("ZETA"), "2:450/10R 2:450/30R 2:450/50");
  EXPECT_EQ(e.g.ActivePage(), tv::Page::Areas);

  // Add by group: 70 has read-only access to B, so its new subscriptions are read-only.
  e.Groups("B", 3);
  e.Tick({5});
  tv::AddRemove1Click(e.g);
  EXPECT_EQ(e.platform.groupDialogs.back().caption, "Group Add/Delete Link operation");
  EXPECT_EQ(e.Links("MID"), "2:450/10 2:450/20.1 2:450/70R 2:460/5");
  // Delete every link from the substring's areas.
  e.Texts({"mid"}, 4);
  e.Tick({}, true);
  tv::AddDeletelink1Click(e.g);
  EXPECT_EQ(e.Links("MID"), "");
  EXPECT_EQ(e.Links("ALPHA"), "2:450/10 2:450/20 2:450/70R");

  // Every command is one step of the history.
  for (int i = 0; i < 4; ++i) tv::Undo1Click(e.g);
  EXPECT_FALSE(e.g.history.CanUndo());
  EXPECT_FALSE(e.s.store.Area(e.Area("ALPHA")).Passthru);
  EXPECT_EQ(e.Links("MID"), "2:450/10 2:450/20.1 2:460/5");
  EXPECT_EQ(e.Links("ZETA"), "2:450/10 2:450/30R 2:450/50");
}

// An empty choice is told and changes nothing; Cancel anywhere says nothing.
TEST(BulkHandlers, EmptyChoicesAndCancel) {
  struct Row {
    const char* name;
    void (*queue)(Env&);
    void (*run)(tv::MainGrids&);
    const char* message;  // nullptr: none
  };
  const Row rows[] = {
      {"no group", [](Env& e) { e.Groups("", 3); }, tv::Passthru3Click, "No groups selected!"},
      {"no link",
       [](Env& e) {
         e.Groups("A", 3);
         e.Tick({});
       },
       tv::ReadOnly3Click, "No Links selected!"},
      {"no substring", [](Env& e) { e.Texts({""}, 1); }, tv::EditAreaFlags3Click,
       "you must enter substring!"},
      {"no substring for a list", [](Env& e) { e.Texts({"", "[", "]"}, 1); },
       tv::CreateList1Click, "you must enter substring!"},
      {"All Groups with no group in use, for a list",
       [](Env& e) {
         for (int i = 0; i < e.s.store.AreaCount(); ++i) e.s.store.Area(i).Group = ' ';
         e.s.store.GroupsUsed = {};
         e.Groups("*", 1);
       },
       tv::CreateList2Click, "No groups selected!"},
      {"group dialog cancelled", [](Env& e) { e.Groups("AB", 2); }, tv::deleteentiregroupClick,
       nullptr},
      {"link chooser cancelled",
       [](Env& e) {
         e.Texts({"a"}, 3);
         e.platform.linkAnswers.push_back(LinkDialogAnswer{2, true, {}});
       },
       tv::AddDeletelink1Click, nullptr},
      {"substring box cancelled", [](Env& e) { e.Texts({"a"}, 2); }, tv::Passthru4Click, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Env e;
    InDir here(e.dir.path());
    const std::string before = e.Bytes();
    r.queue(e);
    r.run(e.g);
    EXPECT_EQ(e.platform.messages,
              r.message ? std::vector<std::string>{r.message} : std::vector<std::string>{});
    EXPECT_TRUE(e.platform.flagDialogs.empty());
    EXPECT_FALSE(e.g.history.CanUndo());
    EXPECT_FALSE(std::filesystem::exists(e.dir / "some.lst"));
    if (r.run != tv::CreateList2Click) {
      EXPECT_EQ(e.Bytes(), before);
    }
  }
}

// A bulk deletion asks first, naming how many areas go, and leaves the bases for the save.
TEST(BulkHandlers, DeletionAsksFirst) {
  Env e;
  for (const char* ext : {".sqd", ".sqb", ".sqp"}) tvtest::WriteFile(e.dir / "alpha" + ext, "base");
  e.s.store.Area(e.Area("ALPHA")).Path = e.dir / "alpha";
  e.Groups("B", 1);
  tv::deleteentiregroupClick(e.g);  // answered No
  EXPECT_EQ(e.platform.groupDialogs[0].caption, "Delete entire group(s) of echoareas");
  EXPECT_EQ(e.platform.confirmations, (std::vector<std::string>{tv::DeleteAreasQuestion(2)}));
  EXPECT_EQ(e.Tags(), "ZETA ALPHA MID EMPTY");

  e.Groups("B", 1);
  e.platform.answers.push_back(tv::Answer::Yes);
  e.g.SetActivePage(tv::Page::Links);
  tv::deleteentiregroupClick(e.g);
  EXPECT_EQ(e.Tags(), "ZETA EMPTY");
  EXPECT_EQ(e.g.ActivePage(), tv::Page::Areas);
  EXPECT_EQ(e.g.StringGrid1.Cell(2, 1), "EMPTY");
  EXPECT_TRUE(tvtest::Exists(e.dir / "alpha.sqd"));  // until squish.cfg is saved

  // Nothing matches: nothing is asked, nothing logged.
  e.Texts({"nosuch"}, 1);
  tv::Deleteentiregroups1Click(e.g);
  EXPECT_EQ(e.platform.confirmations.size(), 2u);
  EXPECT_EQ(e.platform.textDialogs[0].caption, "Delete echoareas for substring");
  tv::Undo1Click(e.g);
  EXPECT_EQ(e.Tags(), "ZETA ALPHA MID EMPTY");
  tv::Redo1Click(e.g);

  // The save that drops the areas takes their bases, all but the .sqp.
  ASSERT_TRUE(tv::ops::Save(e.s, e.g.history, tv::ops::SaveWhat::Squish, e.said).ok());
  EXPECT_FALSE(tvtest::Exists(e.dir / "alpha.sqd"));
  EXPECT_FALSE(tvtest::Exists(e.dir / "alpha.sqb"));
  EXPECT_TRUE(tvtest::Exists(e.dir / "alpha.sqp"));
}

// The flags dialog: grey rows for a group, the selection's values for the selected areas; a
// bad number is told and changes nothing.
TEST(BulkHandlers, AreaFlags) {
  Env e;
  e.Groups("B", 1);
  e.platform.flagAnswers.push_back(FlagRows{FlagRow{2, ""}, FlagRow{1, "200"}, FlagRow{2, ""}});
  tv::EditAreaFlags2Click(e.g);
  EXPECT_EQ(e.platform.groupDialogs[0].caption, "Group edit area flags operation");
  ASSERT_EQ(e.platform.flagDialogs.size(), 1u);
  for (const FlagRow& r : e.platform.flagDialogs[0]) EXPECT_EQ(r.state, 2);
  EXPECT_EQ(e.s.store.Area(e.Area("ALPHA")).MaxMsgs, 200);
  EXPECT_EQ(e.s.store.Area(e.Area("MID")).MaxMsgs, 200);

  e.g.StringGrid1.SetSelectionFromView({1, 1, 1, 3}, {1, 1});  // ZETA, ALPHA, MID
  e.platform.flagAnswers.push_back(FlagRows{FlagRow{1, "x"}, FlagRow{2, "200"}, FlagRow{2, ""}});
  tv::EditAreaFlags1Click(e.g);
  const FlagRows& shown = e.platform.flagDialogs[1];
  EXPECT_EQ(shown[0].state, 0);
  EXPECT_EQ(shown[1].state, 2);
  EXPECT_EQ(shown[1].text, "200");
  EXPECT_EQ(e.platform.messages, (std::vector<std::string>{"'x' is not a valid integer value"}));
  EXPECT_EQ(e.s.store.Area(e.Area("ZETA")).SkipMsgs, -1);

  e.g.SetActivePage(tv::Page::Links);
  tv::EditAreaFlags1Click(e.g);  // only on the areas page
  EXPECT_EQ(e.platform.flagDialogs.size(), 2u);
}

TEST(BulkHandlers, AreaLists) {
  Env e;
  InDir here(e.dir.path());
  tv::CreateAreasLst1Click(e.g);
  EXPECT_EQ(tvtest::ReadFile(e.dir / "Areas.Lst"), "ZETA\nALPHA\nMID\nEMPTY\n");
  EXPECT_EQ(e.platform.statuses.back(),
            "4 areas listed in " + e.dir / "Areas.Lst");

  e.Texts({"a -lph", "[", "]"}, 1);
  tv::CreateList1Click(e.g);
  EXPECT_EQ(e.platform.textDialogs[0].prompts,
            (std::vector<std::string>{"substring:", "text before areatag:", "text after areatag:"}));
  EXPECT_EQ(tvtest::ReadFile(e.dir / "some.lst"), "[ZETA]\n");

  e.Groups("A", 1);
  e.platform.groupTexts.push_back({"<", "> д"});
  tv::CreateList2Click(e.g);  // replaces the list; the texts go in the OEM page
  EXPECT_EQ(tvtest::ReadFile(e.dir / "some.lst"), "<ZETA> \xa4\n<EMPTY> \xa4\n");
  EXPECT_EQ(e.platform.statuses.back(),
            "2 areas listed in " + e.dir / "some.lst");

  // A list that cannot be written is told with the reason; nothing else changes.
  std::filesystem::remove(e.dir / "some.lst");
  std::filesystem::create_directory(e.dir / "some.lst");
  e.Groups("A", 1);
  tv::CreateList2Click(e.g);
  ASSERT_EQ(e.platform.errors.size(), 1u);
  EXPECT_NE(e.platform.errors[0].find("some.lst"), std::string::npos);
  EXPECT_EQ(e.platform.statuses.size(), 3u);
}

}  // namespace
