// Adapts a GridState to QAbstractTableModel. Grid row 0 and column 0 (the fixed ones) become
// the horizontal and vertical header; model cell (r, c) is grid cell (r + 1, c + 1). Texts are
// asked from the grid state only for what the view paints.
#pragma once

#include <QAbstractTableModel>

#include "ui/grid_state.h"

namespace tv {

class GridModel : public QAbstractTableModel, public GridObserver {
  Q_OBJECT

 public:
  explicit GridModel(GridState& grid, QObject* parent = nullptr);
  ~GridModel() override;

  GridState& grid() const { return grid_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  void GridAboutToRefill() override;
  void GridRefilled() override;
  void GridCellsChanged(int row, int col) override;
  void GridCurrentChanged() override;
  // One signal for the whole block (a selection command over a hub's grid), not one per row.
  void GridBlockChanged(const GridRect& block) override;

 signals:
  void refilled();
  void currentMoved();

 private:
  GridState& grid_;
};

}  // namespace tv
