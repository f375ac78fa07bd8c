/*
 * Finds the next or previous cell whose raised text contains a needle, and keeps the text typed
 * for the type-ahead search. Both directions walk the cells row by row and ask a matcher chosen by
 * the grid's type, which reads the store's fields directly where it can. A matcher lives for one
 * search only, so what it remembers is not reused after the store changes. Needles must arrive
 * already raised: Findhandler raises the dialog's text and TypeAhead each character it adds.
 */
#include "ui/grid_search.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "sys/ascii.h"

namespace tv {
namespace {

// Raises only the text, so a needle with a..z in it would never match. The caller's scratch string
// is used again for each cell, which saves an allocation per cell.
bool Contains(std::string_view text, const std::string& needle, std::string& scratch) {
  if (text.size() < needle.size()) return false;
  scratch.assign(text);
  for (char& c : scratch) c = UpperAscii(c);
  return scratch.find(needle) != std::string::npos;
}

// Whether one cell of a grid contains the needle, asked cell by cell in the order of a search.
class CellMatcher {
 public:
  CellMatcher(const GridState& g, const std::string& needle) : g_(g), needle_(needle) {}
  virtual ~CellMatcher() = default;
  virtual bool Matches(int row, int col) { return Contains(g_.Cell(row, col), needle_, scratch_); }

 protected:
  const GridState& g_;
  // Held by reference: the needle must outlive the matcher.
  const std::string& needle_;
  std::string scratch_;
};

// The areas grid: the tag, the description and the group from the area, the link cells formed
// in place (an address holds only digits and ":/.", so a needle with anything else skips them).
class AreasMatcher final : public CellMatcher {
 public:
  AreasMatcher(const Session& s, const AreasGrid& g, const std::string& needle)
      : CellMatcher(g, needle),
        s_(s),
        g_(g),
        addressLike_(needle.find_first_not_of("0123456789:/.") == std::string::npos) {}

  bool Matches(int row, int col) override {
    // Heading rows have no area behind them, so they are compared by their cell text.
    if (g_.IsRowFrozen(row)) return CellMatcher::Matches(row, col);
    const TAreaRec* a = g_.AreaAt(row);
    if (!a || col < 1) return false;
    if (col == 1) return Contains(a->Tag, needle_, scratch_);
    // The group is a single character, so a needle of two or more never matches here.
    if (col == g_.GroupCol()) return Contains(std::string_view(&a->Group, 1), needle_, scratch_);
    // The needle is UTF-8, so the OEM description is converted before the comparison; an area
    // without one does not match.
    if (col == g_.DescCol())
      return a->Description && Contains(s_.oem.OemToUtf8(*a->Description), needle_, scratch_);
    // A needle such as "NET" rejects every link cell here without an address being written; "2:50"
    // goes on.
    if (!addressLike_ || col > g_.DescCol()) return false;
    // The address is written into a buffer on the stack, and having no letters it needs no
    // raising.
    char buf[kAddrTextMax];
    const char* end = g_.PutSlotText(buf, *a, AreasGrid::SlotOf(col));
    return std::string_view(buf, static_cast<size_t>(end - buf)).find(needle_) !=
           std::string_view::npos;
  }

 private:
  const Session& s_;
  const AreasGrid& g_;
  bool addressLike_;
};

// The links grid: each area's tag is looked at once however many links it has.
class LinksMatcher final : public CellMatcher {
 public:
  LinksMatcher(const Session& s, const LinksGrid& g, const std::string& needle)
      : CellMatcher(g, needle), s_(s), g_(g), tagMatch_(static_cast<size_t>(s.store.AreaCount())) {}

  bool Matches(int row, int col) override {
    if (col < LinksGrid::kFirstAreaCol || g_.IsRowFrozen(row))
      return CellMatcher::Matches(row, col);
    const TLinkRec* link = g_.LinkAt(row);
    const size_t j = LinksGrid::EntryOf(col);
    if (!link || j >= link->AreaIdx.size()) return false;
    const int idx = link->AreaIdx[j];
    if (idx < 0 || idx >= s_.store.AreaCount()) return false;
    // A reference, so the result stored below is kept: the tag of an area that 500 links share is
    // compared once.
    int8_t& known = tagMatch_[static_cast<size_t>(idx)];
    if (known == 0) known = Contains(s_.store.Area(idx).Tag, needle_, scratch_) ? 1 : -1;
    return known > 0;
  }

