// The Options dialog (what it writes and what takes effect at once) and running the tosser,
// from the main window on the example configuration.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <thread>

#include "sys/launch.h"
#include "ui/options.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/options_dialog.h"
#include "ui/qt/qt_platform.h"
#include "ui/qt/window_test_env.h"

namespace {

using tvtest::ReadFile;
using tvtest::WindowEnv;
using tvtest::WriteFile;

TEST(Options, OkWithoutChangeWritesOnlyTheThreeRadioGroups) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  WriteFile(env.cfg.ini, "[COMMON]\r\n");
  const tv::Settings before = env.session.settings;
  env.platform.optionAnswers.push_back([](tv::Settings&) { return true; });
  w.findChild<QAction*>("Options1")->trigger();
  ASSERT_EQ(env.platform.optionsFiles, std::vector<std::string>{env.cfg.ini});
  EXPECT_EQ(env.platform.optionsShown[0], before);
  EXPECT_EQ(ReadFile(env.cfg.ini),
            "[COMMON]\r\nAddressLength=1\r\nSqafixConfigSave=1\r\nAddressLengthS=1\r\n");

  // Cancel writes nothing and changes nothing in memory.
  env.platform.optionAnswers.push_back([](tv::Settings& v) {
    v.AutoWidth = true;
    v.AddressLength = 3;
    return false;
  });
  const std::string file = ReadFile(env.cfg.ini);
  QTest::keyRelease(w.areasView(), Qt::Key_O, Qt::ControlModifier);  // Ctrl+O
  EXPECT_EQ(env.platform.optionsShown.size(), 2u);
  EXPECT_EQ(ReadFile(env.cfg.ini), file);
  EXPECT_EQ(env.session.settings, before);
}

TEST(Options, ChangedValuesAreWrittenAndTakeEffect) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  const tv::GridState& g1 = w.grids().StringGrid1;
  ASSERT_EQ(g1.ColCount(), 9);  // with the passive column
  // A new screen form waits for the next refill of the grid.
  env.platform.optionAnswers.push_back([](tv::Settings& v) {
    v.AddressLengthS = 3;
    return true;
  });
  w.findChild<QAction*>("ToolButton8")->trigger();
  EXPECT_EQ(g1.Cell(1, 3), "2:5020/10.0");
  // The passive columns go at once (a refill, which takes the new form as well).
  env.platform.optionAnswers.push_back([](tv::Settings& v) {
    v.ShowPassiveLinks = false;
    v.PasswordlistTouch = false;  // "Don't touch passwordlist" ticked
    v.KeepDollar = true;
    v.PasswordsPolicy = 2;
    v.LogEnabled = false;
    return true;
  });
  w.findChild<QAction*>("Options1")->trigger();
  EXPECT_EQ(g1.ColCount(), 8);
  EXPECT_EQ(g1.Cell(1, 3), "5020/10.0");
  const tv::IniFile& ini = env.session.ini;
  EXPECT_EQ(ini.Read("Interface", "ShowPassiveLinks"), "0");
  EXPECT_EQ(ini.Read("COMMON", "PasswordlistTouch"), "0");
  EXPECT_EQ(ini.Read("COMMON", "Keep$"), "1");
  EXPECT_EQ(ini.Read("COMMON", "PasswordsPolicy"), "2");
  EXPECT_EQ(ini.Read("COMMON", "LogEnabled"), "0");
  EXPECT_EQ(ini.Read("Interface", "AutoWidth"), std::nullopt);  // unchanged: not written
  EXPECT_FALSE(env.session.settings.PasswordlistTouch);
  EXPECT_EQ(env.session.settings.PasswordsPolicy, 2);
  EXPECT_EQ(ini.Read("COMMON", "AddressLengthS"), "3");
  // Logging stops with the next line.
  const std::string log = env.Log();
  env.session.log.Line("not written");
  EXPECT_EQ(env.Log(), log);
}

