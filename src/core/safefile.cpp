// Safe file replacement. The order of steps is what keeps the old file from ever going
// missing: the new text is complete and on disk before anything is renamed, the backup is
// swapped in by a rename of a hard link (or a copy), and the final step is one rename over
// the old name.
#include "core/safefile.h"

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
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "core/parallel.h"
#include "core/save_support.h"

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

// Why a path that is not a regular file is refused, in words for a message.
std::string NotRegularText(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
  const char* kind = S_ISFIFO(st.st_mode)   ? "a FIFO"
                     : S_ISCHR(st.st_mode)  ? "a character device"
                     : S_ISBLK(st.st_mode)  ? "a block device"
                     : S_ISSOCK(st.st_mode) ? "a socket"
                                            : "of an unknown kind";
  return std::string("not a regular file (") + kind + ")";
}

const char kTooLarge[] = "larger than 1 GiB";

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

Status SafeWritePieces(const std::string& pathIn,
                       const std::function<void(const PieceWriter&)>& produce,
                       const SaveOptions& options) {
  const std::string path = save::LinkTarget(pathIn);
  const std::string& backupPath = options.backupPath;
  std::optional<SaveLock> lock;
  if (options.lock) {
    lock.emplace(path);
    if (!lock->status().ok()) return lock->status();
  }
  save::SignalGuard guard;
  if (options.lock) {
    save::SweepStale(path);
    if (!backupPath.empty()) save::SweepStale(backupPath);
  }

  struct stat st {};
  const bool hadOld = stat(path.c_str(), &st) == 0;
  if (hadOld && !S_ISREG(st.st_mode))
    return Status::Error("Cannot write " + pathIn + ": " + NotRegularText(st));
  if (hadOld && (st.st_mode & 0222) == 0)
    return Status::Error("Cannot write " + pathIn +
                         ": the file is read-only (no one may write it), so it is left as it is");
  auto foreignChange = [&] {
    return Status::ForeignChange(pathIn + " was changed by another program since it was read");
  };
  // The file on disk against what was read: by its status where that vouches, else by its bytes,
  // which one other thread reads while the new text is written (on threads of its own).
  bool holds = true;
  std::jthread checker;
  if (options.expected && options.expected->known) {
    const FileStamp& expected = *options.expected;
    const save::DiskState state =
        hadOld ? save::CompareWithStamp(st, expected) : save::DiskState::Changed;
    if (state == save::DiskState::Changed) return foreignChange();
    if (state == save::DiskState::Unsure) {
      checker = Aside([&holds, &path, &expected] {
        Digest d;
        holds = save::DigestOfFile(path, d, 1) && d == *expected.digest;
      });
    }
  }
  const mode_t mode = hadOld ? (st.st_mode & 07777) : NewFileMode();

  std::string temp;
  int fd = save::MakeTemp(path, temp);
  if (fd < 0) {
    const int err = errno;
    produce([](std::string_view) {});
    return Status::Error(CreateErrorText(pathIn, err));
  }
  guard.Track(0, temp);
  auto drop = [&](Status why) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    guard.Untrack(0);
    return why;
  };
  if (hadOld) {
    if (Status owner = save::KeepOwner(fd, st, pathIn); !owner.ok()) return drop(owner);
  }
  uint64_t written = 0;
  if (!WritePieces(fd, produce, written)) return drop(Status::Error(ErrorText(pathIn, errno)));
  if (checker.joinable()) checker.join();
  if (!holds) return drop(foreignChange());

  // Nothing to write when the file on disk already holds these bytes: the file and its backup
  // stay as they are.
  if (hadOld && written == static_cast<uint64_t>(st.st_size)) {
    const int oldFd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const bool same = oldFd >= 0 && save::SameBytes(fd, oldFd, written);
    if (oldFd >= 0) ::close(oldFd);
    if (same) {
      if (options.saved) {
        *options.saved = save::StampOf(st, save::Now());
        Digest d;
        if (save::DigestOfFd(fd, written, d)) options.saved->digest = d;
      }
      return drop(Status::Ok());
    }
  }
  // The digest of what was written is taken from the page cache while the disk writes it.
  Digest digest;
  bool digestOk = false;
  std::jthread digester;
  if (options.saved) digester = Aside([&] { digestOk = save::DigestOfFd(fd, written, digest); });
  Status done = Finish(fd, pathIn, path, hadOld ? &st : nullptr, mode);
  if (digester.joinable()) digester.join();
  if (!done.ok()) return drop(done);
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return drop(Status::Error(ErrorText(pathIn, errno)));

  // The backup: a copy of the current file is staged first (it may take a while), then the
  // renames, which a signal must not cut in half. The older backup is kept aside until the new
  // file is in place, so that a failure of the last rename can put it back. When the file and
  // its backup are already one file, the backup holds the current text as it is.
  std::string staged;
  bool hadBackup = false;
  if (!backupPath.empty() && hadOld) {
    struct stat bst {};
    hadBackup = lstat(backupPath.c_str(), &bst) == 0;
    if (hadBackup && S_ISDIR(bst.st_mode))
      return drop(Status::Error(ErrorText(backupPath, EISDIR)));
    const bool oneFile = hadBackup && bst.st_dev == st.st_dev && bst.st_ino == st.st_ino;
    if (!oneFile) {
      if (Status copy = StageCopy(path, st, mode, backupPath, staged, guard); !copy.ok())
        return drop(copy);
    }
  }
  guard.BeginCritical();
  auto fail = [&](const std::string& name, int err) {
    ::unlink(temp.c_str());
    if (!staged.empty()) ::unlink(staged.c_str());
    guard.Untrack(0);
    guard.Untrack(1);
    guard.EndCritical();
    return Status::Error(ErrorText(name, err));
  };
  std::string stash;
  bool backupMoved = false;
  if (!staged.empty()) {
    if (hadBackup) {
      // Aside by a second name where the file system allows it, else by moving it.
      const int sfd = save::MakeTemp(backupPath, stash);
      if (sfd < 0) return fail(backupPath, errno);
      ::close(sfd);
      ::unlink(stash.c_str());
      if (Link(backupPath, stash) != 0 && Rename(backupPath, stash) != 0)
        return fail(backupPath, errno);
    }
    if (Rename(staged, backupPath) != 0) {
      const int err = errno;
      if (!stash.empty()) Rename(stash, backupPath);  // back, if it had to be moved
      ::unlink(stash.c_str());
      return fail(backupPath, err);
    }
    backupMoved = true;
  }
  if (Rename(temp, path) != 0) {
    const int err = errno;
    if (backupMoved) {
      if (!stash.empty()) {
        Rename(stash, backupPath);
      } else if (!hadBackup) {
        ::unlink(backupPath.c_str());  // there was no backup before
      }
    }
    ::unlink(stash.c_str());
    return fail(pathIn, err);
  }
  if (!stash.empty()) ::unlink(stash.c_str());
  guard.Untrack(0);
  guard.Untrack(1);
  guard.EndCritical();
  SyncDir(path);
  if (options.saved) {
    struct stat now {};
    const struct timespec seen = save::Now();
    if (stat(path.c_str(), &now) == 0) {
      *options.saved = save::StampOf(now, seen);
      if (digestOk) options.saved->digest = digest;
    } else {
      *options.saved = FileStamp{};
    }
  }
  return Status::Ok();
}

