// Line splitting and the small text helpers that every reader of the configuration files uses.
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#include "config/line_ends.h"
#include "config/readers.h"
#include "sys/ascii.h"

namespace tv {

LineSplitter::LineSplitter(bool stopAtCtrlZ, FileShape& shape, LineFn fn)
    : stopAtCtrlZ_(stopAtCtrlZ), shape_(shape), fn_(std::move(fn)) {
  // The counts and the tail only ever grow during Feed, so a shape used for an earlier file must
  // start from zero here.
  shape_ = FileShape{};
}

void LineSplitter::Feed(std::string_view piece) {
  // After a Ctrl-Z, later pieces are kept whole and unsplit, so their LFs neither make lines nor
  // count towards the style.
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
  for (size_t i = 0; i < end;) {
    const void* q = std::memchr(p + i, '\n', end - i);
    if (q == nullptr) {
      // No LF is left in this piece: the rest waits in carry_, which can grow over several pieces
      // before its LF comes.
      carry_.append(p + i, end - i);
      break;
    }
    const size_t j = static_cast<size_t>(static_cast<const char*>(q) - p);
    bool crlf;
    if (carry_.empty()) {
      // With nothing carried, a CR can only lie in this piece; j > i keeps the look back inside
      // the line. For "ab\r\n", i is 0 and j is 3, so the view has 2 bytes.
      crlf = j > i && p[j - 1] == '\r';
      fn_(std::string_view(p + i, j - i - (crlf ? 1 : 0)), crlf ? LineEnd::CRLF : LineEnd::LF);
    } else {
      // The line began in an earlier piece; a CR that ended that piece is this LF's.
      carry_.append(p + i, j - i);
      // carry_ is not empty in this branch, so back() is valid even when the piece begins with the
      // LF and nothing was appended.
      crlf = carry_.back() == '\r';
      if (crlf) carry_.pop_back();
      fn_(carry_, crlf ? LineEnd::CRLF : LineEnd::LF);
      carry_.clear();
    }
    ++(crlf ? shape_.crlfEnds : shape_.lfEnds);
    i = j + 1;
  }
  if (ctrlZ != std::string_view::npos) {
    inTail_ = true;
    // The tail begins with the Ctrl-Z itself; text before it that has no LF stays in carry_ for
    // Finish.
    shape_.tail.assign(piece.substr(ctrlZ));
  }
}

void LineSplitter::Finish() {
  shape_.eol = DominantLineEnd(shape_.crlfEnds, shape_.lfEnds);
  // Must be read before carry_ is cleared below. Empty input also counts as ended.
  shape_.finalEol = carry_.empty();
  if (!carry_.empty()) {
    fn_(carry_, LineEnd::None);
    carry_.clear();
  }
}

void ForEachLine(std::string_view bytes, bool stopAtCtrlZ, FileShape& shape, const LineFn& fn) {
  LineSplitter split(stopAtCtrlZ, shape, fn);
  split.Feed(bytes);
  split.Finish();
}

std::vector<std::string> SplitLines(std::string_view bytes, bool stopAtCtrlZ, FileShape& shape) {
  std::vector<std::string> lines;
  ForEachLine(bytes, stopAtCtrlZ, shape,
              [&](std::string_view l, LineEnd) { lines.emplace_back(l); });
  return lines;
}

std::string_view TrimLine(std::string_view line) { return TrimControlsAndBlanks(line); }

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
  // The limit is a magnitude, 2147483648 after a minus and 2147483647 otherwise; it is widened
  // before negation because the minimum has no positive 32-bit counterpart.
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

std::optional<std::string_view> AddressWord(std::string_view t) {
  if (!HasKeyword(t, "ADDRESS")) return std::nullopt;
  size_t pos = 7;
  // An ADDRESS line with nothing after the keyword gives an empty word, not nullopt.
  return NextWord(t, pos);
}

std::optional<TFidoAddr> MainAddressFrom(std::string_view word, const TFidoAddr& main) {
  const TFidoAddr a = ParseAddr(word, main);
  if (a.IsInvalid()) return std::nullopt;
  return a;
}

}  // namespace tv
