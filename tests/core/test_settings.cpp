#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/settings.h"
#include "support/testutil.h"

namespace tv {
namespace {

using tvtest::ReadFile;
using tvtest::TempDir;
using tvtest::WriteFile;

TEST(Settings, FirstRunFillsInTheFile) {
  TempDir d;
  const std::string base = "x", dir = d.path() + "/";
  const std::string iniPath = dir + "x.ini";
  IniFile ini(iniPath);
  Settings s = LoadSettings(ini, dir, base);

  const std::string want =
      "[COMMON]\n"
      "Version=Tallivar version 0.30_5 alpha\n"
      "Author=Tallivar: an echomail configuration editor for Squish and SqaFix nodes\n"
      "Tosser=c:\\t-mail\\tossl.bat\n"
      "Squish=" +
      dir +
      "squish.cfg\n"
      "Sqafix=" +
      dir +
      "sqafix.cfg\n"
      "AddressLength=1\n"
      "AddressLengthS=1\n"
      "LogEnabled=1\n"
      "SqafixConfigSave=1\n"
      "Log=" +
      dir +
      "x.log\n"
      "\n"
      "[Interface]\n"
      "ShowPassiveLinks=1\n"
      "\n"
      "[NewLinkAreas]\n"
      "NewAreasPlace=\n"
      "\n"
      "[NewLink]\n"
      "Groups=\n";
  EXPECT_EQ(ReadFile(iniPath), want);

  EXPECT_FALSE(s.Debug);
  EXPECT_FALSE(s.Parma);
  EXPECT_TRUE(s.PasswordlistTouch);
  EXPECT_EQ(s.PasswordsPolicy, 0);
  EXPECT_TRUE(s.Use9);
  EXPECT_FALSE(s.KeepDollar);
  EXPECT_FALSE(s.ShowNote);
  EXPECT_FALSE(s.RecodeNote);
  EXPECT_EQ(s.NoteFile, "-");
  EXPECT_FALSE(s.AutoWidth);
  EXPECT_TRUE(s.PointZero);
  EXPECT_TRUE(s.Maximize);
  EXPECT_EQ(s.Tosser, "c:\\t-mail\\tossl.bat");
  EXPECT_EQ(s.AddressLength, 1);
  EXPECT_EQ(s.AddressLengthS, 1);
  EXPECT_TRUE(s.LogEnabled);
  EXPECT_EQ(s.SqafixConfigSave, 1);
  EXPECT_EQ(s.Log, d / "x.log");
  EXPECT_TRUE(s.ShowPassiveLinks);
  EXPECT_EQ(s.OemCodePage, "CP866");
  EXPECT_EQ(SquishCfgPath(ini), d / "squish.cfg");
  EXPECT_EQ(SqafixCfgPath(ini), d / "sqafix.cfg");

  // A second start changes nothing.
  LoadSettings(ini, dir, base);
  EXPECT_EQ(ReadFile(iniPath), want);

  // A settings object made before the file is read holds the same defaults (the log path is
  // the run's own).
  Settings defaults = s;
  defaults.Log.clear();
  EXPECT_EQ(Settings(), defaults);
}

// What the program writes to a key (the Options dialog does), the next start reads back: the
// writes go to the keys and sections, and in the forms, that the start-up reads.
TEST(Settings, WrittenValuesAreReadBack) {
  TempDir d;
  WriteFile(d / "notes", "");
  Settings want;
  want.Debug = want.Parma = want.KeepDollar = want.ShowNote = want.RecodeNote = true;
  want.AutoWidth = true;
  want.PasswordlistTouch = want.Use9 = want.PointZero = want.Maximize = false;
  want.ShowPassiveLinks = false;
  want.PasswordsPolicy = 2;
  want.AddressLength = 3;
  want.AddressLengthS = 4;
  want.SqafixConfigSave = 0;
  want.NoteFile = d / "notes";
  want.Tosser = "toss -a 'b c'";
  want.Log = d / "own.log";
  want.OemCodePage = "CP437";
  const auto inMemory = [](const Setting& e) {
    return !std::holds_alternative<std::monostate>(e.member);
  };
  // Every value but LogEnabled (kept on, so that the log path is read) differs from its default.
  Settings defaults;
  for (const Setting& e : kSettings) {
    if (inMemory(e) && e.key != "LogEnabled") {
      EXPECT_TRUE(TakeSetting(e, want, defaults)) << e.key;
    }
  }

  IniFile ini(d / "t.ini");
  for (const Setting& e : kSettings) {
    if (inMemory(e)) {
      ASSERT_TRUE(WriteSetting(ini, e, want).ok()) << e.key;
    }
  }
  EXPECT_EQ(LoadSettings(ini, d.path() + "/", "t"), want);
}

TEST(Settings, DashAndMinusOneCountAsMissing) {
  TempDir d;
  // The section is spelled [Common] and the lines end in CRLF. Both must survive, with added lines
  // ending the same way and no second [COMMON] section.
  WriteFile(d / "t.ini",
            "[Common]\r\n"
            "Version=old\r\n"
            "Tosser=-\r\n"
            "Squish=/cfg/squish.cfg\r\n"
            "Sqafix=-\r\n"
            "AddressLength=-1\r\n"
            "AddressLengthS=4\r\n"
            "LogEnabled=0\r\n"
            "SqafixConfigSave=7\r\n"
            "PasswordsPolicy=-1\r\n"
            "NoteFile=-\r\n"
            "OemCodePage=CP437 \r\n"
            "Debug=1\r\n"
            "use#9=0\r\n"
            "Keep$=1\r\n"
            "[Interface]\r\n"
            "ShowPassiveLinks=-1\r\n"
            "ShowNote=1\r\n"
            "PointZero=0\r\n"
            "[NewLink]\r\n"
            "Groups=ABc\r\n");
  IniFile ini(d / "t.ini");
  Settings s = LoadSettings(ini, d.path() + "/", "t");
  // Present keys are replaced where they stand. Version is overwritten although it held a value,
  // the absent Author goes after the last key of its section, and the absent section is appended
  // at the end after a blank line.
  EXPECT_EQ(ReadFile(d / "t.ini"),
            "[Common]\r\n"
            "Version=Tallivar version 0.30_5 alpha\r\n"
            "Tosser=c:\\t-mail\\tossl.bat\r\n"
            "Squish=/cfg/squish.cfg\r\n"
            "Sqafix=" +
                d.path() +
                "/sqafix.cfg\r\n"
                "AddressLength=1\r\n"
                "AddressLengthS=4\r\n"
                "LogEnabled=0\r\n"
                "SqafixConfigSave=7\r\n"  // used as read, not corrected
                "PasswordsPolicy=-1\r\n"  // missing, but not written back
                "NoteFile=-\r\n"
                "OemCodePage=CP437 \r\n"
                "Debug=1\r\n"
                "use#9=0\r\n"
                "Keep$=1\r\n"
                "Author=Tallivar: an echomail configuration editor for Squish and SqaFix nodes\r\n"
                "[Interface]\r\n"
                "ShowPassiveLinks=1\r\n"
                "ShowNote=1\r\n"
                "PointZero=0\r\n"
                "[NewLink]\r\n"
                "Groups=ABc\r\n"
                "\r\n"
                "[NewLinkAreas]\r\n"
                "NewAreasPlace=\r\n");
  EXPECT_EQ(s.AddressLength, 1);
  EXPECT_EQ(s.AddressLengthS, 4);
  EXPECT_EQ(s.SqafixConfigSave, 7);
  EXPECT_EQ(s.PasswordsPolicy, 0);
  EXPECT_FALSE(s.LogEnabled);
  EXPECT_EQ(s.Log, "");      // no log file when logging is off at start-up
  EXPECT_FALSE(s.ShowNote);  // no notes file
  EXPECT_FALSE(s.PointZero);
  EXPECT_TRUE(s.Debug);
  EXPECT_FALSE(s.Use9);
  EXPECT_TRUE(s.KeepDollar);
  EXPECT_TRUE(s.ShowPassiveLinks);
  // The trailing blank is dropped from the value, while the file keeps it.
  EXPECT_EQ(s.OemCodePage, "CP437");
}

// A number key that holds no number counts as missing: its default is used and written back.
// A yes/no key is on for any number but 0 and for yes/on/true, off for no/off/false.
TEST(Settings, ValuesThatAreNotNumbersCountAsMissing) {
  TempDir d;
  WriteFile(d / "t.ini",
            "[COMMON]\n"
            "AddressLength=abc\n"
            "AddressLengthS=\n"
            "LogEnabled=yes\n"
            "SqafixConfigSave=2 ; always\n"
            "PasswordsPolicy=yes\n"
            "Debug=yes\n"
            "Parma=On\n"
            "use#9=false\n"
            "Keep$=TRUE\n"
            "PasswordlistTouch=\n"
            "RecodeNote=7\n"
            "[Interface]\n"
            "ShowPassiveLinks=off\n"
            "PointZero=no\n"
            "Maximize=OFF\n"
            "AutoWidth=maybe\n");
  IniFile ini(d / "t.ini");
  const Settings s = LoadSettings(ini, d.path() + "/", "t");
  EXPECT_EQ(s.AddressLength, 1);
  EXPECT_EQ(s.AddressLengthS, 1);
  // On because of the default 1, not because of the word "yes": this key is read as a number, and
  // its line is rewritten as LogEnabled=1.
  EXPECT_TRUE(s.LogEnabled);
  EXPECT_EQ(s.Log, d / "t.log");
  EXPECT_EQ(s.SqafixConfigSave, 2);  // a number followed by other text is that number
  EXPECT_EQ(s.PasswordsPolicy, 0);
  // "off" is no number, so this number key falls back to 1 and stays on, whereas PointZero=no is
  // understood as a yes/no key.
  EXPECT_TRUE(s.ShowPassiveLinks);
  EXPECT_TRUE(s.Debug);
  EXPECT_TRUE(s.Parma);
  EXPECT_FALSE(s.Use9);
  EXPECT_TRUE(s.KeepDollar);
  EXPECT_TRUE(s.PasswordlistTouch);  // empty: the default
  EXPECT_TRUE(s.RecodeNote);
  EXPECT_FALSE(s.PointZero);
  EXPECT_FALSE(s.Maximize);
  EXPECT_FALSE(s.AutoWidth);  // neither: the default
  const std::string text = ReadFile(d / "t.ini");
  // The newlines on both sides pin down whole lines, so "=1" cannot match the start of "=10". The
  // last three lines must stay as they were typed.
  for (const char* line :
       {"\nAddressLength=1\n", "\nAddressLengthS=1\n", "\nLogEnabled=1\n", "\nShowPassiveLinks=1\n",
        "\nSqafixConfigSave=2 ; always\n", "\nPasswordsPolicy=yes\n", "\nDebug=yes\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

// The settings file is checked before anything is read from it: a FIFO would block the first
// read, a device never end.
TEST(Settings, SettingsFileThatCannotBeReadIsAnError) {
  TempDir d;
  WriteFile(d / "ok.ini", "[COMMON]\n");
  // Nothing opens the other end of this FIFO, so a read that got past the check would hang the
  // test.
  ASSERT_EQ(::mkfifo((d / "fifo.ini").c_str(), 0600), 0);
  std::filesystem::create_directory(d / "dir.ini");
  struct Case {
    std::string path;
    std::string error;  // empty: usable
  };
  // The last path uses a regular file as a directory. Its message ends in the system's own error
  // text, hence the capital letter.
  const std::vector<Case> cases = {
      {d / "ok.ini", ""},
      {d / "none.ini", ""},  // a first run creates it
      {d / "dir.ini", "Error open file " + (d / "dir.ini") + ": is a directory"},
      {d / "fifo.ini", "Error open file " + (d / "fifo.ini") + ": not a regular file"},
      {"/dev/zero", "Error open file /dev/zero: not a regular file"},
      {d / "ok.ini/x.ini", "Error open file " + (d / "ok.ini/x.ini") + ": Not a directory"},
  };
  for (const Case& c : cases) {
    const Status st = CheckSettingsFile(IniFile(c.path));
    EXPECT_EQ(st.ok(), c.error.empty()) << c.path;
    EXPECT_EQ(st.message(), c.error);
  }
}

TEST(Settings, NoteFileMustExistForShowNote) {
  TempDir d;
  WriteFile(d / "notes.txt", "x\n");
  for (const auto& [note, shown] : std::vector<std::pair<std::string, bool>>{
           {d / "notes.txt", true}, {d / "gone.txt", false}}) {
    // ShowNote=1 is not enough by itself: with gone.txt the flag comes out false while NoteFile
    // keeps the name. Log is given, so the default t.log does not replace it.
    WriteFile(d / "t.ini", "[COMMON]\nNoteFile=" + note + "\nLog=" + (d / "own.log") +
                               "\n[Interface]\nShowNote=1\n");
    IniFile ini(d / "t.ini");
    Settings s = LoadSettings(ini, d.path() + "/", "t");
    EXPECT_EQ(s.ShowNote, shown) << note;
    EXPECT_EQ(s.NoteFile, note);
    EXPECT_EQ(s.Log, d / "own.log");
  }
}

TEST(Settings, ConfigPathsAreReadEachTime) {
  TempDir d;
  // One IniFile serves all the lookups while the file is rewritten underneath it, so a value kept
  // from an earlier read would fail here. Without a file the bare names come back, with no
  // directory in front.
  IniFile ini(d / "t.ini");
  EXPECT_EQ(SquishCfgPath(ini), "squish.cfg");
  EXPECT_EQ(SqafixCfgPath(ini), "sqafix.cfg");
  // An empty path is used as it stands (it fails to open), never taken for the bare name.
  WriteFile(d / "t.ini", "[COMMON]\nSquish=\"/a/squish.cfg  \"\nSqafix=\n");
  // The quotes go, and so do the blanks before the closing quote.
  EXPECT_EQ(SquishCfgPath(ini), "/a/squish.cfg");
  EXPECT_EQ(SqafixCfgPath(ini), "");
  WriteFile(d / "t.ini", "[COMMON]\nSquish=-\n");
  EXPECT_EQ(SquishCfgPath(ini), "squish.cfg");
  WriteFile(d / "t.ini", "[COMMON]\nSquish=/b/squish.cfg\n");
  EXPECT_EQ(SquishCfgPath(ini), "/b/squish.cfg");
}

}  // namespace
}  // namespace tv
