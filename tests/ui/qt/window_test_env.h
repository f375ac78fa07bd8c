// The window tests' common set-up: one QApplication for the process, and a session that has
// been through the start-up on the example configuration with a scripted platform.
#pragma once

#include <QApplication>
#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "startup/startup.h"
#include "support/scripted_platform.h"
#include "ui/qt/example_config.h"
#include "ui/qt/main_window.h"

namespace tvtest {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "test_qt";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

struct WindowEnv {
  explicit WindowEnv(int addressLengthS = 1, bool debug = false)
      : cfg(WriteExampleConfig(dir, addressLengthS, debug)), session(platform, cfg.ini) {
    App();
    started = tv::Startup(session, {});
  }
  // The window as the windowed run makes it: the start-up finished after its construction, the
  // shut-down run when it closes.
  tv::MainWindow& Open() {
    window = std::make_unique<tv::MainWindow>(session);
    QObject::connect(window.get(), &tv::MainWindow::shutDown, [this] { tv::Shutdown(session); });
    tv::FinishStartup(session);
    return *window;
  }
  std::string Log() const { return ReadFile(cfg.log); }

  TempDir dir;
  ExampleConfig cfg;
  tv::ScriptedPlatform platform;
  tv::Session session;
  tv::StartupResult started;
  std::unique_ptr<tv::MainWindow> window;
};

}  // namespace tvtest
