#include "ui/qt/module/run_window.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QScreen>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/startup.h"
#include "core/heap_steps.h"
#include "core/install_layout.h"
#include "core/parallel.h"
#include "core/session.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/main_window.h"
#include "ui/qt/paint_watch.h"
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

// The raster engine splits each long fill (a line or frame edge of many pixels, a tall gradient)
// over the global thread pool and waits for the parts. The first paint is a few dozen such small
// fills, and waking a dozen threads for each costs more than the drawing: two threads take the
// parts until the window is on the screen, started here while the files are being read, and the
// pool has its own size back after the first paint.
constexpr int kFirstPaintThreads = 2;

void StartFirstPaintThreads() {
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setMaxThreadCount(kFirstPaintThreads);
  // Each task keeps its thread until all have started, so that the pool starts them all; the
  // caller goes on at once.
  struct Gate {
    std::mutex m;
    std::condition_variable cv;
    int started = 0;
  };
  const auto gate = std::make_shared<Gate>();
  for (int i = 0; i < kFirstPaintThreads; ++i) {
    pool->start([gate] {
      std::unique_lock lock(gate->m);
      if (++gate->started == kFirstPaintThreads) gate->cv.notify_all();
      // A thread the pool could not start keeps the other waiting only briefly.
      gate->cv.wait_for(lock, std::chrono::milliseconds(50),
                        [&] { return gate->started >= kFirstPaintThreads; });
    });
  }
}

}  // namespace

int RunGui(int argc, char** argv, const std::function<void(MainWindow&)>& made) {
  // The executable has made sure that there is a display.
  const std::vector<std::string> params(argv + 1, argv + argc);
  // Fontconfig reads its configuration and its lists of fonts the first time a font is asked
  // for, milliseconds of the window's construction; read beside the application's start, they
  // are there when the window's first widget measures its font.
  // The workers of the reading's shares are started beside it too.
  std::thread fonts = Beside([] {
    StartWorkers(WorkerCount(8) - 1);
    FcInit();
  });
  SetLargeHeapSteps(true);
  QtPlatform platform;
  Session session(platform,
                  LocateSettingsFile(ExecutablePath(argv[0]), SettingsEnv::FromProcess()));
  // The settings and both configuration files are read while the application starts (it opens
  // the display and loads the fonts); what the reading has to say waits for the application.
  StartupReading reading;
  // The link index is built with the reading.
  std::atomic<bool> read{false};
  std::thread reader = Beside([&] {
    reading = ReadForStartup(session, params, true);
    read = true;
  });
  QApplication app(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON.png")));
  MainWindow window(session, MainWindow::kBeforeTheStore);
  // While the files are still being read: the window's native window (made otherwise by the
  // maximised state or by show()) and the threads its first paint fills with, then the
  // characters that the column widths need.
  window.winId();
  const int poolSize = QThreadPool::globalInstance()->maxThreadCount();
  StartFirstPaintThreads();
  AfterNextPaint(window.areasView()->viewport(),
                 [poolSize] { QThreadPool::globalInstance()->setMaxThreadCount(poolSize); });
  window.grids().widths.MeasureAsciiWhile([&read] { return !read.load(); });
  for (std::thread* t : {&reader, &fonts})
    if (t->joinable()) t->join();
  // The help box for one or two parameters, or the reason the run ends.
  const bool linkIndexBuilt = reading.linkIndexBuilt;
  const StartupResult r = Startup(session, params, std::move(reading));
  if (!r.runWindow) return r.exitCode;

  // The links page is not shown at first: its grid is filled once the window is on the screen.
  window.ShowTheStore(linkIndexBuilt, true);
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
  if (made) made(window);
  window.show();
  SetLargeHeapSteps(false);
  return app.exec();
}

}  // namespace tv
