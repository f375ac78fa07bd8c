/*
 * Builds a dialog of check boxes and text fields from a GroupDialog description and reads the
 * user's choices back as a GroupAnswer. The constructor makes a box for an offered letter and
 * leaves a null pointer in boxes_ for the others. ToState and FromState translate between the
 * stored bytes and Qt's check states on the way in and out. Answer reads the live widgets, so it
 * has to be called while the dialog exists.
 */
#include "ui/qt/group_dialog.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <vector>

#include "ui/chooser_layout.h"
#include "ui/qt/dialog_parts.h"
#include "ui/qt/dialog_sizes.h"

namespace tv {
namespace {

// Without the third state a preset of 2 becomes ticked and so comes back from FromState as 1.
// Passing PartiallyChecked on would make Qt turn the box tristate. Values other than 1 and 2 give
// unticked.
Qt::CheckState ToState(uint8_t v, bool threeState) {
  if (v == 1) return Qt::Checked;
  if (v == 2) return threeState ? Qt::PartiallyChecked : Qt::Checked;
  return Qt::Unchecked;
}

uint8_t FromState(Qt::CheckState st) {
  switch (st) {
    case Qt::Checked:
      return 1;
    case Qt::PartiallyChecked:
      return 2;
    case Qt::Unchecked:
      break;
  }
  return 0;
}

}  // namespace

// Qt's own cycle goes from unticked to greyed first, so tristate boxes step here instead.
void GroupCheckBox::nextCheckState() {
  if (!isTristate()) {
    QCheckBox::nextCheckState();
    return;
  }
  switch (checkState()) {
    case Qt::Unchecked:
      setCheckState(Qt::Checked);
      break;
    case Qt::Checked:
      setCheckState(Qt::PartiallyChecked);
      break;
    case Qt::PartiallyChecked:
      setCheckState(Qt::Unchecked);
      break;
  }
}

GroupChooser::GroupChooser(const GroupDialog& d, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("GroupDialog"));
  setWindowTitle(QString::fromStdString(d.caption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto make = [&](const QString& name, const QString& caption, uint8_t preset) {
    auto* box = new GroupCheckBox(caption, this);
    box->setObjectName(name);
    box->setTristate(d.threeState);
    box->setCheckState(ToState(preset, d.threeState));
    return box;
  };
  std::vector<QCheckBox*> order;
  for (size_t i = 0; i < 26; ++i) {
    if (!d.offered[i]) continue;
    // For example, i = 2 gives 'C', hence "GroupBox_C" and "Group C".
    const QChar letter(static_cast<char16_t>(u'A' + i));
    boxes_[i] = make(QStringLiteral("GroupBox_") + letter, QStringLiteral("Group ") + letter,
                     d.preset.boxes[i]);
    order.push_back(boxes_[i]);
  }
  all_ = make(QStringLiteral("AllGroups"), QStringLiteral("All Groups"), d.preset.all);
  order.push_back(all_);

  auto* grid = new QGridLayout;
  grid->setObjectName(QStringLiteral("GroupBoxes"));
  // Counts the "All Groups" box too: three offered letters give n = 4.
  const int n = static_cast<int>(order.size());
  int widest = 0;
  for (int i = 0; i < n; ++i) {
    const ChooserCell at = ChooserCellOf(i, n);
    // Left in its cell: a box is as wide as its caption, however wide the dialog grows.
    grid->addWidget(order[static_cast<size_t>(i)], at.row, at.col, Qt::AlignLeft);
    widest = std::max(widest, order[static_cast<size_t>(i)]->sizeHint().width());
  }
  // Columns of one width, as a table of letters reads best.
  for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnMinimumWidth(c, widest);

  // The texts of a list dialog, under the boxes.
  auto* texts = new QVBoxLayout;
  texts_ = AddTextBoxes(this, texts, d.textPrompts);

  auto* outer = new QVBoxLayout(this);
  outer->addLayout(grid);
  if (!texts_.empty()) outer->addSpacing(8);
  outer->addLayout(texts);
  // result_ is a member, so its address stays valid after the constructor returns.
  EndFixedDialog(this, outer, d.buttons, &result_);
  if (!texts_.empty()) texts_.front()->setFocus();
}

GroupAnswer GroupChooser::Answer() const {
  GroupAnswer a;
  a.result = result_;
  // A letter without a box keeps the value a new GroupAnswer holds, whatever its preset was.
  for (size_t i = 0; i < 26; ++i)
    if (boxes_[i]) a.boxes.boxes[i] = FromState(boxes_[i]->checkState());
  a.boxes.all = FromState(all_->checkState());
  a.texts = TextsOf(texts_);
  return a;
}

}  // namespace tv
