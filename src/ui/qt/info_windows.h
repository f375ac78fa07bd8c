// The legend and the about window: small fixed forms laid out at run time, shown modally by
// the Help menu. They change nothing.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace tv {

// The legend of the grid marks: four labels in the colours of the marks and an "Ok" button.
std::unique_ptr<QDialog> MakeLegendForm(QWidget* parent);

// The about window: the name, "version <version>", the signature line and, when `readmePath`
// is not empty, a blue line naming the README that calls `openReadme` when clicked (Lab4Click).
std::unique_ptr<QDialog> MakeAboutForm(QWidget* parent, const QString& version,
                                       const QString& readmePath, std::function<void()> openReadme);

}  // namespace tv
