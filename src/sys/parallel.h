// Work side by side over a hub's data: how many threads, and the workers that run the shares.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace tv {

// The CPUs this process may use: those of its affinity mask (taskset, a container's cpuset),
// at most the cgroup v2 CPU quota (cpu.max, rounded up) of its cgroup and the ones above it;
// at least 1. Read afresh at each call.
size_t CpusAvailable();
// Test seam: while `n` > 0, CpusAvailable gives `n` whatever the machine has, so that the work
// done side by side is tested side by side on a runner of one CPU too. 0 ends it.
void SetCpusForTests(size_t n);
// CpusAvailable(), at most `cap`: one thread on one CPU.
size_t WorkerCount(size_t cap);
// The whole CPUs a cgroup v2 cpu.max text allows ("150000 100000" gives 2); 0 for "max" or
// a text that does not read.
size_t CpusFromCpuMax(std::string_view text);

// Runs fn(0) .. fn(n - 1) side by side and returns when all have returned: fn(0) on the
// calling thread, the others on the process's workers as they come free, and on the calling
// thread those that no worker has taken when it is through with its own (so the shares must
// not wait for one another). The workers stay for the next call: starting a thread costs more
// than many a share's work, and each that ends makes the kernel flush the other threads' address
// translations. The first exception a share throws is thrown here once all have returned.
void RunSideBySide(size_t n, const std::function<void(size_t)>& fn);

}  // namespace tv
