// The main window's frame: caption, pages, tool bar, menu map, saving and the close prompt,
// driven through the scripted platform.
#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <memory>

#include "core/ini.h"
#include "core/session.h"
#include "support/testutil.h"
#include "ui/column_widths.h"
#include "ui/qt/qt_platform.h"
#include "ui/qt/window_test_env.h"

namespace {

using tvtest::ReadFile;
using tvtest::WindowEnv;

TEST(WindowFrame, CaptionPagesAndToolBar) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  EXPECT_EQ(w.windowTitle(), "[2:5020/1042.0]   Tallivar");
  EXPECT_EQ(w.applicationTitle(), "Tallivar  [2:5020/1042.0]");
  EXPECT_FALSE(w.windowState() & Qt::WindowMaximized);  // Maximize=0 in the example
  auto* pages = w.findChild<QTabWidget*>("PageControl1");
  ASSERT_EQ(pages->count(), 2);
  EXPECT_EQ(pages->tabText(0), "       Areas       ");
  EXPECT_EQ(pages->tabText(1), "         Links         ");

  QStringList order, hints;
  for (QAction* a : w.findChild<QToolBar*>("ToolBar1")->actions()) {
    if (a->isSeparator()) {
      order << "|";
    } else if (!a->objectName().isEmpty() && a->objectName().startsWith("ToolButton")) {
      order << a->objectName();
      hints << a->toolTip();
      EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
    }
  }
  EXPECT_EQ(order, QStringList({"ToolButton1", "ToolButton2", "|", "ToolButton4", "|",
                                "ToolButton6", "|", "ToolButton8", "ToolButton3", "ToolButton10"}));
  EXPECT_EQ(hints, QStringList({"Save all configs", "Save Squish.Cfg as ...", "Find",
                                "Extern util: Toss", "Options", "Information", "About"}));
}

TEST(WindowFrame, MenuMapInOrderWithOnlyWorkingItemsEnabled) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  QStringList menus;
  QStringList greyed;
  int items = 0;
  for (QAction* top : w.menuBar()->actions()) {
    menus << top->text();
    for (QAction* a : top->menu()->actions()) {
      if (a->isSeparator() || a->menu()) continue;
      ++items;
      EXPECT_FALSE(a->objectName().isEmpty()) << a->text().toStdString();
      if (!a->isEnabled()) greyed << a->objectName();
    }
  }
  // The titles carry mnemonics (Alt+letter); the Edit menu is the program's own.
  EXPECT_EQ(menus, QStringList({"&File", "&Edit", "&Areas", "&Links", "&Group", "&Substring",
                                "&Misc", "&Help"}));
  EXPECT_EQ(items, 43);  // the four sort items are in their own sub-menu
  // Every command is there; Undo and Redo are greyed until there is something to take back.
  EXPECT_EQ(greyed, QStringList({"Undo1", "Redo1"}));
  EXPECT_EQ(w.findChild<QAction*>("Undo1")->shortcut(), QKeySequence("Alt+Backspace"));
  EXPECT_EQ(w.findChild<QAction*>("Redo1")->shortcuts(),
            QList<QKeySequence>({QKeySequence("Ctrl+Y"), QKeySequence("Shift+Alt+Backspace")}));
  EXPECT_EQ(w.findChild<QAction*>("SaveSquishCfg1")->shortcut(), QKeySequence("Ctrl+S"));
  EXPECT_EQ(w.findChild<QAction*>("Saveconfigas1")->shortcut(), QKeySequence("Ctrl+A"));
  EXPECT_EQ(w.findChild<QAction*>("Find1")->shortcut(), QKeySequence("Ctrl+F"));
  QStringList sorts;
  for (QAction* a : w.findChild<QMenu*>("Sortareas1")->actions()) {
    sorts << a->text();
    EXPECT_TRUE(a->isEnabled());
  }
  EXPECT_EQ(sorts, QStringList({"by Name", "by Group", "by Description", "by Number of links"}));
  EXPECT_EQ(w.findChild<QMenu*>("Sortareas1")->title(), "Sort  areas");
}

TEST(WindowFrame, SaveAllConfigsWritesBothFilesWithBackups) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  const std::string squish = ReadFile(env.cfg.squish), sqafix = ReadFile(env.cfg.sqafix);
  env.session.store.Area(0).Links[0].ReadOnly = 1;
  env.session.store.SquishChanged = env.session.store.SqaChanged = true;
  w.findChild<QAction*>("ToolButton1")->trigger();
  EXPECT_TRUE(env.platform.errors.empty());
  EXPECT_EQ(ReadFile(env.dir / "squish.bak"), squish);
  EXPECT_EQ(ReadFile(env.dir / "sqafix.bak"), sqafix);
  EXPECT_NE(ReadFile(env.cfg.squish), squish);  // the new read-only mark
  EXPECT_FALSE(env.session.store.SquishChanged || env.session.store.SqaChanged);
}

