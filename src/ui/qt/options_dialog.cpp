#include "ui/qt/options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tv {
namespace {

// The four address forms, the same in both address groups.
QStringList AddressItems() {
  // The order carries the meaning: an item's index plus one is the stored address length, so item
  // 0 stands for 1 and item 3 for 4. Moving an item changes what an existing setting selects.
  return {QStringLiteral("Full link address (z:net/node.point)"),
          QStringLiteral("Short link address (net/node.point)"),
          QStringLiteral("Short link address (node.point)"),
          QStringLiteral("Shortest link address (.point)")};
}

// checkedId() is -1 when no button is checked. RadioGroup hands out ids from 0, so the sign alone
// tells a choice from none.
int Chosen(const QButtonGroup* g, int whenNone) {
  const int id = g->checkedId();
  return id < 0 ? whenNone : id;
}

}  // namespace

TForm5::TForm5(const Settings& shown, const QString& settingsPath, QWidget* parent)
    : QDialog(parent), shown_(shown) {
  setObjectName(QStringLiteral("Form5"));
  setWindowTitle(QStringLiteral("Options"));
  // A fixed dialog border: the dialog takes the size its controls need and keeps it.
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* columns = new QHBoxLayout;
  columns->addLayout(LeftColumn(shown));
  columns->addLayout(RightColumn(shown));
  auto* all = new QVBoxLayout(this);
  all->addLayout(columns);
  all->addLayout(SettingsFileRow(settingsPath));
  all->addLayout(Buttons());
  all->setSizeConstraint(QLayout::SetFixedSize);
}

// The address lengths, the log and the password list.
QLayout* TForm5::LeftColumn(const Settings& shown) {
  auto* left = new QVBoxLayout;
  radio1_ =
      RadioGroup(left, "RadioGroup1", QStringLiteral("Address length in config"), AddressItems(),
                 shown.AddressLength - 1, QStringLiteral("Address length when save config"));
  radio3_ = RadioGroup(left, "RadioGroup3", QStringLiteral("Address length on screen"),
                       AddressItems(), shown.AddressLengthS - 1);
  auto* box2 = new QGroupBox(this);
  box2->setObjectName(QStringLiteral("GroupBox2"));
  auto* box2Layout = new QVBoxLayout(box2);
  CheckBox(box2Layout, 2, QStringLiteral("Log"), shown.LogEnabled);
  CheckBox(box2Layout, 6, QStringLiteral("Don't touch passwordlist"), !shown.PasswordlistTouch);
  left->addWidget(box2);
  left->addStretch();
  return left;
}

// When sqafix.cfg is saved, the passwords, and how the grids show things.
QLayout* TForm5::RightColumn(const Settings& shown) {
  auto* right = new QVBoxLayout;
  radio2_ = RadioGroup(
      right, "RadioGroup2", QStringLiteral("SqaFix.cfg save:"),
      {QStringLiteral("Never"), QStringLiteral("Only if changed"), QStringLiteral("Always")},
      shown.SqafixConfigSave, QStringLiteral("Situation when save SqaFix config"));
  radio4_ = RadioGroup(right, "RadioGroup4", QStringLiteral(" Passwords policy "),
                       {QStringLiteral("Don't think about passwords"),
                        QStringLiteral("Keep all passwords in passwordlist"),
                        QStringLiteral("Stay all passwords in sqafix.cfg")},
                       shown.PasswordsPolicy);
  auto* box1 = new QGroupBox(this);
  box1->setObjectName(QStringLiteral("GroupBox1"));
  auto* box1Layout = new QVBoxLayout(box1);
  CheckBox(box1Layout, 1, QStringLiteral("Show passive link"), shown.ShowPassiveLinks);
  CheckBox(box1Layout, 3, QStringLiteral("Add \".0\" for nodes"), shown.PointZero);
  CheckBox(box1Layout, 4, QStringLiteral("Maximize on startup"), shown.Maximize);
  CheckBox(box1Layout, 5, QStringLiteral("Auto width"), shown.AutoWidth);
  CheckBox(box1Layout, 7, QStringLiteral("Show notes"), shown.ShowNote);
  CheckBox(box1Layout, 8, QStringLiteral("Keep '-$'"), shown.KeepDollar);
  right->addWidget(box1);
  right->addStretch();
  return right;
}

// Which file these settings live in: read-only, but it can be selected and copied.
QLayout* TForm5::SettingsFileRow(const QString& settingsPath) {
  auto* file = new QLineEdit(settingsPath, this);
  file->setObjectName(QStringLiteral("SettingsFile"));
  file->setReadOnly(true);
  // Shows a long path from its beginning; the cursor would otherwise stand at the end.
  file->setCursorPosition(0);
  file->setFocusPolicy(Qt::ClickFocus);
  auto* fileRow = new QFormLayout;
  fileRow->addRow(QStringLiteral("Settings file:"), file);
  return fileRow;
}

QLayout* TForm5::Buttons() {
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("Button1"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("Button2"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);  // Escape rejects as well
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addStretch();
  ok->setFocus();
  return buttons;
}

QButtonGroup* TForm5::RadioGroup(QBoxLayout* into, const char* name, const QString& caption,
                                 const QStringList& items, int checked, const QString& hint) {
  auto* box = new QGroupBox(caption, this);
  box->setObjectName(QString::fromUtf8(name));
  if (!hint.isEmpty()) box->setToolTip(hint);
  auto* layout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], box);
    b->setObjectName(QStringLiteral("%1_%2").arg(QString::fromUtf8(name)).arg(i));
    // An index outside the list checks no button, and the group's checkedId() stays -1.
    b->setChecked(i == checked);
    group->addButton(b, i);
    layout->addWidget(b);
  }
  into->addWidget(box);
  return group;
}

// `number` is used twice, in the object name and as the index in checks_, so it has to be unique
// and from 1 to 8; slot 0 stays empty.
QCheckBox* TForm5::CheckBox(QBoxLayout* into, int number, const QString& caption, bool checked) {
  auto* c = new QCheckBox(caption, this);
  c->setObjectName(QStringLiteral("CheckBox%1").arg(number));
  c->setChecked(checked);
  into->addWidget(c);
  checks_[static_cast<size_t>(number)] = c;
  return c;
}

Settings TForm5::Values() const {
  Settings v = shown_;
  v.AddressLength = Chosen(radio1_, shown_.AddressLength - 1) + 1;
  v.SqafixConfigSave = Chosen(radio2_, shown_.SqafixConfigSave);
  v.AddressLengthS = Chosen(radio3_, shown_.AddressLengthS - 1) + 1;
  v.PasswordsPolicy = Chosen(radio4_, shown_.PasswordsPolicy);
  v.ShowPassiveLinks = checks_[1]->isChecked();
  v.LogEnabled = checks_[2]->isChecked();
  v.PointZero = checks_[3]->isChecked();
  v.Maximize = checks_[4]->isChecked();
  v.AutoWidth = checks_[5]->isChecked();
  v.PasswordlistTouch = !checks_[6]->isChecked();
  v.ShowNote = checks_[7]->isChecked();
  v.KeepDollar = checks_[8]->isChecked();
  return v;
}

}  // namespace tv
