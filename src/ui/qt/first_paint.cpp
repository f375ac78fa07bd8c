#include "ui/qt/first_paint.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QThreadPool>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>

#include "sys/parallel.h"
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

WindowMemoryAhead::WindowMemoryAhead(QWidget* window) {
  // Where a backing store given its size holds its image from then on (on X11, and off the
  // screen); Wayland's makes its buffer at the first paint and has none to show before it.
  const QString platform = QGuiApplication::platformName();
  if (platform != QLatin1String("xcb") && platform != QLatin1String("offscreen")) return;
  QBackingStore* store = window->backingStore();
  if (store == nullptr) return;
  store->resize(window->size());
  // Only a store painted into an image of its own is known to keep that image until it is
  // given another size.
  QPaintDevice* device = store->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return;
  const auto* image = static_cast<const QImage*>(device);
  const volatile uchar* bits = image->constBits();
  const size_t bytes = static_cast<size_t>(image->sizeInBytes());
  if (bits == nullptr || bytes == 0) return;
  // A fault takes microseconds in a virtual machine: a maximised window's two thousand pages
  // are read in parts side by side.
  const size_t parts = WorkerCount(4);
  constexpr size_t kPage = 4096;  // no page is smaller: every page is read
  const size_t pages = (bytes + kPage - 1) / kPage;
  for (size_t k = 0; k < parts; ++k) {
    const size_t from = pages * k / parts * kPage,
                 to = std::min(bytes, pages * (k + 1) / parts * kPage);
    try {
      readers_.emplace_back([bits, from, to] {
        // A read maps the page as a write would; nothing is written, so the paint may begin.
        for (size_t at = from; at < to; at += kPage) static_cast<void>(bits[at]);
      });
    } catch (const std::system_error&) {
      // What is not read here the first paint maps itself.
      break;
    }
  }
}

}  // namespace tv
