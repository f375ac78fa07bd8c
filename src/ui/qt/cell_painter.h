// The grids' cells: drawn as the view's style draws an item view's cell, with the read-only and
// passive bars over them.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>

namespace tv {

class GridView;

// Texts laid out once for drawing. A hub's screen shows the same few hundred link addresses in
// a thousand cells, and the style lays a cell's text out three times at every paint (for its
// size, for its elision and for its drawing): most of the time a screen of cells takes.
class LaidTexts {
 public:
  struct Laid {
    std::unique_ptr<QTextLayout> layout;  // one line at (0, 0), left to right, as wide as the text
    qreal width = 0;                      // the text's advance
    QSize size;                           // the layout's bounding rectangle, rounded
  };

  // `text` in `font`, laid out the first time it is asked for. The answer stands until the next
  // call: a text in another font forgets all texts laid out before, and so does one beyond
  // kMaxTexts (a screen shows a few thousand cells at the most).
  const Laid& Get(const QString& text, const QFont& font);

  static constexpr size_t kMaxTexts = 4096;

 private:
  std::unordered_map<QString, Laid> laid_;
  QFont font_;
};

// Paints a cell with the base delegate, then the read-only and passive bars over it. The text of
// a plain cell (left to right, from the left edge, on one line, neither cut short nor the focus
// cell's) is left out of what the base delegate gives the style and drawn from its laid-out copy,
// where and as the style would draw it: in the cell less the style's margins, aligned as the view
// aligns it, in the palette's colour for the cell's state. Any other cell the style draws whole.
class MarksDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit MarksDelegate(GridView* view);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  // Whether the text of the cell `option` describes is drawn here.
  static bool Plain(const QStyleOptionViewItem& option);
  void DrawText(QPainter* painter, const QStyleOptionViewItem& option) const;

  GridView* view_;
  // Between paint and the base delegate's initStyleOption: paint asks for the text of a plain
  // cell (takeText_), and initStyleOption leaves it out of the style's option and keeps the cell
  // as the style would have drawn it (taken_).
  mutable bool takeText_ = false;
  mutable std::optional<QStyleOptionViewItem> taken_;
  mutable LaidTexts texts_;
};

}  // namespace tv
