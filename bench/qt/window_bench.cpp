// Times the windowed start on a generated configuration the way a desktop runs the program:
// the real executable (which loads its window module from beside itself), under an X server
// with a window manager and a session bus, beside what its start is made of.
//
//   xvfb-run -a -s '-screen 0 1920x1080x24' dbus-run-session --
//     sh -c 'openbox & sleep 1; build-rel/bench/qt/window_bench /tmp/hub'
//
// (one command line: Xvfb, a session bus, the openbox window manager, then the benchmark).
//
//   window_bench DIR [ROUNDS] [--tallivar PATH]... [--trace]
//
// DIR holds tallivar.ini and the files it names (bench/gen_config makes them). Each --tallivar
// names an executable to time (by default the build tree's src/tallivar); several are timed in
// the same rounds, so that two builds meet the same machine. Every figure is a fresh process
// started by this one and timed from its spawn:
//   bare Qt window  a QMainWindow with an empty QTableView, maximised (this program's --bare),
//                   until its first paint;
//   batch load      the executable in batch mode on the files: -RO for a link subscribed
//                   nowhere in every area, which reads both files and changes nothing (checked),
//                   until it exits;
//   the window      the executable's window on the files (maximised, as the settings say),
//                   until its first paint; with AutoWidth off and on.
// A first paint is seen from outside, as one more X client: the X server's DAMAGE extension
// reports every change of the contents of the new top-level window of the process, and the
// first that covers the window's middle (the central widget) is the paint. The bare window and
// the program are seen the same way; the process is then ended. Each round runs every variant
// once, each round starting at the next variant, so that none always follows the same one.
// Each figure is the median (q1, best) of the rounds (default 11). The target: the window
// within 1.15 x (bare window + batch load).
//
// Then, in a process of this build (--repaint): the program's window on the files, maximised;
// the areas grid's full screen of cells repainted, and a page down to new cells with its
// repaint (target: 16 ms).
//
// --trace prints every change the display reports and lets the processes' output through.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/ini.h"
#include "core/session.h"
#include "startup/startup.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/main_window.h"
#include "ui/qt/paint_watch.h"
#include "ui/qt/qt_platform.h"
#include "x_watch.h"

extern char** environ;

