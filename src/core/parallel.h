// Work side by side over a hub's data: a few helpers around std::thread.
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

// Runs fn(0) .. fn(n - 1), each on a thread of its own, fn(0) on the calling thread (as are
// those for which no thread can be started), and returns when all have returned.
void RunSideBySide(size_t n, const std::function<void(size_t)>& fn);

}  // namespace tv
