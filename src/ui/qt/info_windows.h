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

// The about window's lines beside the name: the version as the program states it everywhere
// ("0.30_5 alpha"), the support web address, the mail address and the installed README
// (empty: no README line).
struct AboutLines {
  QString version;
  QString web;
  QString mail;
  QString readme;
};
// This program's lines, with the README at `readme` (empty when there is none).
AboutLines ProgramAboutLines(const QString& readme);

// The about window: the name, "version <version>", the signature line and the blue lines of
// the web address, the mail address and the README; a click on one of them calls `open` with
// its target (the web address, a mailto: link, the README's file URL) (Lab4Click).
std::unique_ptr<QDialog> MakeAboutForm(QWidget* parent, const AboutLines& lines,
                                       std::function<void(const QString& url)> open);

}  // namespace tv
