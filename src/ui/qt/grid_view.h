// The table view of one grid: the vertical header stands for the fixed number column and the
// horizontal header for the fixed header row; the corner shows the corner text. A delegate and
// the row header paint the marks over the ordinary drawing, asking the grid state what to
// paint. The view keeps the grid state's current cell, selection and column widths in step.
#pragma once

#include <QHeaderView>
#include <QTableView>
#include <array>
#include <functional>
#include <unordered_map>
#include <vector>

#include "ui/qt/grid_model.h"

namespace tv {

// What a cell or a number cell shows besides its text.
enum class CellMarkKind { None, ReadOnly, Passive };
enum class RowMarkKind { None, Passthru, Normal };

class GridView : public QTableView {
  Q_OBJECT

 public:
  GridView(GridModel* model, QWidget* parent = nullptr);

  GridModel* gridModel() const { return model_; }
  GridState& grid() const { return model_->grid(); }

  // Grid coordinates (row, col as the grid counts them). Unset: no marks.
  std::function<CellMarkKind(int row, int col)> cellMark;
  std::function<RowMarkKind(int row)> rowMark;

  // Column widths and the current cell from the grid state (after a refill). Every column is
  // at least as wide as its header text and the number column as its largest row number, as
  // this platform's fonts measure them.
  void SyncFromGrid();
  // The number column's width, as the user drags its right edge.
  void SetNumberColumnWidth(int width);

 signals:
  // The user dragged grid row `fromRow` onto `toRow`.
  void rowMoved(int fromRow, int toRow);
  // The current cell or the selection changed (the status bar follows it).
  void currentCellChanged();
  // A key was pressed over the grid, before the grid moves (type-ahead, navigation keys).
  void keyPressed(int key, Qt::KeyboardModifiers modifiers, const QString& text);
  // A key was released over the grid (the grid's key bindings act on release), with the
  // modifiers held now or when it was pressed.
  void keyReleased(int key, Qt::KeyboardModifiers modifiers);
  // A double click with the left button on a cell, now the current cell.
  void cellDoubleClicked();
  // The right button was released over the grid; the cell under it is now the current cell.
  void rightClicked(const QPoint& globalPos);

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The view's own type-ahead and copy are not the program's: the grid keys are its own.
  void keyboardSearch(const QString&) override {}
  void keyPressEvent(QKeyEvent* event) override;
  // Shift+Ctrl+Home and Shift+Ctrl+End extend the selection to the first or last cell, as
  // Shift with the other movement keys does (the view would only move the current cell).
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // Only the right button's release counts; its press changes nothing.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void SyncSelectionToGrid();
  void ShowGridCurrent();
  // The width that holds the header text of model column `section`, or no more than `width`
  // when that surely holds it.
  int HeaderFit(int section, int width);
  // The sum of the advances of the characters of `text` in the header's font; -1 for a text
  // beyond Latin-1.
  int Advances(const QString& text);

  struct HeaderFitCache {
    QString text;
    int width = -1;
  };
  std::vector<HeaderFitCache> headerFits_;
  int headerAround_ = -1;  // what the style puts around a header text; -1 until asked
  std::array<int, 256> charAdvances_ = Unmeasured();
  static std::array<int, 256> Unmeasured() {
    std::array<int, 256> a;
    a.fill(-1);
    return a;
  }
  std::unordered_map<int, Qt::KeyboardModifiers> held_;  // keys down, with their modifiers
  GridModel* model_;
  bool syncing_ = false;
  bool anchoring_ = false;  // ShowGridCurrent makes the current cell the selection's anchor
};

// Paints the read-only and passive bars of a cell at `rect`, over what the cell shows.
void PaintCellMark(QPainter* painter, const QRect& rect, CellMarkKind mark, bool selected);

// The fixed header row. It is as high as its first column's header: every column's header is
// one line in the header's font, and the view's own header would measure a hundred columns at
// each end (most of the work of laying out a links grid of thousands of columns).
class ColumnHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit ColumnHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
  QSize sizeHint() const override;
};

// The number column: the row numbers with the passthru / normal marks of the areas grid. Its
// right edge can be dragged to size it; a press elsewhere starts a row drag (where rows move)
// and never selects the row.
class RowHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit RowHeader(GridView* view);
  // The width that holds `number` in the number font with the marks beside it.
  int FitWidth(int number) const;
  // The column's width is set, never measured: measuring would read the numbers of a hub's
  // rows after every repaint of a number cell.
  QSize sizeHint() const override { return {width(), 0}; }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool AtRightEdge(const QPoint& p) const;

  GridView* view_;
  bool sizing_ = false;
};

}  // namespace tv
