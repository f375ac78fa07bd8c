#include "ui/qt/cell_painter.h"

#include <QApplication>
#include <QPainter>
#include <QTextOption>

#include "ui/qt/grid_view.h"

namespace tv {
namespace {

// The colour group a cell's text is drawn in, as the style chooses it.
QPalette::ColorGroup TextColorGroup(const QStyleOptionViewItem& opt) {
  const QPalette::ColorGroup cg =
      opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
  return cg == QPalette::Normal && !(opt.state & QStyle::State_Active) ? QPalette::Inactive : cg;
}

}  // namespace

const LaidTexts::Laid& LaidTexts::Get(const QString& text, const QFont& font) {
  if (!(font == font_)) {
    laid_.clear();
    font_ = font;
  }
  auto it = laid_.find(text);
  if (it != laid_.end()) return it->second;
  if (laid_.size() >= kMaxTexts) laid_.clear();
  Laid l;
  l.layout = std::make_unique<QTextLayout>(text, font);
  // One line as the style lays out a cell's text: no wrapping, left to right.
  QTextOption textOption;
  textOption.setWrapMode(QTextOption::ManualWrap);
  textOption.setTextDirection(Qt::LeftToRight);
  textOption.setAlignment(Qt::AlignLeft);
  l.layout->setTextOption(textOption);
  // Drawn as laid out, not shaped once more for the drawing.
  l.layout->setCacheEnabled(true);
  l.layout->beginLayout();
  QTextLine line = l.layout->createLine();
  if (line.isValid()) line.setPosition(QPointF(0, 0));  // given no width, the line takes the text
  l.layout->endLayout();
  l.width = line.isValid() ? line.naturalTextWidth() : 0;
  l.size = l.layout->boundingRect().size().toSize();
  return laid_.emplace(text, std::move(l)).first->second;
}

MarksDelegate::MarksDelegate(GridView* view) : QStyledItemDelegate(view), view_(view) {}

bool MarksDelegate::Plain(const QStyleOptionViewItem& opt) {
  const Qt::Alignment horizontal = QStyle::visualAlignment(opt.direction, opt.displayAlignment) &
                                   (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter |
                                    Qt::AlignJustify);
  return !opt.text.isEmpty() && opt.direction == Qt::LeftToRight && horizontal == Qt::AlignLeft &&
         opt.textElideMode == Qt::ElideNone &&
         !(opt.features & (QStyleOptionViewItem::WrapText |
                           QStyleOptionViewItem::HasCheckIndicator |
                           QStyleOptionViewItem::HasDecoration)) &&
         // The style draws the focus frame over the text, and an editor's frame under it.
         !(opt.state & (QStyle::State_HasFocus | QStyle::State_Editing));
}

void MarksDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (!takeText_) return;
  takeText_ = false;
  if (!Plain(*option)) return;
  taken_ = *option;
  option->text.clear();
}

void MarksDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
  takeText_ = true;
  taken_.reset();
  QStyledItemDelegate::paint(painter, option, index);
  takeText_ = false;
  if (taken_) DrawText(painter, *taken_);
  if (view_->cellMark)
    PaintCellMark(painter, option.rect, view_->cellMark(index.row() + 1, index.column() + 1),
                  option.state & QStyle::State_Selected);
}

void MarksDelegate::DrawText(QPainter* painter, const QStyleOptionViewItem& opt) const {
  const QWidget* widget = opt.widget;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  // The style's place for a cell's text: the cell less its margins, the text's box aligned in it.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
  const LaidTexts::Laid& laid = texts_.Get(opt.text, opt.font);
  const QPoint at =
      QStyle::alignedRect(opt.direction, opt.displayAlignment, laid.size, textRect).topLeft();
  // What is too long is cut at the cell's edge, as the style cuts it; a text that fits needs no
  // clip.
  const bool clip = laid.width > textRect.width() || laid.size.height() > opt.rect.height();
  const QPen pen = painter->pen();
  if (clip) {
    painter->save();
    painter->setClipRect(opt.rect, Qt::IntersectClip);
  }
  painter->setPen(opt.palette.color(TextColorGroup(opt), opt.state & QStyle::State_Selected
                                                             ? QPalette::HighlightedText
                                                             : QPalette::Text));
  laid.layout->draw(painter, at);
  if (clip) painter->restore();
  painter->setPen(pen);
}

}  // namespace tv
