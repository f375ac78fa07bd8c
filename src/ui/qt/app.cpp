#include "ui/qt/app.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/settings.h"
#include "core/startup.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_platform.h"

namespace tv {
namespace {

// Qt aborts the process when it finds no display; say what to do instead.
bool DisplayAvailable() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

}  // namespace

int RunGui(int argc, char** argv) {
  const std::vector<std::string> params(argv + 1, argv + argc);
  if (!DisplayAvailable()) {
    std::fprintf(stderr,
                 "Tallivar: no display found. Start the editor under a virtual X server "
                 "(xvfb-run -a %s), or use the batch mode: %s +RO|-RO <link> <areasmask> "
                 "[-v[a]]\n",
                 argv[0], argv[0]);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
  QtPlatform platform;
  Session session(platform, SettingsPathFor(ExecutablePath(argv[0])));
  // Settings, log, both configuration files; the help box for one or two parameters.
  const StartupResult r = Startup(session, params);
  if (!r.runWindow) return r.exitCode;

  MainWindow window(session);
  platform.SetParentWidget(&window);
  platform.SetTitle(window.applicationTitle());
  // Without a window manager (a bare X server) the maximised state alone does not size the
  // window; give it the screen's available area as well.
  if (window.isMaximized() || (window.windowState() & Qt::WindowMaximized)) {
    if (QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
  }
  window.show();
  return app.exec();
}

}  // namespace tv
