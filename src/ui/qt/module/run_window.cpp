#include "ui/qt/module/run_window.h"

#include <QApplication>
#include <QScreen>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/install_layout.h"
#include "core/session.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_platform.h"

namespace tv {

int RunGui(int argc, char** argv) {
  // The executable has made sure that there is a display.
  const std::vector<std::string> params(argv + 1, argv + argc);
  QApplication app(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
  QtPlatform platform;
  Session session(platform,
                  LocateSettingsFile(ExecutablePath(argv[0]), SettingsEnv::FromProcess()));
  // Settings, log, both configuration files; the help box for one or two parameters.
  const StartupResult r = Startup(session, params);
  if (!r.runWindow) return r.exitCode;

  MainWindow window(session);
  QObject::connect(&window, &MainWindow::shutDown, [&session] { Shutdown(session); });
  platform.SetParentWidget(&window);
  platform.SetTitle(window.applicationTitle());
  // The password list and the notes.
  FinishStartup(session);
  // Without a window manager (a bare X server) the maximised state alone does not size the
  // window; give it the screen's available area as well.
  if (window.isMaximized() || (window.windowState() & Qt::WindowMaximized)) {
    if (QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
  }
  window.show();
  return app.exec();
}

}  // namespace tv