namespace {

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The bare window: made and shown as a Qt example makes and shows its main window.
int RunBare(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setCentralWidget(new QTableView(&window));
  window.setWindowState(window.windowState() | Qt::WindowMaximized);
  window.show();
  return app.exec();
}

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

void WaitForPaint(QWidget* w) {
  bool painted = false;
  tv::AfterNextPaint(w, [&] { painted = true; });
  w->update();
  while (!painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Series {
  std::vector<double> ms;
  double At(double q) const {
    std::vector<double> v = ms;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
  }
  double Median() const { return At(0.5); }
  double Q1() const { return At(0.25); }
  double Best() const { return At(0); }
};

void PrintSeries(const char* name, const Series& s, const char* after = "") {
  std::printf("  %-34s %7.1f ms  (q1 %6.1f, best %6.1f)%s\n", name, s.Median(), s.Q1(), s.Best(),
              after);
}

// The program's window made in this process on the settings file `ini`, maximised: a full
// screen of the areas grid's cells repainted, and a page down to cells not shown before.
int RunRepaint(int argc, char** argv, const std::string& ini, int rounds) {
  QApplication app(argc, argv);
  tv::QtPlatform platform;
  tv::Session s(platform, ini);
  if (!tv::Startup(s, {}).runWindow) return 1;
  tv::MainWindow w(s);
  tv::FinishStartup(s);
  w.setWindowState(w.windowState() | Qt::WindowMaximized);
  w.show();
  QTableView* v = w.areasView();
  QWidget* viewport = v->viewport();
  WaitForPaint(viewport);
  // The window manager's maximising may come after the first paint.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  WaitForPaint(viewport);
  const int rows = v->rowAt(viewport->height() - 1) - v->rowAt(0) + 1;
  const int cols = v->columnAt(viewport->width() - 1) - v->columnAt(0) + 1;
  Series repaint, page;
  QScrollBar* bar = v->verticalScrollBar();
  for (int round = 0; round < rounds; ++round) {
    QElapsedTimer t;
    t.start();
    viewport->repaint();
    repaint.ms.push_back(Ms(t));
    QCoreApplication::processEvents();
    t.start();
    bar->setValue(bar->value() + bar->pageStep());
    viewport->repaint();
    page.ms.push_back(Ms(t));
    QCoreApplication::processEvents();
  }
  std::printf("in one process of this build (%d areas, %d links; a screen of %d x %d cells):\n",
              s.store.AreaCount(), s.store.LinkList.Count(), rows, cols);
  PrintSeries("areas grid, full repaint", repaint,
              repaint.Median() <= 16 ? "  within 16 ms" : "  OVER 16 ms");
  PrintSeries("page down to new cells, repaint", page,
              page.Median() <= 16 ? "  within 16 ms" : "  OVER 16 ms");
  std::fflush(stdout);
  std::_Exit(0);  // the store of a hub is not worth freeing
}

// What a file of the hub looked like: the batch load must leave every one as it was.
std::map<std::string, std::string> Stamps(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    struct stat st {};
    if (::stat(e.path().c_str(), &st) != 0) continue;
    out[e.path().string()] = std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " " +
                             std::to_string(st.st_mtim.tv_sec) + "." +
                             std::to_string(st.st_mtim.tv_nsec);
  }
  return out;
}

class Bench {
 public:
  explicit Bench(bool trace) : trace_(trace) {}

  // Spawns `args` with TALLIVAR_INI=`ini`; gives the time from the spawn to its first paint
  // (`window`) or to its exit, in ms. Its output is let through with `trace` or `speaks`.
  double Run(const std::vector<std::string>& args, const std::string& ini, bool window,
             bool speaks = false) {
    // The display server and the window manager are through with the run before's window.
    usleep(150 * 1000);
    watch_.Drain();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "TALLIVAR_INI=", 13) != 0) env.emplace_back(*e);
    env.push_back("TALLIVAR_INI=" + ini);
    std::vector<char*> argp, envp;
    for (const std::string& a : args) argp.push_back(const_cast<char*>(a.c_str()));
    argp.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (!trace_ && !speaks) {
      posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    }
    const int64_t start = NowNs();
    pid_t pid = 0;
    if (posix_spawn(&pid, argp[0], &fa, nullptr, argp.data(), envp.data()) != 0) {
      std::fprintf(stderr, "window_bench: cannot start %s\n", argp[0]);
      std::exit(1);
    }
    posix_spawn_file_actions_destroy(&fa);
    int64_t end = -1;
    if (window) {
      end = watch_.FirstPaint(pid, 30000, trace_, start);
      kill(pid, SIGTERM);  // what comes after the first paint is not timed
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!window) {
      end = NowNs();
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "window_bench: %s failed (status %d)\n", argp[0], status);
        std::exit(1);
      }
    }
    if (end < 0) {
      std::fprintf(stderr, "window_bench: %s showed no window (status %d)\n", argp[0], status);
      std::exit(1);
    }
    const double ms = static_cast<double>(end - start) / 1e6;
    if (trace_) {
      std::printf("  %s: %.1f ms\n", argp[0], ms);
      std::fflush(stdout);
    }
    return ms;
  }

  XWatch& watch() { return watch_; }

 private:
  bool trace_;
  XWatch watch_;
};

// The settings file of DIR with AutoWidth as given, in `scratch`.
std::string IniWithAutoWidth(const std::string& dir, const std::string& scratch, bool on) {
  const std::string path = scratch + (on ? "/autowidth-on.ini" : "/autowidth-off.ini");
  std::filesystem::copy_file(dir + "/tallivar.ini", path,
                             std::filesystem::copy_options::overwrite_existing);
  tv::IniFile(path).WriteBool("Interface", "AutoWidth", on);
  return path;
}

