// Safe replacement of files: the new text goes to a temporary file in the same directory, is
// flushed to disk, and only then takes the old file's place; the old file never goes missing,
// not even for a moment. The replaced file's permission bits are kept.
#pragma once

#include <functional>
#include <memory>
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

// The same, with the text made piece by piece: `produce` is called once and hands every piece,
// in order, to the writer it is given, so that a large file is never held whole in memory.
// When the temporary file cannot be made or a write fails, `produce` still runs to its end
// (whatever it reports on the way is reported as it would be for a whole text) and the rest of
// the pieces are dropped.
using PieceWriter = std::function<void(std::string_view)>;
Status SafeWritePieces(const std::string& path,
                       const std::function<void(const PieceWriter&)>& produce,
                       const std::string& backupPath = {});

// Reads a whole file. nullopt-like failure: returns false and leaves `out` empty.
bool ReadWholeFile(const std::string& path, std::string& out);

bool FileExists(const std::string& path);

// A whole file in memory (a hub's squish.cfg is 15 MB), in pages of its own.
class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(FileBytes&& o) noexcept { *this = std::move(o); }
  FileBytes& operator=(FileBytes&& o) noexcept;
  ~FileBytes() { Release(); }

  std::string_view view() const { return std::string_view(data_, size_); }
  size_t size() const { return size_; }
  // Where the byte asked for when reading first occurs; size() when it does not.
  size_t found() const { return found_; }

  // Room for `size` bytes, not yet read; false when there is no memory for it.
  bool Allocate(size_t size);
  // Gives back to the system the whole pages within [from, to), bytes that are done with; they
  // must not be read again.
  void Discard(const char* from, const char* to);
  char* data() { return data_; }
  void set_found(size_t at) { found_ = at; }

 private:
  void Release();
  char* data_ = nullptr;
  size_t size_ = 0;
  size_t mapped_ = 0;
  size_t found_ = 0;
};

enum class LargeRead { Failed, Small, Read };
// Reads the file whole, on several threads, when it holds at least `minSize` bytes, and finds
// the first `findByte` (0..255) on the way. Small when it is shorter, or when it changed while
// it was read (the caller then reads it its own way); Failed (errno set) when it cannot be
// opened.
LargeRead ReadLargeFile(const std::string& path, size_t minSize, FileBytes& out, int findByte = -1);

// Reads a file piece by piece into one buffer that is used again for every piece, so that a
// large file is never held whole. Not copyable; the file is closed by the destructor.
class ChunkReader {
 public:
  ChunkReader() = default;
  ChunkReader(const ChunkReader&) = delete;
  ChunkReader& operator=(const ChunkReader&) = delete;
  ~ChunkReader();

  // False (with errno set) when the file cannot be opened.
  bool Open(const std::string& path);
  // The next piece, empty at the end of the file; false (with errno set) on a read error. The
  // view is valid until the next call.
  bool Next(std::string_view& piece);

 private:
  int fd_ = -1;
  std::string buf_;
};

}  // namespace tv
