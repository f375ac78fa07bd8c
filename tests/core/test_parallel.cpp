// Thread counts that fit the machine: the CPU affinity mask and the cgroup CPU quota, not the
// machine's CPU count, decide how many threads the readers and writers start.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <thread>

#include "core/parallel.h"

namespace tv {
namespace {

TEST(WorkerCount, FollowsTheAffinityMask) {
  EXPECT_GE(WorkerCount(64), 1u);
  EXPECT_LE(WorkerCount(64), std::max(1u, std::thread::hardware_concurrency()));
  EXPECT_EQ(WorkerCount(1), 1u);
  EXPECT_EQ(WorkerCount(0), 1u);
  // Pinned to one CPU (as `taskset -c 0` does), one thread; the mask is the calling thread's.
  size_t pinned = 0;
  std::thread([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    if (::sched_setaffinity(0, sizeof one, &one) == 0) pinned = WorkerCount(16);
  }).join();
  EXPECT_EQ(pinned, 1u);
}

TEST(WorkerCount, CgroupQuotaInWholeCpus) {
  const struct {
    const char* text;
    size_t cpus;
  } cases[] = {
      {"max 100000\n", 0},   {"200000 100000\n", 2}, {"150000 100000", 2},
      {"50000 100000\n", 1}, {"100000\n", 0},        {"", 0},
      {"0 100000", 0},       {"100000 0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CpusFromCpuMax(c.text), c.cpus) << c.text;
}

}  // namespace
}  // namespace tv
