// Times editing in the window on a generated configuration, each command started by the key or
// menu item a user would press and measured until the grid has been painted again:
//
//   QT_QPA_PLATFORM=offscreen edit_bench DIR [--no-log] [--runs N]
//
// DIR holds tallivar.ini and the files it names (bench/gen_config makes them). Reported, as the
// median of N runs (default 5): one cell toggle, one insert, one delete, a selection action over
// every cell, each sort, the undo of each, and type-ahead searches that find nothing. The log
// is written to edit_bench.log in DIR (emptied before each run, removed at the end) unless
// --no-log.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "startup/startup.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_platform.h"

namespace {

// The real platform, with the input boxes answered from a queue.
class BenchPlatform : public tv::QtPlatform {
 public:
  std::deque<std::string> inputs;
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&,
                                      bool) override {
    if (inputs.empty()) return std::nullopt;
    std::string a = inputs.front();
    inputs.pop_front();
    return a;
  }
  void ShowMessage(const std::string& text) override {
    std::fprintf(stderr, "message: %s\n", text.c_str());
  }
};

class PaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted = true;
    return false;
  }
};

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void KeyClick(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
              const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QCoreApplication::sendEvent(w, &press);
  QCoreApplication::sendEvent(w, &release);
}

struct Bench {
  tv::MainWindow& w;
  PaintWatch& watch;
  int runs;
  std::string logPath;

