// The comparison of a file on disk with what was read of it (or last saved to it): its status
// first, its bytes when the status cannot vouch.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "sys/parallel.h"
#include "sys/save_support.h"

namespace tv::save {

struct timespec Now() {
  struct timespec t {};
  clock_gettime(CLOCK_REALTIME, &t);
  return t;
}

FileStamp StampOf(const struct stat& st, const struct timespec& seenAt) {
  FileStamp s;
  s.known = true;
  s.dev = static_cast<uint64_t>(st.st_dev);
  s.ino = static_cast<uint64_t>(st.st_ino);
  s.size = static_cast<uint64_t>(st.st_size);
  s.mtime = st.st_mtim;
  s.ctime = st.st_ctim;
  // The file system stamps a write with a clock that moves in ticks (a few milliseconds, or a
  // second or two where times are kept in whole seconds): a write in the tick the file was looked
  // in may leave its times as they were. So may a clock set back, or a file server's clock ahead
  // of ours.
  auto ns = [](const struct timespec& t) { return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; };
  const int64_t latest = std::max(ns(st.st_mtim), ns(st.st_ctim));
  const bool fine = st.st_mtim.tv_nsec != 0 || st.st_ctim.tv_nsec != 0;
  const int64_t margin = fine ? int64_t{50} * 1000000 : int64_t{3} * 1000000000;
  s.doubtful = ns(seenAt) - latest < margin;
  return s;
}

bool DigestOfFd(int fd, uint64_t size, Digest& out, size_t threads) {
  constexpr uint64_t kBlock = DigestBuilder::kBlock;
  const size_t shares = size >= (4u << 20) ? WorkerCount(threads) : 1;
  std::vector<Digest> parts(shares);
  std::vector<uint8_t> ok(shares, 0);
  RunSideBySide(shares, [&](size_t k) {
    const uint64_t begin = k == 0 ? 0 : size * k / shares / kBlock * kBlock;
    const uint64_t end = k + 1 == shares ? size : size * (k + 1) / shares / kBlock * kBlock;
    DigestBuilder b(begin);
    std::vector<char> buf(64 * 1024);  // small: this runs while the store is at its largest
    for (uint64_t at = begin; at < end;) {
      const ssize_t n =
          ::pread(fd, buf.data(), std::min<uint64_t>(buf.size(), end - at), static_cast<off_t>(at));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      b.Update(std::string_view(buf.data(), static_cast<size_t>(n)));
      at += static_cast<uint64_t>(n);
    }
    parts[k] = b.Value();
    ok[k] = 1;
  });
  if (std::find(ok.begin(), ok.end(), 0) != ok.end()) return false;
  out = Digest{};
  for (const Digest& d : parts) out += d;
  return true;
}

bool DigestOfFile(const std::string& path, Digest& out, size_t threads) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  const bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                  static_cast<uint64_t>(st.st_size) <= kMaxReadSize &&
                  DigestOfFd(fd, static_cast<uint64_t>(st.st_size), out, threads);
  ::close(fd);
  return ok;
}

DiskState CompareWithStamp(const struct stat& disk, const FileStamp& stamp) {
  if (!S_ISREG(disk.st_mode) || static_cast<uint64_t>(disk.st_size) != stamp.size)
    return DiskState::Changed;
  const bool sameStat =
      static_cast<uint64_t>(disk.st_dev) == stamp.dev &&
      static_cast<uint64_t>(disk.st_ino) == stamp.ino &&
      disk.st_mtim.tv_sec == stamp.mtime.tv_sec && disk.st_mtim.tv_nsec == stamp.mtime.tv_nsec &&
      disk.st_ctim.tv_sec == stamp.ctime.tv_sec && disk.st_ctim.tv_nsec == stamp.ctime.tv_nsec;
  if (sameStat && !stamp.doubtful) return DiskState::Holds;
  // Another inode or other times with the same size (a program that rewrote the same text), or
  // times that do not vouch for the bytes: the bytes decide.
  return stamp.digest ? DiskState::Unsure : DiskState::Changed;
}

bool SameBytes(int a, int b, uint64_t size) {
  std::vector<char> x(64 * 1024), y(64 * 1024);
  for (uint64_t at = 0; at < size;) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(x.size(), size - at));
    const ssize_t n = ::pread(a, x.data(), want, static_cast<off_t>(at));
    const ssize_t m = ::pread(b, y.data(), want, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || m != n || std::memcmp(x.data(), y.data(), static_cast<size_t>(n)) != 0)
      return false;
    at += static_cast<uint64_t>(n);
  }
  return true;
}

}  // namespace tv::save
