/*
 * Builds the widgets once, in the constructor, all owned through their Qt parents. The search text
 * and direction are kept only in text_ and down_; text() and down() read them, and Find Next
 * passes them on through find(). Closing merely hides the dialog, so Open() brings back the last
 * input.
 */
#include "ui/qt/find_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tv {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FindDialog1"));
  setWindowTitle(QStringLiteral("Find"));
  setModal(false);

  auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
  text_ = new QLineEdit(this);
  text_->setObjectName(QStringLiteral("FindText"));
  label->setBuddy(text_);

  auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
  auto* up = new QRadioButton(QStringLiteral("&Up"), direction);
  up->setObjectName(QStringLiteral("FindUp"));
  down_ = new QRadioButton(QStringLiteral("&Down"), direction);
  down_->setObjectName(QStringLiteral("FindDown"));
  // Radio buttons with the same parent exclude each other, so checking Up unchecks this one and
  // down_ alone tells the direction.
  down_->setChecked(true);
  auto* dirs = new QHBoxLayout(direction);
  dirs->addWidget(up);
  dirs->addWidget(down_);

  auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
  QPushButton* next =
      buttons->addButton(QStringLiteral("&Find Next"), QDialogButtonBox::AcceptRole);
  next->setObjectName(QStringLiteral("FindNext"));
  // Enter in the text field presses this button.
  next->setDefault(true);
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName(QStringLiteral("FindCancel"));
  // Hidden before the signal, so that a directly connected receiver runs with the dialog already
  // closed.
  connect(next, &QPushButton::clicked, this, [this] {
    hide();
    emit find(text(), down());
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(text_, 1);
  auto* left = new QVBoxLayout;
  left->addLayout(row);
  left->addWidget(direction);
  auto* all = new QHBoxLayout(this);
  all->addLayout(left, 1);
  all->addWidget(buttons);
}

QString FindDialog::text() const { return text_->text(); }

bool FindDialog::down() const { return down_->isChecked(); }

void FindDialog::Open() {
  // When the dialog is already visible, show() changes nothing and the next two calls bring it
  // forward.
  show();
  raise();
  activateWindow();
  text_->setFocus();
  text_->selectAll();
}

}  // namespace tv
