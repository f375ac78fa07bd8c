#include "ui/qt/cell_painter.h"

#include "ui/qt/grid_view.h"

namespace tv {

MarksDelegate::MarksDelegate(GridView* view) : QStyledItemDelegate(view), view_(view) {}

void MarksDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  if (view_->cellMark)
    PaintCellMark(painter, option.rect, view_->cellMark(index.row() + 1, index.column() + 1),
                  option.state & QStyle::State_Selected);
}

}  // namespace tv
