// Reading the files the program works on: whole, in pieces, or large ones on several threads.
// Something other than a regular file, or a file larger than kMaxReadSize, is refused at once:
// a read never blocks and never runs out of memory.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "sys/digest.h"
#include "sys/file_stamp.h"

namespace tv {

// The largest file the readers take: a hub's squish.cfg is 15 MB, and a path that names
// something huge by mistake must not exhaust the memory.
inline constexpr uint64_t kMaxReadSize = uint64_t{1} << 30;

// Why a path that is not a regular file is refused, in words for a message ("not a regular file
// (a FIFO)"); and why a file too large is.
std::string NotRegularText(const struct stat& st);
extern const char kTooLarge[];

// Reads a whole file. On failure returns false with errno set, leaves `out` empty and, with
// `why`, says why in words for a message ("Permission denied", "not a regular file (a FIFO)").
// Something other than a regular file, or a file larger than kMaxReadSize, is refused at once:
// the read never blocks and never runs out of memory. With `stamp`, what was read is recorded.
bool ReadWholeFile(const std::string& path, std::string& out, FileStamp* stamp = nullptr,
                   std::string* why = nullptr);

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
// the first `findByte` (0..255) on the way. Small when it is shorter, when it is not a regular
// file of at most kMaxReadSize bytes, or when it changed while it was read (the caller then
// reads it its own way); Failed (errno set) when it cannot be opened. With Read, `stamp` (when
// given) records what was read.
LargeRead ReadLargeFile(const std::string& path, size_t minSize, FileBytes& out, int findByte = -1,
                        FileStamp* stamp = nullptr);

// Reads a file piece by piece into one buffer that is used again for every piece, so that a
// large file is never held whole. Not copyable; the file is closed by the destructor.
class ChunkReader {
 public:
  ChunkReader() = default;
  ChunkReader(const ChunkReader&) = delete;
  ChunkReader& operator=(const ChunkReader&) = delete;
  ~ChunkReader();

  // False (with errno set and why() saying it) when the file cannot be opened, is not a regular
  // file or is larger than kMaxReadSize.
  bool Open(const std::string& path);
  // The next piece, empty at the end of the file; false (with errno set) on a read error or when
  // the file grows past kMaxReadSize. The view is valid until the next call.
  bool Next(std::string_view& piece);
  const std::string& why() const { return why_; }
  // What was read so far; complete once Next() has given the empty piece.
  FileStamp stamp() const;

 private:
  int fd_ = -1;
  std::string buf_;
  std::string why_;
  FileStamp stamp_;
  DigestBuilder digest_;
};

}  // namespace tv
