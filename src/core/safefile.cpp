// Safe file replacement. The order of steps is what keeps the old file from ever going
// missing: the new text is complete and on disk before anything is renamed, the backup is
// swapped in by a rename of a hard link (or a copy), and the final step is one rename over
// the old name.
#include "core/safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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

void SyncDir(const std::string& path) {
  int fd = ::open(DirOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

// Puts a copy of `from` at a fresh temporary name beside `target`: a hard link where the file
// system allows it, else a byte copy with the same permission bits.
bool StageCopy(const std::string& from, mode_t mode, const std::string& target,
               std::string& staged) {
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

Status SafeWriteFile(const std::string& pathIn, std::string_view bytes,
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
  if (fd < 0) return Status::Error(ErrorText(pathIn, errno));
  if (!FillAndClose(fd, bytes, mode)) {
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
    if (!StageCopy(path, mode, backupPath, staged) ||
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
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      out.clear();
      errno = err;
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace tv
