// Sizes that let a window manager show a dialog's whole title: the decoration draws the title
// in a bold face beside the window's buttons, and a dialog sized to its contents alone is often
// narrower than that ("Add n…hoarea").
#pragma once

#include <QString>

class QBoxLayout;
class QMessageBox;
class QWidget;

namespace tv {

// The width a top-level `w` needs for `title` to show whole in its title bar: the title in the
// bold window font, the window buttons and the frame; at most the width of the screen.
int TitleFitWidth(const QWidget* w, const QString& title);

// Makes a message box at least as wide as its title needs (the box sizes itself from its layout
// when shown, so the width goes into the layout).
void KeepTitleWhole(QMessageBox& box);
// The same for a dialog laid out by `outer`, its top-level layout.
void KeepTitleWhole(QWidget* dialog, QBoxLayout* outer);

}  // namespace tv