// Every value the dialog shows goes to its own key and section in the file's forms, in the
// dialog's order (keys the file lacks are added in that order); what the dialog was given
// besides its twelve values is not taken from it.
TEST(Options, EveryChangedValueIsWrittenInTheDialogsOrder) {
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  WriteFile(env.cfg.ini, "[COMMON]\r\n[Interface]\r\n");
  const tv::Settings before = env.session.settings;
  env.platform.optionAnswers.push_back([](tv::Settings& v) {
    v.AddressLength = 2;
    v.SqafixConfigSave = 0;
    v.AddressLengthS = 3;
    v.ShowPassiveLinks = false;
    v.LogEnabled = false;
    v.PointZero = false;
    v.Maximize = true;  // off in the example's settings
    v.AutoWidth = true;
    v.PasswordlistTouch = false;
    v.ShowNote = true;
    v.KeepDollar = true;
    v.PasswordsPolicy = 1;
    v.Debug = true;  // not one of the dialog's
    v.Tosser = "other";
    return true;
  });
  w.findChild<QAction*>("Options1")->trigger();
  EXPECT_EQ(ReadFile(env.cfg.ini),
            "[COMMON]\r\n"
            "AddressLength=2\r\n"
            "SqafixConfigSave=0\r\n"
            "AddressLengthS=3\r\n"
            "LogEnabled=0\r\n"
            "PasswordlistTouch=0\r\n"
            "Keep$=1\r\n"
            "PasswordsPolicy=1\r\n"
            "[Interface]\r\n"
            "ShowPassiveLinks=0\r\n"
            "PointZero=0\r\n"
            "Maximize=1\r\n"
            "AutoWidth=1\r\n"
            "ShowNote=1\r\n");
  const tv::Settings& now = env.session.settings;
  EXPECT_EQ(now.Debug, before.Debug);
  EXPECT_EQ(now.Tosser, before.Tosser);
  EXPECT_EQ(now.AddressLength, 2);
  EXPECT_EQ(now.SqafixConfigSave, 0);
  EXPECT_TRUE(now.Maximize);
  EXPECT_TRUE(now.ShowNote);
  EXPECT_EQ(now.PasswordsPolicy, 1);
}

// Notes are read at start-up only when they are shown: ticking "Show notes" later reads them
// (once), so that the next information window has them.
TEST(Options, ShowNotesTickedLaterReadsTheNotesOnce) {
  tv::ScriptedPlatform platform;
  tvtest::TempDir dir;
  const tvtest::ExampleConfig cfg = tvtest::WriteExampleConfig(dir);
  WriteFile(dir / "notes", "2:5020/10 calls at night\r\n");
  ASSERT_TRUE(tv::IniFile(cfg.ini).WriteString("COMMON", "NoteFile", dir / "notes").ok());
  tv::Session s(platform, cfg.ini);
  tvtest::App();
  ASSERT_TRUE(tv::Startup(s, {}).runWindow);
  tv::MainWindow w(s);
  const tv::TLinkRec* link = s.store.LinkList.Find({2, 5020, 10, 0});
  ASSERT_TRUE(link && link->Notes.empty());
  for (bool on : {true, false, true}) {
    platform.optionAnswers.push_back([on](tv::Settings& v) {
      v.ShowNote = on;
      return true;
    });
    w.Options1Click();
  }
  EXPECT_EQ(link->Notes, tv::TextList{"calls at night"});
}

// The dialog itself: filled from the values, the settings file shown, OK gives what the
// controls show, Cancel and Escape give nothing.
TEST(Options, TheDialogsControls) {
  tvtest::App();
  tv::QtPlatform platform;
  tv::Settings shown;
  shown.AddressLength = 7;  // out of range in the file: no item chosen, the value is kept
  shown.SqafixConfigSave = 2;
  struct Case {
    std::function<void(QDialog*)> act;
    std::optional<tv::Settings> result;
  };
  tv::Settings ticked = shown;
  ticked.PasswordlistTouch = false;
  ticked.AddressLengthS = 4;
  const Case cases[] = {
      {[](QDialog* d) { d->findChild<QPushButton*>("Button1")->click(); }, shown},
      {[](QDialog* d) {
         d->findChild<QCheckBox*>("CheckBox6")->click();
         d->findChild<QRadioButton*>("RadioGroup3_3")->click();
         QTest::keyClick(d, Qt::Key_Return);  // OK is the default button
       },
       ticked},
      {[](QDialog* d) {
         d->findChild<QCheckBox*>("CheckBox1")->click();
         d->findChild<QPushButton*>("Button2")->click();
       },
       std::nullopt},
      {[](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, std::nullopt},
  };
  for (const Case& c : cases) {
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->windowTitle(), "Options");
      EXPECT_EQ(d->findChild<QLineEdit*>("SettingsFile")->text(), "/home/sysop/tallivar.ini");
      EXPECT_TRUE(d->findChild<QLineEdit*>("SettingsFile")->isReadOnly());
      EXPECT_EQ(d->findChild<QRadioButton*>("RadioGroup1_0")->group()->checkedId(), -1);
      EXPECT_TRUE(d->findChild<QRadioButton*>("RadioGroup2_2")->isChecked());
      EXPECT_FALSE(d->findChild<QCheckBox*>("CheckBox6")->isChecked());
      EXPECT_EQ(d->findChild<QCheckBox*>("CheckBox3")->text(), "Add \".0\" for nodes");
      EXPECT_EQ(d->focusWidget(), d->findChild<QPushButton*>("Button1"));
      c.act(d);
    });
    EXPECT_EQ(platform.OptionsDialog(shown, "/home/sysop/tallivar.ini"), c.result);
  }
}

