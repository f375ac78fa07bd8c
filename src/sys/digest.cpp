// Four independent lanes of multiply-rotate rounds over 32-byte stripes (the round and the
// final mixing of the well-known xxHash64), one set of lanes per block, seeded by the block's
// index so that the order of the blocks counts.
#include "sys/digest.h"

#include <algorithm>
#include <cstring>

namespace tv {
namespace {

constexpr uint64_t P1 = 0x9E3779B185EBCA87ULL;
constexpr uint64_t P2 = 0xC2B2AE3D27D4EB4FULL;
constexpr uint64_t P3 = 0x165667B19E3779F9ULL;
constexpr uint64_t P4 = 0x85EBCA77C2B2AE63ULL;
constexpr uint64_t P5 = 0x27D4EB2F165667C5ULL;

static_assert(DigestBuilder::kBlock % 32 == 0);

// `r` must lie between 1 and 63: a 0 would shift right by 64, which is undefined.
inline uint64_t Rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
inline uint64_t Round(uint64_t acc, uint64_t input) { return Rotl(acc + input * P2, 31) * P1; }
// Copied because `p` may be unaligned. The value follows the machine's byte order, and so does the
// digest.
inline uint64_t Load64(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline uint64_t Avalanche(uint64_t h) {
  h ^= h >> 33;
  h *= P2;
  h ^= h >> 29;
  h *= P3;
  h ^= h >> 32;
  return h;
}

}  // namespace

DigestBuilder::DigestBuilder(uint64_t offset) : block_(offset / kBlock) { StartBlock(); }

void DigestBuilder::StartBlock() {
  // Avalanche maps 0 to 0; adding P3 keeps block 0 from getting a zero seed.
  const uint64_t seed = Avalanche(block_ * P5 + P3);
  lanes_[0] = seed + P1 + P2;
  lanes_[1] = seed + P2;
  lanes_[2] = seed;
  lanes_[3] = seed - P1;
  inBlock_ = 0;
}

void DigestBuilder::Stripes(const unsigned char* p, size_t n) {
  uint64_t v0 = lanes_[0], v1 = lanes_[1], v2 = lanes_[2], v3 = lanes_[3];
  for (const unsigned char* end = p + n; p < end; p += 32) {
    v0 = Round(v0, Load64(p));
    v1 = Round(v1, Load64(p + 8));
    v2 = Round(v2, Load64(p + 16));
    v3 = Round(v3, Load64(p + 24));
  }
  lanes_[0] = v0;
  lanes_[1] = v1;
  lanes_[2] = v2;
  lanes_[3] = v3;
  inBlock_ += n;
}

// Given 100 bytes, 96 go into the lanes and 4 wait in carry_. With 40 more, 28 complete that
// stripe and the last 12 wait.
void DigestBuilder::Update(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  while (n > 0) {
    const size_t room = kBlock - inBlock_ - carried_;  // what the current block still takes
    if (carried_ > 0) {
      const size_t take = std::min({32 - carried_, n, room});
      std::memcpy(carry_ + carried_, p, take);
      carried_ += take;
      p += take;
      n -= take;
      if (carried_ == 32) {
        carried_ = 0;
        Stripes(carry_, 32);
      }
    } else {
      const size_t take = std::min(n, room);
      const size_t whole = take & ~size_t{31};
      Stripes(p, whole);
      std::memcpy(carry_, p + whole, take - whole);
      carried_ = take - whole;
      p += take;
      n -= take;
    }
    // Closing a full block at once keeps `room` above zero on the next turn; otherwise the loop
    // could not advance. carried_ is 0 here, since a block is a whole number of stripes.
    if (inBlock_ == kBlock) {
      EndBlock(done_);
      ++block_;
      StartBlock();
    }
  }
}

void DigestBuilder::EndBlock(Digest& into) const {
  const uint64_t length = inBlock_ + carried_;
  // After exactly 65536 bytes a new block is open but empty; adding nothing for it keeps the sum
  // independent of how the input was split.
  if (length == 0) return;
  const uint64_t v0 = lanes_[0], v1 = lanes_[1], v2 = lanes_[2], v3 = lanes_[3];
  uint64_t h = Rotl(v0, 1) + Rotl(v1, 7) + Rotl(v2, 12) + Rotl(v3, 18);
  for (uint64_t v : {v0, v1, v2, v3}) h = (h ^ Round(0, v)) * P1 + P4;
  h += length;
  size_t i = 0;
  // A tail of 12 bytes takes one 8-byte step here and four single-byte steps below.
  for (; i + 8 <= carried_; i += 8) h = Rotl(h ^ Round(0, Load64(carry_ + i)), 27) * P1 + P4;
  for (; i < carried_; ++i) h = Rotl(h ^ (carry_[i] * P5), 11) * P1;
  into.a += Avalanche(h);
  // Mixes the lanes with other rotations, plus `h` and the block index, so that `b` is more than a
  // function of `a`.
  into.b += Avalanche(Rotl(v0, 29) ^ (v1 * P4) ^ Rotl(v2, 43) ^ (v3 * P3) ^ (h * P2) ^ block_);
  into.length += length;
}

Digest DigestBuilder::Value() const {
  // The open block is closed into a copy, so Update may go on afterwards.
  Digest d = done_;
  EndBlock(d);
  return d;
}

Digest DigestOf(std::string_view bytes) {
  DigestBuilder b;
  b.Update(bytes);
  return b.Value();
}

}  // namespace tv
