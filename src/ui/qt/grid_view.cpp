#include "ui/qt/grid_view.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>

#include "ui/qt/cell_painter.h"

namespace tv {
namespace {

const QColor kGrey(128, 128, 128);
const QColor kBlue(0, 0, 255);
const QColor kMaroon(128, 0, 0);
const QColor kGreen(0, 128, 0);
constexpr int kPassthruBar = 7;
constexpr int kNormalBar = 12;
constexpr int kEdgeGrip = 4;  // pixels at the number column's right edge that size it

QRect ToRect(const BarRect& b) { return QRect(b.x, b.y, b.w, b.h); }

}  // namespace

GridView::GridView(GridModel* model, QWidget* parent) : QTableView(parent), model_(model) {
  setHorizontalHeader(new ColumnHeader(this));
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
  // Row 0 and column 0 are fixed: a click on them selects nothing.
  cols->setSectionsClickable(false);
  rows->setSectionsClickable(false);
  // The right button opens the window's own context menu, and nothing else does.
  setContextMenuPolicy(Qt::PreventContextMenu);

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
  if (!event->isAutoRepeat()) held_[event->key()] = event->modifiers();
  emit keyPressed(event->key(), event->modifiers(), event->text());
  // The view's own copy (the current cell only) and Space (which would reduce the selection to
  // the current cell before the key's command sees it) are not the program's.
  if (event->matches(QKeySequence::Copy) || event->key() == Qt::Key_Space) {
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

QItemSelectionModel::SelectionFlags GridView::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
  // The current cell alone, and the view's anchor for extending the selection with it.
  if (anchoring_) return QItemSelectionModel::ClearAndSelect;
  if (event && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
    if ((key->modifiers() & shiftCtrl) == shiftCtrl &&
        (key->key() == Qt::Key_Home || key->key() == Qt::Key_End))
      return QItemSelectionModel::SelectCurrent;
  }
  return QTableView::selectionCommand(index, event);
}

void GridView::keyReleaseEvent(QKeyEvent* event) {
  QTableView::keyReleaseEvent(event);
  if (event->isAutoRepeat()) return;
  // Ctrl+P is Ctrl+P however the two keys come up: the modifiers held when the key went down
  // count as well as those held now.
  Qt::KeyboardModifiers mods = event->modifiers();
  if (auto it = held_.find(event->key()); it != held_.end()) {
    mods |= it->second;
    held_.erase(it);
  }
  emit keyReleased(event->key(), mods);
}

void GridView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  QTableView::mouseDoubleClickEvent(event);  // the cell under the pointer is the current one
  if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
    emit cellDoubleClicked();
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) {
    QTableView::mouseReleaseEvent(event);
    return;
  }
  event->accept();
  const QPoint p = event->position().toPoint();
  // Past the last row or column: the last one.
  int row = rowAt(p.y()), col = columnAt(p.x());
  if (row < 0) row = p.y() < 0 ? 0 : model_->rowCount() - 1;
  if (col < 0) col = p.x() < 0 ? 0 : model_->columnCount() - 1;
  grid().SetCurrent(row + 1, col + 1);
  emit rightClicked(viewport()->mapToGlobal(p));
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
  GridState& g = grid();
  const int numbers =
      std::max(g.ColWidth(0), static_cast<RowHeader*>(rows)->FitWidth(g.RowCount() - 1));
  g.SetColWidth(0, numbers);
  rows->setFixedWidth(std::max(8, numbers));
  QHeaderView* cols = horizontalHeader();
  // While the header does not paint, a section's size is set without working out where it
  // stands on the screen, which for each of a links grid's thousands of columns costs a pass
  // over all of them.
  cols->setUpdatesEnabled(false);
  for (int c = 1; c < g.ColCount(); ++c) {
    const int width = std::max(g.ColWidth(c), HeaderFit(c - 1, g.ColWidth(c)));
    g.SetColWidth(c, width);
    cols->resizeSection(c - 1, width);
  }
  cols->setUpdatesEnabled(true);
  syncing_ = false;
  ShowGridCurrent();
}

