// The output buffer of the squish.cfg generator and what it writes into it.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "model/addr.h"

namespace tv {

// The text is made in pieces of about this size and handed on: a hub's file is never held
// whole, and the piece stays in the processor's cache.
inline constexpr size_t kOutPiece = 1 << 20;

// The output buffer of the generator: bytes are written straight into room asked for in
// advance, so that the million addresses of a hub's file cost no bounds check each.
class OutBuf {
 public:
  // `minCapacity`: what the buffer takes at its first growth.
  explicit OutBuf(size_t minCapacity = kOutPiece + 8192) : min_(minCapacity) {}
  size_t size() const { return n_; }
  std::string_view view() const { return std::string_view(buf_.data(), n_); }
  void clear() { n_ = 0; }
  // At least `k` writable bytes at the end; written ones count once Commit is called.
  char* Room(size_t k) {
    if (n_ + k > buf_.size()) buf_.resize(std::max({buf_.size() * 2, n_ + k, min_}));
    return buf_.data() + n_;
  }
  void Commit(const char* end) { n_ = static_cast<size_t>(end - buf_.data()); }
  // The text written, moved out; the buffer is empty afterwards.
  std::string Take() {
    buf_.resize(n_);
    n_ = 0;
    return std::move(buf_);
  }
  void Append(std::string_view t) {
    if (t.empty()) return;  // an empty view may have no data at all
    char* p = Room(t.size());
    std::memcpy(p, t.data(), t.size());
    n_ += t.size();
  }
  OutBuf& operator+=(std::string_view t) {
    Append(t);
    return *this;
  }
  OutBuf& operator+=(char c) {
    *Room(1) = c;
    ++n_;
    return *this;
  }

 private:
  std::string buf_;
  size_t n_ = 0;
  size_t min_;
};

// Decimal text of `v` at `p` (a purge value); gives the end.
inline char* PutInt(char* p, int32_t v) { return std::to_chars(p, p + 12, v).ptr; }

inline void AppendInt(OutBuf& out, int32_t v) { out.Commit(PutInt(out.Room(12), v)); }

inline void AppendFull(OutBuf& out, const TFidoAddr& a, bool pz) {
  out.Commit(PutAddrFull(out.Room(kAddrTextMax), a, pz));
}

// A description inside the quotes of "-$n": the tosser ends the line at a ';' wherever it
// stands, and the word at the next '"', so those become ',' and '\''. (sqafix.cfg keeps the
// description as it is.)
inline void AppendDescription(OutBuf& out, std::string_view d) {
  char* p = out.Room(d.size());
  for (char c : d) *p++ = c == ';' ? ',' : c == '"' ? '\'' : c;
  out.Commit(p);
}

}  // namespace tv
