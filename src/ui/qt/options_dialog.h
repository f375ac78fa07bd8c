// TForm5, the Options dialog: twelve of the settings as three address and save radio groups, the
// passwords policy and eight check boxes, with the settings file's path shown read-only. The
// controls keep their designed names so that tests find them.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "core/settings.h"

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QLayout;

namespace tv {

class TForm5 : public QDialog {
  Q_OBJECT

 public:
  TForm5(const Settings& shown, const QString& settingsPath, QWidget* parent = nullptr);

  // The settings it was opened with, the twelve as the controls show them now. A radio group
  // with no item chosen (its value in the settings file was out of range) keeps the value it was
  // opened with.
  Settings Values() const;

 private:
  QLayout* LeftColumn(const Settings& shown);
  QLayout* RightColumn(const Settings& shown);
  QLayout* SettingsFileRow(const QString& settingsPath);
  QLayout* Buttons();
  // A group box of radio buttons named `name`, item `checked` chosen; its buttons get the ids
  // 0, 1, ... in order.
  QButtonGroup* RadioGroup(QBoxLayout* into, const char* name, const QString& caption,
                           const QStringList& items, int checked, const QString& hint = {});
  QCheckBox* CheckBox(QBoxLayout* into, int number, const QString& caption, bool checked);

  Settings shown_;
  QButtonGroup* radio1_ = nullptr;      // AddressLength
  QButtonGroup* radio2_ = nullptr;      // SqafixConfigSave
  QButtonGroup* radio3_ = nullptr;      // AddressLengthS
  QButtonGroup* radio4_ = nullptr;      // PasswordsPolicy
  std::array<QCheckBox*, 9> checks_{};  // CheckBox1..CheckBox8 at their numbers
};

}  // namespace tv