int GridView::HeaderFit(int section, int width) {
  // The style's size for the header text; kept per column while its text stays (a links grid
  // of thousands of columns is refilled after every command of its page).
  const QString text = model_->headerData(section, Qt::Horizontal).toString();
  const size_t i = static_cast<size_t>(section);
  if (i >= headerFits_.size()) headerFits_.resize(i + 1);
  HeaderFitCache& f = headerFits_[i];
  if (f.width >= 0 && f.text == text) return f.width;
  // Asking the style costs more than a thousand columns may: a text that its characters' advances
  // and what the style put around the first text asked about (a few pixels to spare) show to fit
  // into `width` is not asked about.
  const int advances = Advances(text);
  if (headerAround_ >= 0 && advances >= 0 && advances + headerAround_ <= width) return width;
  f.text = text;
  f.width = horizontalHeader()->sectionSizeHint(section);
  if (headerAround_ < 0 && advances >= 0) headerAround_ = f.width - advances + 4;
  return f.width;
}

int GridView::Advances(const QString& text) {
  const QFontMetrics fm(horizontalHeader()->font());
  int sum = 0;
  for (const QChar c : text) {
    if (c.unicode() >= charAdvances_.size()) return -1;
    int& w = charAdvances_[c.unicode()];
    if (w < 0) w = fm.horizontalAdvance(c);
    sum += w;
  }
  return sum;
}

void GridView::SetNumberColumnWidth(int width) {
  width = std::max(16, width);
  verticalHeader()->setFixedWidth(width);
  grid().SetColWidth(0, width);
  updateGeometries();
}

void GridView::ShowGridCurrent() {
  if (syncing_ || !selectionModel()) return;
  const GridRect sel = grid().Selection();
  const GridCoord cur = grid().Current();
  const QModelIndex idx = model_->index(cur.Row - 1, cur.Col - 1);
  if (!idx.isValid()) return;
  syncing_ = true;
  if (sel == GridRect{cur.Col, cur.Row, cur.Col, cur.Row}) {
    // The cursor was moved here (a find, the type-ahead, the right button): Shift with a
    // movement key extends the selection from here, not from the cell last clicked.
    anchoring_ = true;
    QAbstractItemView::setCurrentIndex(idx);
    anchoring_ = false;
  } else {
    selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
    const QItemSelection range(model_->index(sel.Top - 1, sel.Left - 1),
                               model_->index(sel.Bottom - 1, sel.Right - 1));
    selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
  }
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

void PaintCellMark(QPainter* painter, const QRect& r, CellMarkKind mark, bool selected) {
  if (mark == CellMarkKind::ReadOnly) {
    painter->fillRect(ToRect(BottomBar(r.x(), r.y(), r.width(), r.height(), selected)), kMaroon);
  } else if (mark == CellMarkKind::Passive) {
    painter->fillRect(ToRect(BottomBar(r.x(), r.y(), r.width(), r.height(), false)), kGreen);
  }
}

QSize ColumnHeader::sizeHint() const {
  for (int i = 0; i < count(); ++i)
    if (!isSectionHidden(i)) return sectionSizeFromContents(i);
  return QHeaderView::sizeHint();
}

RowHeader::RowHeader(GridView* view) : QHeaderView(Qt::Vertical, view), view_(view) {
  setMouseTracking(true);
}

int RowHeader::FitWidth(int number) const {
  QFont f = font();
  f.setBold(view_->rowMark != nullptr);  // a normal area's number is bold
  const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
  return QFontMetrics(f).horizontalAdvance(QString::number(std::max(1, number))) + 2 * margin +
         (view_->rowMark ? kNormalBar : 0) + 2;
}

bool RowHeader::AtRightEdge(const QPoint& p) const { return p.x() >= width() - kEdgeGrip; }

void RowHeader::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && AtRightEdge(event->position().toPoint())) {
    sizing_ = true;
    event->accept();
    return;
  }
  QHeaderView::mousePressEvent(event);
}

void RowHeader::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (sizing_) {
    view_->SetNumberColumnWidth(p.x());
    event->accept();
    return;
  }
  if (event->buttons() == Qt::NoButton && AtRightEdge(p)) {
    setCursor(Qt::SplitHCursor);
    return;
  }
  if (event->buttons() == Qt::NoButton) unsetCursor();
  QHeaderView::mouseMoveEvent(event);
}

void RowHeader::mouseReleaseEvent(QMouseEvent* event) {
  if (sizing_) {
    sizing_ = false;
    event->accept();
    return;
  }
  QHeaderView::mouseReleaseEvent(event);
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
    painter->fillRect(
        ToRect(RightBar(rect.x(), rect.y(), rect.width(), rect.height(), kPassthruBar)), kGrey);
  } else if (mark == RowMarkKind::Normal) {
    painter->fillRect(ToRect(RightBar(rect.x(), rect.y(), rect.width(), rect.height(), kNormalBar)),
                      kBlue);
  }
  painter->restore();
}

}  // namespace tv
