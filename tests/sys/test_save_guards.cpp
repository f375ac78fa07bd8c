// What keeps a save from losing anything: the lock between two processes, the comparison with
// what was read, a save that changes nothing, the backup rotation and its rollback, the file and
// its backup being one file, read-only files, signals and the leftovers of killed saves.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "support/testutil.h"
#include "sys/safefile.h"
#include "sys/save_support.h"

namespace tv {
namespace {

using tvtest::ReadFile;
using tvtest::TempDir;
using tvtest::WriteFile;

std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.insert(e.path().filename().string());
  return names;
}

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_ino;
}

SaveOptions Locked(const std::string& backup) {
  SaveOptions o(backup);
  o.lock = true;
  return o;
}

Status SafePieces(const std::string& path, const std::function<void(const PieceWriter&)>& produce) {
  return SafeWritePieces(path, produce, Locked(path.substr(0, path.rfind('.')) + ".bak"));
}

// Runs `fn` in a child process; its exit code, or 128 + the signal that ended it.
int InChild(const std::function<int()>& fn) {
  const pid_t pid = fork();
  if (pid == 0) _exit(fn());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct Fixture {
  TempDir d;
  std::string cfg = d / "squish.cfg";
  std::string bak = d / "squish.bak";
  Fixture() {
    WriteFile(cfg, "old text\n");
    WriteFile(bak, "older text\n");
  }
};

TEST(SaveGuards, ForeignChangeIsNeverOverwritten) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> change;
    bool foreign;  // the save must stop
  };
  const std::vector<Case> cases = {
      {"untouched", [](const std::string&) {}, false},
      {"appended", [](const std::string& p) { WriteFile(p, "old text\nnew line\n"); }, true},
      {"rewritten, same size", [](const std::string& p) { WriteFile(p, "OLD TEXT\n"); }, true},
      // Another program that rewrote the same text by rename: the bytes decide, no conflict.
      {"same bytes, new file",
       [](const std::string& p) {
         WriteFile(p + ".x", "old text\n");
         std::filesystem::rename(p + ".x", p);
       },
       false},
      {"removed", [](const std::string& p) { std::filesystem::remove(p); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    std::string read;
    FileStamp stamp;
    ASSERT_TRUE(ReadWholeFile(f.cfg, read, &stamp));
    c.change(f.cfg);
    const std::string before = tvtest::Exists(f.cfg) ? ReadFile(f.cfg) : "";
    SaveOptions o = Locked(f.bak);
    o.expected = &stamp;
    FileStamp saved;
    o.saved = &saved;
    const Status st = SafeWriteFile(f.cfg, "mine\n", o);
    EXPECT_EQ(st.foreignChange(), c.foreign) << st.message();
    if (c.foreign) {
      EXPECT_EQ(st.message(), f.cfg + " was changed by another program since it was read");
      EXPECT_EQ(tvtest::Exists(f.cfg) ? ReadFile(f.cfg) : "", before);
      EXPECT_EQ(ReadFile(f.bak), "older text\n");
    } else {
      ASSERT_TRUE(st.ok()) << st.message();
      EXPECT_EQ(ReadFile(f.cfg), "mine\n");
      // What was saved is what the next save compares with.
      ASSERT_TRUE(saved.known && saved.digest);
      EXPECT_EQ(*saved.digest, DigestOf("mine\n"));
      o.expected = &saved;
      EXPECT_TRUE(SafeWriteFile(f.cfg, "mine again\n", o).ok());
    }
    std::set<std::string> left = {"squish.bak", "squish.cfg.tallivar-lock"};
    if (tvtest::Exists(f.cfg)) left.insert("squish.cfg");
    EXPECT_EQ(Entries(f.d.path()), left);  // no temporary file
  }
}

TEST(SaveGuards, UnchangedTextWritesNothing) {
  Fixture f;
  const ino_t cfg = InodeOf(f.cfg), bak = InodeOf(f.bak);
  FileStamp saved;
  SaveOptions o = Locked(f.bak);
  o.saved = &saved;
  ASSERT_TRUE(SafeWriteFile(f.cfg, "old text\n", o).ok());
  EXPECT_EQ(InodeOf(f.cfg), cfg);
  EXPECT_EQ(InodeOf(f.bak), bak);
  EXPECT_EQ(ReadFile(f.bak), "older text\n");
  EXPECT_TRUE(saved.known);
  EXPECT_EQ(saved.ino, static_cast<uint64_t>(cfg));
  EXPECT_EQ(Entries(f.d.path()).size(), 3u);  // the file, its backup, the lock file
}

TEST(SaveGuards, FileAndBackupOneFileLeaveNothingBehind) {
  Fixture f;
  std::filesystem::remove(f.bak);
  ASSERT_EQ(link(f.cfg.c_str(), f.bak.c_str()), 0);
  ASSERT_TRUE(SafeWriteFile(f.cfg, "new\n", Locked(f.bak)).ok());
  EXPECT_EQ(ReadFile(f.cfg), "new\n");
  EXPECT_EQ(ReadFile(f.bak), "old text\n");
  EXPECT_EQ(Entries(f.d.path()),
            (std::set<std::string>{"squish.bak", "squish.cfg", "squish.cfg.tallivar-lock"}));
}

TEST(SaveGuards, ReadOnlyFileIsNotReplaced) {
  Fixture f;
  chmod(f.cfg.c_str(), 0444);
  const Status st = SafeWriteFile(f.cfg, "new\n", f.bak);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.message(), "Cannot write " + f.cfg +
                              ": the file is read-only (no one may write it), so it is left as "
                              "it is");
  EXPECT_EQ(ReadFile(f.cfg), "old text\n");
  EXPECT_EQ(ReadFile(f.bak), "older text\n");
}