namespace {

// Opens a file for reading without ever waiting (a FIFO would wait for a writer) and refuses
// anything but a regular file of at most kMaxReadSize bytes. The descriptor, or -1 with errno
// set and `why` saying why.
int OpenForReading(const std::string& path, struct stat& st, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = std::strerror(errno);
    return -1;
  }
  int err = 0;
  if (fstat(fd, &st) != 0) {
    err = errno;
    why = std::strerror(err);
  } else if (!S_ISREG(st.st_mode)) {
    err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    why = NotRegularText(st);
  } else if (static_cast<uint64_t>(st.st_size) > kMaxReadSize) {
    err = EFBIG;
    why = kTooLarge;
  }
  if (err != 0) {
    ::close(fd);
    errno = err;
    return -1;
  }
  // Reads of a regular file never wait; the flag was only for the open.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& out, FileStamp* stamp, std::string* why) {
  out.clear();
  const struct timespec seen = save::Now();
  struct stat st {};
  std::string reason;
  const int fd = OpenForReading(path, st, reason);
  auto failed = [&](int err) {
    if (fd >= 0) ::close(fd);
    out.clear();
    if (why) *why = reason.empty() ? std::strerror(err) : reason;
    errno = err;
    return false;
  };
  if (fd < 0) return failed(errno);
  // One buffer of the file's size (and a byte more, to see the end without a second
  // allocation); a file that grows meanwhile is still read to its end, up to the bound.
  size_t want = st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 65536;
  size_t have = 0;
  for (;;) {
    if (out.size() < have + 1) out.resize(std::max(want, have + 65536));
    ssize_t n = ::read(fd, out.data() + have, out.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed(errno);
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
    if (have > kMaxReadSize) {
      reason = kTooLarge;
      return failed(EFBIG);
    }
    if (have == out.size()) want = out.size() * 2;
  }
  out.resize(have);
  ::close(fd);
  if (stamp) {
    *stamp = save::StampOf(st, seen);
    stamp->size = have;
    stamp->digest = DigestOf(out);
  }
  return true;
}

ChunkReader::~ChunkReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool ChunkReader::Open(const std::string& path) {
  if (fd_ >= 0) ::close(fd_);
  const struct timespec seen = save::Now();
  struct stat st {};
  why_.clear();
  fd_ = OpenForReading(path, st, why_);
  if (fd_ < 0) return false;
  stamp_ = save::StampOf(st, seen);
  stamp_.size = 0;
  digest_ = DigestBuilder();
  return true;
}

bool ChunkReader::Next(std::string_view& piece) {
  // Small enough to stay in the processor's cache while the piece is parsed.
  constexpr size_t kPiece = 256 * 1024;
  piece = {};
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  if (buf_.size() != kPiece) buf_.resize(kPiece);
  for (;;) {
    ssize_t n = ::read(fd_, buf_.data(), buf_.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      why_ = std::strerror(errno);
      return false;
    }
    stamp_.size += static_cast<uint64_t>(n);
    if (stamp_.size > kMaxReadSize) {
      why_ = kTooLarge;
      errno = EFBIG;
      return false;
    }
    piece = std::string_view(buf_.data(), static_cast<size_t>(n));
    digest_.Update(piece);
    return true;
  }
}

FileStamp ChunkReader::stamp() const {
  FileStamp s = stamp_;
  if (s.known) s.digest = digest_.Value();
  return s;
}

FileBytes& FileBytes::operator=(FileBytes&& o) noexcept {
  if (this != &o) {
    Release();
    std::swap(data_, o.data_);
    std::swap(size_, o.size_);
    std::swap(mapped_, o.mapped_);
    std::swap(found_, o.found_);
  }
  return *this;
}

bool FileBytes::Allocate(size_t size) {
  Release();
  // Pages of its own, so that parts already read can be given back while the rest is in use.
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t mapped = (std::max<size_t>(size, 1) + page - 1) / page * page;
  void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return false;
  data_ = static_cast<char*>(p);
  size_ = size;
  mapped_ = mapped;
  found_ = size;
  return true;
}

void FileBytes::Discard(const char* from, const char* to) {
  // Never outside the buffer, whatever the caller says: the pages around it are not ours.
  const uintptr_t lo = reinterpret_cast<uintptr_t>(data_);
  const uintptr_t hi = lo + size_;
  const uintptr_t f = std::clamp(reinterpret_cast<uintptr_t>(from), lo, hi);
  const uintptr_t t = std::clamp(reinterpret_cast<uintptr_t>(to), lo, hi);
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t b = (f + page - 1) / page * page;
  const uintptr_t e = t / page * page;
  if (e > b) madvise(reinterpret_cast<void*>(b), e - b, MADV_DONTNEED);
}

void FileBytes::Release() {
  if (data_) munmap(data_, mapped_);
  data_ = nullptr;
  size_ = mapped_ = found_ = 0;
}

LargeRead ReadLargeFile(const std::string& path, size_t minSize, FileBytes& out, int findByte,
                        FileStamp* stamp) {
  out = FileBytes{};
  const struct timespec seen = save::Now();
  struct stat before {};
  std::string why;
  const int fd = OpenForReading(path, before, why);
  // What is not a regular file of a sane size is left to the caller's own read, which says why.
  if (fd < 0) return errno == ENOENT || errno == EACCES ? LargeRead::Failed : LargeRead::Small;
  if (static_cast<size_t>(before.st_size) < minSize) {
    ::close(fd);
    return LargeRead::Small;
  }
  const size_t size = static_cast<size_t>(before.st_size);
  if (!out.Allocate(size)) {
    ::close(fd);
    return LargeRead::Small;
  }
  // Each thread copies its own share and looks through it while it is in the cache: the copy
  // out of the page cache and the first touch of the buffer's pages are most of the cost.
  // The shares begin at block boundaries of the digest, so that each thread takes its own
  // share's digest while the bytes are in its cache.
  const size_t threads = WorkerCount(8);
  std::vector<uint8_t> ok(threads, 0);
  std::vector<size_t> found(threads, size);
  std::vector<Digest> digests(threads);
  auto shareStart = [&](size_t k) {
    return k >= threads ? size : size * k / threads / DigestBuilder::kBlock * DigestBuilder::kBlock;
  };
  auto readShare = [&](size_t k) {
    const size_t begin = shareStart(k);
    const size_t end = shareStart(k + 1);
    for (size_t at = begin; at < end;) {
      const ssize_t n = ::pread(fd, out.data() + at, end - at, static_cast<off_t>(at));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      at += static_cast<size_t>(n);
    }
    if (findByte >= 0) {
      const void* hit = std::memchr(out.data() + begin, findByte, end - begin);
      if (hit) found[k] = static_cast<size_t>(static_cast<const char*>(hit) - out.data());
    }
    if (stamp) {
      DigestBuilder d(begin);
      d.Update(std::string_view(out.data() + begin, end - begin));
      digests[k] = d.Value();
    }
    ok[k] = 1;
  };
  RunSideBySide(threads, readShare);
  struct stat after {};
  const bool same = fstat(fd, &after) == 0 && after.st_size == before.st_size &&
                    after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                    after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
  ::close(fd);
  if (!same || std::find(ok.begin(), ok.end(), 0) != ok.end()) {
    out = FileBytes{};
    return LargeRead::Small;
  }
  out.set_found(*std::min_element(found.begin(), found.end()));
  if (stamp) {
    *stamp = save::StampOf(before, seen);
    stamp->digest = Digest{};
    for (const Digest& d : digests) *stamp->digest += d;
  }
  return LargeRead::Read;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace tv
