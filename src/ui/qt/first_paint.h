// What the window's first paint needs that can be made before it, while the main thread would
// otherwise wait for the files: the threads its fills are split over.
#pragma once

class QWidget;

namespace tv {

// The raster engine splits each long fill (a line or frame edge of many pixels, a tall gradient)
// over the global thread pool and waits for the parts. The first paint is a few dozen such
// small fills, and waking a dozen threads for each costs more than the drawing: until the first
// paint of `shown` the pool has two threads (one on one CPU), started now; then it has its own
// size back.
void UseFirstPaintThreads(QWidget* shown);

}  // namespace tv