TEST(WindowFrame, SaveAsAndFailedSave) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  env.platform.files.push_back(env.dir / "copy.cfg");
  env.session.store.SquishChanged = true;
  w.findChild<QAction*>("Saveconfigas1")->trigger();
  ASSERT_EQ(env.platform.dialogs, std::vector<std::string>({"Save Squish.Cfg as ..."}));
  EXPECT_FALSE(ReadFile(env.dir / "copy.cfg").empty());
  EXPECT_FALSE(tvtest::Exists(env.dir / "copy.bak"));
  // squish.cfg itself still lacks the change: closing must still offer to save it.
  EXPECT_TRUE(env.session.store.SquishChanged);
  w.show();
  env.platform.answers.push_back(tv::Answer::Cancel);
  EXPECT_FALSE(w.close());
  EXPECT_EQ(env.platform.confirmations, std::vector<std::string>({"Save last changes in config?"}));

  // The path is read again at each save: point it into a directory that does not exist.
  env.session.ini.WriteString("COMMON", "Squish", env.dir / "missing/squish.cfg");
  env.session.store.SquishChanged = true;
  w.findChild<QAction*>("SaveSquishCfg1")->trigger();
  EXPECT_EQ(env.platform.errors.size(), 1u);
  EXPECT_TRUE(env.session.store.SquishChanged);
}

TEST(WindowFrame, ClosePromptAnswers) {
  struct Case {
    tv::Answer answer;
    bool closes;
    bool saves;
  };
  for (const Case c : {Case{tv::Answer::Yes, true, true}, Case{tv::Answer::No, true, false},
                       Case{tv::Answer::Cancel, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    WindowEnv env;
    tv::MainWindow& w = env.Open();
    w.show();
    env.session.store.SquishChanged = true;
    env.platform.answers.push_back(c.answer);
    EXPECT_EQ(w.close(), c.closes);
    EXPECT_EQ(env.platform.confirmations,
              std::vector<std::string>({"Save last changes in config?"}));
    EXPECT_EQ(tvtest::Exists(env.dir / "squish.bak"), c.saves);
    EXPECT_EQ(env.Log().find("Shutdown Tallivar") != std::string::npos, c.closes);
    if (!c.closes) {
      EXPECT_TRUE(w.isVisible());
      EXPECT_TRUE(env.session.store.SquishChanged);
      EXPECT_EQ(env.session.store.AreaCount(), 3);
    }
  }
}

// Yes with a save that fails keeps the window and every change: closing would lose them.
TEST(WindowFrame, ClosePromptYesWithFailedSaveKeepsTheWindow) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  w.show();
  env.session.store.SquishChanged = true;
  ASSERT_TRUE(env.session.ini.WriteString("COMMON", "Squish", env.dir / "gone/squish.cfg").ok());
  env.platform.answers.push_back(tv::Answer::Yes);
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(env.session.store.SquishChanged);
  ASSERT_EQ(env.platform.errors.size(), 1u);
  EXPECT_NE(env.platform.errors[0].find("gone/squish.cfg"), std::string::npos);
}

TEST(WindowFrame, CloseWithoutChangesAsksNothing) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  w.show();
  w.findChild<QAction*>("Quit1")->trigger();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(env.platform.confirmations.empty());
  std::string log = env.Log();
  std::erase(log, '\r');
  EXPECT_TRUE(log.ends_with(" Shutdown Tallivar\n\n"));
}

