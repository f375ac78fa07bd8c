#include "ui/qt/dialog_sizes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QBoxLayout>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <algorithm>

namespace tv {
namespace {

// The window buttons beside the title (icon, minimise, maximise, close), each about a line of
// the title's font and a few pixels around it: decorations size their buttons to that font.
constexpr int kTitleButtons = 4;

}  // namespace

int TitleFitWidth(const QWidget* w, const QString& title) {
  QFont bold = w ? w->font() : QApplication::font();
  bold.setBold(true);
  const QFontMetrics fm(bold);
  const int buttons = kTitleButtons * (fm.height() + 10);
  const int frame = 2 * 10;
  int width = fm.horizontalAdvance(title) + buttons + frame;
  const QScreen* screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  if (screen) width = std::min(width, screen->availableGeometry().width());
  return width;
}

void KeepTitleWhole(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  // A row of its own under everything, as wide as the title needs and no height.
  const int margins = grid->contentsMargins().left() + grid->contentsMargins().right();
  grid->addItem(new QSpacerItem(std::max(0, TitleFitWidth(&box, box.windowTitle()) - margins), 0,
                                QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

void KeepTitleWhole(QWidget* dialog, QBoxLayout* outer) {
  const QMargins m = outer->contentsMargins();
  const int width = TitleFitWidth(dialog, dialog->windowTitle()) - m.left() - m.right();
  outer->addSpacerItem(
      new QSpacerItem(std::max(0, width), 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

}  // namespace tv
