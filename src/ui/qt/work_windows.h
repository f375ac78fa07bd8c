// The two windows a long piece of work or a long result needs: the progress window that says
// how far the work has come while the window's thread does it, and the box for a message of
// hundreds of lines, which scrolls where a message box would run off the screen.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;

namespace tv {

// Not modal for the caller (it goes on working), but the window it stands over takes no input
// and no close request while it is shown.
class ProgressWindow : public QDialog {
  Q_OBJECT

 public:
  ProgressWindow(const QString& caption, QWidget* over);
  // Shows `text` (the first call shows the window over the middle of the one it stands over)
  // and paints it now; input waits until the work is done.
  void Say(const QString& text);

 private:
  QLabel* text_;
};

// Whether a message box with `text` would fit on the screen of `w`, wrapped as a message box
// wraps its text.
bool MessageFitsOnScreen(const QString& text, const QWidget* w);

// A read-only, scrollable text with an "OK" button.
class LongMessageBox : public QDialog {
  Q_OBJECT

 public:
  LongMessageBox(const QString& title, const QString& text, QWidget* parent);

 private:
  QPlainTextEdit* text_;
};

}  // namespace tv
