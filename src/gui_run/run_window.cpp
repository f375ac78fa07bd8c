#include "gui_run/run_window.h"

#include <QApplication>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/command_line.h"
#include "core/session.h"
#include "startup/install_layout.h"
#include "startup/startup.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_platform.h"

namespace tv {
namespace {

// Runs `work` on a thread of its own, or here when no thread is to be had.
std::thread Beside(const std::function<void()>& work) {
  try {
    return std::thread(work);
  } catch (const std::system_error&) {
    work();
    return {};
  }
}

}  // namespace

int RunGui(int argc, char** argv) {
  // The executable has made sure that there is a display.
  const std::vector<std::string> params(argv + 1, argv + argc);
  const std::string exe = ExecutablePath(argv[0]);
  // The settings file --config names (the executable has seen that it is there), else the one
  // the lookup finds.
  const std::string config = ParseCommandLine(params).config;
  QtPlatform platform;
  Session session(platform,
                  config.empty() ? LocateSettingsFile(exe, SettingsEnv::FromProcess()) : config);
  session.readme = InstalledReadme(DirectoryOf(exe));

  // The settings and both configuration files (with the link index) are read on one thread
  // while the application opens the display and the window's widgets are made; the reading
  // says nothing, and touches nothing the widgets use, until it is joined.
  StartupReading reading;
  std::thread reader = Beside([&] { reading = ReadForStartup(session, RunMode::Window, true); });
  QApplication app(argc, argv);
  MainWindow window(session, MainWindow::kBeforeTheStore);
  // The start-up's message boxes, shown before the window, carry its icon too.
  QApplication::setWindowIcon(window.windowIcon());
  if (reader.joinable()) reader.join();

  // What the reading has to say, the help box for one or two parameters, or the reason the run
  // ends.
  const bool linkIndexBuilt = reading.linkIndexBuilt;
  const StartupResult r = Startup(session, params, std::move(reading));
  if (!r.runWindow) return r.exitCode;

  // The links page is not shown at first: its grid is filled once the window is on the screen.
  window.ShowTheStore(linkIndexBuilt && !r.filesChosen, true);
  QObject::connect(&window, &MainWindow::shutDown, [&session] { Shutdown(session); });
  platform.SetParentWidget(&window);
  platform.SetTitle(window.applicationTitle());
  // The password list and the notes, which may be shown (and events handled) in a dialog.
  FinishStartup(session);
  window.show();
  return app.exec();
}

}  // namespace tv
