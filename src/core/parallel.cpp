#include "core/parallel.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace tv {

size_t WorkerCount(size_t cap) {
  return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, std::max<size_t>(cap, 1));
}

void RunSideBySide(size_t n, const std::function<void(size_t)>& fn) {
  std::vector<std::thread> pool;
  pool.reserve(n > 0 ? n - 1 : 0);
  try {
    for (size_t k = 1; k < n; ++k) pool.emplace_back(fn, k);
  } catch (const std::system_error&) {
    // No more threads to be had: this thread does the rest.
  }
  for (size_t k = pool.size() + 1; k < n; ++k) fn(k);
  if (n > 0) fn(0);
  for (std::thread& t : pool) t.join();
}

}  // namespace tv