// A platform whose launches are real, for what the system says about a missing program.
struct RealLaunches : tv::ScriptedPlatform {
  int Launch(const std::string& commandLine) override {
    launched.push_back(commandLine);
    return tv::LaunchCommandLine(commandLine);
  }
};

TEST(Tosser, StartsTheJobWithItsArgumentsOrSaysWhyNot) {
  RealLaunches platform;
  tvtest::TempDir dir;
  const tvtest::ExampleConfig cfg = tvtest::WriteExampleConfig(dir);
  tv::Session s(platform, cfg.ini);
  tvtest::App();
  ASSERT_TRUE(tv::Startup(s, {}).runWindow);
  tv::MainWindow w(s);

  const std::string missing = dir / "toss.bat";
  ASSERT_TRUE(s.ini.WriteString("COMMON", "Tosser", missing).ok());
  w.findChild<QAction*>("ToolButton6")->trigger();
  EXPECT_EQ(platform.messages, std::vector<std::string>{"Can't run " + missing + "  Error #2"});
  EXPECT_NE(ReadFile(cfg.log).find("Exec " + missing + " :Error #2\r\n"), std::string::npos);

  // The line is read again each time; its words reach the job as they were quoted.
  WriteFile(dir / "toss.sh", "#!/bin/sh\nprintf '%s|' \"$@\" > " + dir / "args.tmp" + " && mv " +
                                 dir / "args.tmp " + dir / "args\n");
  ::chmod((dir / "toss.sh").c_str(), 0755);
  const std::string line = dir / "toss.sh" + " -f 'two words'";
  ASSERT_TRUE(s.ini.WriteString("COMMON", "Tosser", line).ok());
  QTest::keyRelease(w.linksView(), Qt::Key_T, Qt::ControlModifier);  // Ctrl+T
  for (int i = 0; i < 500 && !tvtest::Exists(dir / "args"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ReadFile(dir / "args"), "-f|two words|");
  EXPECT_NE(ReadFile(cfg.log).find("Exec " + line + " done successful\r\n"), std::string::npos);
  EXPECT_EQ(platform.messages.size(), 1u);
}

// The job reads the files on disk: unsaved changes are offered for saving first.
TEST(Tosser, AsksToSaveUnsavedChangesFirst) {
  struct Case {
    tv::Answer answer;
    bool saves, starts;
  };
  for (const Case c : {Case{tv::Answer::Yes, true, true}, Case{tv::Answer::No, false, true},
                       Case{tv::Answer::Cancel, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    WindowEnv env;
    tv::MainWindow& w = env.Open();
    env.session.store.SqaChanged = true;
    env.platform.answers.push_back(c.answer);
    w.ToolButton6Click();
    EXPECT_EQ(env.platform.confirmations, std::vector<std::string>{"Save last changes in config?"});
    EXPECT_EQ(tvtest::Exists(env.dir / "squish.bak"), c.saves);
    EXPECT_EQ(env.platform.launched.size(), c.starts ? 1u : 0u);
  }
  // Nothing unsaved: no question. The default command line when the key is missing.
  WindowEnv env;
  tv::MainWindow& w = env.Open();
  w.ToolButton6Click();
  EXPECT_TRUE(env.platform.confirmations.empty());
  EXPECT_EQ(env.platform.launched, std::vector<std::string>{"c:\\t-mail\\tossl.bat"});
}

}  // namespace
