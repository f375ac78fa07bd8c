// The start-up and shut-down sequence over real files in a scratch directory.
#include <gtest/gtest.h>

#include "startup/startup.h"
#include "support/scripted_platform.h"
#include "support/testutil.h"

namespace {

using tvtest::ReadFile;
using tvtest::TempDir;
using tvtest::WriteFile;

// The messages of the log, without their date and time.
std::vector<std::string> LogMessages(const std::string& path) {
  std::vector<std::string> out;
  std::string text = ReadFile(path), line;
  // A last line without a line feed is kept too, since end then becomes the text's size. A closing
  // line feed adds no entry: pos reaches the size and the loop stops.
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // "<date> <time> <message>": the date and the time hold no blank in the C locale.
    size_t a = line.find(' ');
    // With no first blank b is npos as well, and a line with fewer than two blanks gives an empty
    // message. For "D T Start" a is 1 and b is 3, so the message starts at offset 4.
    size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
    out.push_back(b == std::string::npos ? std::string() : line.substr(b + 1));
    pos = end + 1;
  }
  return out;
}

// A node with one area and one link, written afresh for each test. dir is declared before ini
// because ini's initializer uses it, and it is destroyed last, taking the files with it.
struct StartupFixture : ::testing::Test {
  TempDir dir;
  tv::ScriptedPlatform platform;
  std::string ini = dir / "tallivar.ini";

  void SetUp() override {
    WriteFile(dir / "sqafix.cfg", "Address 2:5020/9999\r\nNode 2:5020/52 PW A\r\n");
    WriteFile(dir / "squish.cfg", "EchoArea FOO path -$ 2:5020/52\r\n");
    WriteFile(ini, "[COMMON]\nSquish=" + (dir / "squish.cfg") + "\nSqafix=" + (dir / "sqafix.cfg") +
                       "\n");
  }
};

TEST_F(StartupFixture, WindowedRunLogsOnlyStartAndShutdown) {
  tv::Session s(platform, ini);
  tv::StartupResult r = tv::Startup(s, {});
  ASSERT_TRUE(r.runWindow);
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(s.store.AreaCount(), 1);
  EXPECT_EQ(tv::WindowCaption(s), "[2:5020/9999.0]   Tallivar");
  EXPECT_EQ(tv::ApplicationTitle(s), "Tallivar  [2:5020/9999.0]");
  tv::FinishStartup(s);
  tv::Shutdown(s);
  // The last entry is an empty log line after the shutdown message, which LogMessages turns into
  // an empty string.
  EXPECT_EQ(
      LogMessages(dir / "tallivar.log"),
      (std::vector<std::string>{"Start Tallivar version 0.30_5 alpha", "Shutdown Tallivar", ""}));
}

TEST_F(StartupFixture, OneOrTwoParametersShowHelpThenTheWindow) {
  for (const std::vector<std::string>& params :
       {std::vector<std::string>{"x"}, std::vector<std::string>{"x", "y"}}) {
    tv::ScriptedPlatform p;
    tv::Session s(p, ini);
    tv::StartupResult r = tv::Startup(s, params);
    EXPECT_TRUE(r.runWindow);
    ASSERT_EQ(p.messages.size(), 1u);
    EXPECT_EQ(p.messages[0].rfind("Tallivar может работать", 0), 0u);
    // The title recorded is the one in force when the message came up, so it must be set before
    // the help is shown.
    EXPECT_EQ(p.titlesAtMessage[0], "Tallivar  [2:5020/9999.0]");
  }
  EXPECT_EQ(LogMessages(dir / "tallivar.log")[1], "Show command-line help");
}

TEST_F(StartupFixture, ThreeParametersRunTheBatchModeAndExit) {
  tv::Session s(platform, ini);
  tv::StartupResult r = tv::Startup(s, {"+RO", "2:5020/52", "*"});
  EXPECT_FALSE(r.runWindow);
  EXPECT_EQ(r.exitCode, 0);
  // The batch run has written squish.cfg by the time Startup returns: the link 2:5020/52 now
  // stands behind -x, with its point 0 spelled out.
  EXPECT_NE(ReadFile(dir / "squish.cfg").find("-x2:5020/52.0"), std::string::npos);
}

