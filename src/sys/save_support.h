// The parts of a safe save that deal with the system around it: the names of temporary files and
// the clean-up of interrupted saves, signals during a save, ownership and extended attributes,
// and the comparison of a file on disk with what was read of it. Used by safefile.cpp; the
// tests reach the temporary-name pattern through it.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <string>

#include "sys/safefile.h"

namespace tv::save {

// The directory part of `path` ("." when it has none).
std::string DirOf(const std::string& path);
// The file a symbolic link points at (a link stays a link: its file is the one replaced); any
// other path as it is.
std::string LinkTarget(const std::string& path);

// Every temporary file of a save is named "<near>.tallivar-<pid>-XXXXXX.tmp" (XXXXXX random),
// beside `near`: one pattern, so that a later save can tell leftovers by their name and by the
// process that made them. Gives the descriptor of the fresh empty file (mode 0600), or -1 with
// errno set.
int MakeTemp(const std::string& near, std::string& name);
// The pattern's fixed start for `near` and the process `pid`.
std::string TempPrefix(const std::string& near, long pid);

// Removes the temporary files of `near` whose process no longer runs (saves that were killed
// before they could clean up). Run under the lock of the file, so no save of it is under way.
void SweepStale(const std::string& near);

// While it lives, SIGINT, SIGTERM and SIGHUP remove the files it tracks and then end the process
// as the signal would have (a signal whose action was "ignore" stays ignored), and SIGXFSZ is
// ignored, so that a file size limit becomes a write error. Inside a critical section (a few
// renames that must not be cut in half) a signal waits until the section ends. One guard at a
// time in a process.
class SignalGuard {
 public:
  static constexpr int kSlots = 2;
  SignalGuard();
  ~SignalGuard();
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;

  void Track(int slot, const std::string& path);
  void Untrack(int slot);
  void BeginCritical();
  // Ends the section; a signal that came meanwhile is acted on now, after removing the tracked
  // files.
  void EndCritical();
};

// Gives the new file `fd` the owner and group of the file it replaces. When the owner cannot be
// given (an ordinary user saves a file of another user), the group alone is kept; when neither
// can be kept and the members of the old group could read the old file but would not be able to
// read the new one, an error Status: saving would lock the tosser out.
Status KeepOwner(int fd, const struct stat& old, const std::string& path);

// Copies every extended attribute of the file `from` (POSIX ACLs included) to `fd`, and takes
// off an access ACL that `fd` got from its directory's default when `from` has none. An error
// Status when the ACL or a user attribute cannot be copied; attributes of the system's own
// namespaces that an ordinary user may not set (security.*, trusted.*) are left to the system.
Status CopyAttributes(const std::string& from, int fd, const std::string& path);

// The stamp of a file whose status is `st`, looked at at `seenAt`; no digest yet.
FileStamp StampOf(const struct stat& st, const struct timespec& seenAt);
struct timespec Now();

// The digest of the first `size` bytes of the file open as `fd`, read on up to `threads` threads
// side by side when it is large; false when they cannot be read.
bool DigestOfFd(int fd, uint64_t size, Digest& out, size_t threads = 8);
// The digest of the regular file at `path`; false when it cannot be read.
bool DigestOfFile(const std::string& path, Digest& out, size_t threads = 8);

// Whether the file on disk, whose status is `disk`, still holds what `stamp` recorded: Holds or
// Changed by its status alone, else Unsure (the bytes decide: DigestOfFile against the stamp's).
enum class DiskState { Holds, Changed, Unsure };
DiskState CompareWithStamp(const struct stat& disk, const FileStamp& stamp);

// True when the files open as `a` and `b` hold the same `size` bytes.
bool SameBytes(int a, int b, uint64_t size);

}  // namespace tv::save
