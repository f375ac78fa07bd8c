#include "ui/qt/paint_watch.h"

#include <QEvent>
#include <QTimer>
#include <utility>

namespace tv {
namespace {

// Watches one paint of its parent, then calls back and goes.
class PaintWatch : public QObject {
 public:
  PaintWatch(QWidget* w, std::function<void()> done) : QObject(w), done_(std::move(done)) {
    w->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // Posted: the paint event is one step of the window's drawing, which goes on after it.
      QTimer::singleShot(0, this, [this] {
        std::function<void()> done = std::move(done_);
        deleteLater();
        done();
      });
    }
    return false;
  }

 private:
  std::function<void()> done_;
  bool seen_ = false;
};

}  // namespace

void AfterNextPaint(QWidget* w, std::function<void()> done) { new PaintWatch(w, std::move(done)); }

}  // namespace tv
