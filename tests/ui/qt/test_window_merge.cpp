// Merge, the answer to a save that found a file changed by another program which keeps both
// sides: the other program's version read, the window's unsaved commands made again on it
// (shown unsaved, each a step of Undo), what no longer fits listed to the sysop.
#include <gtest/gtest.h>

#include <QAction>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "config/load.h"
#include "config/writers.h"
#include "ops/commands.h"
#include "ops/link_commands.h"
#include "ui/qt/window_test_env.h"

namespace {

using tvtest::ReadFile;

// Both files as a save would write them from the session's store.
std::string Bytes(tv::Session& s) {
  tv::Messages unused;
  return tv::GenerateSquishCfg(s, false, unused) + "\n--\n" + tv::GenerateSqaFixCfg(s, unused);
}

// What the files say, in short: each area (P when passthru) with its links (R when
// read-only), then each link's SysOp name.
std::string Summary(const tv::Session& s) {
  std::string out;
  for (const auto& a : s.store.AreaList) {
    out += a->Tag + (a->Passthru ? " P:" : ":");
    for (const tv::TAreaLink& l : a->Links)
      out += " " + tv::AddrFull(l, false) + (l.ReadOnly ? "R" : "");
    out += "; ";
  }
  for (int i = 0; i < s.store.LinkList.Count(); ++i)
    out += (i ? ", " : "") + tv::AddrFull(s.store.LinkList[i].Addr, false) + " " +
           s.store.LinkList[i].Name;
  return out;
}

// The example's areas: 0 SU.GENERAL (2:463/5, 2:5020/10 read-only, 2:5020/20.1), 1 R50.SYSOP
// (passthru), 2 LOCAL.TEST (no links).
struct Merging : tvtest::WindowEnv {
  Merging() : w(Open()) {}
  void Trigger(const char* action) { w.findChild<QAction*>(action)->trigger(); }
  tv::ops::History& history() { return w.grids().history; }
  // A window command as its handler runs it: the command, then the grids brought up to date.
  void Run(const tv::ops::Outcome& o) { w.grids().Apply(o); }
  // The files on disk read into `fresh` as the window reads them.
  void ReadInto(tv::Session& fresh) {
    fresh.settings = session.settings;
    tv::Messages said;
    EXPECT_TRUE(tv::ReadConfigs(fresh, said).ok());
    tv::ReadSideFiles(fresh, said);
  }
  void UndoAll() {
    while (history().CanUndo()) Trigger("Undo1");
  }
  tv::MainWindow& w;
};

// Two robots change squish.cfg while the window holds toggles in other areas (and one in the
// area a robot deletes); the area manager adds a NODE line to sqafix.cfg while the window has
// renamed a link. Merge writes nothing and shows both sides unsaved, the grids with them; the
// save that follows writes both; the toggle of a deleted area is listed, not made; undoing the
// merged commands gives back the other program's version exactly.
TEST(WindowMerge, BothSidesAreKeptAndUndoGivesBackTheOtherVersion) {
  // A robot's edit of a file's text.
  using Edit = std::function<void(std::string&)>;
  const Edit subscribe = [](std::string& t) {  // 2:5020/40 subscribes to SU.GENERAL
    t.insert(t.find("\r\n", t.find("EchoArea SU.GENERAL")), " 2:5020/40");
  };
  const Edit deleteArea = [](std::string& t) {  // LOCAL.TEST goes
    const size_t at = t.find("EchoArea LOCAL.TEST");
    t.erase(at, t.find("\r\n", at) + 2 - at);
  };
  const Edit addNode = [](std::string& t) {
    t.insert(t.find("\r\n", t.find("Node 2:463/5")) + 2, "Node 2:5020/40 secret4 AB \"Forty\"\r\n");
  };
  const auto toggles = [](Merging& e) {
    e.Run(tv::ops::ToggleReadOnly(e.session, e.history(), {0, 1}));  // 2:5020/10 in SU.GENERAL
    e.Run(tv::ops::TogglePassthru(e.session, e.history(), 1));       // R50.SYSOP
    e.Run(tv::ops::TogglePassthru(e.session, e.history(), 2));       // LOCAL.TEST
  };
  const auto rename = [](Merging& e) {
    e.Run(tv::ops::EditLinkName(e.session, e.history(), {2, 5020, 20, 1}, "Point Renamed"));
  };
  const std::string togglesGone = "LOCAL.TEST: no such area (Toggle passthru)";
  const std::string names = "2:463/5 Far Node, 2:5020/10 Иван Петров, 2:5020/20.1 Point One";
  struct Case {
    const char* name;
    std::function<void(Merging&)> window;
    bool squish;  // the robots write squish.cfg, else sqafix.cfg
    std::vector<Edit> robots;
    std::vector<std::string> missed;
    bool newLink;       // the links grid gains a row with the merge
    std::string saved;  // Summary of the files saved after the merge
  };
  const Case cases[] = {
      {"a robot subscribes a link",
       toggles,
       true,
       {subscribe},
       {},
       true,
       "SU.GENERAL: 2:463/5 2:5020/10 2:5020/20.1 2:5020/40; R50.SYSOP: 2:5020/10 2:5020/10.3 "
       "2:5020/77; LOCAL.TEST P:; " +
           names},
      {"a robot deletes an area",
       toggles,
       true,
       {deleteArea},
       {togglesGone},
       false,
       "SU.GENERAL: 2:463/5 2:5020/10 2:5020/20.1; R50.SYSOP: 2:5020/10 2:5020/10.3 "
       "2:5020/77; " +
           names},
      {"both robots",
       toggles,
       true,
       {subscribe, deleteArea},
       {togglesGone},
       true,
       "SU.GENERAL: 2:463/5 2:5020/10 2:5020/20.1 2:5020/40; R50.SYSOP: 2:5020/10 2:5020/10.3 "
       "2:5020/77; " +
           names},
      {"the area manager adds a link",
       rename,
       false,
       {addNode},
       {},
       true,
       "SU.GENERAL: 2:463/5 2:5020/10R 2:5020/20.1; R50.SYSOP P: 2:5020/10 2:5020/10.3 "
       "2:5020/77; LOCAL.TEST:; 2:463/5 Far Node, 2:5020/10 Иван Петров, 2:5020/20.1 Point "
       "Renamed, 2:5020/40 Forty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Merging e;
    c.window(e);
    const std::string& path = c.squish ? e.cfg.squish : e.cfg.sqafix;
    std::string theirs = ReadFile(path);
    for (const Edit& robot : c.robots) robot(theirs);
    tvtest::WriteFile(path, theirs);
    std::string theirsAsRead;
    {
      tv::Session fresh(e.platform, e.cfg.ini);
      e.ReadInto(fresh);
      theirsAsRead = Bytes(fresh);
    }
    const int linkRows = e.w.grids().StringGrid2.RowCount();
    const size_t steps = e.history().Count() - (c.missed.empty() ? 0 : 1);

    e.platform.changeAnswers = {tv::ChangedAnswer::Merge};
    e.Trigger("ToolButton1");  // Save all configs
    EXPECT_EQ(e.platform.changeQuestions.size(), 1u);
    EXPECT_EQ(ReadFile(path), theirs);  // the merge writes nothing
    EXPECT_FALSE(tvtest::Exists(path.substr(0, path.size() - 3) + "bak"));
    EXPECT_TRUE(e.session.store.SquishChanged || e.session.store.SqaChanged);
    EXPECT_TRUE(e.platform.errors.empty());
    EXPECT_EQ(e.platform.statuses.size(), 1u);  // the status bar says it is not saved yet
    if (c.missed.empty()) {
      EXPECT_TRUE(e.platform.longMessages.empty());
    } else {
      ASSERT_EQ(e.platform.longMessages.size(), 1u);
      EXPECT_EQ(e.platform.longMessages[0], tv::MergeMissedText(path, c.missed));
    }
    // The grids show the merged store; each command made again is a step of its own.
    EXPECT_EQ(e.w.grids().StringGrid1.AreaRows(), e.session.store.AreaCount());
    EXPECT_EQ(e.w.grids().StringGrid2.RowCount(), linkRows + (c.newLink ? 1 : 0));
    EXPECT_EQ(e.history().Count(), steps);

    e.Trigger("ToolButton1");
    EXPECT_EQ(e.platform.changeQuestions.size(), 1u);  // read afresh: no question this time
    EXPECT_FALSE(e.session.store.SquishChanged || e.session.store.SqaChanged);
    {
      tv::Session saved(e.platform, e.cfg.ini);
      e.ReadInto(saved);
      EXPECT_EQ(Summary(saved), c.saved);
    }

    e.UndoAll();
    EXPECT_EQ(Bytes(e.session), theirsAsRead);
  }
}

// A merge that cannot be made changes nothing: when the history cannot say what the files lack
// (squish.cfg holds a toggle undone since) the question comes again; when the files cannot be
// read the error is shown. Either way the window keeps its store and its history.
TEST(WindowMerge, AMergeThatCannotBeMadeKeepsTheWindowAsItWas) {
  struct Case {
    const char* name;
    bool undoneSave;   // the toggle saved, then undone
    bool sqafixGone;   // the other program took sqafix.cfg away
    size_t questions;  // asked before Cancel
  };
  const Case cases[] = {
      {"a saved toggle undone", true, false, 2},
      {"sqafix.cfg unreadable", false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Merging e;
    e.Run(tv::ops::ToggleReadOnly(e.session, e.history(), {0, 1}));
    if (c.undoneSave) {
      e.Trigger("SaveSquishCfg1");
      e.Trigger("Undo1");
    }
    const std::string text = ReadFile(e.cfg.squish) + "; a line of the other program\r\n";
    tvtest::WriteFile(e.cfg.squish, text);
    if (c.sqafixGone) std::remove(e.cfg.sqafix.c_str());
    const std::string bytes = Bytes(e.session);
    const size_t steps = e.history().Count();

    e.platform.changeAnswers = {tv::ChangedAnswer::Merge, tv::ChangedAnswer::Cancel};
    e.Trigger("SaveSquishCfg1");
    EXPECT_EQ(e.platform.changeQuestions.size(), c.questions);
    EXPECT_EQ(e.platform.messages, c.undoneSave ? std::vector<std::string>{tv::kCannotMerge}
                                                : std::vector<std::string>{});
    EXPECT_EQ(e.platform.errors.size(), c.sqafixGone ? 1u : 0u);
    EXPECT_EQ(ReadFile(e.cfg.squish), text);
    EXPECT_EQ(Bytes(e.session), bytes);
    EXPECT_EQ(e.history().Count(), steps);
    EXPECT_TRUE(e.session.store.SquishChanged);
  }
}

}  // namespace
