// What the window's first paint needs that can be made before it, while the main thread would
// otherwise wait: the threads its fills are split over, the memory it paints into.
#pragma once

#include <thread>
#include <vector>

class QWidget;

namespace tv {

// The raster engine splits each long fill (a line or frame edge of many pixels, a tall gradient)
// over the global thread pool and waits for the parts. The first paint is a few dozen such
// small fills, and waking a dozen threads for each costs more than the drawing: until the first
// paint of `shown` the pool has two threads (one on one CPU), started now; then it has its own
// size back.
void UseFirstPaintThreads(QWidget* shown);

// The memory a top-level window is painted into (a maximised window's is several megabytes,
// shared with the display server) is mapped page by page as the first paint first writes to it,
// a fault for every page: a few milliseconds of the first paint. This gives `window`'s backing
// store its size now (the size the first paint would give it) and maps its pages on a thread of
// their own, reading them, while the window is made ready. Joined before any event is handled:
// the store may be given another size then, and its memory another place.
class WindowMemoryAhead {
 public:
  explicit WindowMemoryAhead(QWidget* window);
  ~WindowMemoryAhead() { Join(); }
  void Join() {
    for (std::thread& t : readers_)
      if (t.joinable()) t.join();
  }

 private:
  std::vector<std::thread> readers_;
};

}  // namespace tv
