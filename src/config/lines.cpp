// Line splitting and the small text helpers that every reader of the configuration files uses.
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#include "config/readers.h"

namespace tv {

LineSplitter::LineSplitter(bool stopAtCtrlZ, FileShape& shape,
                           std::function<void(std::string_view)> fn)
    : stopAtCtrlZ_(stopAtCtrlZ), shape_(shape), fn_(std::move(fn)) {
  shape_ = FileShape{};
}

void LineSplitter::LineEnded(bool crlf) {
  if (!sawEol_) {
    sawEol_ = true;
    shape_.eol = crlf ? LineEnd::CRLF : LineEnd::LF;
  }
}

void LineSplitter::Feed(std::string_view piece) {
  if (inTail_) {
    shape_.tail.append(piece);
    return;
  }
  size_t end = piece.size();
  size_t ctrlZ = std::string_view::npos;
  if (stopAtCtrlZ_) {
    ctrlZ = piece.find('\x1A');
    if (ctrlZ != std::string_view::npos) end = ctrlZ;
  }
  const char* p = piece.data();
  size_t i = 0;
  if (pendingCR_) {
    if (end > 0) {
      pendingCR_ = false;
      const bool crlf = p[0] == '\n';
      LineEnded(crlf);
      if (crlf) i = 1;
    } else if (ctrlZ != std::string_view::npos) {
      pendingCR_ = false;  // the CR was the last byte before the Ctrl-Z
      LineEnded(false);
    }
  }
  // Lines are long and line ends rare: the next LF and the next CR are each found with one
  // memchr and remembered until the scan passes them, so a file of lone CRs stays linear.
  auto find = [&](char c, size_t from) {
    const void* q = std::memchr(p + from, c, end - from);
    return q ? static_cast<size_t>(static_cast<const char*>(q) - p) : end;
  };
  size_t lf = i < end ? find('\n', i) : end;
  size_t cr = i < end ? find('\r', i) : end;
  while (i < end) {
    if (lf < i) lf = find('\n', i);
    if (cr < i) cr = find('\r', i);
    const size_t j = lf < cr ? lf : cr;
    if (j == end) {
      carry_.append(p + i, end - i);
      break;
    }
    if (carry_.empty()) {
      fn_(std::string_view(p + i, j - i));
    } else {
      carry_.append(p + i, j - i);
      fn_(carry_);
      carry_.clear();
    }
    i = j + 1;
    if (p[j] == '\n') {
      LineEnded(false);
    } else if (i < end) {
      const bool crlf = p[i] == '\n';
      LineEnded(crlf);
      if (crlf) ++i;
    } else if (ctrlZ != std::string_view::npos) {
      LineEnded(false);  // a CR right before the Ctrl-Z
    } else {
      pendingCR_ = true;  // whether an LF follows is in the next piece
    }
  }
  if (ctrlZ != std::string_view::npos) {
    inTail_ = true;
    shape_.tail.assign(piece.substr(ctrlZ));
  }
}

void LineSplitter::Finish() {
  if (pendingCR_) {
    pendingCR_ = false;
    LineEnded(false);
  }
  shape_.finalEol = carry_.empty();
  if (!carry_.empty()) {
    fn_(carry_);
    carry_.clear();
  }
}

void ForEachLine(std::string_view bytes, bool stopAtCtrlZ, FileShape& shape,
                 const std::function<void(std::string_view)>& fn) {
  LineSplitter split(stopAtCtrlZ, shape, fn);
  split.Feed(bytes);
  split.Finish();
}

std::vector<std::string> SplitLines(std::string_view bytes, bool stopAtCtrlZ, FileShape& shape) {
  std::vector<std::string> lines;
  ForEachLine(bytes, stopAtCtrlZ, shape, [&](std::string_view l) { lines.emplace_back(l); });
  return lines;
}

std::string_view TrimLine(std::string_view line) {
  size_t b = 0;
  size_t e = line.size();
  while (b < e && static_cast<unsigned char>(line[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(line[e - 1]) <= 32) --e;
  return line.substr(b, e - b);
}

std::string_view NextWord(std::string_view line, size_t& pos) {
  const size_t n = line.size();
  if (pos > n) pos = n;
  while (pos < n && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  const size_t b = pos;
  while (pos < n && line[pos] != ' ' && line[pos] != '\t') ++pos;
  return line.substr(b, pos - b);
}

bool ParseDecimal32(std::string_view text, int32_t& out) {
  size_t i = 0;
  bool neg = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    neg = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return false;
  int64_t v = 0;
  const int64_t limit = neg ? -int64_t{std::numeric_limits<int32_t>::min()}
                            : int64_t{std::numeric_limits<int32_t>::max()};
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    if (v > limit) return false;  // stops 30-digit numbers before they overflow
  }
  out = static_cast<int32_t>(neg ? -v : v);
  return true;
}

bool HasKeyword(std::string_view t, std::string_view kw) {
  if (t.size() < kw.size()) return false;
  for (size_t i = 0; i < kw.size(); ++i) {
    if (UpperAscii(t[i]) != kw[i]) return false;
  }
  return true;
}

}  // namespace tv
