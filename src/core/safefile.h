// Safe replacement of files: the new text goes to a temporary file in the same directory, is
// flushed to disk, and only then takes the old file's place; the old file never goes missing,
// not even for a moment. The replaced file's permission bits are kept.
#pragma once

#include <string>
#include <string_view>

#include "core/status.h"

namespace tv {

// Writes `bytes` to `path`. With `backupPath` non-empty, the file that was at `path` becomes
// the backup (an older backup is replaced) once the new text is safely on disk. On failure
// `path` and `backupPath` are as they were and the Status holds the system's error text with
// the file name.
Status SafeWriteFile(const std::string& path, std::string_view bytes,
                     const std::string& backupPath = {});

// Reads a whole file. nullopt-like failure: returns false and leaves `out` empty.
bool ReadWholeFile(const std::string& path, std::string& out);

bool FileExists(const std::string& path);

}  // namespace tv
