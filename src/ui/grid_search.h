// Searching the grids for a text: the type-ahead search shown in the tool bar label, its
// "find next" (Ctrl+Enter), and the find dialog's search up or down. A cell matches when its
// text as the grid shows it, with a..z raised to A..Z, contains the search text. The search
// reads the store (a hub's grid holds a million link cells; their texts are never all made).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/main_grids.h"

namespace tv {

// The first cell from (row, col) on, in reading order (the rest of the row, then every later
// row from column 1), whose text contains `needle` (already in upper case, UpperAscii). Column 0 is
// never searched; an empty needle matches nothing.
std::optional<GridCoord> FindForward(const Session& s, const GridState& g,
                                     const std::string& needle, int row, int col);
// The same backwards: from (row, col) leftwards to column 1, then each earlier row from its last
// column, down to row 1.
std::optional<GridCoord> FindBackward(const Session& s, const GridState& g,
                                      const std::string& needle, int row, int col);

// findnextsubstr: makes the next cell of the active grid that contains `needle` its current
// cell, starting at the current cell itself or just after it. No wrap-around; true when found.
bool findnextsubstr(MainGrids& g, const std::string& needle, bool afterCurrent);

// The find dialog's search (Findhandler): the dialog's text raised, down from the cell after the
// current one or up from the cell before it. Shows "No matches found" when nothing matches and
// logs "Find "<TEXT>" substring" either way.
bool Findhandler(MainGrids& g, std::string_view text, bool down);

// The type-ahead search text (the caption of Label1): at most 20 characters, a..z raised, empty
// at start. It survives page changes.
class TypeAhead {
 public:
  static constexpr size_t kMaxChars = 20;

  const std::string& Text() const { return text_; }
  // A typed character (one character in UTF-8): a printable one other than the blank is
  // appended while the text is shorter than 20 characters, and the search runs from the current
  // cell either way. Blanks, control characters and longer inputs are ignored.
  void KeyPress(MainGrids& g, std::string_view character);
  // Backspace: the last character removed; no search.
  void Backspace();
  // A navigation key: the text emptied.
  void Clear();
  // Ctrl+Enter: the search text again, from the cell after the current one.
  void FindNext(MainGrids& g) { findnextsubstr(g, text_, true); }

  // Told after every change of the text.
  std::function<void(const std::string&)> OnChanged;

 private:
  void Changed();
  std::string text_;
};

}  // namespace tv
