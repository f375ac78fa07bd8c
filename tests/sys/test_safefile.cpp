#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "support/testutil.h"
#include "sys/safefile.h"

namespace tv {
namespace {

using tvtest::ReadFile;
using tvtest::TempDir;
using tvtest::WriteFile;

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

size_t EntryCount(const std::string& dir) {
  size_t n = 0;
  for (auto it = std::filesystem::directory_iterator(dir);
       it != std::filesystem::directory_iterator(); ++it)
    ++n;
  return n;
}

TEST(SafeWriteFile, ReplacesKeepingPermissionsAndRotatesBackup) {
  TempDir d;
  const std::string cfg = d / "sqafix.cfg", bak = d / "sqafix.bak";
  WriteFile(cfg, "old\r\n");
  chmod(cfg.c_str(), 0640);
  WriteFile(bak, "older\r\n");

  ASSERT_TRUE(SafeWriteFile(cfg, "new\r\n", bak).ok());
  EXPECT_EQ(ReadFile(cfg), "new\r\n");
  EXPECT_EQ(ReadFile(bak), "old\r\n");
  EXPECT_EQ(ModeOf(cfg), 0640u);
  EXPECT_EQ(EntryCount(d.path()), 2u);  // no temporary file left behind

  // Without a backup path the old text is simply replaced.
  ASSERT_TRUE(SafeWriteFile(cfg, "third", {}).ok());
  EXPECT_EQ(ReadFile(cfg), "third");
  EXPECT_EQ(ReadFile(bak), "old\r\n");
}

// A save by root (the batch mode from cron) must leave the files owned by the tosser's user.
TEST(SafeWriteFile, KeepsOwnerAndGroup) {
  TempDir d;
  const std::string cfg = d / "squish.cfg", bak = d / "squish.bak";
  WriteFile(cfg, "old\n");
  if (chown(cfg.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "needs the right to give files away";
  chmod(cfg.c_str(), 0600);
  ASSERT_TRUE(SafeWriteFile(cfg, "new\n", bak).ok());
  for (const std::string& f : {cfg, bak}) {
    struct stat st {};
    ASSERT_EQ(stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u) << f;
    EXPECT_EQ(st.st_gid, 65534u) << f;
    EXPECT_EQ(st.st_mode & 07777, 0600u) << f;
  }
}

TEST(SafeWriteFile, NewFileGetsTheUmaskMode) {
  TempDir d;
  mode_t old = umask(027);
  Status st = SafeWriteFile(d / "new.ini", "x");
  umask(old);
  ASSERT_TRUE(st.ok());
  EXPECT_EQ(ModeOf(d / "new.ini"), 0640u);
  // With a backup path but no old file there is nothing to back up.
  ASSERT_TRUE(SafeWriteFile(d / "b.cfg", "y", d / "b.bak").ok());
  EXPECT_FALSE(FileExists(d / "b.bak"));
}

TEST(SafeWriteFile, WritesThroughASymbolicLink) {
  TempDir d;
  WriteFile(d / "real.cfg", "old");
  ASSERT_EQ(symlink((d / "real.cfg").c_str(), (d / "link.cfg").c_str()), 0);
  ASSERT_TRUE(SafeWriteFile(d / "link.cfg", "new").ok());
  EXPECT_TRUE(std::filesystem::is_symlink(d / "link.cfg"));
  EXPECT_EQ(ReadFile(d / "real.cfg"), "new");
}

TEST(SafeWriteFile, MissingDirectoryFailsWithTheFileName) {
  TempDir d;
  Status st = SafeWriteFile(d / "none/squish.cfg", "x");
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.message(),
            "Cannot write " + (d / "none/squish.cfg") + ": No such file or directory");

  // A backup that cannot be made stops the write before the file is touched.
  WriteFile(d / "a.cfg", "old");
  st = SafeWriteFile(d / "a.cfg", "new", d / "none/a.bak");
  EXPECT_FALSE(st.ok());
  EXPECT_EQ(ReadFile(d / "a.cfg"), "old");
  EXPECT_EQ(EntryCount(d.path()), 1u);
}

// A full disk, played by a file size limit in a child process: the write fails half way, and
// the old file and the old backup must be exactly as they were.
TEST(SafeWriteFile, FailedWriteLeavesOldFileAndBackup) {
  TempDir d;
  const std::string cfg = d / "squish.cfg", bak = d / "squish.bak";
  WriteFile(cfg, "old text\r\n");
  WriteFile(bak, "old backup\r\n");

  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim {
      1024, 1024
    };
    setrlimit(RLIMIT_FSIZE, &lim);
    Status st = SafeWriteFile(cfg, std::string(100000, 'x'), bak);
    bool good = !st.ok() && st.message().find("Cannot write " + cfg + ": ") == 0 &&
                st.message().find("File too large") != std::string::npos;
    _exit(good ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure was not reported as expected";
  EXPECT_EQ(ReadFile(cfg), "old text\r\n");
  EXPECT_EQ(ReadFile(bak), "old backup\r\n");
  EXPECT_EQ(EntryCount(d.path()), 2u);
}

TEST(ReadWholeFile, BytesAndFailures) {
  TempDir d;
  std::string bytes(256, '\0');
  for (int i = 0; i < 256; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(i);
  WriteFile(d / "all", bytes);
  std::string out = "junk";
  ASSERT_TRUE(ReadWholeFile(d / "all", out));
  EXPECT_EQ(out, bytes);
  EXPECT_FALSE(ReadWholeFile(d / "missing", out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(ReadWholeFile(d.path(), out));  // a directory
  EXPECT_TRUE(FileExists(d / "all"));
  EXPECT_FALSE(FileExists(d / "missing"));
  EXPECT_FALSE(FileExists(d.path()));
  EXPECT_FALSE(FileExists(""));
}

}  // namespace
}  // namespace tv
