// The main window's Help menu: the legend of the grid marks and the about window.
#include "ui/qt/info_windows.h"
#include "ui/qt/main_window.h"

namespace tv {

void MainWindow::Legend1Click() {
  const std::unique_ptr<QDialog> form = MakeLegendForm(this);
  form->exec();
}

void MainWindow::Abuot1Click() {
  const std::unique_ptr<QDialog> form =
      MakeAboutForm(this, ProgramAboutLines(QString::fromStdString(s_.readme)),
                    [this](const QString& url) { Lab4Click(url.toStdString()); });
  form->exec();
}

// The about window's lines lead only where they say: the web address, a mail to the address,
// the README of the install this program belongs to.
void MainWindow::Lab4Click(const std::string& url) {
  if (url.empty()) return;
  if (!s_.platform.OpenUrl(url)) s_.platform.ShowError("Can't open " + url);
}

}  // namespace tv
