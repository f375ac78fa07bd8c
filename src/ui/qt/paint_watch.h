// Work that waits for a widget to be on the screen.
#pragma once

#include <QWidget>
#include <functional>

namespace tv {

// Calls `done` once, when the next paint of `w` has run to its end (with the rest of the
// window's drawing and its flush to the screen): for what the window need not show at once,
// and for the benchmarks that time the drawing. Nothing happens if `w` goes first.
void AfterNextPaint(QWidget* w, std::function<void()> done);

}  // namespace tv