struct Variant {
  std::string name;
  std::vector<std::string> args;
  std::string ini;
  bool window = true;
  Series series;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--bare") == 0) return RunBare(1, argv);
  if (argc >= 4 && std::strcmp(argv[1], "--repaint") == 0)
    return RunRepaint(1, argv, argv[2], std::max(1, std::atoi(argv[3])));
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: window_bench DIR [ROUNDS] [--tallivar PATH]... [--trace]\n");
    return 2;
  }
  const std::string dir = argv[1];
  int rounds = 11;
  bool trace = false;
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  std::vector<std::string> programs;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tallivar") == 0 && i + 1 < argc)
      programs.push_back(std::filesystem::absolute(argv[++i]).string());
    else if (std::strcmp(argv[i], "--trace") == 0)
      trace = true;
    else
      rounds = std::max(1, std::atoi(argv[i]));
  }
  if (programs.empty())
    programs.push_back(
        std::filesystem::path(self).parent_path().parent_path().parent_path() / "src" / "tallivar");

  char scratchName[] = "/tmp/window_bench-XXXXXX";
  if (!mkdtemp(scratchName)) return 1;
  const std::string scratch = scratchName;
  const std::string off = IniWithAutoWidth(dir, scratch, false);
  const std::string on = IniWithAutoWidth(dir, scratch, true);
  Bench bench(trace);
  const std::string wm = bench.watch().WindowManager();
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");

  // A link subscribed nowhere: clearing its read-only mark in every area changes nothing.
  const std::vector<std::string> batchArgs = {"-RO", "1:1/1", "*", "-va"};
  std::vector<Variant> variants;
  variants.push_back({"bare Qt window", {self, "--bare"}, off, true, {}});
  for (const std::string& exe : programs) {
    std::vector<std::string> batch = {exe};
    batch.insert(batch.end(), batchArgs.begin(), batchArgs.end());
    variants.push_back({"batch load", batch, off, false, {}});
    variants.push_back({"the window, AutoWidth off", {exe}, off, true, {}});
    variants.push_back({"the window, AutoWidth on", {exe}, on, true, {}});
  }
  // A node's settings file is complete after its first run, which writes the missing keys back;
  // each executable runs once on each file before the rounds.
  for (const std::string& exe : programs)
    for (const std::string& ini : {off, on}) {
      std::vector<std::string> batch = {exe};
      batch.insert(batch.end(), batchArgs.begin(), batchArgs.end());
      bench.Run(batch, ini, false);
    }

  const auto before = Stamps(dir);
  const size_t n = variants.size();
  for (int round = 0; round < rounds; ++round)
    for (size_t k = 0; k < n; ++k) {
      Variant& v = variants[(static_cast<size_t>(round) + k) % n];
      v.series.ms.push_back(bench.Run(v.args, v.ini, v.window));
    }
  if (Stamps(dir) != before) {
    std::fprintf(stderr, "window_bench: the batch load changed the files in %s\n", dir.c_str());
    return 1;
  }

  std::printf("%s; screen %s; window manager: %s; session bus: %s\n", dir.c_str(),
              bench.watch().ScreenSize().c_str(), wm.empty() ? "NONE" : wm.c_str(),
              bus && *bus ? "yes" : "NONE");
  if (wm.empty() || !(bus && *bus))
    std::printf("  (not as a desktop runs the program: see the head of bench/qt/window_bench.cpp)\n");
  std::printf("median (q1, best) of %d rounds, from spawn to the first paint (batch: to exit)\n",
              rounds);
  const Series& bare = variants[0].series;
  PrintSeries(variants[0].name.c_str(), bare);
  for (size_t p = 0; p < programs.size(); ++p) {
    std::printf("%s\n", programs[p].c_str());
    const Series& batch = variants[1 + 3 * p].series;
    const double sum = bare.Median() + batch.Median();
    PrintSeries(variants[1 + 3 * p].name.c_str(), batch);
    std::printf("  %-34s %7.1f ms\n", "bare + batch", sum);
    for (size_t k = 2; k <= 3; ++k) {
      const Variant& v = variants[1 + 3 * p + k - 1];
      char verdict[80];
      std::snprintf(verdict, sizeof verdict, "  %.2f x bare + batch%s", v.series.Median() / sum,
                    v.series.Median() <= 1.15 * sum ? "" : "  OVER 1.15");
      PrintSeries(v.name.c_str(), v.series, verdict);
    }
  }
  std::fflush(stdout);

  bench.Run({self, "--repaint", off, std::to_string(rounds)}, off, false, true);
  std::filesystem::remove_all(scratch);
  return 0;
}
