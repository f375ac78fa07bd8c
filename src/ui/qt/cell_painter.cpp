#include "ui/qt/cell_painter.h"

#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>
#include <cstring>

#include "ui/qt/grid_view.h"

namespace tv {
namespace {

// The styles that draw an item view's cell from QCommonStyle's parts: the background, the text
// laid out in one line and the focus frame.
bool DrawsPlainCells(const QStyle* style) {
  const char* name = style->metaObject()->className();
  return std::strcmp(name, "QFusionStyle") == 0 || std::strcmp(name, "QWindowsStyle") == 0;
}

// The colour group a cell's text is drawn in.
QPalette::ColorGroup TextColorGroup(const QStyleOptionViewItem& opt) {
  const QPalette::ColorGroup cg =
      opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
  return cg == QPalette::Normal && !(opt.state & QStyle::State_Active) ? QPalette::Inactive : cg;
}

}  // namespace

LaidTexts::Laid LaidTexts::LayOut(const QString& text, const QFont& font,
                                  Qt::LayoutDirection direction, Qt::Alignment alignment,
                                  int lineWidth) {
  Laid l;
  l.layout = std::make_unique<QTextLayout>(text, font);
  // One line, no wrapping and no eliding.
  QTextOption textOption;
  textOption.setWrapMode(QTextOption::ManualWrap);
  textOption.setTextDirection(direction);
  textOption.setAlignment(alignment);
  l.layout->setTextOption(textOption);
  // Drawn as laid out, not shaped once more for the drawing.
  l.layout->setCacheEnabled(true);
  l.layout->beginLayout();
  QTextLine line = l.layout->createLine();
  if (line.isValid()) {
    if (lineWidth >= 0) line.setLineWidth(lineWidth);
    line.setPosition(QPointF(0, 0));
  }
  // A line given no width takes the whole text.
  l.layout->endLayout();
  l.width = line.isValid() ? line.naturalTextWidth() : 0;
  l.size = l.layout->boundingRect().size().toSize();
  return l;
}

const LaidTexts::Laid& LaidTexts::Get(const QString& text, const QFont& font) {
  if (!(font == font_)) {
    laid_.clear();
    font_ = font;
  }
  auto it = laid_.find(text);
  if (it != laid_.end()) return it->second;
  if (laid_.size() >= kMaxTexts) laid_.clear();
  return laid_.emplace(text, LayOut(text, font, Qt::LeftToRight, Qt::AlignLeft, -1)).first->second;
}

MarksDelegate::MarksDelegate(GridView* view) : QStyledItemDelegate(view), view_(view) {}

size_t CellImages::KeyHash::operator()(const Key& k) const {
  return qHashMulti(0, k.text, k.size.width(), k.size.height(), k.at.x(), k.at.y(), k.pen,
                    k.background, static_cast<int>(k.format));
}

const QImage& CellImages::Get(const Key& key, const QFont& font, const QTextLayout& layout) {
  if (!(font == font_)) {
    images_.clear();
    bytes_ = 0;
    font_ = font;
  }
  auto it = images_.find(key);
  if (it != images_.end()) return it->second;
  QImage image(key.size, key.format);
  const size_t bytes = static_cast<size_t>(image.sizeInBytes());
  if (bytes_ + bytes > kMaxBytes) {
    images_.clear();
    bytes_ = 0;
  }
  image.fill(key.background);
  {
    QPainter painter(&image);
    painter.setPen(QColor::fromRgba(key.pen));
    layout.draw(&painter, key.at);
  }
  bytes_ += bytes;
  return images_.emplace(key, std::move(image)).first->second;
}

bool MarksDelegate::CopiesCell(const QPainter* p, QImage::Format& format, QRgb& background) const {
  // Painted by the raster engine into an image, in that image's pixels, plainly over what is
  // there.
  QPaintEngine* engine = p->paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster || p->opacity() != 1.0 ||
      p->compositionMode() != QPainter::CompositionMode_SourceOver)
    return false;
  const QPaintDevice* device = engine->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image ||
      device->devicePixelRatio() != 1.0)
    return false;
  const QTransform& t = p->deviceTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) ||
      t.dy() != std::floor(t.dy()))
    return false;
  // What is there is the viewport's own background, of one colour.
  const QWidget* viewport = view_->viewport();
  if (!viewport->autoFillBackground() || view_->alternatingRowColors()) return false;
  const QBrush& brush = viewport->palette().brush(viewport->backgroundRole());
  if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255) return false;
  format = static_cast<const QImage*>(device)->format();
  // An image of one, two or 256 colours draws text as no copy of a cell would.
  const QPixelFormat pixels = QImage::toPixelFormat(format);
  if (pixels.colorModel() != QPixelFormat::RGB || pixels.bitsPerPixel() < 16) return false;
  background = brush.color().rgba();
  return true;
}

void MarksDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
  const QWidget* widget = option.widget;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  if (DrawsPlainCells(style)) {
    QStyleOptionViewItem opt = option;
    // The model has a text for each cell and nothing else to say.
    opt.index = index;
    opt.text = QString::fromStdString(view_->grid().Cell(index.row() + 1, index.column() + 1));
    opt.features |= QStyleOptionViewItem::HasDisplay;
    PaintPlain(painter, opt, style);
  } else {
    QStyledItemDelegate::paint(painter, option, index);
  }
  if (view_->cellMark)
    PaintCellMark(painter, option.rect, view_->cellMark(index.row() + 1, index.column() + 1),
                  option.state & QStyle::State_Selected);
}

void MarksDelegate::PaintPlain(QPainter* p, QStyleOptionViewItem& opt, const QStyle* style) const {
  const QWidget* widget = opt.widget;
  // The text stands in the cell less the style's margins, aligned as the view aligns it.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
  const Qt::Alignment alignment = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
  // A text that starts at the cell's left edge stands where a line of the text's own width
  // puts it: it is laid out once for every cell that shows it.
  const bool fromLeft =
      opt.direction == Qt::LeftToRight &&
      (alignment & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify)) ==
          Qt::AlignLeft;
  LaidTexts::Laid own;
  const LaidTexts::Laid* laid = nullptr;
  if (!opt.text.isEmpty()) {
    if (fromLeft) {
      laid = &texts_.Get(opt.text, opt.font);
    } else {
      own = LaidTexts::LayOut(opt.text, opt.font, opt.direction, alignment, textRect.width());
      laid = &own;
    }
  }
  // Where the text stands.
  const QPoint at =
      laid
          ? QStyle::alignedRect(opt.direction, opt.displayAlignment, laid->size, textRect).topLeft()
          : QPoint();
  const bool focus = opt.state & QStyle::State_HasFocus;
  CellImages::Key key;
  if (laid && fromLeft && !focus && !(opt.state & QStyle::State_Selected) &&
      opt.backgroundBrush.style() == Qt::NoBrush && CopiesCell(p, key.format, key.background)) {
    key.text = opt.text;
    key.size = opt.rect.size();
    key.at = at - opt.rect.topLeft();
    key.pen = opt.palette.color(TextColorGroup(opt), QPalette::Text).rgba();
    p->drawImage(opt.rect.topLeft(), images_.Get(key, opt.font, *laid->layout));
    return;
  }
  // What is too long is cut at the cell's edge; a text that fits needs no clip.
  const bool clip =
      focus ||
      (laid && (laid->width > textRect.width() || laid->size.height() > opt.rect.height()));
  if (clip) {
    p->save();
    p->setClipRect(opt.rect, Qt::IntersectClip);
  }
  // The style's background of an item (PE_PanelItemViewItem) is the selection's or the item's
  // own brush: a cell with neither has none to draw.
  if ((opt.state & QStyle::State_Selected) || opt.backgroundBrush.style() != Qt::NoBrush)
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, p, widget);
  if (laid) {
    p->setPen(opt.palette.color(TextColorGroup(opt), opt.state & QStyle::State_Selected
                                                         ? QPalette::HighlightedText
                                                         : QPalette::Text));
    laid->layout->draw(p, at);
  }
  if (focus) {
    QStyleOptionFocusRect o;
    o.QStyleOption::operator=(opt);
    o.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
    o.state |= QStyle::State_KeyboardFocusChange;
    o.state |= QStyle::State_Item;
    const QPalette::ColorGroup cg =
        opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    o.backgroundColor = opt.palette.color(
        cg, opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &o, p, widget);
  }
  if (clip) p->restore();
}

}  // namespace tv
