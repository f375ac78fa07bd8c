// The dialogs of the bulk commands: the link chooser (every link with its SysOp name, a filter,
// "All Links"), a dialog of text boxes (the substring box; the texts around a tag in a list)
// and the area flags dialog (three three-state rows for -$s, -$m and -$d).
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <array>
#include <optional>
#include <vector>

#include "core/platform.h"

class QLineEdit;
class QTreeWidget;

namespace tv {

class LinkChooser : public QDialog {
  Q_OBJECT

 public:
  // The widgets: "LinkFilter", "LinkBoxes" (a list of checkable rows: address, SysOp name),
  // "AllLinks", each button named by its caption.
  LinkChooser(const LinkDialog& d, QWidget* parent);
  LinkDialogAnswer Answer() const;
  // Shows only the links whose address or name holds `text` (without case); ticks stay.
  void Filter(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* filter_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QCheckBox* all_ = nullptr;
  int result_ = 2;
};

class TextsDialog : public QDialog {
  Q_OBJECT

 public:
  // The widgets: "Text0", "Text1", ... for the boxes, each button named by its caption.
  TextsDialog(const TextDialog& d, QWidget* parent);
  TextAnswer Answer() const;

 private:
  std::vector<QLineEdit*> boxes_;
  int result_ = 2;
};

class FlagsDialog : public QDialog {
  Q_OBJECT

 public:
  // The widgets: "FlagBox0".."FlagBox2" (three-state) and "FlagText0".."FlagText2"; typing a
  // value ticks its row.
  FlagsDialog(const std::string& caption, const FlagRows& rows, QWidget* parent);
  // The rows as left, after Ok; nullopt after Cancel or the close box.
  std::optional<FlagRows> Rows() const;

 private:
  std::array<QCheckBox*, 3> boxes_{};
  std::array<QLineEdit*, 3> texts_{};
  int result_ = 2;
};

}  // namespace tv
