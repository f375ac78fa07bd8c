// The grids' cells: drawn as the view's style draws an item view's cell, with the read-only and
// passive bars over them.
#pragma once

#include <QStyledItemDelegate>

namespace tv {

class GridView;

// Lets the base delegate draw the cell (background, selection, text, focus frame), then paints
// the mark the grid state gives for the cell on top.
class MarksDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit MarksDelegate(GridView* view);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  GridView* view_;
};

}  // namespace tv
