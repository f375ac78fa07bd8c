// Times the windowed start on a generated configuration beside what it is made of, in one run:
//
//   xvfb-run -a window_bench DIR [ROUNDS] [--tallivar PATH]
//   QT_QPA_PLATFORM=offscreen window_bench DIR [ROUNDS] [--tallivar PATH]
//
// DIR holds tallivar.ini and the files it names (bench/gen_config makes them). Every figure is a
// fresh process started by this one and timed from its spawn, the three side by side:
//   bare Qt window  a QMainWindow with an empty QTableView, started as the program starts its
//                   window, until it is shown and painted;
//   batch load      the batch mode on the same files (both read, nothing changed, exit);
//   the window      the program's windowed start on the files, until the areas grid is shown
//                   and painted; with AutoWidth off and on.
// The target is the window within bare + batch load. Each figure is the best of ROUNDS
// (default 5), the median beside it; the runs take turns, each round starting at the next one,
// so that a change in the machine's speed meets all of them alike. Then, in this process: a refill
// of the areas grid with its repaint, "Repaint" (both grids and the link index) and a scroll to the
// last row.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/ini.h"
#include "core/session.h"
#include "gui_run/run_window.h"
#include "startup/startup.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/main_window.h"
#include "ui/qt/paint_watch.h"
#include "ui/qt/qt_platform.h"

extern char** environ;

namespace {

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The child's report: the moment of the first paint, and what was shown.
void ReportPainted(int areas, int links) {
  std::printf("painted %lld %d %d\n", static_cast<long long>(NowNs()), areas, links);
  std::fflush(stdout);
  std::_Exit(0);  // what comes after the paint is not timed
}

// The bare window, made and shown the way the program makes and shows its own.
int RunBare(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  auto* table = new QTableView(&window);
  window.setCentralWidget(table);
  window.setWindowState(window.windowState() | Qt::WindowMaximized);
  if (QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
  tv::AfterNextPaint(table->viewport(), [] { ReportPainted(0, 0); });
  window.show();
  return app.exec();
}

// The program's windowed start, its settings file named by TALLIVAR_INI.
int RunWindow(int argc, char** argv) {
  return tv::RunGui(argc, argv, [&](tv::MainWindow& w) {
    tv::Session& s = w.grids().session();
    tv::AfterNextPaint(w.areasView()->viewport(),
                       [&s] { ReportPainted(s.store.AreaCount(), s.store.LinkList.Count()); });
  });
}

struct Child {
  double ms = 0;  // spawn to the report (or to the exit when it reports nothing)
  std::string report;
};

// Runs `args` with TALLIVAR_INI=`ini` added to the environment; its standard output is read.
// First a pause: the display server finishes with the window of the run before (a run ends
// right after its first paint), so that no run pays for another's.
Child Spawn(const std::vector<std::string>& args, const std::string& ini) {
  usleep(150 * 1000);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "TALLIVAR_INI=", 13) != 0) env.emplace_back(*e);
  env.push_back("TALLIVAR_INI=" + ini);
  std::vector<char*> argp, envp;
  for (const std::string& a : args) argp.push_back(const_cast<char*>(a.c_str()));
  argp.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) std::exit(1);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  const int64_t start = NowNs();
  pid_t pid = 0;
  if (posix_spawn(&pid, argp[0], &fa, nullptr, argp.data(), envp.data()) != 0) {
    std::fprintf(stderr, "window_bench: cannot start %s\n", argp[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  Child c;
  char buf[256];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    c.report.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const int64_t end = NowNs();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "window_bench: %s failed (status %d)\n", argp[0], status);
    std::exit(1);
  }
  long long at = 0;
  c.ms = static_cast<double>((std::sscanf(c.report.c_str(), "painted %lld", &at) == 1 ? at : end) -
                             start) /
         1e6;
  return c;
}

