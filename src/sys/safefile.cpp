// Safe file replacement. The order of steps is what keeps the old file from ever going
// missing: the new text is complete and on disk before anything is renamed, the backup is
// swapped in by a rename of a hard link (or a copy), and the final step is one rename over
// the old name.
#include "sys/safefile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "sys/file_read.h"
#include "sys/parallel.h"
#include "sys/save_support.h"

namespace tv {

namespace {

SaveFaultHook& FaultHook() {
  static SaveFaultHook hook;
  return hook;
}

// link() or rename() (`op`), unless the test seam makes it fail.
int Hooked(const char* op, int (*call)(const char*, const char*), const std::string& from,
           const std::string& to) {
  if (FaultHook()) {
    if (const int err = FaultHook()(op, from, to); err != 0) {
      errno = err;
      return -1;
    }
  }
  return call(from.c_str(), to.c_str());
}
int Link(const std::string& from, const std::string& to) {
  return Hooked("link", ::link, from, to);
}
int Rename(const std::string& from, const std::string& to) {
  return Hooked("rename", ::rename, from, to);
}

std::string ErrorText(const std::string& path, int err) {
  return "Cannot write " + path + ": " + std::strerror(err);
}

// A file could not be made beside `path`: when the directory is what refuses, say so.
std::string CreateErrorText(const std::string& path, int err) {
  if (err == EACCES || err == EPERM || err == EROFS)
    return "Cannot write " + path + ": the directory " + save::DirOf(path) +
           " cannot be written (" + std::strerror(err) + ")";
  return ErrorText(path, err);
}

// The permission bits a plain open(O_CREAT, 0666) would give under the current umask.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Writes the pieces `produce` makes into `fd`; after the first failed write the remaining pieces
// are dropped. `written` counts the bytes.
bool WritePieces(int fd, const std::function<void(const PieceWriter&)>& produce,
                 uint64_t& written) {
  bool ok = true;
  int err = 0;
  written = 0;
  uint64_t started = 0;  // how far the kernel was asked to start writing back
  produce([&](std::string_view piece) {
    if (!ok || piece.empty()) return;
    if (!WriteAll(fd, piece.data(), piece.size())) {
      ok = false;
      err = errno;
      return;
    }
    written += piece.size();
#ifdef SYNC_FILE_RANGE_WRITE
    // Start the disk writes of what is complete while the rest is still being made, so that
    // the fsync has less to wait for. Only a hint: the fsync is what makes it durable.
    constexpr uint64_t kStep = 4 << 20;
    if (written - started >= kStep) {
      sync_file_range(fd, static_cast<off_t>(started), static_cast<off_t>(written - started),
                      SYNC_FILE_RANGE_WRITE);
      started = written;
    }
#endif
  });
  errno = err;
  return ok;
}

// Runs `fn` on a thread of its own (on this one when no thread can be had); the thread is joined
// when the returned object goes.
std::jthread Aside(std::function<void()> fn) {
  try {
    return std::jthread(std::move(fn));
  } catch (const std::system_error&) {
    fn();
    return {};
  }
}

// Flushes the new file `fd` to disk and gives it the attributes and permission bits of the file
// it replaces (`old`, when there is one), in that order: setting an ACL sets the group bits.
Status Finish(int fd, const std::string& pathIn, const std::string& path, const struct stat* old,
              mode_t mode) {
  if (fsync(fd) != 0) return Status::Error(ErrorText(pathIn, errno));
  if (old) {
    if (Status st = save::CopyAttributes(path, fd, pathIn); !st.ok()) return st;
  }
  if (fchmod(fd, mode) != 0) return Status::Error(ErrorText(pathIn, errno));
  return Status::Ok();
}

void SyncDir(const std::string& path) {
  int fd = ::open(save::DirOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

// Puts a copy of `from` (whose status is `old`) at a fresh temporary name beside `target`, which
// `guard` tracks: a hard link where the file system allows it, else a byte copy with the same
// owner, attributes and permission bits.
Status StageCopy(const std::string& from, const struct stat& old, mode_t mode,
                 const std::string& target, std::string& staged, save::SignalGuard& guard) {
  int fd = save::MakeTemp(target, staged);
  if (fd < 0) return Status::Error(CreateErrorText(target, errno));
  guard.Track(1, staged);
  ::close(fd);
  ::unlink(staged.c_str());
  if (Link(from, staged) == 0) return Status::Ok();
  fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  Status st =
      fd < 0 ? Status::Error(CreateErrorText(target, errno)) : save::KeepOwner(fd, old, from);
  std::string bytes;
  if (st.ok() && !(ReadWholeFile(from, bytes) && WriteAll(fd, bytes.data(), bytes.size())))
    st = Status::Error(ErrorText(target, errno));
  if (st.ok()) st = Finish(fd, target, from, &old, mode);
  if (fd >= 0 && ::close(fd) != 0 && st.ok()) st = Status::Error(ErrorText(target, errno));
  if (!st.ok()) {
    ::unlink(staged.c_str());
    guard.Untrack(1);
    staged.clear();
  }
  return st;
}

}  // namespace

void SetSaveFaultHook(SaveFaultHook hook) { FaultHook() = std::move(hook); }

Status SafeWriteFile(const std::string& path, std::string_view bytes, const SaveOptions& options) {
  return SafeWritePieces(
      path, [bytes](const PieceWriter& write) { write(bytes); }, options);
}

namespace {

// One save, step by step. The old file stays where it is until the last step, one rename; every
// step before it that fails removes what the save made and leaves the file and its backup as
// they were.
class SafeSave {
 public:
  SafeSave(const std::string& pathIn, const SaveOptions& options)
      : pathIn_(pathIn), path_(save::LinkTarget(pathIn)), options_(options) {}

  Status Run(const std::function<void(const PieceWriter&)>& produce) {
    std::optional<SaveLock> lock;
    if (options_.lock) {
      lock.emplace(path_);
      if (!lock->status().ok()) return lock->status();
      save::SweepStale(path_);
      if (!options_.backupPath.empty()) save::SweepStale(options_.backupPath);
    }
    if (options_.unchanged) *options_.unchanged = false;
    if (Status st = LookAtOld(); !st.ok()) return st;
    if (Status st = WriteTemp(produce); !st.ok()) return Drop(st);
    if (AlreadyOnDisk()) {
      if (options_.unchanged) *options_.unchanged = true;
      return Drop(Status::Ok());
    }
    if (Status st = FlushTemp(); !st.ok()) return Drop(st);
    if (Status st = StageBackup(); !st.ok()) return Drop(st);
    if (Status st = SwapIn(); !st.ok()) return st;
    SyncDir(path_);
    RecordSaved();
    return Status::Ok();
  }

 private:
  Status ForeignChange() const {
    return Status::ForeignChange(pathIn_ + " was changed by another program since it was read");
  }

  // The file on disk: one this save may replace, and (with an expected stamp) still what was
  // read, by its status where that vouches, else by its bytes, which one other thread reads
  // while the new text is written (on threads of its own).
  Status LookAtOld() {
    hadOld_ = stat(path_.c_str(), &old_) == 0;
    if (hadOld_ && !S_ISREG(old_.st_mode))
      return Status::Error("Cannot write " + pathIn_ + ": " + NotRegularText(old_));
    if (hadOld_ && (old_.st_mode & 0222) == 0)
      return Status::Error("Cannot write " + pathIn_ +
                           ": the file is read-only (no one may write it), so it is left as it is");
    if (options_.expected && options_.expected->known) {
      const FileStamp& expected = *options_.expected;
      const save::DiskState state =
          hadOld_ ? save::CompareWithStamp(old_, expected) : save::DiskState::Changed;
      if (state == save::DiskState::Changed) return ForeignChange();
      if (state == save::DiskState::Unsure) {
        checker_ = Aside([this, &expected] {
          Digest d;
          holds_ = save::DigestOfFile(path_, d, 1) && d == *expected.digest;
        });
      }
    }
    mode_ = hadOld_ ? (old_.st_mode & 07777) : NewFileMode();
    return Status::Ok();
  }

  // The new text in a temporary file beside the old one, with the old one's owner. When the
  // file cannot be made, `produce` still runs to its end (its callers count on that). A
  // `produce` that fails with an exception (a worker thread that ran out of memory) fails the
  // save; the temporary file goes with it either way.
  Status WriteTemp(const std::function<void(const PieceWriter&)>& produce) {
    fd_ = save::MakeTemp(path_, temp_);
    if (fd_ < 0) {
      const int err = errno;
      temp_.clear();
      produce([](std::string_view) {});
      return Status::Error(CreateErrorText(pathIn_, err));
    }
    guard_.Track(0, temp_);
    if (hadOld_) {
      if (Status owner = save::KeepOwner(fd_, old_, pathIn_); !owner.ok()) return owner;
    }
    bool wrote = false;
    try {
      wrote = WritePieces(fd_, produce, written_);
    } catch (const std::exception& e) {
      return Status::Error("Cannot write " + pathIn_ + ": " + e.what());
    } catch (...) {
      Drop(Status::Ok());
      throw;
    }
    if (!wrote) return Status::Error(ErrorText(pathIn_, errno));
    if (checker_.joinable()) checker_.join();
    if (!holds_) return ForeignChange();
    return Status::Ok();
  }

  // Nothing is written when the file on disk already holds these bytes: the file and its backup
  // stay as they are.
  bool AlreadyOnDisk() {
    if (!hadOld_ || written_ != static_cast<uint64_t>(old_.st_size)) return false;
    const int oldFd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const bool same = oldFd >= 0 && save::SameBytes(fd_, oldFd, written_);
    if (oldFd >= 0) ::close(oldFd);
    if (same && options_.saved) {
      *options_.saved = save::StampOf(old_, save::Now());
      Digest d;
      if (save::DigestOfFd(fd_, written_, d)) options_.saved->digest = d;
    }
    return same;
  }

  // The new file on disk with the old one's attributes and permission bits, and closed. The
  // digest of what was written is taken from the page cache while the disk writes it.
  Status FlushTemp() {
    std::jthread digester;
    if (options_.saved)
      digester = Aside([this] { digestOk_ = save::DigestOfFd(fd_, written_, digest_); });
    Status done = Finish(fd_, pathIn_, path_, hadOld_ ? &old_ : nullptr, mode_);
    if (digester.joinable()) digester.join();
    if (!done.ok()) return done;
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) return Status::Error(ErrorText(pathIn_, errno));
    return Status::Ok();
  }

  // A copy of the current file staged beside the backup (it may take a while), unless the file
  // and its backup are already one file: the backup holds the current text as it is then.
  Status StageBackup() {
    const std::string& backupPath = options_.backupPath;
    if (backupPath.empty() || !hadOld_) return Status::Ok();
    struct stat bst {};
    hadBackup_ = lstat(backupPath.c_str(), &bst) == 0;
    if (hadBackup_ && S_ISDIR(bst.st_mode)) return Status::Error(ErrorText(backupPath, EISDIR));
    const bool oneFile = hadBackup_ && bst.st_dev == old_.st_dev && bst.st_ino == old_.st_ino;
    if (oneFile) return Status::Ok();
    return StageCopy(path_, old_, mode_, backupPath, staged_, guard_);
  }

  // The renames, which a signal must not cut in half. The older backup is kept aside until the
  // new file is in place, so that a failure of the last rename can put it back.
  Status SwapIn() {
    const std::string& backupPath = options_.backupPath;
    guard_.BeginCritical();
    std::string stash;
    auto fail = [&](const std::string& name, int err) {
      ::unlink(stash.c_str());
      ::unlink(temp_.c_str());
      if (!staged_.empty()) ::unlink(staged_.c_str());
      guard_.Untrack(0);
      guard_.Untrack(1);
      guard_.EndCritical();
      return Status::Error(ErrorText(name, err));
    };
    bool backupMoved = false;
    if (!staged_.empty()) {
      if (hadBackup_) {
        // Aside by a second name where the file system allows it, else by moving it.
        const int sfd = save::MakeTemp(backupPath, stash);
        if (sfd < 0) {
          stash.clear();
          return fail(backupPath, errno);
        }
        ::close(sfd);
        ::unlink(stash.c_str());
        if (Link(backupPath, stash) != 0 && Rename(backupPath, stash) != 0)
          return fail(backupPath, errno);
      }
      if (Rename(staged_, backupPath) != 0) {
        const int err = errno;
        if (!stash.empty()) Rename(stash, backupPath);  // back, if it had to be moved
        return fail(backupPath, err);
      }
      backupMoved = true;
    }
    if (Rename(temp_, path_) != 0) {
      const int err = errno;
      if (backupMoved) {
        if (!stash.empty()) {
          Rename(stash, backupPath);
        } else if (!hadBackup_) {
          ::unlink(backupPath.c_str());  // there was no backup before
        }
      }
      return fail(pathIn_, err);
    }
    if (!stash.empty()) ::unlink(stash.c_str());
    guard_.Untrack(0);
    guard_.Untrack(1);
    guard_.EndCritical();
    return Status::Ok();
  }

  // What the next save compares the file with: the new file as it now stands.
  void RecordSaved() {
    if (!options_.saved) return;
    struct stat now {};
    const struct timespec seen = save::Now();
    if (stat(path_.c_str(), &now) == 0) {
      *options_.saved = save::StampOf(now, seen);
      if (digestOk_) options_.saved->digest = digest_;
    } else {
      *options_.saved = FileStamp{};
    }
  }

  // A step failed (or nothing was to be written): the temporary file goes.
  Status Drop(Status why) {
    if (checker_.joinable()) checker_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    guard_.Untrack(0);
    return why;
  }

  const std::string& pathIn_;
  const std::string path_;
  const SaveOptions& options_;
  save::SignalGuard guard_;
  struct stat old_ {};
  bool hadOld_ = false;
  bool hadBackup_ = false;
  mode_t mode_ = 0;
  bool holds_ = true;
  std::jthread checker_;
  std::string temp_;
  int fd_ = -1;
  uint64_t written_ = 0;
  Digest digest_;
  bool digestOk_ = false;
  std::string staged_;
};

}  // namespace

Status SafeWritePieces(const std::string& pathIn,
                       const std::function<void(const PieceWriter&)>& produce,
                       const SaveOptions& options) {
  return SafeSave(pathIn, options).Run(produce);
}

Status RemoveFileIfThere(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) return Status::Ok();
  return Status::Error("Cannot delete " + path + ": " + std::strerror(errno));
}

}  // namespace tv