// The readers only say; the start-up shows and logs what they said in the order of its steps:
// sqafix.cfg's messages, squish.cfg's, then the reconciliation's.
TEST_F(StartupFixture, ReadersMessagesAreShownAndLoggedInOrder) {
  // Besides the bad address, sqafix.cfg has an area, GONE, that squish.cfg does not list, so the
  // two files also disagree about their areas.
  WriteFile(dir / "sqafix.cfg",
            "Address 2:5020/9999\r\nNode 2:50x/1 PW A\r\nEchoArea FOO A\r\nEchoArea GONE A\r\n");
  WriteFile(dir / "squish.cfg", "EchoArea FOO path -$ 2:5020/52 -x7/x\r\n");
  tv::Session s(platform, ini);
  ASSERT_TRUE(tv::Startup(s, {}).runWindow);
  const std::string sqafix =
      "\"2:50x/1\" is not valid FIDO-address (" + (dir / "sqafix.cfg") + "; NODE )";
  const std::string squish =
      "\"7/x\" is not valid FIDO-address (" + (dir / "squish.cfg") + "; line 1)";
  EXPECT_EQ(
      platform.messages,
      (std::vector<std::string>{
          sqafix, squish, "Something wrong in Area Description\rneed to synchronize configs"}));
  // Only the readers' two messages are expected in the log; the request to synchronize is shown
  // but not logged.
  EXPECT_EQ(LogMessages(dir / "tallivar.log"),
            (std::vector<std::string>{"Start Tallivar version 0.30_5 alpha", sqafix, squish}));
}

TEST_F(StartupFixture, ConfigurationThatCannotBeOpenedEndsWithOne) {
  for (const char* missing : {"sqafix.cfg", "squish.cfg"}) {
    // Puts back the file the first round removed; otherwise the second round would lack sqafix.cfg
    // as well as squish.cfg.
    SetUp();
    std::filesystem::remove(dir / missing);
    tv::ScriptedPlatform p;
    tv::Session s(p, ini);
    tv::StartupResult r = tv::Startup(s, {});
    EXPECT_FALSE(r.runWindow);
    EXPECT_EQ(r.exitCode, 1);
    const std::string text = "Error open file " + (dir / missing) + ": No such file or directory";
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_EQ(p.errors[0], text);
    EXPECT_EQ(LogMessages(dir / "tallivar.log").back(), text);
  }
}

}  // namespace

namespace {

// A first start: the settings name configuration files that are not there. The window asks
// for them and writes their paths into the settings file; the console says which key to set.
TEST_F(StartupFixture, MissingConfigurationFilesAreChosenOrNamed) {
  WriteFile(ini, "[COMMON]\nSquish=" + (dir / "gone/squish.cfg") +
                     "\nSqafix=" + (dir / "gone/sqafix.cfg") + "\n");
  {
    tv::ScriptedPlatform p;
    // One Yes has to cover both files, since another question would get No from the empty queue.
    // The paths are queued in the order the dialogs open, squish.cfg first.
    p.answers.push_back(tv::Answer::Yes);
    p.files.push_back(dir / "squish.cfg");
    p.files.push_back(dir / "sqafix.cfg");
    tv::Session s(p, ini);
    const tv::StartupResult r = tv::Startup(s, {});
    EXPECT_TRUE(r.runWindow);
    EXPECT_TRUE(r.filesChosen);
    EXPECT_EQ(s.store.AreaCount(), 1);
    EXPECT_EQ(p.dialogs, (std::vector<std::string>{"Choose squish.cfg", "Choose sqafix.cfg"}));
    // The file is read while the session still lives, so the chosen path must be written during
    // the start-up itself.
    EXPECT_NE(ReadFile(ini).find("Squish=" + (dir / "squish.cfg")), std::string::npos);
  }
  // The run above stored working paths, so the settings are written again, now with only Sqafix
  // pointing nowhere. Neither run below chooses a file, so both start from these settings.
  WriteFile(ini, "[COMMON]\nSquish=" + (dir / "squish.cfg") +
                     "\nSqafix=" + (dir / "gone/sqafix.cfg") + "\n");
  {
    tv::ScriptedPlatform p;  // the question answered No: the run ends
    tv::Session s(p, ini);
    EXPECT_EQ(tv::Startup(s, {}).exitCode, 1);
    EXPECT_EQ(p.confirmations.size(), 1u);
  }
  {
    tv::ScriptedPlatform p;  // the batch mode names the key
    tv::Session s(p, ini);
    EXPECT_EQ(tv::Startup(s, {"+RO", "5", "*"}).exitCode, 1);
    ASSERT_EQ(p.errors.size(), 1u);
    EXPECT_NE(p.errors[0].find("\rThe settings file " + ini +
                               " names the configuration files in [COMMON]: set Sqafix to the "
                               "files' paths, or name another settings file with --config."),
              std::string::npos)
        << p.errors[0];
    // The batch mode ends with the error alone, where the windowed run above asked once.
    EXPECT_TRUE(p.confirmations.empty());
  }
}

}  // namespace
