// Starting the tosser's job: the command line split as a shell splits it but run without one,
// detached in a session of its own, and the system's errors in the numbers sysops know.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "support/testutil.h"
#include "sys/launch.h"

namespace tv {
namespace {

using tvtest::ReadFile;
using tvtest::TempDir;
using tvtest::WriteFile;
using Words = std::vector<std::string>;

TEST(SplitCommandLine, WordsAsAShellSplitsThem) {
  struct Case {
    const char* line;
    std::optional<Words> words;
  };
  const Case cases[] = {
      {"/bin/toss.sh", Words{"/bin/toss.sh"}},
      {"  toss \t -a  b\n", Words{"toss", "-a", "b"}},
      {"", Words{}},
      {"toss 'two words' \"and three here\"", Words{"toss", "two words", "and three here"}},
      {"a'b'\"c\"d", Words{"abcd"}},  // quotes join with what touches them
      {"'$HOME; rm -rf /' `x` | y > z", Words{"$HOME; rm -rf /", "`x`", "|", "y", ">", "z"}},
      {"two\\ words a\\\\b", Words{"two words", "a\\b"}},
      {"\"a \\\"q\\\" \\$x \\n\"", Words{"a \"q\" $x \\n"}},  // only \" \\ \$ \` \newline
      {"'it''s' ''", Words{"its", ""}},                       // an empty quoted word is a word
      {"c:\\t-mail\\tossl.bat", Words{"c:t-mailtossl.bat"}},
      {"line\\\ncontinued", Words{"linecontinued"}},
      {"end\\", Words{"end\\"}},
      {"open 'quote", std::nullopt},
      {"open \"quote", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}

// The job's errors, found by really trying to start it.
TEST(LaunchCommandLine, ErrorsInTheLaunchServiceNumbers) {
  TempDir d;
  WriteFile(d / "plain.txt", "not a program\n");
  WriteFile(d / "noexec.sh", "#!/bin/sh\n");
  WriteFile(d / "garbage", std::string("\x7f"
                                       "ELX garbage",
                                       12));
  ::chmod((d / "garbage").c_str(), 0755);
  struct Case {
    std::string line;
    int error;
  };
  const Case cases[] = {
      {d / "missing.bat", 2},
      {"tallivar-no-such-program-anywhere", 2},
      {"", 2},
      {"'open quote", 2},
      {d / "no/such/dir/toss", 3},
      {d / "plain.txt/toss", 3},  // a file where a directory should be
      {d / "noexec.sh", 5},
      {d.path(), 5},  // a directory
      {d / "garbage", 11},
  };
  for (const Case& c : cases) EXPECT_EQ(LaunchCommandLine(c.line), c.error) << c.line;
  EXPECT_EQ(LaunchErrorNumber(EISDIR, "/x"), 11);
  EXPECT_EQ(LaunchErrorNumber(ENOMEM, "/x"), 8);
  EXPECT_EQ(LaunchErrorNumber(EIO, "/x"), 31);
}

// A started job gets its words as they were quoted, runs in a session of its own, and is no
// child of ours: nothing is left to wait for, so no zombie can remain.
TEST(LaunchCommandLine, StartsDetachedWithItsArguments) {
  TempDir d;
  const std::string out = d / "args";
  WriteFile(d / "job.sh",
            "#!/bin/sh\n"
            "printf '%s|' \"$@\" > " +
                out +
                ".tmp\n"
                "echo $$ >> " +
                out +
                ".tmp\n"
                "mv " +
                out + ".tmp " + out +
                "\n"
                "exec sleep 30\n");
  ::chmod((d / "job.sh").c_str(), 0755);
  ASSERT_EQ(LaunchCommandLine(d / "job.sh" + " 'first arg' \"$HOME\" ';'"), 0);
  for (int i = 0; i < 500 && !tvtest::Exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const std::string text = ReadFile(out);
  ASSERT_TRUE(text.starts_with("first arg|$HOME|;|")) << text;
  const pid_t job = std::stoi(text.substr(text.rfind('|') + 1));
  EXPECT_NE(::getsid(job), ::getsid(0));
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  ::kill(job, SIGTERM);
}

}  // namespace
}  // namespace tv