  // Runs until the grid has painted what the command changed (at most two seconds).
  void Painted() {
    QElapsedTimer t;
    t.start();
    while (!watch.painted && t.elapsed() < 2000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if (!watch.painted) std::fprintf(stderr, "  (nothing was painted)\n");
  }
  void Settle() {
    QCoreApplication::processEvents();
    watch.painted = false;
  }

  // `setup` untimed; then `command` and Edit › Undo, each with its repaint. A command that
  // `changes` nothing (a search that finds nothing) is timed alone, with nothing to paint.
  void Time(const char* name, const std::function<void()>& setup,
            const std::function<void()>& command, double limit, bool changes = true) {
    std::vector<double> doing, undoing;
    for (int i = 0; i < runs; ++i) {
      if (!logPath.empty()) std::remove(logPath.c_str());
      setup();
      Settle();
      const size_t steps = w.grids().history.Index();
      QElapsedTimer t;
      t.start();
      command();
      if (changes) Painted();
      doing.push_back(Ms(t));
      if (std::getenv("EDIT_BENCH_VERBOSE")) std::fprintf(stderr, "  %s %.2f\n", name, Ms(t));
      if (!changes) continue;
      if (w.grids().history.Index() == steps) {
        std::fprintf(stderr, "%s: the command did nothing\n", name);
        std::exit(1);
      }
      Settle();
      t.restart();
      w.findChild<QAction*>(QStringLiteral("Undo1"))->trigger();
      Painted();
      undoing.push_back(Ms(t));
    }
    const double d = Median(doing);
    if (changes) {
      const double u = Median(undoing);
      std::printf("%-40s %8.2f ms   undo %8.2f ms   (target %3.0f ms)%s\n", name, d, u, limit,
                  d > limit || u > limit ? "  OVER" : "");
    } else {
      std::printf("%-40s %8.2f ms                      (target %3.0f ms)%s\n", name, d, limit,
                  d > limit ? "  OVER" : "");
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: edit_bench DIR [--no-log] [--runs N]\n");
    return 2;
  }
  bool log = true;
  int runs = 5;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-log") == 0) log = false;
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
      runs = std::max(1, std::atoi(argv[++i]));
  }
  const std::string dir = argv[1];
  QApplication app(argc, argv);
  BenchPlatform platform;
  tv::Session s(platform, dir + "/tallivar.ini");
  if (!tv::Startup(s, {}).runWindow) return 1;
  const std::string logPath = log ? dir + "/edit_bench.log" : std::string();
  s.log = tv::Log(logPath, log, false);

  tv::MainWindow w(s);
  w.resize(1280, 900);
  tv::GridView* view = w.areasView();
  PaintWatch watch;
  // The cells and the number column (where the passthru mark is).
  view->viewport()->installEventFilter(&watch);
  view->verticalHeader()->viewport()->installEventFilter(&watch);
  w.show();
  while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  view->setFocus();

  tv::AreasGrid& grid = w.grids().StringGrid1;
  const int n = s.store.AreaCount();
  std::printf("%d areas, %d links, %d subscriptions at most per area; log %s\n", n,
              s.store.LinkList.Count(), s.store.MaxLinks, log ? "on" : "off");
  Bench b{w, watch, runs, logPath};
  // The cell is made current the way a click does, and scrolled into view.
  auto cell = [&](int row, int col) { return [&grid, row, col] { grid.SetCurrent(row, col); }; };
  const int mid = n / 2;
  // An area with fewer links than the most, where an insert rewrites its row only; when every
  // area has the most, the insert adds a link column to the whole grid.
  int shortRow = mid;
  for (int r = 1; r <= n; ++r)
    if (static_cast<int>(s.store.Area(r - 1).Links.size()) < s.store.MaxLinks) {
      shortRow = r;
      break;
    }

  b.Time(
      "toggle one cell (Space)", cell(mid, 2), [&] { KeyClick(view, Qt::Key_Space); }, 16);
  b.Time(
      "toggle passthru (Ctrl+P)", cell(mid, 1),
      [&] { KeyClick(view, Qt::Key_P, Qt::ControlModifier); }, 16);
  b.Time(
      "insert one link (Insert)", cell(shortRow, 1),
      [&] {
        platform.inputs.push_back("7:7/7.7");
        KeyClick(view, Qt::Key_Insert);
      },
      16);
  b.Time(
      "delete one link (Delete)", cell(mid, 2), [&] { KeyClick(view, Qt::Key_Delete); }, 16);
  b.Time(
      "R/O on every cell (Space on a block)",
      [&] {
        QItemSelectionModel* sel = view->selectionModel();
        const QAbstractItemModel* m = view->model();
        view->setCurrentIndex(m->index(0, 0));
        sel->select(
            QItemSelection(m->index(0, 0), m->index(m->rowCount() - 1, m->columnCount() - 1)),
            QItemSelectionModel::ClearAndSelect);
      },
      [&] { KeyClick(view, Qt::Key_Space); }, 100);
  // The block stays selected: every cell copied (the clipboard's own work included).
  b.Time(
      "copy every cell (Ctrl+C)", [] {}, [&] { KeyClick(view, Qt::Key_C, Qt::ControlModifier); },
      1000, false);
  for (auto [name, item] :
       {std::pair{"sort by name", "byName1"}, std::pair{"sort by group", "byGroup1"},
        std::pair{"sort by description", "byDescription1"},
        std::pair{"sort by number of links", "byNumberoflinks1"}})
    b.Time(
        name, [] {}, [&, item = item] { w.findChild<QAction*>(item)->trigger(); }, 100);

  // Type-ahead: "9999" typed, then from the first cell the fifth 9, which no cell holds (the
  // address-like text makes every link cell be looked at); a letter no cell holds skips them.
  auto typed = [&](const char* text) {
    return [&, text] {
      KeyClick(view, Qt::Key_Left);  // empties the search text
      for (const char* c = text; *c; ++c)
        KeyClick(view, 0, Qt::NoModifier, QString(QChar::fromLatin1(*c)));
      grid.SetCurrent(1, 1);
    };
  };
  b.Time(
      "type-ahead, nothing found (9999 + 9)", typed("9999"),
      [&] { KeyClick(view, 0, Qt::NoModifier, QStringLiteral("9")); }, 100, false);
  b.Time(
      "type-ahead, nothing found (a letter)", typed(""),
      [&] { KeyClick(view, 0, Qt::NoModifier, QString::fromUtf8("Ж")); }, 100, false);
  if (!logPath.empty()) std::remove(logPath.c_str());
  return 0;
}
