// Thread counts that fit the machine: the CPU affinity mask and the cgroup CPU quota, not the
// machine's CPU count, decide how many threads the readers and writers start.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

#include "sys/parallel.h"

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

// The threads of this process, as the kernel lists them.
size_t ThreadsNow() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                           std::filesystem::directory_iterator()));
}

// Every share runs once, share 0 on the calling thread; the workers are kept from call to call;
// calls from several threads at once and from inside a share all finish.
TEST(RunSideBySide, SharesRunOnceOnWorkersThatStay) {
  size_t afterFirst = 0;
  for (int call = 0; call < 50; ++call) {
    std::vector<std::atomic<int>> runs(6);
    std::thread::id first;
    RunSideBySide(runs.size(), [&](size_t k) {
      ++runs[k];
      if (k == 0) first = std::this_thread::get_id();
    });
    for (const auto& r : runs) ASSERT_EQ(r.load(), 1);
    ASSERT_EQ(first, std::this_thread::get_id());
    if (call == 0) afterFirst = ThreadsNow();
  }
  EXPECT_GE(afterFirst, 2u);            // the workers outlive the call
  EXPECT_EQ(ThreadsNow(), afterFirst);  // and no call starts more

  std::atomic<int> total{0};
  auto nested = [&] {
    RunSideBySide(4, [&](size_t) { RunSideBySide(3, [&](size_t) { ++total; }); });
  };
  std::thread other(nested);
  nested();
  other.join();
  EXPECT_EQ(total.load(), 2 * 4 * 3);
}

// A share that throws: the others still run, and the exception reaches the caller after them.
TEST(RunSideBySide, AThrowingShareIsReportedAfterTheRest) {
  for (size_t thrower : {size_t{0}, size_t{3}}) {
    std::atomic<int> ran{0};
    EXPECT_THROW(RunSideBySide(5,
                               [&](size_t k) {
                                 if (k == thrower) throw std::runtime_error("share");
                                 ++ran;
                               }),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 4);
  }
}

}  // namespace
}  // namespace tv
