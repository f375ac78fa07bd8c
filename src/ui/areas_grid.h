// StringGrid1, the areas grid: one row per area of AreaList, one column per link slot.
// Row r (1..N) is area r-1; row N+1 stays empty but for its number. Columns: 0 the row number,
// 1 the tag, 2..L+2 the link slots (the area's Links, then its PassiveLinks when they are
// shown), L+3 the description, L+4 the group. The screen address form, PointZero, whether
// passive links are shown and the counts are taken at fill time and hold until the next fill;
// the texts themselves are formed from the store when a view asks for them.
#pragma once

#include <array>
#include <string>

#include "core/session.h"
#include "ui/column_widths.h"
#include "ui/grid_state.h"

namespace tv {

class AreasGrid : public GridState {
 public:
  enum class RowMark { None, Passthru, Normal };
  enum class CellMark { None, ReadOnly, Passive };

  // `widths` (the window's TagWidth, DescWidth and LinkWidth) must outlive the grid.
  AreasGrid(Session& s, ColumnWidths& widths) : GridState(s.platform), s_(s), w_(widths) {}

  // Refills the grid from the store (may switch ShowPassiveLinks off in memory, raises TagWidth
  // and DescWidth to 200, applies AutoWidth).
  void WritetoGrid();

  int AreaRows() const { return areaRows_; }    // N at the last fill
  int LinkSlots() const { return linkSlots_; }  // L at the last fill
  int DescCol() const { return ColCount() - 2; }
  int GroupCol() const { return ColCount() - 1; }

  // The grid's coordinates of the store's: row r shows area r - 1 (row 0 is the header), column
  // c link slot c - 2 (columns 0 and 1 hold the row number and the tag).
  static constexpr int kFirstLinkCol = 2;
  static int RowOf(int area) { return area + 1; }
  static int AreaOf(int row) { return row - 1; }
  static int ColOf(int slot) { return slot + kFirstLinkCol; }
  static int SlotOf(int col) { return col - kFirstLinkCol; }
  // The last column that can show a link (the one before the description).
  int LastLinkCol() const { return DescCol() - 1 > kFirstLinkCol ? DescCol() - 1 : kFirstLinkCol; }

  // The area shown in `row` now, or nullptr for the header, the empty last row and rows past
  // the store's end.
  const TAreaRec* AreaAt(int row) const;
  // A subscription cell: one that shows one of the area's Links entries.
  bool IsSubscriptionCell(int row, int col) const;

  // What the draw handler paints, read from the store and the current settings.
  RowMark RowMarkAt(int row) const;
  CellMark CellMarkAt(int row, int col) const;

  // The texts of the status bar panels for the current cell.
  std::array<std::string, 4> StatusPanels() const;

  // The screen text of link slot `slot` (0-based) of `area` with the fill's address form.
  std::string SlotText(const TAreaRec& area, int slot) const;
  // The same written at `p` (kAddrTextMax bytes of room), giving its end (`p` for an empty
  // slot): for a search through a hub's million link cells.
  char* PutSlotText(char* p, const TAreaRec& area, int slot) const;

  // A command's rewrite of one row's link cells after it changed the area's Links: each entry
  // in its screen form without a reference address (so the short forms show net/node until the
  // next refill), the passive links after them too when `withPassive` and they are shown.
  void RewriteLinkCells(int row, bool withPassive);

 protected:
  std::string Computed(int row, int col) const override;

 private:
  void AutoWidthColumns();

  Session& s_;
  ColumnWidths& w_;
  int areaRows_ = 0;
  int linkSlots_ = 0;
  int addrKind_ = 1;
  bool pointZero_ = true;
  bool showPassive_ = true;
  TFidoAddr mainAddr_;
  std::string corner_ = "Sq";
};

}  // namespace tv
