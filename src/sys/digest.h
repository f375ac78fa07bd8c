// A fast fingerprint of a file's bytes, to tell at save time whether the file still holds what
// was read. Not a cryptographic hash: it guards against accidents (another program's write), not
// against an adversary. The bytes are taken in fixed blocks whose fingerprints are summed, so
// the value is the same however the bytes are split for reading: in pieces of any size, or in
// shares read side by side that begin at block boundaries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tv {

struct Digest {
  uint64_t a = 0;
  uint64_t b = 0;
  uint64_t length = 0;

  bool operator==(const Digest&) const = default;
  // The digest of these bytes followed by those of `later` (whose builder began where these
  // bytes end, at a block boundary unless they are the last).
  Digest& operator+=(const Digest& later) {
    a += later.a;
    b += later.b;
    length += later.length;
    return *this;
  }
};

class DigestBuilder {
 public:
  // Bytes are taken in blocks of this size; a share read on its own begins at a multiple.
  static constexpr size_t kBlock = 64 * 1024;

  // `offset`: where in the file the bytes given to this builder begin (a multiple of kBlock).
  explicit DigestBuilder(uint64_t offset = 0);
  // The bytes that follow those given so far.
  void Update(std::string_view bytes);
  // The digest of every byte given so far.
  Digest Value() const;

 private:
  void StartBlock();
  void Stripes(const unsigned char* p, size_t n);  // n a multiple of 32
  void EndBlock(Digest& into) const;

  uint64_t block_;       // index of the current block in the file
  uint64_t lanes_[4]{};  // the current block's state
  size_t inBlock_ = 0;   // bytes of the current block taken into the lanes
  unsigned char carry_[32]{};
  size_t carried_ = 0;  // bytes waiting in carry_ for a whole stripe
  Digest done_;         // the blocks already complete
};

// The digest of bytes in memory.
Digest DigestOf(std::string_view bytes);

}  // namespace tv
