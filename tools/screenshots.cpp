// Makes the README's pictures from the bundled example: the main window on its areas page
// (read-only, passive and passthru marks in view) and on its links page, the information
// window, the legend, the about window and the Options dialog. The windows are the program's
// own, opened through their commands; each modal one is photographed once it is up and then
// closed.
//
//   screenshots <examples directory> <output directory>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "core/session.h"
#include "startup/startup.h"
#include "ui/options.h"
#include "ui/qt/info_windows.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_platform.h"

namespace {

QString out;

void Save(QWidget* w, const char* name) {
  QApplication::processEvents();
  const QString path = out + QLatin1Char('/') + QLatin1String(name);
  if (!w->grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Runs `open`, which shows a modal window, photographs that window and closes it.
void SaveModal(const char* name, const std::function<void()>& open) {
  QTimer::singleShot(300, [name] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      std::fprintf(stderr, "no window for %s\n", name);
      return;
    }
    Save(modal, name);
    if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
  });
  open();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <examples directory> <output directory>\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  out = QString::fromLocal8Bit(argv[2]);
  // A scratch copy of the example, so the bundled files stay as they are.
  QTemporaryDir scratch;
  const QDir examples(QString::fromLocal8Bit(argv[1]));
  for (const QString& f : examples.entryList(QDir::Files))
    QFile::copy(examples.filePath(f), scratch.filePath(f));
  QDir::setCurrent(scratch.path());

  tv::QtPlatform platform;
  tv::Session s(platform, scratch.filePath(QStringLiteral("tallivar.ini")).toStdString());
  if (!tv::Startup(s, {}).runWindow) return 1;
  tv::MainWindow w(s);
  platform.SetParentWidget(&w);
  platform.SetTitle(w.applicationTitle());
  tv::FinishStartup(s);
  w.setWindowState(Qt::WindowNoState);
  w.resize(1000, 470);
  w.show();

  // The current cell on a read-only subscription of SU.GENERAL, 2:5020/1042.
  tv::AreasGrid& areas = w.grids().StringGrid1;
  for (int r = 1; r < areas.RowCount(); ++r) {
    if (areas.Cell(r, 1) != "SU.GENERAL") continue;
    for (int c = 2; c < areas.ColCount(); ++c)
      if (areas.CellMarkAt(r, c) == tv::AreasGrid::CellMark::ReadOnly) areas.SetCurrent(r, c);
  }
  Save(&w, "window-areas.png");
  SaveModal("info.png", [&] { w.ShowInfo(); });
  SaveModal("legend.png", [&] { w.Legend1Click(); });
  // The about window and the Options dialog as an installed program shows them: with the
  // README to click and the settings in the user's configuration directory.
  SaveModal("about.png", [&] {
    tv::MakeAboutForm(
        &w, tv::ProgramAboutLines(QStringLiteral("/usr/share/doc/tallivar/README.md")), {})
        ->exec();
  });
  SaveModal("options.png", [&] {
    platform.OptionsDialog(s.settings, "/home/sysop/.config/tallivar/tallivar.ini");
  });

  w.grids().SetActivePage(tv::Page::Links);
  w.grids().StringGrid2.SetCurrent(2, 2);
  Save(&w, "window-links.png");
  w.grids().SetActivePage(tv::Page::Areas);
  return 0;
}