 private:
  const Session& s_;
  const LinksGrid& g_;
  std::vector<int8_t> tagMatch_;  // by area: 0 not looked at yet, 1 matches, -1 does not
};

// A grid of neither type still works, through the text of its cells.
std::unique_ptr<CellMatcher> MatcherFor(const Session& s, const GridState& g,
                                        const std::string& needle) {
  if (const auto* areas = dynamic_cast<const AreasGrid*>(&g))
    return std::make_unique<AreasMatcher>(s, *areas, needle);
  if (const auto* links = dynamic_cast<const LinksGrid*>(&g))
    return std::make_unique<LinksMatcher>(s, *links, needle);
  return std::make_unique<CellMatcher>(g, needle);
}

}  // namespace

std::optional<GridCoord> FindForward(const Session& s, const GridState& g,
                                     const std::string& needle, int row, int col) {
  if (needle.empty()) return std::nullopt;
  const std::unique_ptr<CellMatcher> m = MatcherFor(s, g, needle);
  // The starting column holds for the first row only; later rows start at column 1. From row 3,
  // column 5 of 8 columns, it tries 5 to 7, then row 4 from 1. A start just past the last column
  // simply moves on to the next row.
  for (int r = std::max(row, 1); r < g.RowCount(); ++r, col = 1)
    for (int c = std::max(col, 1); c < g.ColCount(); ++c)
      if (m->Matches(r, c)) return GridCoord{c, r};
  return std::nullopt;
}

std::optional<GridCoord> FindBackward(const Session& s, const GridState& g,
                                      const std::string& needle, int row, int col) {
  if (needle.empty()) return std::nullopt;
  const std::unique_ptr<CellMatcher> m = MatcherFor(s, g, needle);
  // The mirror image: a start at column 0 tries nothing in its row and goes on at the last column
  // of the row above.
  for (int r = std::min(row, g.RowCount() - 1); r >= 1; --r, col = g.ColCount() - 1)
    for (int c = std::min(col, g.ColCount() - 1); c >= 1; --c)
      if (m->Matches(r, c)) return GridCoord{c, r};
  return std::nullopt;
}

// Without afterCurrent the current cell may match itself, so the cursor stays put while the typed
// text still fits it.
bool findnextsubstr(MainGrids& g, const std::string& needle, bool afterCurrent) {
  GridState& grid = g.ActiveGrid();
  const GridCoord at = grid.Current();
  const auto found =
      FindForward(g.session(), grid, needle, at.Row, at.Col + (afterCurrent ? 1 : 0));
  if (found) grid.SetCurrent(found->Row, found->Col);
  return found.has_value();
}

bool Findhandler(MainGrids& g, std::string_view text, bool down) {
  Session& s = g.session();
  const std::string needle = UpperAscii(text);
  GridState& grid = g.ActiveGrid();
  const GridCoord at = grid.Current();
  const auto found = down ? FindForward(s, grid, needle, at.Row, at.Col + 1)
                          : FindBackward(s, grid, needle, at.Row, at.Col - 1);
  if (found)
    grid.SetCurrent(found->Row, found->Col);
  else
    s.platform.ShowMessage("No matches found");
  // The log gets the raised text, not the text as it was entered.
  s.log.Line("Find \"" + needle + "\" substring");
  return found.has_value();
}

namespace {

// The number of characters of a UTF-8 text (its bytes other than continuation bytes).
size_t CharCount(std::string_view text) {
  size_t n = 0;
  // Continuation bytes have the form 10xxxxxx, so a two-byte letter counts once.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

void TypeAhead::KeyPress(MainGrids& g, std::string_view character) {
  if (character.empty() || CharCount(character) != 1) return;
  const auto first = static_cast<unsigned char>(character[0]);
  if (first < 33 || first == 127) return;  // the blank, Enter, Escape and control codes
  // At the limit the new character is dropped, but the search below still runs with the old text.
  if (CharCount(text_) < kMaxChars) {
    text_ += UpperAscii(character);
    Changed();
  }
  findnextsubstr(g, text_, false);
}

void TypeAhead::Backspace() {
  if (text_.empty()) return;
  // Steps back to the first byte of the last character, so that a letter of several bytes goes as
  // a whole: for one byte followed by a two-byte letter, end moves from 2 to 1 and one byte
  // remains.
  size_t end = text_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  text_.erase(end);
  Changed();
}

// An empty text returns early, so OnChanged is told only of real changes.
void TypeAhead::Clear() {
  if (text_.empty()) return;
  text_.clear();
  Changed();
}

void TypeAhead::Changed() {
  // Calling an empty std::function throws, hence the test; the listener may be left unset.
  if (OnChanged) OnChanged(text_);
}

}  // namespace tv
