// The Qt-free state of one string grid: row and column counts, cell texts, column widths, the
// current cell and the selection rectangle. Row 0 and column 0 are the fixed header row and
// number column. Texts are computed on demand from the store by the concrete grid (a hub's
// grid has millions of cells); what a refill freezes (address form, column layout) is captured
// by the concrete grid at fill time. A row that a command rewrites on its own keeps the texts
// it was given until the next refill.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/platform.h"

namespace tv {

struct GridCoord {
  int Col = 1;
  int Row = 1;
};

// Columns Left..Right and rows Top..Bottom, inclusive.
struct GridRect {
  int Left = 1;
  int Top = 1;
  int Right = 1;
  int Bottom = 1;
  bool OneCell() const { return Left == Right && Top == Bottom; }
  friend bool operator==(const GridRect&, const GridRect&) = default;
};

// A mark bar inside a cell, in the cell's own pixel coordinates.
struct BarRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// The read-only / passive bar: along the bottom edge, `thick` ? 3 : 2 pixels high, inset from
// each side by one seventh of the cell width.
inline BarRect BottomBar(int left, int top, int width, int height, bool thick) {
  const int inset = width / 7;
  const int h = thick ? 3 : 2;
  return {left + inset, top + height - h, width - 2 * inset, h};
}

// A bar of `barWidth` pixels along the right edge, full height (the number column's marks).
inline BarRect RightBar(int left, int top, int width, int height, int barWidth) {
  return {left + width - barWidth, top, barWidth, height};
}

// Told about every change a view has to follow. Refills are bracketed so that a view model can
// reset itself around them.
class GridObserver {
 public:
  virtual ~GridObserver() = default;
  virtual void GridAboutToRefill() = 0;
  virtual void GridRefilled() = 0;
  // One cell (col >= 0) or a whole row (col < 0) must be repainted.
  virtual void GridCellsChanged(int row, int col) = 0;
  virtual void GridCurrentChanged() = 0;
  // Every cell of a block must be repainted (a selection command over a hub's grid). By
  // default one row at a time.
  virtual void GridBlockChanged(const GridRect& block) {
    for (int r = block.Top; r <= block.Bottom; ++r)
      GridCellsChanged(r, block.Left == block.Right ? block.Left : -1);
  }
};

class GridState {
 public:
  static constexpr int kDefaultRowHeight = 19;

  explicit GridState(Platform& platform) : platform_(platform) {}
  virtual ~GridState() = default;

  int RowCount() const { return rows_; }
  int ColCount() const { return cols_; }

  // The text of a cell; empty outside the grid.
  std::string Cell(int row, int col) const;

  int ColWidth(int col) const;
  // The width that fits every text of the column, header included: 5 + the widest in the
  // window's font.
  int autowidthd(int col) const;
  void SetColWidth(int col, int width);

  GridCoord Current() const { return current_; }
  const GridRect& Selection() const { return selection_; }
  // Makes (row, col) the current cell (kept within the non-fixed cells) and the selection that
  // one cell. Notifies the observer.
  void SetCurrent(int row, int col);
  // The view's own selection; `current` must lie in `sel`. No notification (the view made it).
  void SetSelectionFromView(const GridRect& sel, GridCoord current);

  // A command's single-row rewrite: the row keeps the texts it shows now, and SetCell then
  // replaces one of them, until the next refill. Call FreezeRow before changing the store when
  // the untouched cells must keep their old texts exactly.
  void FreezeRow(int row);
  void SetCell(int row, int col, std::string text);
  bool IsRowFrozen(int row) const { return frozen_.count(row) != 0; }

  // "Writes a cell's text back": the text is unchanged, the view repaints it with its marks.
  void RepaintCell(int row, int col);
  void RepaintRow(int row);
  void RepaintBlock(const GridRect& block);

  void SetObserver(GridObserver* o) { observer_ = o; }

 protected:
  // The text of a cell that no command has rewritten; row and col are within the grid.
  virtual std::string Computed(int row, int col) const = 0;

  // Helpers for the fill of a concrete grid.
  // BeginRefill tells the observer; Resize sets the counts (widths default to 64, frozen rows
  // are dropped); EndRefill keeps the current cell inside the grid and tells the observer.
  void BeginRefill();
  void Resize(int rows, int cols);
  void EndRefill();

  std::vector<int> widths_;
  Platform& platform_;

 private:
  int rows_ = 0;
  int cols_ = 0;
  GridCoord current_;
  GridRect selection_;
  std::unordered_map<int, std::vector<std::string>> frozen_;
  GridObserver* observer_ = nullptr;
};

}  // namespace tv
