// The pixel widths the grids' columns are laid out from. They belong to the window, not to the
// store: the readers measure nothing, and the window finds the widths from the texts it shows.
// A hub shows tens of thousands of tags and descriptions, and shaping every one of them costs
// more than reading the files: the texts are ranked by an estimate (the sum of the widths of
// their characters, each character measured once) and only the few that can be the widest are
// measured whole.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/codepage.h"
#include "core/platform.h"
#include "model/store.h"

namespace tv {

// Measures OEM texts (tags, descriptions; an address is ASCII) in one font as they are shown,
// converted to the display's code page.
class TextMeter {
 public:
  TextMeter(Platform& platform, const CodePage& oem, FontKind font)
      : platform_(platform), oem_(oem), font_(font) {
    chars_.fill(-1);
  }

  // Estimates are in sixteenths of a pixel.
  static constexpr int kUnit = 16;

  // The width of `text` as the platform measures it; each distinct text once.
  int Width(std::string_view text);
  // The sum of the advances of its characters, in sixteenths of a pixel: the width but for
  // kerning. Measures a character the first time it is met (its advance in the font, which the
  // platform knows without laying out a text), unless PrepareEstimates has measured them all:
  // after that it may be called from several threads at once.
  int Estimate(std::string_view text);
  // Measures every character (a few microseconds with the window's fonts).
  void PrepareEstimates();

 private:
  Platform& platform_;
  const CodePage& oem_;
  const FontKind font_;
  std::array<int32_t, 256> chars_;  // per byte, in sixteenths; -1 until measured
  std::unordered_map<std::string, int> widths_;
};

// The widest of many texts offered one by one: keeps the few with the highest estimates and
// measures only those that can still be the widest (the estimate leaves kerning out, so a few
// rather than one).
class WidestText {
 public:
  explicit WidestText(TextMeter& meter) : meter_(&meter) {}
  void Offer(std::string_view text) { Offer(text, meter_->Estimate(text)); }
  // `estimate` is the meter's Estimate of `text`, when the caller has it already.
  void Offer(std::string_view text, int estimate);
  // Whether a text of this estimate would be kept (one that is not needs no text made).
  bool Wants(int estimate) const { return kept_ < kKeep || estimate > estimates_[kKeep - 1]; }
  // Offers the texts `other` kept (the same meter's), as if they had been offered here.
  void Merge(const WidestText& other);
  // The measured width of the widest text offered; 0 when none was.
  int Width() const;

 private:
  static constexpr size_t kKeep = 4;
  TextMeter* meter_;
  std::array<int, kKeep> estimates_{};
  std::array<std::string, kKeep> texts_;
  size_t kept_ = 0;  // sorted by estimate, highest first
};

// The widest texts of a grid's columns, looked for in shares of its rows side by side: each
// share offers its texts to a WidestText of its own per column.
class ColumnScan {
 public:
  // With `shares` > 1 every character is measured first, so that the shares can estimate at
  // once.
  ColumnScan(TextMeter& meter, size_t shares, int columns);
  WidestText& At(size_t share, int col) {
    return texts_[share * columns_ + static_cast<size_t>(col)];
  }
  // The width of column `col`: of the widest of all shares' texts and `header`.
  int Width(int col, std::string_view header);

 private:
  size_t columns_;
  size_t shares_;
  std::vector<WidestText> texts_;
};

// TagWidth, DescWidth and LinkWidth (Part of the areas and links grids' layout): the widths of
// the widest tag and description in the grid's font and of the widest link address in the
// window's font, with the meters that measure them and the columns' texts for AutoWidth.
class ColumnWidths {
 public:
  ColumnWidths(Platform& platform, const CodePage& oem)
      : window(platform, oem, FontKind::Window), grid(platform, oem, FontKind::Grid) {}

  int TagWidth = 0;
  int DescWidth = 0;
  int LinkWidth = 60;

  TextMeter window;
  TextMeter grid;

  // The widths of a store just read: its tags, the descriptions sqafix.cfg gave (the longest of
  // them, as its reader kept them) and its links' addresses in AddrFull form.
  void FindStartup(const Store& st, bool pointZero);
  // A link address the window shows from now on (a new link, or one known from subscriptions).
  void AddLink(std::string_view address) { LinkWidth = std::max(LinkWidth, window.Width(address)); }
};

}  // namespace tv
