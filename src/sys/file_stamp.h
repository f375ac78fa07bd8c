// What a reader saw of a file, kept with what was read from it.
#pragma once

#include <time.h>

#include <cstdint>
#include <optional>

#include "sys/digest.h"

namespace tv {

// What this process saw of a file when it read (or last saved) it: enough to tell at save time
// whether another program has changed it since, as git's index does. The file's device, inode,
// size and times vouch for its bytes unless the times lie so close to when it was looked at that
// a write in the same tick of the file system's clock would have left them as they were; then
// the digest of the bytes decides.
struct FileStamp {
  bool known = false;  // false: the file was never read; a save has nothing to compare it with
  uint64_t dev = 0;
  uint64_t ino = 0;
  uint64_t size = 0;  // the bytes read
  struct timespec mtime {};
  struct timespec ctime {};
  bool doubtful = true;  // the times alone do not vouch for the bytes
  std::optional<Digest> digest;
};

}  // namespace tv
