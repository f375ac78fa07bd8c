// The main window's Help menu: the legend of the grid marks and the about window.
#include <QUrl>

#include "build_info.h"
#include "core/settings.h"
#include "ui/qt/info_windows.h"
#include "ui/qt/main_window.h"

namespace tv {

void MainWindow::Legend1Click() {
  const std::unique_ptr<QDialog> form = MakeLegendForm(this);
  form->exec();
}

void MainWindow::Abuot1Click() {
  const std::string& readme = s_.readme;
  const std::unique_ptr<QDialog> form =
      MakeAboutForm(this, QStringLiteral(TALLIVAR_VERSION), QString::fromStdString(readme),
                    [this] { Lab4Click(); });
  form->exec();
}

// Opens only what is there: the README of the install this program belongs to.
void MainWindow::Lab4Click() {
  const std::string& readme = s_.readme;
  if (readme.empty()) return;
  const std::string url =
      QUrl::fromLocalFile(QString::fromStdString(readme)).toString().toStdString();
  if (!s_.platform.OpenUrl(url)) s_.platform.ShowError("Can't open " + readme);
}

}  // namespace tv
