// The group chooser: one box "Group <letter>" per offered letter and "All Groups" last, in
// columns filled top to bottom, with the buttons the command gives under them. Greyed (partly
// checked) is the third state where the command allows it: read-only access to the group.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <array>
#include <vector>

#include "core/platform.h"

class QLineEdit;

namespace tv {

// A box that goes unticked -> ticked -> greyed -> unticked when clicked, so that a first click
// gives full access and read-only access is one more click.
class GroupCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override;
};

class GroupChooser : public QDialog {
  Q_OBJECT

 public:
  // The widgets: "GroupBox_<letter>" and "AllGroups" for the boxes, "Text0", "Text1", ... for
  // the text boxes, each button named by its caption.
  GroupChooser(const GroupDialog& d, QWidget* parent);
  // The button pressed (2 when the dialog was closed otherwise) and the boxes as left.
  GroupAnswer Answer() const;

 private:
  std::array<QCheckBox*, 26> boxes_{};
  QCheckBox* all_ = nullptr;
  std::vector<QLineEdit*> texts_;  // GroupDialog::textPrompts
  int result_ = 2;
};

}  // namespace tv