// Failures half way through the backup rotation put everything back as it was.
TEST(SaveGuards, FailedRotationRestoresFileAndOlderBackup) {
  struct Case {
    const char* what;
    bool linkFails;    // no hard links here: the older backup is moved aside instead
    bool backupFails;  // the rename of the staged copy to the backup name
    bool hadBackup;
  };
  for (const Case& c :
       {Case{"last rename", false, false, true}, Case{"last rename, no links", true, false, true},
        Case{"backup rename, no links", true, true, true},
        Case{"last rename, no older backup", false, false, false}}) {
    SCOPED_TRACE(c.what);
    Fixture f;
    if (!c.hadBackup) std::filesystem::remove(f.bak);
    int backupRenames = 0;
    SetSaveFaultHook([&](const char* op, const std::string&, const std::string& to) {
      if (std::string(op) == "link") return c.linkFails ? EPERM : 0;
      if (to == f.cfg) return EIO;
      if (to == f.bak && c.backupFails && backupRenames++ == 0) return EIO;  // not the restore
      return 0;
    });
    const Status st = SafeWriteFile(f.cfg, "new\n", Locked(f.bak));
    SetSaveFaultHook({});
    EXPECT_FALSE(st.ok());
    EXPECT_NE(st.message().find("Input/output error"), std::string::npos) << st.message();
    EXPECT_EQ(ReadFile(f.cfg), "old text\n");
    if (c.hadBackup) {
      EXPECT_EQ(ReadFile(f.bak), "older text\n");
    } else {
      EXPECT_FALSE(tvtest::Exists(f.bak));
    }
    EXPECT_EQ(Entries(f.d.path()).size(), c.hadBackup ? 3u : 2u);
  }
}

// Where the file system allows no hard links, the backup is a copy of the old file with its
// permission bits, and the older backup is moved aside and dropped; nothing else is left.
TEST(SaveGuards, WithoutHardLinksTheBackupIsACopy) {
  Fixture f;
  chmod(f.cfg.c_str(), 0640);
  SetSaveFaultHook([](const char* op, const std::string&, const std::string&) {
    return std::string(op) == "link" ? EPERM : 0;
  });
  const Status st = SafeWriteFile(f.cfg, "new\n", Locked(f.bak));
  SetSaveFaultHook({});
  ASSERT_TRUE(st.ok()) << st.message();
  EXPECT_EQ(ReadFile(f.cfg), "new\n");
  EXPECT_EQ(ReadFile(f.bak), "old text\n");
  struct stat bst {};
  ASSERT_EQ(stat(f.bak.c_str(), &bst), 0);
  EXPECT_EQ(bst.st_mode & 07777, 0640u);
  EXPECT_NE(InodeOf(f.bak), InodeOf(f.cfg));
  EXPECT_EQ(Entries(f.d.path()),
            (std::set<std::string>{"squish.bak", "squish.cfg", "squish.cfg.tallivar-lock"}));
}

// What makes the text may fail with an exception (a thread of the generator out of memory): the
// save fails with its reason, and neither its temporary file nor its descriptor stays behind.
TEST(SaveGuards, AProducerThatThrowsLeavesNothingBehind) {
  Fixture f;
  const size_t open = tvtest::OpenDescriptors();
  const Status st = SafePieces(f.cfg, [](const PieceWriter& write) {
    write("first piece\n");
    throw std::runtime_error("out of room");
  });
  EXPECT_EQ(st.message(), "Cannot write " + f.cfg + ": out of room");
  EXPECT_EQ(ReadFile(f.cfg), "old text\n");
  EXPECT_EQ(ReadFile(f.bak), "older text\n");
  EXPECT_EQ(Entries(f.d.path()).size(), 3u);
  EXPECT_EQ(tvtest::OpenDescriptors(), open);
}