// squish.cfg changed by another program while the window had it open: the save writes nothing
// and asks; each answer keeps what it promises.
TEST(WindowFrame, ForeignChangeAsksBeforeSaving) {
  const std::string added = "EchoArea NEW.AREA /msg/new -$ 2:5020/10\r\n";
  struct Case {
    std::vector<tv::ChangedAnswer> answers;
    std::vector<tv::Answer> confirms;  // the confirmation before a reload drops the changes
    bool written;                      // the window's version is in squish.cfg
    bool reloaded;                     // the store holds the files as they are now
  };
  using C = tv::ChangedAnswer;
  const std::vector<Case> cases = {
      {{C::Cancel}, {}, false, false},
      {{C::Overwrite}, {}, true, false},
      {{C::Reload}, {tv::Answer::Yes}, false, true},
      {{C::Reload, C::Cancel}, {tv::Answer::No}, false, false},  // No: back to the question
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answers[0]) * 10 + static_cast<int>(c.answers.size()));
    WindowEnv env;
    tv::MainWindow& w = env.Open();
    const int rows = w.grids().StringGrid1.RowCount();
    env.session.store.Area(0).Links[0].ReadOnly ^= 1;
    env.session.store.SquishChanged = true;
    const std::string foreign = ReadFile(env.cfg.squish) + added;
    tvtest::WriteFile(env.cfg.squish, foreign);
    env.platform.changeAnswers.assign(c.answers.begin(), c.answers.end());
    env.platform.answers.assign(c.confirms.begin(), c.confirms.end());

    w.findChild<QAction*>("SaveSquishCfg1")->trigger();
    ASSERT_EQ(env.platform.changeQuestions.size(), c.answers.size());
    EXPECT_EQ(env.platform.changeQuestions[0],
              tv::FileChangedQuestion(env.cfg.squish, env.dir / "squish.bak"));
    EXPECT_EQ(env.platform.confirmations.size(), c.confirms.size());
    EXPECT_TRUE(env.platform.errors.empty());
    if (c.written) {
      EXPECT_EQ(ReadFile(env.dir / "squish.bak"), foreign);  // the other version stays at hand
      EXPECT_EQ(ReadFile(env.cfg.squish).find("NEW.AREA"), std::string::npos);
    } else {
      EXPECT_EQ(ReadFile(env.cfg.squish), foreign);
      EXPECT_FALSE(tvtest::Exists(env.dir / "squish.bak"));
    }
    EXPECT_EQ(env.session.store.AreaCount(), c.reloaded ? 4 : 3);
    EXPECT_EQ(w.grids().StringGrid1.RowCount(), rows + (c.reloaded ? 1 : 0));
    EXPECT_EQ(env.session.store.SquishChanged, !c.written && !c.reloaded);
  }
}

// Ctrl+S, then quitting with Yes: the second save has nothing to change, so the .bak keeps the
// original.
TEST(WindowFrame, SaveThenQuitWithYesKeepsTheOriginalInTheBackup) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  w.show();
  const std::string original = ReadFile(env.cfg.squish);
  env.session.store.Area(0).Links[0].ReadOnly ^= 1;
  env.session.store.SquishChanged = true;
  w.findChild<QAction*>("SaveSquishCfg1")->trigger();
  env.session.store.SqaChanged = true;  // something left unsaved, so the prompt comes
  env.platform.answers.push_back(tv::Answer::Yes);
  EXPECT_TRUE(w.close());
  EXPECT_EQ(ReadFile(env.dir / "squish.bak"), original);
  EXPECT_TRUE(env.platform.changeQuestions.empty());
}

// The widths found from the characters' advances (only the few texts that can be the widest
// measured whole) are those of the widest texts laid out, in the fonts the window uses: tags of
// letters that kern, and addresses.
TEST(QtPlatform, ColumnWidthsAreThoseOfTheWidestTextsLaidOut) {
  tvtest::App();
  tv::QtPlatform p;
  tvtest::TempDir dir;
  tv::Session s(p, dir / "t.ini");
  const std::string letters = "AVWiTYo.1";
  unsigned seed = 5;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  int widestTag = 0;
  for (int i = 0; i < 6000; ++i) {
    auto a = std::make_unique<tv::TAreaRec>();
    for (unsigned k = 2 + next(14); k > 0; --k) a->Tag += letters[next(9)];
    widestTag = std::max(widestTag, p.TextWidth(a->Tag, tv::FontKind::Grid));
    s.store.AreaList.push_back(std::move(a));
  }
  int widestLink = 0;
  for (int i = 0; i < 300; ++i) {
    auto link = std::make_unique<tv::TLinkRec>();
    link->Addr = tv::TAreaLink(
        {2, static_cast<uint16_t>(next(65535)), static_cast<uint16_t>(next(20000)), 0});
    widestLink =
        std::max(widestLink, p.TextWidth(tv::AddrFull(link->Addr, true), tv::FontKind::Window));
    s.store.LinkList.Add(std::move(link));
  }
  for (size_t cpus : {size_t{1}, size_t{4}}) {
    const tvtest::ForcedCpus forced(cpus);
    tv::ColumnWidths w(p, s.oem);
    w.FindStartup(s.store, true);
    EXPECT_EQ(w.TagWidth, widestTag);
    EXPECT_EQ(w.LinkWidth, std::max(60, widestLink));
  }
}

TEST(QtPlatform, FilterAndMessageConversion) {
  EXPECT_EQ(tv::QtPlatform::NameFilters(
                "Config files (*.cfg)|*.cfg|Text files (*.txt)|*.txt|All files (*.*)|*.*"),
            QStringList({"Config files (*.cfg)", "Text files (*.txt)", "All files (*)"}));
  EXPECT_EQ(tv::QtPlatform::NameFilters("Lists|*.lst;*.txt"), QStringList({"Lists (*.lst *.txt)"}));
  EXPECT_EQ(tv::QtPlatform::MessageText("a\rb\r\nc"), "a\nb\nc");
}

}  // namespace