struct Series {
  std::vector<double> ms;
  double Best() const { return *std::min_element(ms.begin(), ms.end()); }
  double Median() const {
    std::vector<double> v = ms;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
};

// The settings file of DIR with AutoWidth as given, in `scratch`.
std::string IniWithAutoWidth(const std::string& dir, const std::string& scratch, bool on) {
  const std::string path = scratch + (on ? "/autowidth-on.ini" : "/autowidth-off.ini");
  std::filesystem::copy_file(dir + "/tallivar.ini", path,
                             std::filesystem::copy_options::overwrite_existing);
  tv::IniFile(path).WriteBool("Interface", "AutoWidth", on);
  return path;
}

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

void WaitForPaint(QWidget* w) {
  bool painted = false;
  tv::AfterNextPaint(w, [&] { painted = true; });
  w->update();
  while (!painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The grid operations, in this process, on the window made once.
void TimeOperations(int argc, char** argv, const std::string& ini, int rounds) {
  QApplication app(argc, argv);
  tv::QtPlatform platform;
  tv::Session s(platform, ini);
  if (!tv::Startup(s, {}).runWindow) std::exit(1);
  tv::MainWindow w(s);
  tv::FinishStartup(s);
  w.resize(1280, 900);
  QWidget* viewport = w.areasView()->viewport();
  w.show();
  WaitForPaint(viewport);
  // The best of the rounds of one step: `before` untimed, then `step` until the grid is painted.
  auto best = [&](const std::function<void()>& before, const std::function<void()>& step) {
    double ms = 1e18;
    for (int round = 0; round < rounds; ++round) {
      before();
      WaitForPaint(viewport);
      QElapsedTimer t;
      t.start();
      step();
      WaitForPaint(viewport);
      ms = std::min(ms, Ms(t));
    }
    return ms;
  };
  auto refillGrid = [&] { w.grids().StringGrid1.WritetoGrid(); };
  const double refill = best([] {}, refillGrid);
  const double repaint = best([] {}, [&] { w.Repaint1Click(); });
  const double scroll =
      best([&] { w.areasView()->scrollToTop(); },
           [&] {
             QTableView* v = w.areasView();
             v->scrollToBottom();
             v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->maximum());
           });
  // The same refill with the columns fitted to their texts.
  s.settings.AutoWidth = true;
  const double refillAuto = best([] {}, refillGrid);
  std::printf("in one process (AutoWidth off):\n");
  std::printf("  areas grid refill + repaint        %8.1f ms\n", refill);
  std::printf("  the same with AutoWidth on         %8.1f ms\n", refillAuto);
  std::printf("  Repaint (both grids, link index)   %8.1f ms\n", repaint);
  std::printf("  scroll to the last row and column  %8.1f ms\n", scroll);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--bare") == 0) return RunBare(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--window") == 0) return RunWindow(1, argv);
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: window_bench DIR [ROUNDS] [--tallivar PATH]\n");
    return 2;
  }
  const std::string dir = argv[1];
  int rounds = 5;
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  std::string tallivar =
      std::filesystem::path(self).parent_path().parent_path().parent_path() / "src" / "tallivar";
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tallivar") == 0 && i + 1 < argc)
      tallivar = argv[++i];
    else
      rounds = std::max(1, std::atoi(argv[i]));
  }

  char scratchName[] = "/tmp/window_bench-XXXXXX";
  if (!mkdtemp(scratchName)) return 1;
  const std::string scratch = scratchName;
  const std::string off = IniWithAutoWidth(dir, scratch, false);
  const std::string on = IniWithAutoWidth(dir, scratch, true);
  // A node's settings file is complete after its first run, which writes the missing keys back.
  Spawn({tallivar, "+RO", "1:1/1", "NO.SUCH.AREA", "-va"}, off);
  Spawn({tallivar, "+RO", "1:1/1", "NO.SUCH.AREA", "-va"}, on);

  Series bare, batch, windowOff, windowOn;
  std::string shown;
  // Each round starts at the next of the four, so that none always follows the same one (a
  // window's run is followed by the display server's work of closing it).
  for (int round = 0; round < rounds; ++round) {
    for (int k = 0; k < 4; ++k) {
      switch ((round + k) % 4) {
        case 0:
          bare.ms.push_back(Spawn({self, "--bare"}, off).ms);
          break;
        case 1:
          batch.ms.push_back(Spawn({tallivar, "+RO", "1:1/1", "NO.SUCH.AREA", "-va"}, off).ms);
          break;
        case 2: {
          const Child w = Spawn({self, "--window"}, off);
          windowOff.ms.push_back(w.ms);
          shown = w.report;
          break;
        }
        default:
          windowOn.ms.push_back(Spawn({self, "--window"}, on).ms);
      }
    }
  }
  int areas = 0, links = 0;
  long long at = 0;
  std::sscanf(shown.c_str(), "painted %lld %d %d", &at, &areas, &links);
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  std::printf("%d areas, %d links; Qt platform %s; best (median) of %d rounds, from spawn\n", areas,
              links, qpa && *qpa ? qpa : (std::getenv("DISPLAY") ? "xcb" : "default"), rounds);
  const double sum = bare.Best() + batch.Best();
  std::printf("  bare Qt window                %7.1f ms (%6.1f)\n", bare.Best(), bare.Median());
  std::printf("  batch mode's load             %7.1f ms (%6.1f)\n", batch.Best(), batch.Median());
  std::printf("  bare + batch                  %7.1f ms\n", sum);
  std::printf("  the window, AutoWidth off     %7.1f ms (%6.1f)  %s\n", windowOff.Best(),
              windowOff.Median(), windowOff.Best() <= sum ? "within bare + batch" : "OVER");
  std::printf("  the window, AutoWidth on      %7.1f ms (%6.1f)  %s\n", windowOn.Best(),
              windowOn.Median(), windowOn.Best() <= sum ? "within bare + batch" : "OVER");
  std::fflush(stdout);

  // As before every run: the display server may be resetting after the last one's window.
  usleep(150 * 1000);
  TimeOperations(argc, argv, off, rounds);
  std::filesystem::remove_all(scratch);
  return 0;
}
