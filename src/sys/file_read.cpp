// Reading whole files and files in pieces, never blocking on what is not a regular file and
// never exhausting the memory on a file of absurd size.
#include "sys/file_read.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "sys/parallel.h"
#include "sys/save_support.h"

namespace tv {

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
