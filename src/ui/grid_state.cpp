/*
 * A cell's text comes from its frozen row if there is one, else from the concrete grid's Computed.
 * A refill has to run as BeginRefill, Resize, EndRefill: Resize can leave the current cell and the
 * selection outside the new size, and EndRefill brings them back before the observer hears of it.
 * The observer is optional, so each notice tests for it.
 */
#include "ui/grid_state.h"

#include <algorithm>

namespace tv {

std::string GridState::Cell(int row, int col) const {
  // This check also covers the lookup below, as a frozen row holds exactly one text per column.
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return {};
  if (auto it = frozen_.find(row); it != frozen_.end()) return it->second[static_cast<size_t>(col)];
  return Computed(row, col);
}

// Every row's text is formed and measured, so the cost grows with the row count. A column without
// texts gets width 5.
int GridState::autowidthd(int col) const {
  int widest = 0;
  for (int r = 0; r < RowCount(); ++r) {
    const std::string text = Cell(r, col);
    if (!text.empty()) widest = std::max(widest, platform_.TextWidth(text, FontKind::Window));
  }
  return 5 + widest;
}

int GridState::ColWidth(int col) const {
  if (col < 0 || col >= static_cast<int>(widths_.size())) return 0;
  return widths_[static_cast<size_t>(col)];
}

void GridState::SetColWidth(int col, int width) {
  if (col < 0 || col >= static_cast<int>(widths_.size())) return;
  widths_[static_cast<size_t>(col)] = width;
}

void GridState::SetCurrent(int row, int col) {
  const int fixedRows = 1, fixedCols = 1;
  // std::clamp needs a lower bound no greater than the upper one, hence the max. In a grid with
  // only its header row the current row is still 1, for which Cell returns an empty text.
  row = std::clamp(row, fixedRows, std::max(fixedRows, rows_ - 1));
  col = std::clamp(col, fixedCols, std::max(fixedCols, cols_ - 1));
  current_ = {col, row};
  selection_ = {col, row, col, row};
  if (observer_) observer_->GridCurrentChanged();
}

void GridState::SetSelectionFromView(const GridRect& sel, GridCoord current) {
  selection_ = sel;
  current_ = current;
}

void GridState::FreezeRow(int row) {
  // A row that is already frozen is left alone, which keeps texts set by earlier SetCell calls.
  if (row < 0 || row >= rows_ || IsRowFrozen(row)) return;
  std::vector<std::string> texts;
  texts.reserve(static_cast<size_t>(cols_));
  for (int c = 0; c < cols_; ++c) texts.push_back(Computed(row, c));
  frozen_.emplace(row, std::move(texts));
}

void GridState::SetCell(int row, int col, std::string text) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return;
  // Freezing first gives the row its full set of texts; otherwise the next line would index into a
  // new, empty vector.
  FreezeRow(row);
  frozen_[row][static_cast<size_t>(col)] = std::move(text);
  if (observer_) observer_->GridCellsChanged(row, col);
}

void GridState::RepaintCell(int row, int col) {
  if (observer_) observer_->GridCellsChanged(row, col);
}

void GridState::RepaintRow(int row) {
  if (observer_) observer_->GridCellsChanged(row, -1);
}

void GridState::RepaintBlock(const GridRect& block) {
  if (observer_) observer_->GridBlockChanged(block);
}

void GridState::BeginRefill() {
  if (observer_) observer_->GridAboutToRefill();
}

void GridState::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  widths_.assign(static_cast<size_t>(cols), 64);
  // Frozen rows were made for the old column count and must not survive a new one.
  frozen_.clear();
}

void GridState::EndRefill() {
  const int maxRow = std::max(1, rows_ - 1), maxCol = std::max(1, cols_ - 1);
  current_ = {std::clamp(current_.Col, 1, maxCol), std::clamp(current_.Row, 1, maxRow)};
  // Each edge is clamped on its own: columns 4 to 9 in a grid cut to 6 columns become 4 to 5.
  GridRect sel{std::clamp(selection_.Left, 1, maxCol), std::clamp(selection_.Top, 1, maxRow),
               std::clamp(selection_.Right, 1, maxCol), std::clamp(selection_.Bottom, 1, maxRow)};
  // Clamping keeps order, so a current cell within the selection stays within it. If it was
  // outside and still is, the selection shrinks to that cell.
  const bool holdsCurrent = sel.Left <= current_.Col && current_.Col <= sel.Right &&
                            sel.Top <= current_.Row && current_.Row <= sel.Bottom;
  selection_ =
      holdsCurrent ? sel : GridRect{current_.Col, current_.Row, current_.Col, current_.Row};
  if (observer_) observer_->GridRefilled();
}

}  // namespace tv
