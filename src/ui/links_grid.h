// StringGrid2, the links grid: one row per link of LinkList (in its order), and in that row the
// tags of the areas the link is subscribed to, in AreaList order. Row K+1 stays empty but for
// its number. The counts and PointZero are taken at fill time; the texts are formed from the
// store when a view asks for them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/session.h"
#include "ui/column_widths.h"
#include "ui/grid_state.h"

namespace tv {

// Rebuilds AreaIdx and AreaRO of every link from AreaList, adding a link record for every
// subscribed address that LinkList does not hold yet (raising MaxNodeAddrLen). Gives the
// addresses of the links it added, for the window's LinkWidth.
std::vector<TFidoAddr> AreasToLinks(Session& s);

class LinksGrid : public GridState {
 public:
  // `widths` (the window's TagWidth and LinkWidth) must outlive the grid.
  LinksGrid(Session& s, ColumnWidths& widths) : GridState(s.platform), s_(s), w_(widths) {}

  // Refills the grid from LinkList as it is (it does not run AreasToLinks) and clears
  // LinksStale.
  void WritetoGrid();

  // The grid's coordinates of the store's: row r shows link r - 1 of LinkList (row 0 is the
  // header), column c entry c - 2 of the link's AreaIdx (columns 0 and 1 hold the row number and
  // the address).
  static constexpr int kFirstAreaCol = 2;
  static int RowOf(int link) { return link + 1; }
  static int LinkOf(int row) { return row - 1; }
  static int ColOf(size_t entry) { return static_cast<int>(entry) + kFirstAreaCol; }
  static size_t EntryOf(int col) { return static_cast<size_t>(col - kFirstAreaCol); }

  int LinkRows() const { return linkRows_; }    // K at the last fill
  int AreaSlots() const { return areaSlots_; }  // M at the last fill

  // The link shown in `row`, or nullptr for the header, the empty last row and rows past the
  // list's end.
  const TLinkRec* LinkAt(int row) const;
  // An area cell of a link whose subscription is read-only: the maroon bar.
  bool IsReadOnlyCell(int row, int col) const;

  std::array<std::string, 4> StatusPanels() const;

 protected:
  std::string Computed(int row, int col) const override;

 private:
  void AutoWidthColumns();

  Session& s_;
  ColumnWidths& w_;
  int linkRows_ = 0;
  int areaSlots_ = 0;
  bool pointZero_ = true;
  std::string corner_ = "Sq";
};

}  // namespace tv
