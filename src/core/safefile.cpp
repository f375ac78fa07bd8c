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
#include <vector>

#include "core/parallel.h"

namespace tv {

namespace {

std::string ErrorText(const std::string& path, int err) {
  return "Cannot write " + path + ": " + std::strerror(err);
}

std::string DirOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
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

// A fresh, empty, uniquely named file beside `near`; its descriptor, or -1 with errno set.
int MakeTemp(const std::string& near, std::string& name) {
  std::string templ = near + ".tmpXXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  int fd = mkstemp(buf.data());
  if (fd >= 0) name.assign(buf.data());
  return fd;
}

// Writes `bytes` into `fd`, flushes it to disk, gives it `mode` and closes it.
bool FillAndClose(int fd, std::string_view bytes, mode_t mode) {
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0 && fchmod(fd, mode) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  errno = err;
  return ok;
}

// Writes the pieces `produce` makes into `fd`, flushes it to disk, gives it `mode` and closes
// it. After the first failed write the remaining pieces are dropped.
bool FillPiecesAndClose(int fd, const std::function<void(const PieceWriter&)>& produce,
                        mode_t mode) {
  bool ok = true;
  int err = 0;
  off_t written = 0;
  off_t started = 0;  // how far the kernel was asked to start writing back
  produce([&](std::string_view piece) {
    if (!ok || piece.empty()) return;
    if (!WriteAll(fd, piece.data(), piece.size())) {
      ok = false;
      err = errno;
      return;
    }
    written += static_cast<off_t>(piece.size());
#ifdef SYNC_FILE_RANGE_WRITE
    // Start the disk writes of what is complete while the rest is still being made, so that
    // the fsync below has less to wait for. Only a hint: the fsync is what makes it durable.
    constexpr off_t kStep = 4 << 20;
    if (written - started >= kStep) {
      sync_file_range(fd, started, written - started, SYNC_FILE_RANGE_WRITE);
      started = written;
    }
#endif
  });
  if (ok && (fsync(fd) != 0 || fchmod(fd, mode) != 0)) {
    ok = false;
    err = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  errno = err;
  return ok;
}

void SyncDir(const std::string& path) {
  int fd = ::open(DirOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

// Gives a new file the owner and group of the file it replaces, so that a save by root (from
// cron, say) leaves the tosser's files readable by the tosser. Done before the permission bits
// are set, since a change of owner clears set-id bits. A user who may not give files away
// keeps them as their own.
void KeepOwner(int fd, const struct stat& old) {
  if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Not permitted for an ordinary user; the file then belongs to whoever saved it.
  }
}

// Puts a copy of `from` at a fresh temporary name beside `target`: a hard link where the file
// system allows it, else a byte copy with the same owner and permission bits.
bool StageCopy(const std::string& from, const struct stat& old, mode_t mode,
               const std::string& target, std::string& staged) {
  int fd = MakeTemp(target, staged);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(staged.c_str());
  if (::link(from.c_str(), staged.c_str()) == 0) return true;
  fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    staged.clear();
    return false;
  }
  KeepOwner(fd, old);
  std::string bytes;
  if (!ReadWholeFile(from, bytes)) {
    int err = errno;
    ::close(fd);
    ::unlink(staged.c_str());
    staged.clear();
    errno = err;
    return false;
  }
  if (!FillAndClose(fd, bytes, mode)) {
    int err = errno;
    ::unlink(staged.c_str());
    staged.clear();
    errno = err;
    return false;
  }
  return true;
}

}  // namespace

Status SafeWriteFile(const std::string& path, std::string_view bytes,
                     const std::string& backupPath) {
  return SafeWritePieces(
      path, [bytes](const PieceWriter& write) { write(bytes); }, backupPath);
}

Status SafeWritePieces(const std::string& pathIn,
                       const std::function<void(const PieceWriter&)>& produce,
                       const std::string& backupPath) {
  // A symbolic link stays a link: the file it points at is the one replaced.
  std::string path = pathIn;
  struct stat st {};
  if (lstat(pathIn.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char real[PATH_MAX];
    if (realpath(pathIn.c_str(), real) != nullptr) path = real;
  }
  bool hadOld = stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  mode_t mode = hadOld ? (st.st_mode & 07777) : NewFileMode();

  std::string temp;
  int fd = MakeTemp(path, temp);
  if (fd < 0) {
    const int err = errno;
    produce([](std::string_view) {});
    return Status::Error(ErrorText(pathIn, err));
  }
  if (hadOld) KeepOwner(fd, st);
  if (!FillPiecesAndClose(fd, produce, mode)) {
    int err = errno;
    ::unlink(temp.c_str());
    return Status::Error(ErrorText(pathIn, err));
  }

  // The old backup is kept aside until the new file is in place, so that a failure of the
  // last rename can put it back.
  std::string stash;
  bool backupMoved = false;
  bool hadBackup = false;
  if (!backupPath.empty() && hadOld) {
    struct stat bst {};
    hadBackup = lstat(backupPath.c_str(), &bst) == 0;
    if (hadBackup && S_ISREG(bst.st_mode)) {
      int sfd = MakeTemp(backupPath, stash);
      if (sfd >= 0) {
        ::close(sfd);
        ::unlink(stash.c_str());
        if (::link(backupPath.c_str(), stash.c_str()) != 0) stash.clear();
      }
    }
    std::string staged;
    if (!StageCopy(path, st, mode, backupPath, staged) ||
        ::rename(staged.c_str(), backupPath.c_str()) != 0) {
      int err = errno;
      if (!staged.empty()) ::unlink(staged.c_str());
      if (!stash.empty()) ::unlink(stash.c_str());
      ::unlink(temp.c_str());
      return Status::Error(ErrorText(backupPath, err));
    }
    backupMoved = true;
  }

  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    if (backupMoved) {
      if (!stash.empty()) {
        ::rename(stash.c_str(), backupPath.c_str());
      } else if (!hadBackup) {
        ::unlink(backupPath.c_str());  // there was no backup before
      }
    }
    return Status::Error(ErrorText(pathIn, err));
  }
  if (!stash.empty()) ::unlink(stash.c_str());
  SyncDir(path);
  return Status::Ok();
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // One buffer of the file's size (and a byte more, to see the end without a second
  // allocation); a file that grows meanwhile is still read to its end.
  struct stat st {};
  size_t want = 65536;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    want = static_cast<size_t>(st.st_size) + 1;
  size_t have = 0;
  for (;;) {
    if (out.size() < have + 1) out.resize(std::max(want, have + 65536));
    ssize_t n = ::read(fd, out.data() + have, out.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      out.clear();
      errno = err;
      return false;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
    if (have == out.size()) want = out.size() * 2;
  }
  out.resize(have);
  ::close(fd);
  return true;
}

ChunkReader::~ChunkReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool ChunkReader::Open(const std::string& path) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return fd_ >= 0;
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
      return false;
    }
    piece = std::string_view(buf_.data(), static_cast<size_t>(n));
    return true;
  }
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

LargeRead ReadLargeFile(const std::string& path, size_t minSize, FileBytes& out, int findByte) {
  out = FileBytes{};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return LargeRead::Failed;
  struct stat before {};
  if (fstat(fd, &before) != 0 || !S_ISREG(before.st_mode) ||
      static_cast<size_t>(before.st_size) < minSize) {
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
  const size_t threads = WorkerCount(8);
  std::vector<uint8_t> ok(threads, 0);
  std::vector<size_t> found(threads, size);
  auto readShare = [&](size_t k) {
    const size_t begin = size * k / threads;
    const size_t end = size * (k + 1) / threads;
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
  return LargeRead::Read;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace tv
