// Work side by side over a hub's data: a few helpers around std::thread.
#pragma once

#include <cstddef>
#include <functional>

namespace tv {

// The hardware's threads, at least 1 and at most `cap`.
size_t WorkerCount(size_t cap);

// Runs fn(0) .. fn(n - 1), each on a thread of its own, fn(0) on the calling thread (as are
// those for which no thread can be started), and returns when all have returned.
void RunSideBySide(size_t n, const std::function<void(size_t)>& fn);

}  // namespace tv
