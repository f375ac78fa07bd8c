/*
 * Supplies the shared parts of dialogs: buttons that write a number through the caller's pointer,
 * text boxes under optional labels, and a fixed-size ending. The widgets belong to the dialog; the
 * returned pointers are only for access.
 */
#include "ui/qt/dialog_parts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/qt/dialog_sizes.h"

namespace tv {

QHBoxLayout* ResultButtons(QDialog* dialog, const std::vector<std::pair<std::string, int>>& buttons,
                           int* result) {
  // The row has no parent yet; the caller has to add it to a layout.
  auto* row = new QHBoxLayout;
  bool first = true;
  for (const auto& [caption, r] : buttons) {
    auto* b = new QPushButton(QString::fromStdString(caption), dialog);
    b->setObjectName(QString::fromStdString(caption));
    if (first) b->setDefault(true);
    first = false;
    // The number is copied but `result` is kept as a pointer, so its target must live as long as
    // the buttons can be pressed. It is written before accept(), which ends the dialog. Cancel
    // accepts too, so only the number tells the buttons apart.
    QObject::connect(b, &QPushButton::clicked, dialog, [dialog, result, value = r] {
      *result = value;
      dialog->accept();
    });
    row->addWidget(b, 1);
  }
  return row;
}

void EndFixedDialog(QDialog* dialog, QBoxLayout* outer,
                    const std::vector<std::pair<std::string, int>>& buttons, int* result) {
  outer->addSpacing(8);
  outer->addLayout(ResultButtons(dialog, buttons, result));
  KeepTitleWhole(dialog, outer);
  // The dialog now follows its layout's size hint, which includes the title's width added just
  // above.
  outer->setSizeConstraint(QLayout::SetFixedSize);
}

std::vector<QLineEdit*> AddTextBoxes(QDialog* dialog, QBoxLayout* layout,
                                     const std::vector<std::string>& prompts) {
  std::vector<QLineEdit*> boxes;
  for (size_t i = 0; i < prompts.size(); ++i) {
    auto* box = new QLineEdit(dialog);
    box->setObjectName(QStringLiteral("Text%1").arg(i));
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);
    if (!prompts[i].empty()) {
      auto* label = new QLabel(QString::fromStdString(prompts[i]), dialog);
      label->setBuddy(box);
      layout->addWidget(label);
    }
    layout->addWidget(box);
    // Boxes are kept in prompt order, so TextsOf gives text i for prompt i.
    boxes.push_back(box);
  }
  return boxes;
}

std::vector<std::string> TextsOf(const std::vector<QLineEdit*>& boxes) {
  std::vector<std::string> texts;
  for (const QLineEdit* box : boxes) texts.push_back(box->text().toStdString());
  return texts;
}

}  // namespace tv
