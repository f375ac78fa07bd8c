#include "ui/qt/first_paint.h"

#include <QThreadPool>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "ui/qt/paint_watch.h"

namespace tv {

void UseFirstPaintThreads(QWidget* shown) {
  QThreadPool* pool = QThreadPool::globalInstance();
  const int own = pool->maxThreadCount();
  // Qt sizes the pool from the CPUs the process may run on: never more than that.
  const int threads = std::clamp(own, 1, 2);
  pool->setMaxThreadCount(threads);
  AfterNextPaint(shown, [own] { QThreadPool::globalInstance()->setMaxThreadCount(own); });
  // Each task keeps its thread until all have started, so that the pool starts them all; the
  // caller goes on at once.
  struct Gate {
    std::mutex m;
    std::condition_variable cv;
    int started = 0;
  };
  const auto gate = std::make_shared<Gate>();
  for (int i = 0; i < threads; ++i) {
    pool->start([gate, threads] {
      std::unique_lock lock(gate->m);
      if (++gate->started == threads) gate->cv.notify_all();
      // A thread the pool could not start keeps the other waiting only briefly.
      gate->cv.wait_for(lock, std::chrono::milliseconds(50),
                        [&] { return gate->started >= threads; });
    });
  }
}

}  // namespace tv
