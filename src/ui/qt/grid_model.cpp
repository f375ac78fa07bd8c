/*
 * Translates between grid and model coordinates without caching: Qt's queries add one to reach the
 * grid, and the grid's notices, received as its observer, subtract one before they become model
 * signals. A refill must come as GridAboutToRefill, then GridRefilled, because they open and close
 * one model reset.
 */
#include "ui/qt/grid_model.h"

#include <algorithm>

namespace tv {

GridModel::GridModel(GridState& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {
  grid_.SetObserver(this);
}

// Unregisters, so the grid, which must outlive this model, keeps no dangling observer.
GridModel::~GridModel() { grid_.SetObserver(nullptr); }

int GridModel::rowCount(const QModelIndex& parent) const {
  // An empty grid would give -1 without the clamp.
  return parent.isValid() ? 0 : std::max(0, grid_.RowCount() - 1);
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(0, grid_.ColCount() - 1);
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return QString::fromStdString(grid_.Cell(index.row() + 1, index.column() + 1));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  if (role != Qt::DisplayRole || section < 0) return {};
  if (orientation == Qt::Horizontal) return QString::fromStdString(grid_.Cell(0, section + 1));
  return QString::fromStdString(grid_.Cell(section + 1, 0));
}

void GridModel::GridAboutToRefill() { beginResetModel(); }

void GridModel::GridRefilled() {
  endResetModel();
  // Emitted after the reset has ended, so that receivers read the new counts.
  emit refilled();
}

// A negative `col` means the whole row, its number included; (3, -1) signals vertical section 2
// and all of model row 2.
void GridModel::GridCellsChanged(int row, int col) {
  const int rows = rowCount(), cols = columnCount();
  if (row == 0) {
    if (cols > 0) emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
    return;
  }
  if (row < 1 || row > rows) return;
  if (col <= 0) emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
  if (cols == 0 || col == 0) return;
  if (col < 0) {
    emit dataChanged(index(row - 1, 0), index(row - 1, cols - 1));
  } else if (col <= cols) {
    emit dataChanged(index(row - 1, col - 1), index(row - 1, col - 1));
  }
}

void GridModel::GridBlockChanged(const GridRect& b) {
  const int rows = rowCount(), cols = columnCount();
  // Clipped to the cells: with 10 model rows and 5 columns, a block of rows 0 to 3 and columns 0
  // to 2 signals the whole horizontal header, vertical sections 0 to 2 and cells (0, 0) to (2, 1).
  const int top = std::max(b.Top, 1), bottom = std::min(b.Bottom, rows);
  if (b.Top <= 0 && cols > 0) emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
  if (top > bottom) return;
  if (b.Left <= 0) emit headerDataChanged(Qt::Vertical, top - 1, bottom - 1);
  const int left = std::max(b.Left, 1), right = std::min(b.Right, cols);
  if (left <= right) emit dataChanged(index(top - 1, left - 1), index(bottom - 1, right - 1));
}

void GridModel::GridCurrentChanged() { emit currentMoved(); }

}  // namespace tv