// Two processes: the second save waits until the first has let go of the lock.
TEST(SaveGuards, SecondSaverWaitsForTheLock) {
  Fixture f;
  const std::string held = f.d / "held", released = f.d / "released";
  const pid_t pid = fork();
  if (pid == 0) {
    SaveLock lock(f.cfg);
    WriteFile(held, "");
    usleep(300 * 1000);
    WriteFile(released, "");
    _exit(lock.status().ok() ? 0 : 1);
  }
  for (int i = 0; i < 1000 && !tvtest::Exists(held); ++i) usleep(10 * 1000);
  {
    SaveLock outer(f.cfg);
    ASSERT_TRUE(outer.status().ok());
    EXPECT_TRUE(tvtest::Exists(released));
    SaveLock inner(f.cfg);  // taken again in this process: already held
    EXPECT_TRUE(inner.status().ok());
    EXPECT_TRUE(SafeWriteFile(f.cfg, "new\n", Locked(f.bak)).ok());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SaveGuards, SignalDuringASaveRemovesItsTemporaryFile) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    Fixture f;
    const int code = InChild([&] {
      signal(sig, SIG_DFL);
      SafeWritePieces(
          f.cfg,
          [&](const PieceWriter& write) {
            write(std::string(100000, 'x'));
            kill(getpid(), sig);
            write("never");
          },
          Locked(f.bak));
      return 0;
    });
    EXPECT_EQ(code, 128 + sig);
    EXPECT_EQ(ReadFile(f.cfg), "old text\n");
    EXPECT_EQ(ReadFile(f.bak), "older text\n");
    EXPECT_EQ(Entries(f.d.path()).size(), 3u);  // no temporary file
  }
}

// A signal while the renames run waits for them: the save completes, then the process ends.
TEST(SaveGuards, SignalDuringTheRenamesWaitsForThem) {
  Fixture f;
  const int code = InChild([&] {
    SetSaveFaultHook([&](const char*, const std::string&, const std::string& to) {
      if (to == f.cfg) kill(getpid(), SIGTERM);
      return 0;
    });
    SafeWriteFile(f.cfg, "new\n", Locked(f.bak));
    return 0;
  });
  EXPECT_EQ(code, 128 + SIGTERM);
  EXPECT_EQ(ReadFile(f.cfg), "new\n");
  EXPECT_EQ(ReadFile(f.bak), "old text\n");
  EXPECT_EQ(Entries(f.d.path()).size(), 3u);
}

// A file size limit is a write error with a message, not the end of the process.
TEST(SaveGuards, FileSizeLimitIsAWriteError) {
  Fixture f;
  const int code = InChild([&] {
    signal(SIGXFSZ, SIG_DFL);
    struct rlimit lim {
      1024, 1024
    };
    setrlimit(RLIMIT_FSIZE, &lim);
    const Status st = SafeWriteFile(f.cfg, std::string(100000, 'x'), Locked(f.bak));
    return st.message() == "Cannot write " + f.cfg + ": File too large" ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFile(f.cfg), "old text\n");
  EXPECT_EQ(Entries(f.d.path()).size(), 3u);
}

// What a killed save left behind (its process is gone) is removed by the next save of the file;
// a temporary file of a running process, and anything else, stays.
TEST(SaveGuards, NextSaveRemovesLeftoversOfKilledSaves) {
  Fixture f;
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  const std::string gone = save::TempPrefix(f.cfg, dead) + "Ab3xYz.tmp";
  const std::string goneBak = save::TempPrefix(f.bak, dead) + "Qw9rTy.tmp";
  const std::string running = save::TempPrefix(f.cfg, 1) + "Ab3xYz.tmp";
  const std::string other = save::TempPrefix(f.d / "sqafix.cfg", dead) + "Ab3xYz.tmp";
  const std::string notOurs = save::TempPrefix(f.cfg, dead) + "Ab3.tmp";
  for (const std::string& p : {gone, goneBak, running, other, notOurs}) WriteFile(p, "x");
  ASSERT_TRUE(SafeWriteFile(f.cfg, "new\n", Locked(f.bak)).ok());
  EXPECT_FALSE(tvtest::Exists(gone));
  EXPECT_FALSE(tvtest::Exists(goneBak));
  for (const std::string& p : {running, other, notOurs}) EXPECT_TRUE(tvtest::Exists(p)) << p;
}

}  // namespace
}  // namespace tv
