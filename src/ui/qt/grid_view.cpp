#include "ui/qt/grid_view.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>

namespace tv {
namespace {

const QColor kGrey(128, 128, 128);
const QColor kBlue(0, 0, 255);
const QColor kMaroon(128, 0, 0);
const QColor kGreen(0, 128, 0);

QRect ToRect(const BarRect& b) { return QRect(b.x, b.y, b.w, b.h); }

}  // namespace

GridView::GridView(GridModel* model, QWidget* parent) : QTableView(parent), model_(model) {
  setVerticalHeader(new RowHeader(this));
  setModel(model);
  setItemDelegate(new MarksDelegate(this));
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

  QHeaderView* rows = verticalHeader();
  rows->setMinimumSectionSize(8);
  rows->setDefaultSectionSize(GridState::kDefaultRowHeight);
  rows->setSectionResizeMode(QHeaderView::Interactive);
  rows->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QHeaderView* cols = horizontalHeader();
  cols->setMinimumSectionSize(4);
  cols->setSectionResizeMode(QHeaderView::Interactive);
  cols->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  cols->setHighlightSections(false);
  rows->setHighlightSections(false);

  // The corner shows the grid's cell (0, 0) and does nothing when clicked.
  if (auto* corner = findChild<QAbstractButton*>()) {
    corner->installEventFilter(this);
    disconnect(corner, nullptr, this, nullptr);
  }

  connect(cols, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
    if (!syncing_) grid().SetColWidth(logical + 1, size);
  });
  connect(rows, &QHeaderView::sectionMoved, this, [this](int, int oldVisual, int newVisual) {
    if (!syncing_) emit rowMoved(oldVisual + 1, newVisual + 1);
  });
  connect(model_, &GridModel::refilled, this, &GridView::SyncFromGrid);
  connect(model_, &GridModel::currentMoved, this, &GridView::ShowGridCurrent);
  SyncFromGrid();
}

void GridView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void GridView::keyReleaseEvent(QKeyEvent* event) {
  QTableView::keyReleaseEvent(event);
  if (!event->isAutoRepeat()) emit keyReleased(event->key(), event->modifiers());
}

void GridView::SyncFromGrid() {
  syncing_ = true;
  QHeaderView* rows = verticalHeader();
  // A dragged row leaves the header's visual order changed; the refill shows the new order.
  if (rows->sectionsMoved()) {
    for (int v = 0; v < rows->count(); ++v) {
      const int logical = rows->logicalIndex(v);
      if (logical != v) rows->moveSection(rows->visualIndex(v), v);
    }
  }
  rows->setFixedWidth(std::max(8, grid().ColWidth(0)));
  QHeaderView* cols = horizontalHeader();
  // While the header does not paint, a section's size is set without working out where it
  // stands on the screen, which for each of a links grid's thousands of columns costs a pass
  // over all of them.
  cols->setUpdatesEnabled(false);
  for (int c = 1; c < grid().ColCount(); ++c) cols->resizeSection(c - 1, grid().ColWidth(c));
  cols->setUpdatesEnabled(true);
  syncing_ = false;
  ShowGridCurrent();
}

void GridView::ShowGridCurrent() {
  if (syncing_ || !selectionModel()) return;
  const GridRect sel = grid().Selection();
  const GridCoord cur = grid().Current();
  const QModelIndex idx = model_->index(cur.Row - 1, cur.Col - 1);
  if (!idx.isValid()) return;
  syncing_ = true;
  selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
  const QItemSelection range(model_->index(sel.Top - 1, sel.Left - 1),
                             model_->index(sel.Bottom - 1, sel.Right - 1));
  selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
  syncing_ = false;
  emit currentCellChanged();
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (!syncing_ && current.isValid()) SyncSelectionToGrid();
}

void GridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  if (!syncing_) SyncSelectionToGrid();
}

void GridView::SyncSelectionToGrid() {
  const QModelIndex cur = currentIndex();
  if (!cur.isValid()) return;
  GridCoord c{cur.column() + 1, cur.row() + 1};
  GridRect r{c.Col, c.Row, c.Col, c.Row};
  const QItemSelection sel = selectionModel()->selection();
  for (const QItemSelectionRange& range : sel) {
    r.Left = std::min(r.Left, range.left() + 1);
    r.Right = std::max(r.Right, range.right() + 1);
    r.Top = std::min(r.Top, range.top() + 1);
    r.Bottom = std::max(r.Bottom, range.bottom() + 1);
  }
  grid().SetSelectionFromView(r, c);
  emit currentCellChanged();
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
  auto* corner = qobject_cast<QAbstractButton*>(watched);
  if (corner && event->type() == QEvent::Paint) {
    QPainter p(corner);
    QStyleOptionHeader opt;
    opt.initFrom(corner);
    opt.rect = corner->rect();
    opt.position = QStyleOptionHeader::OnlyOneSection;
    opt.text = QString::fromStdString(grid().Cell(0, 0));
    opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    corner->style()->drawControl(QStyle::CE_Header, &opt, &p, corner);
    return true;
  }
  return QTableView::eventFilter(watched, event);
}

void MarksDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  if (!view_->cellMark) return;
  const CellMarkKind mark = view_->cellMark(index.row() + 1, index.column() + 1);
  if (mark == CellMarkKind::None) return;
  const QRect& r = option.rect;
  const bool selected = option.state & QStyle::State_Selected;
  if (mark == CellMarkKind::ReadOnly) {
    painter->fillRect(ToRect(BottomBar(r.x(), r.y(), r.width(), r.height(), selected)), kMaroon);
  } else {
    painter->fillRect(ToRect(BottomBar(r.x(), r.y(), r.width(), r.height(), false)), kGreen);
  }
}

RowHeader::RowHeader(GridView* view) : QHeaderView(Qt::Vertical, view), view_(view) {
  setSectionsClickable(true);
}

void RowHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  const RowMarkKind mark = view_->rowMark ? view_->rowMark(logicalIndex + 1) : RowMarkKind::None;
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  initStyleOptionForIndex(&opt, logicalIndex);
  opt.rect = rect;
  painter->save();
  QFont f = font();
  f.setBold(mark == RowMarkKind::Normal);  // a normal area's number is drawn in bold
  painter->setFont(f);
  style()->drawControl(QStyle::CE_Header, &opt, painter, this);
  // The style leaves the painter clipped to the label; the bars go over the whole section.
  painter->restore();
  painter->save();
  if (mark == RowMarkKind::Passthru) {
    painter->fillRect(ToRect(RightBar(rect.x(), rect.y(), rect.width(), rect.height(), 7)), kGrey);
  } else if (mark == RowMarkKind::Normal) {
    painter->fillRect(ToRect(RightBar(rect.x(), rect.y(), rect.width(), rect.height(), 12)), kBlue);
  }
  painter->restore();
}

}  // namespace tv
