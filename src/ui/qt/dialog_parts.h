// What the choosers and the text dialogs are made of: the row of buttons under them, each of
// which gives the command its result (2 is Cancel, which the close box and Escape give too), and
// the text boxes with their labels.
#pragma once

#include <string>
#include <utility>
#include <vector>

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QLineEdit;

namespace tv {

// The buttons side by side, each named by its caption, the first the default; a press sets
// `*result` to the button's result and accepts `dialog`. `*result` stays as it is (2) when the
// dialog is closed otherwise.
QHBoxLayout* ResultButtons(QDialog* dialog, const std::vector<std::pair<std::string, int>>& buttons,
                           int* result);

// Ends the layout of a dialog of fixed size: a little space, the buttons, and the width its
// title needs.
void EndFixedDialog(QDialog* dialog, QBoxLayout* outer,
                    const std::vector<std::pair<std::string, int>>& buttons, int* result);

// One text box per prompt added to `layout`, named "Text0", "Text1", ..., each under its prompt
// as a label (an empty prompt gives none).
std::vector<QLineEdit*> AddTextBoxes(QDialog* dialog, QBoxLayout* layout,
                                     const std::vector<std::string>& prompts);
// The boxes' texts, in UTF-8.
std::vector<std::string> TextsOf(const std::vector<QLineEdit*>& boxes);

}  // namespace tv
