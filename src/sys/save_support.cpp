/*
 * Gives a file save what it needs from the system: a lock beside the file, temporary files,
 * clean-up on signals, and the old file's owner, group and extended attributes on the new one.
 * Holds of a lock are counted per process in a map behind a mutex. The signal handler shares
 * static path buffers and atomics with SignalGuard, whose caller tracks temporary files and
 * brackets its renames with a critical section. Temporary names carry the process id, by which
 * SweepStale tells leftovers from the files of a running process.
 */
#include "sys/save_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "sys/parallel.h"

namespace tv {
namespace {

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ---- Signals -------------------------------------------------------------------------------
// What the handler reads lives in static storage and is published through lock-free atomics:
// the handler may run on any thread, at any moment of the save.

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = 3;
static_assert(std::atomic<int>::is_always_lock_free);

char gPaths[save::SignalGuard::kSlots][PATH_MAX + 1];
std::atomic<int> gTracked[save::SignalGuard::kSlots];
std::atomic<int> gCritical{0};
std::atomic<int> gPending{0};
std::atomic<int> gGuards{0};
struct sigaction gOld[kSignalCount];
bool gInstalled[kSignalCount];
struct sigaction gOldXfsz;

void RemoveTracked() {
  for (int k = 0; k < save::SignalGuard::kSlots; ++k) {
    // The exchange claims the slot, so a path is unlinked once even when the handler and
    // EndCritical get here together.
    if (gTracked[k].exchange(0) != 0) ::unlink(gPaths[k]);
  }
}

// Puts back the action the signal had before the save and sends it again: with the default
// action the process ends as soon as the signal is no longer blocked.
void RestoreAndRaise(int sig) {
  for (int i = 0; i < kSignalCount; ++i) {
    if (kSignals[i] == sig && gInstalled[i]) sigaction(sig, &gOld[i], nullptr);
  }
  ::raise(sig);
}

// Outside a critical section the tracked files go at once; inside one the signal is only noted,
// and a later one overwrites an earlier. errno is put back because the handler may cut in between
// a failed call and the code that reads its errno.
extern "C" void OnSaveSignal(int sig) {
  const int savedErrno = errno;
  if (gCritical.load() != 0) {
    gPending.store(sig);
  } else {
    RemoveTracked();
    // The handler's mask blocks all three signals, so the one raised here is delivered only after
    // the handler returns.
    RestoreAndRaise(sig);
  }
  errno = savedErrno;
}

// ---- The lock ------------------------------------------------------------------------------

struct HeldLock {
  int fd = -1;
  int count = 0;
};
std::mutex gLocksMutex;
std::map<std::string, HeldLock> gLocks;

// Returns a descriptor of a regular file, or -1 with errno set. O_EXCL tells the creator apart, so
// the mode is set only on a file made here; O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK
// keeps a FIFO of that name from stalling the open.
int OpenLockFile(const std::string& lockPath) {
  const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  // Created readable for everyone, whatever the umask: a lock file left by root's cron must not
  // keep the sysop's saves out. Opening it for reading is enough to lock it.
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | flags, 0644);
  if (fd >= 0) {
    fchmod(fd, 0644);
  } else if (errno == EEXIST) {
    fd = ::open(lockPath.c_str(), O_RDWR | flags);
    if (fd < 0 && errno == EACCES) fd = ::open(lockPath.c_str(), O_RDONLY | flags);
  }
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

}  // namespace

std::string LockPathFor(const std::string& path) {
  return save::LinkTarget(path) + ".tallivar-lock";
}

SaveLock::SaveLock(const std::string& path) : key_(LockPathFor(path)) {
  std::lock_guard<std::mutex> hold(gLocksMutex);
  HeldLock& held = gLocks[key_];
  // A nested hold only counts: the outer makes it 1, the inner 2, and the inner's end brings it
  // back to 1 with the descriptor still open. A second flock through a new descriptor would wait
  // for this same process.
  if (held.count > 0) {
    ++held.count;
    return;
  }
  int fd = OpenLockFile(key_);
  int err = errno;
  if (fd >= 0) {
    int r;
    while ((r = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (r != 0) {
      err = errno;
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) {
    // Drops the entry that the lookup above created, so a later attempt starts afresh.
    gLocks.erase(key_);
    const bool dirProblem = err == EACCES || err == EPERM || err == EROFS;
    status_ = Status::Error("Cannot write " + path + ": " +
                            (dirProblem && !FileExists(key_)
                                 ? "the directory " + save::DirOf(key_) + " cannot be written (" +
                                       std::strerror(err) + ")"
                                 : "cannot lock " + key_ + " (" + std::strerror(err) + ")"));
    // An empty key tells the destructor that there is no hold to give back.
    key_.clear();
    return;
  }
  held.fd = fd;
  held.count = 1;
}

SaveLock::~SaveLock() {
  if (key_.empty()) return;
  std::lock_guard<std::mutex> hold(gLocksMutex);
  auto it = gLocks.find(key_);
  if (it == gLocks.end() || --it->second.count > 0) return;
  ::close(it->second.fd);  // the lock goes with its last descriptor
  gLocks.erase(it);
}

namespace save {

std::string DirOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Only a link in the last component is resolved. A dangling link makes realpath fail, and the path
// comes back as given.
std::string LinkTarget(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char real[PATH_MAX];
    if (realpath(path.c_str(), real) != nullptr) return real;
  }
  return path;
}

std::string TempPrefix(const std::string& near, long pid) {
  return near + ".tallivar-" + std::to_string(pid) + "-";
}

int MakeTemp(const std::string& near, std::string& name) {
  std::string templ = TempPrefix(near, static_cast<long>(getpid())) + "XXXXXX.tmp";
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  // The 4 is the length of ".tmp": mkostemps expects the six X's right before that suffix and
  // overwrites them in the buffer. `name` is left alone on failure.
  const int fd = mkostemps(buf.data(), 4, O_CLOEXEC);
  if (fd >= 0) name.assign(buf.data());
  return fd;
}

void SweepStale(const std::string& near) {
  const std::string dir = save::DirOf(near);
  const std::string start = BaseOf(near) + ".tallivar-";
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  const long self = static_cast<long>(getpid());
  std::vector<std::string> stale;
  while (const dirent* e = readdir(d)) {
    const std::string_view name(e->d_name);
    // start + pid + "-" + six characters + ".tmp"
    if (!name.starts_with(start) || !name.ends_with(".tmp")) continue;
    // The subtraction cannot wrap: `start` ends in '-', which ".tmp" does not contain, so the two
    // cannot overlap in the name.
    const std::string_view rest = name.substr(start.size(), name.size() - start.size() - 4);
    const size_t dash = rest.find('-');
    // For "a.cfg.tallivar-4242-Ab3dE9.tmp" the rest is "4242-Ab3dE9": the dash is at 4, and 11 - 4
    // - 1 leaves the six random characters.
    if (dash == 0 || dash == std::string_view::npos || rest.size() - dash - 1 != 6) continue;
    long pid = 0;
    bool digits = true;
    for (char c : rest.substr(0, dash)) {
      // The bound is checked before the next digit is added, so pid stays at or below 1000000009
      // and fits a 32-bit pid_t.
      if (c < '0' || c > '9' || pid > 100000000) {
        digits = false;
        break;
      }
      pid = pid * 10 + (c - '0');
    }
    if (!digits || pid <= 0 || pid == self) continue;
    // Signal 0 sends nothing and only asks whether the process exists. EPERM means it runs under
    // another user, so only ESRCH marks a leftover. Names are gathered first and unlinked after
    // closedir, so the directory is not changed by this loop while it is read.
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) stale.emplace_back(name);
  }
  closedir(d);
  for (const std::string& name : stale) ::unlink((dir + "/" + name).c_str());
}

SignalGuard::SignalGuard() {
  // Only the first guard sets things up, and only the last one to go undoes it. The slots and
  // flags are cleared before the handler is installed, so it cannot act on an earlier save's
  // state.
  if (gGuards.fetch_add(1) != 0) return;
  for (int k = 0; k < kSlots; ++k) gTracked[k].store(0);
  gCritical.store(0);
  gPending.store(0);
  struct sigaction act {};
  act.sa_handler = OnSaveSignal;
  act.sa_flags = SA_RESTART;
  sigemptyset(&act.sa_mask);
  for (int sig : kSignals) sigaddset(&act.sa_mask, sig);
  for (int i = 0; i < kSignalCount; ++i) {
    gInstalled[i] = false;
    if (sigaction(kSignals[i], nullptr, &gOld[i]) != 0) continue;
    if (gOld[i].sa_handler == SIG_IGN) continue;  // nohup and the like: stays ignored
    gInstalled[i] = sigaction(kSignals[i], &act, nullptr) == 0;
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &gOldXfsz);
}

SignalGuard::~SignalGuard() {
  if (gGuards.fetch_sub(1) != 1) return;
  for (int i = 0; i < kSignalCount; ++i) {
    if (gInstalled[i]) sigaction(kSignals[i], &gOld[i], nullptr);
    gInstalled[i] = false;
  }
  sigaction(SIGXFSZ, &gOldXfsz, nullptr);
  for (int k = 0; k < kSlots; ++k) gTracked[k].store(0);
}

void SignalGuard::Track(int slot, const std::string& path) {
  // The flag goes down before the path is rewritten and up only after its terminator is in place,
  // so the handler does not unlink a half-written name.
  gTracked[slot].store(0);
  const size_t n = std::min(path.size(), sizeof gPaths[slot] - 1);
  std::memcpy(gPaths[slot], path.data(), n);
  gPaths[slot][n] = '\0';
  gTracked[slot].store(1);
}

void SignalGuard::Untrack(int slot) { gTracked[slot].store(0); }

void SignalGuard::BeginCritical() { gCritical.store(1); }

void SignalGuard::EndCritical() {
  // The section is closed before the pending signal is fetched. The other way round, a signal
  // noted between the two steps would be left waiting with nobody to act on it.
  gCritical.store(0);
  const int sig = gPending.exchange(0);
  if (sig != 0) {
    RemoveTracked();
    RestoreAndRaise(sig);
  }
}

// Tries owner and group, then the group alone (-1 leaves the owner as it is), then accepts a group
// that already matches. `err` keeps the first failure for the message.
Status KeepOwner(int fd, const struct stat& old, const std::string& path) {
  if (fchown(fd, old.st_uid, old.st_gid) == 0) return Status::Ok();
  // An ordinary user may not give a file away, but may give it a group of their own.
  const int err = errno;
  if (fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0) return Status::Ok();
  struct stat now {};
  if (fstat(fd, &now) != 0 || now.st_gid == old.st_gid) return Status::Ok();
  const bool groupReads = (old.st_mode & S_IRGRP) != 0;
  const bool othersRead = (old.st_mode & S_IROTH) != 0;
  // A lost group matters only when it alone gave read access: an old mode of 0640 leads to the
  // error, while 0644 and 0600 pass.
  if (!groupReads || othersRead) return Status::Ok();
  const struct group* g = getgrgid(old.st_gid);
  const std::string name = g ? g->gr_name : std::to_string(old.st_gid);
  return Status::Error("Cannot write " + path + ": it belongs to group " + name +
                       ", which the new file cannot be given (" + std::strerror(err) +
                       "); the members of " + name +
                       " could no longer read it. Save it as its owner or as a member of " + name);
}

Status CopyAttributes(const std::string& from, int fd, const std::string& path) {
  static const char kAcl[] = "system.posix_acl_access";
  std::vector<char> names;
  ssize_t n = listxattr(from.c_str(), nullptr, 0);
  while (n > 0) {
    names.resize(static_cast<size_t>(n));
    n = listxattr(from.c_str(), names.data(), names.size());
    // ERANGE means the list grew between asking its size and reading it, so the size is asked
    // again. The values below are read the same way.
    if (n >= 0 || errno != ERANGE) break;
    n = listxattr(from.c_str(), nullptr, 0);
  }
  names.resize(n > 0 ? static_cast<size_t>(n) : 0);
  bool hasAcl = false;
  std::vector<char> value;
  for (size_t at = 0; at < names.size();) {
    // The list is a run of names each ended by a NUL: with "user.a" and "user.bc", `at` goes from
    // 0 to 7 to 15.
    const std::string name(names.data() + at);
    at += name.size() + 1;
    const bool mustCopy = name == kAcl || name.starts_with("user.");
    hasAcl = hasAcl || name == kAcl;
    ssize_t len = getxattr(from.c_str(), name.c_str(), nullptr, 0);
    while (len >= 0) {
      value.resize(static_cast<size_t>(len));
      len = getxattr(from.c_str(), name.c_str(), value.data(), value.size());
      if (len >= 0 || errno != ERANGE) break;
      len = getxattr(from.c_str(), name.c_str(), nullptr, 0);
    }
    // The length is still negative if reading failed, so a failed read and a failed write both
    // fall through to the check of whether this attribute may be skipped.
    if (len >= 0 && fsetxattr(fd, name.c_str(), value.data(), static_cast<size_t>(len), 0) == 0)
      continue;
    if (mustCopy)
      return Status::Error("Cannot write " + path + ": its attribute " + name +
                           " cannot be kept (" + std::strerror(errno) + ")");
  }
  // A default ACL of the directory gives new files an ACL of their own; the old file had none.
  if (!hasAcl) fremovexattr(fd, kAcl);
  return Status::Ok();
}

}  // namespace save
}  // namespace tv
