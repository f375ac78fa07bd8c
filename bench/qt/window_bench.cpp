// Times the windowed start on a generated configuration, beside the load alone that the batch
// mode does, in the same run:
//
//   QT_QPA_PLATFORM=offscreen window_bench DIR [ROUNDS]
//
// DIR holds tallivar.ini and the files it names (bench/gen_config makes them). Reported: the
// load alone (settings, both readers), start to the first painted window, one full refill of
// the areas grid with its repaint, "Repaint" (both grids and the link index), and a scroll to
// the last row. Each figure is the best of ROUNDS (default 3).
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "core/session.h"
#include "app/startup.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_platform.h"

namespace {

// Notes when a widget has been painted.
class PaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted = true;
    return false;
  }
};

void WaitForPaint(QWidget* w, PaintWatch& watch) {
  watch.painted = false;
  w->update();
  while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QCoreApplication::processEvents();  // the paint has run to its end
}

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_bench DIR [ROUNDS]\n");
    return 2;
  }
  const std::string ini = std::string(argv[1]) + "/tallivar.ini";
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  QApplication app(argc, argv);
  tv::QtPlatform platform;

  double load = 1e18, ready = 1e18, refill = 1e18, repaint = 1e18, scroll = 1e18;
  int areas = 0, links = 0;
  for (int round = 0; round < rounds; ++round) {
    {
      QElapsedTimer t;
      t.start();
      tv::Session s(platform, ini);
      if (!tv::Startup(s, {}).runWindow) return 1;
      load = std::min(load, Ms(t));
      areas = s.store.AreaCount();
      links = s.store.LinkList.Count();
    }
    QElapsedTimer t;
    t.start();
    tv::Session s(platform, ini);
    if (!tv::Startup(s, {}).runWindow) return 1;
    auto w = std::make_unique<tv::MainWindow>(s);
    w->resize(1280, 900);
    PaintWatch watch;
    QWidget* viewport = w->areasView()->viewport();
    viewport->installEventFilter(&watch);
    w->show();
    while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    ready = std::min(ready, Ms(t));

    t.restart();
    w->grids().StringGrid1.WritetoGrid();
    WaitForPaint(viewport, watch);
    refill = std::min(refill, Ms(t));

    t.restart();
    w->Repaint1Click();
    WaitForPaint(viewport, watch);
    repaint = std::min(repaint, Ms(t));

    t.restart();
    w->areasView()->scrollToBottom();
    w->areasView()->horizontalScrollBar()->setValue(
        w->areasView()->horizontalScrollBar()->maximum());
    WaitForPaint(viewport, watch);
    scroll = std::min(scroll, Ms(t));
    viewport->removeEventFilter(&watch);
    w->hide();
  }
  std::printf("areas %d, links %d, best of %d rounds\n", areas, links, rounds);
  std::printf("load alone (batch mode's start-up)  %9.1f ms\n", load);
  std::printf("start to first painted window      %9.1f ms  (%.2f x load)\n", ready, ready / load);
  std::printf("areas grid refill + repaint        %9.1f ms\n", refill);
  std::printf("Repaint (both grids, link index)   %9.1f ms\n", repaint);
  std::printf("scroll to the last row and column  %9.1f ms\n", scroll);
  return 0;
}
