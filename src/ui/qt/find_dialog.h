// FindDialog1: the find dialog, not modal. It asks for a text and a direction ("down" preset;
// no match-case or whole-word boxes), closes at every search and keeps its text for the next.
#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace tv {

class FindDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FindDialog(QWidget* parent);

  QString text() const;
  bool down() const;
  // Shows the dialog (or brings it forward) with its text selected.
  void Open();

 signals:
  // "Find Next": the dialog has closed; the search is the receiver's.
  void find(const QString& text, bool down);

 private:
  QLineEdit* text_;
  QRadioButton* down_;
};

}  // namespace tv
