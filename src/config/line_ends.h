// Line ends as the tosser reads them and as the writers put them back. The tosser reads its
// lines with fgets: an LF ends a line, a CR right before it belongs to the line end, and any
// other CR is a byte of its line. Every line read is written back with its own line end;
// lines the writers make take the style most of the file's lines have.
#pragma once

#include <cstddef>
#include <string_view>

#include "model/store.h"

namespace tv {

inline std::string_view EolText(LineEnd e) {
  switch (e) {
    case LineEnd::CRLF:
      return "\r\n";
    case LineEnd::LF:
      return "\n";
    case LineEnd::None:
      break;
  }
  return {};
}

// The style of new lines: the more frequent of a file's line ends, CR LF on a tie (the DOS
// files these programs come from), LF for a file without any.
inline LineEnd DominantLineEnd(size_t crlf, size_t lf) {
  if (crlf == 0 && lf == 0) return LineEnd::LF;
  return crlf >= lf ? LineEnd::CRLF : LineEnd::LF;
}

// Puts the line ends between the lines of a file being written: each line is followed by its
// own line end, a generated line by the file's style. A line read without one (the file's
// last) gets the file's style once another line follows it; the last line written ends as the
// file's last line did.
class LineJoin {
 public:
  explicit LineJoin(const FileShape& shape)
      : style_(shape.eol), styleText_(EolText(shape.eol)), finalEol_(shape.finalEol) {}

  LineEnd style() const { return style_; }
  std::string_view styleText() const { return styleText_; }

  // What goes before the next line, whose own line end is `own`.
  std::string_view Before(LineEnd own) {
    const std::string_view before = owed_;
    owed_ = own == LineEnd::None ? styleText_ : EolText(own);
    return before;
  }
  // What goes before the next generated line.
  std::string_view BeforeGenerated() { return Before(style_); }
  // What goes after the last line.
  std::string_view End() const { return finalEol_ ? owed_ : std::string_view(); }

 private:
  const LineEnd style_;
  const std::string_view styleText_;
  const bool finalEol_;
  std::string_view owed_;  // the line end of the line written last
};

}  // namespace tv
