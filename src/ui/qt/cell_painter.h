// The grids' cells as the style paints an item view's text cells, drawn faster than the style
// draws them, with the read-only and passive bars over them.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <cstddef>
#include <memory>
#include <unordered_map>

namespace tv {

class GridView;

// Texts laid out once for drawing. A hub's screen shows the same few hundred link addresses in
// cell after cell, and a scroll shows again most of what the screen showed: laying a text out
// (shaping it) costs more than drawing its glyphs.
class LaidTexts {
 public:
  struct Laid {
    std::unique_ptr<QTextLayout> layout;  // one line at (0, 0)
    qreal width = 0;                      // the text's advance
    QSize size;                           // the layout's bounding rectangle, rounded
  };

  // `text` in `font` as one line: left to right, in the line's alignment `alignment` of
  // `lineWidth` (or of the text's own width when that is negative).
  static Laid LayOut(const QString& text, const QFont& font, Qt::LayoutDirection direction,
                     Qt::Alignment alignment, int lineWidth);
  // `text` in `font` left to right and left-aligned, laid out the first time it is asked for.
  // The answer stands until the next call: a text in another font forgets all texts laid out
  // before, and so does one beyond kMaxTexts (a screen shows a few thousand cells at the most).
  const Laid& Get(const QString& text, const QFont& font);

  static constexpr size_t kMaxTexts = 4096;

 private:
  std::unordered_map<QString, Laid> laid_;
  QFont font_;
};

// Cells drawn once as images. A cell that shows the text a cell of its size showed before, in
// the same colours on the same plain background, is copied from that cell's image: drawing a
// text blends every pixel of its glyphs, copying an image copies its lines. The image is drawn
// as the cell itself would be, on the background the cell would have, so that the copy is the
// same to the pixel.
class CellImages {
 public:
  struct Key {
    QString text;
    QSize size;    // the cell's
    QPoint at;     // where the text stands in the cell
    QRgb pen = 0;  // the text's colour
    QRgb background = 0;
    QImage::Format format = QImage::Format_Invalid;  // the image painted into
    bool operator==(const Key& o) const {
      return text == o.text && size == o.size && at == o.at && pen == o.pen &&
             background == o.background && format == o.format;
    }
  };
  // The image of the cell, drawn with `layout` (in `font`) at key.at the first time. A key in
  // another font forgets all images; so does one beyond kMaxBytes of images.
  const QImage& Get(const Key& key, const QFont& font, const QTextLayout& layout);

  static constexpr size_t kMaxBytes = size_t{16} << 20;

 private:
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  std::unordered_map<Key, QImage, KeyHash> images_;
  size_t bytes_ = 0;
  QFont font_;
};

// Paints a cell as the style paints an item view's text cell, with the read-only and passive
// bars over it. With the styles whose cells are their background, their text and the focus
// frame (Fusion, Windows) the text is drawn here, laid out once for all the cells that show it,
// where the style would lay it out several times for every cell; any other style draws the
// cell itself.
class MarksDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit MarksDelegate(GridView* view);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  // The cell as the style would draw it, for the styles named above.
  void PaintPlain(QPainter* painter, QStyleOptionViewItem& opt, const QStyle* style) const;

  // Whether a cell painted by `p` may be copied from an image of it: then `format` is the image
  // format `p` paints into and `background` the viewport's plain colour under the cell.
  bool CopiesCell(const QPainter* p, QImage::Format& format, QRgb& background) const;

  GridView* view_;
  mutable LaidTexts texts_;
  mutable CellImages images_;
};

}  // namespace tv
