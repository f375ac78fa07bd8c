#include "ui/qt/work_windows.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/qt/dialog_sizes.h"

namespace tv {
namespace {

QRect ScreenOf(const QWidget* w) {
  const QScreen* screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

// What a message box puts around its text: the title bar, the margins, the icon's side and
// the button row.
constexpr int kBoxAroundText = 160;

}  // namespace

ProgressWindow::ProgressWindow(const QString& caption, QWidget* over) : QDialog(over) {
  setObjectName(QStringLiteral("DeletionProgress"));
  setWindowTitle(caption);
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                 ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
  setWindowModality(Qt::WindowModal);
  text_ = new QLabel(this);
  text_->setObjectName(QStringLiteral("ProgressText"));
  text_->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  // As wide as the longest count it says, so that it keeps its size while it counts.
  const QMargins m = layout->contentsMargins();
  const int width = std::max(
      QFontMetrics(font()).horizontalAdvance(QStringLiteral("Deleting echoareas 1000 of 1000")) +
          10 + m.left() + m.right(),
      TitleFitWidth(this, caption));
  setFixedSize(width, std::max(60, text_->sizeHint().height() + m.top() + m.bottom()));
}

void ProgressWindow::Say(const QString& text) {
  text_->setText(text);
  // A longer text than the one the window was made for widens it.
  const QMargins m = layout()->contentsMargins();
  if (const int need = text_->sizeHint().width() + m.left() + m.right(); need > width())
    setFixedWidth(need);
  if (!isVisible()) {
    if (QWidget* over = parentWidget()) {
      const QRect g = over->geometry();
      move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
    show();
  }
  repaint();
  // The window system's paint and map requests, so that the window shows while the work goes
  // on; keys and clicks wait.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool MessageFitsOnScreen(const QString& text, const QWidget* w) {
  const QRect screen = ScreenOf(w);
  // A message box wraps its text at half the screen's width (at most 500 pixels) once it is
  // wider than that.
  const int wrap = std::min(screen.width() / 2, 500);
  const QFontMetrics fm(w ? w->font() : QApplication::font());
  const QRect need = fm.boundingRect(QRect(0, 0, wrap, 0), Qt::TextWordWrap, text);
  return need.height() + kBoxAroundText <= screen.height();
}

LongMessageBox::LongMessageBox(const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("LongMessage"));
  setWindowTitle(title);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("LongMessageText"));
  text_->setReadOnly(true);
  text_->setPlainText(text);
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->setObjectName(QStringLiteral("LongMessageButtons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(buttons);
  // Two thirds of the screen: room for many lines, and the window still looks like a message.
  const QRect screen = ScreenOf(parent);
  resize(std::max(TitleFitWidth(this, title), std::min(screen.width() * 2 / 3, 700)),
         screen.height() * 2 / 3);
  buttons->button(QDialogButtonBox::Ok)->setFocus();
}

}  // namespace tv
