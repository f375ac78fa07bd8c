// Times the link chooser of the bulk commands as a hub's sysop meets it:
//
//   chooser_bench [LINKS] [--runs N]
//
// LINKS links (default 500, each with a SysOp name) are offered; reported, as the median of N
// runs (default 7): the time from the call until the dialog has painted itself, and the time of
// each keystroke of a filter typed into it until the list has painted again. Run it under the
// display the window would use (Xvfb with a window manager, or QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ui/qt/paint_watch.h"
#include "ui/qt/qt_platform.h"

namespace {

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Processes events until the next paint of `w` has run to its end (at most two seconds).
void UntilPainted(QWidget* w) {
  bool painted = false;
  tv::AfterNextPaint(w, [&painted] { painted = true; });
  QElapsedTimer limit;
  limit.start();
  while (!painted && limit.elapsed() < 2000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

int main(int argc, char** argv) {
  int links = 500, runs = 7;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
      runs = std::max(1, std::atoi(argv[++i]));
    else
      links = std::max(0, std::atoi(argv[i]));
  }
  QApplication app(argc, argv);
  tv::QtPlatform platform;
  tv::LinkDialog d;
  d.caption = "Choose Link(s)";
  d.buttons = {{"Ok", 1}, {"Cancel", 2}};
  for (int i = 0; i < links; ++i)
    d.links.emplace_back("2:" + std::to_string(5000 + i % 90) + "/" + std::to_string(i) + ".0",
                         "SysOp Number " + std::to_string(i));
  const char* typed = "5020/1";
  std::vector<double> open, keys;
  for (int run = 0; run < runs; ++run) {
    QElapsedTimer t;
    double opened = 0;
    QTimer::singleShot(0, [&] {
      QWidget* w = QApplication::activeModalWidget();
      QWidget* list = w->findChild<QTreeWidget*>("LinkBoxes")->viewport();
      UntilPainted(list);
      opened = Ms(t);
      auto* filter = w->findChild<QLineEdit*>("LinkFilter");
      for (const char* c = typed; *c; ++c) {
        QElapsedTimer k;
        k.start();
        filter->insert(QString(QLatin1Char(*c)));
        UntilPainted(list);
        keys.push_back(Ms(k));
      }
      w->close();
    });
    t.start();
    platform.ChooseLinks(d);
    open.push_back(opened);
  }
  std::printf("link chooser, %d links: opened and painted %.1f ms, a filter keystroke %.2f ms "
              "(worst %.2f ms)\n",
              links, Median(open), Median(keys), *std::max_element(keys.begin(), keys.end()));
  return 0;
}
