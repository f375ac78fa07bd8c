// Safe replacement of files: the new text goes to a temporary file in the same directory, is
// flushed to disk, and only then takes the old file's place; the old file never goes missing,
// not even for a moment. The replaced file keeps its owner, group, permission bits, access
// control list and extended attributes. A save whose bytes equal the file on disk writes
// nothing. Other programs write the configuration files too: a save can hold a lock beside the
// file, so that two Tallivars never save one file at once, and can compare the file with what
// this process read, so that another program's change is never overwritten unseen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "sys/file_read.h"
#include "sys/file_stamp.h"
#include "sys/status.h"

namespace tv {

// How a save goes; a path alone (the backup path) converts to it.
struct SaveOptions {
  SaveOptions() = default;
  SaveOptions(std::string backup) : backupPath(std::move(backup)) {}  // NOLINT: a path alone
  SaveOptions(const char* backup) : backupPath(backup) {}             // NOLINT: a path alone

  // When not empty, the file that was at the path becomes this backup (an older backup is
  // replaced) once the new text is safely on disk.
  std::string backupPath;
  // Hold the lock beside the file (LockPathFor) from before the file on disk is looked at until
  // after the new file is in place, and remove what interrupted saves of it left behind.
  bool lock = false;
  // What this process read of the file. When the file on disk is no longer that, nothing is
  // written and the Status says so (foreignChange()). Null or unknown: no comparison.
  const FileStamp* expected = nullptr;
  // Receives the file as it is after the save (the new file, or the old one when it already
  // held the bytes), with the digest of its bytes.
  FileStamp* saved = nullptr;
  // Set to whether the file already held the bytes, so that nothing was written.
  bool* unchanged = nullptr;
};

// Writes `bytes` to `path` as `options` say. On failure `path` and the backup are as they were
// and the Status holds the reason with the file name. A file with no write permission for
// anyone, or one that is not a regular file, is not replaced. Saves run one at a time in a
// process (they share the clean-up of interrupted saves); SIGINT, SIGTERM and SIGHUP during a
// save remove its temporary file before the process ends, and SIGXFSZ is ignored so that a file
// size limit is a write error.
Status SafeWriteFile(const std::string& path, std::string_view bytes,
                     const SaveOptions& options = {});

// The same, with the text made piece by piece: `produce` is called once and hands every piece,
// in order, to the writer it is given, so that a large file is never held whole in memory.
// When the temporary file cannot be made or a write fails, `produce` still runs to its end
// (whatever it reports on the way is reported as it would be for a whole text) and the rest of
// the pieces are dropped. It does not run when the save stops before the text is needed (a lock
// that cannot be taken, a file that must not be replaced, a change by another program that the
// file's status shows).
using PieceWriter = std::function<void(std::string_view)>;
Status SafeWritePieces(const std::string& path,
                       const std::function<void(const PieceWriter&)>& produce,
                       const SaveOptions& options = {});

// The lock file of a file: "<file>.tallivar-lock" beside the file a symbolic link points at.
// It stays in place: removing a lock file that others may be waiting on would let two of them
// in at once.
std::string LockPathFor(const std::string& path);

// Removes the file `path` when there is one: Ok when it is gone (or never was); an error that
// names it and the reason otherwise. For the message bases of areas that were deleted.
Status RemoveFileIfThere(const std::string& path);

// Holds the lock of `path` (LockPathFor) for as long as it lives, waiting while another process
// holds it. Taken again in the same process it is already held: the saves of a batch run take it
// inside the run's own hold.
class SaveLock {
 public:
  explicit SaveLock(const std::string& path);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;
  // Why the lock could not be taken; ok() while it is held.
  const Status& status() const { return status_; }

 private:
  std::string key_;
  Status status_;
};

// Test seam: while set, every link() and rename() of a save asks `hook` first (with "link" or
// "rename" and both paths); an errno it returns makes that call fail with it, 0 lets it run.
using SaveFaultHook =
    std::function<int(const char* op, const std::string& from, const std::string& to)>;
void SetSaveFaultHook(SaveFaultHook hook);

}  // namespace tv
