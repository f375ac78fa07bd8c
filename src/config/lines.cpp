// Line splitting and the small text helpers that every reader of the configuration files uses.
#include <functional>
#include <limits>

#include "config/readers.h"

namespace tv {

void ForEachLine(std::string_view bytes, bool stopAtCtrlZ, FileShape& shape,
                 const std::function<void(std::string_view)>& fn) {
  shape = FileShape{};
  size_t end = bytes.size();
  if (stopAtCtrlZ) {
    if (size_t z = bytes.find('\x1A'); z != std::string_view::npos) {
      shape.tail.assign(bytes.substr(z));
      end = z;
    }
  }
  const char* p = bytes.data();
  bool sawEol = false;
  bool lastEnded = true;
  size_t i = 0;
  while (i < end) {
    // Lines are long and line ends rare: a plain scan for the next CR or LF.
    size_t j = i;
    while (j < end && p[j] != '\r' && p[j] != '\n') ++j;
    fn(std::string_view(p + i, j - i));
    if (j == end) {
      lastEnded = false;
      break;
    }
    size_t next = j + 1;
    const bool crlf = p[j] == '\r' && next < end && p[next] == '\n';
    if (crlf) ++next;
    if (!sawEol) {
      sawEol = true;
      shape.eol = crlf ? LineEnd::CRLF : LineEnd::LF;
    }
    lastEnded = true;
    i = next;
  }
  shape.finalEol = lastEnded;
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

}  // namespace tv
