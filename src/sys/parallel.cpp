#include "sys/parallel.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace tv {
namespace {

// The CPUs this process may run on (taskset, a container's cpuset); 0 when unknown.
size_t AffinityCount() {
  for (int cpus = CPU_SETSIZE; cpus <= (1 << 16); cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (set == nullptr) return 0;
    const size_t size = CPU_ALLOC_SIZE(cpus);
    const bool got = ::sched_getaffinity(0, size, set) == 0;
    const int count = got ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    if (got) return static_cast<size_t>(count);
    if (errno != EINVAL) return 0;  // EINVAL: the kernel's mask is larger than this one
  }
  return 0;
}

std::string ReadSmallFile(const std::string& path) {
  std::ifstream f(path);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The tightest cgroup v2 quota on this process's cgroup and the ones above it, in whole CPUs;
// 0 when none is set (or the cgroup v2 hierarchy is not there).
size_t CgroupCpuLimit() {
  // The cgroup v2 line of /proc/self/cgroup is "0::<path>".
  const std::string cgroups = ReadSmallFile("/proc/self/cgroup");
  std::string path;
  bool found = false;
  for (size_t at = 0; at < cgroups.size() && !found;) {
    const size_t end = std::min(cgroups.find('\n', at), cgroups.size());
    if (cgroups.compare(at, 3, "0::") == 0) {
      path = cgroups.substr(at + 3, end - at - 3);
      found = true;
    }
    at = end + 1;
  }
  if (!found) return 0;
  std::string dir = "/sys/fs/cgroup" + path;
  while (dir.back() == '/') dir.pop_back();
  size_t limit = 0;
  for (;;) {
    const size_t cpus = CpusFromCpuMax(ReadSmallFile(dir + "/cpu.max"));
    if (cpus > 0 && (limit == 0 || cpus < limit)) limit = cpus;
    if (dir.size() <= std::string_view("/sys/fs/cgroup").size()) return limit;
    dir.resize(dir.rfind('/'));
  }
}

}  // namespace

size_t CpusFromCpuMax(std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  unsigned long long quota = 0;
  unsigned long long period = 0;
  auto q = std::from_chars(p, end, quota);
  if (q.ec != std::errc() || q.ptr == end || *q.ptr != ' ') return 0;  // "max": no quota
  auto r = std::from_chars(q.ptr + 1, end, period);
  if (r.ec != std::errc() || period == 0 || quota == 0) return 0;
  return static_cast<size_t>(std::max<unsigned long long>(1, (quota + period - 1) / period));
}

namespace {
std::atomic<size_t> gCpusForTests{0};
}  // namespace

void SetCpusForTests(size_t n) { gCpusForTests.store(n); }

size_t CpusAvailable() {
  if (const size_t forced = gCpusForTests.load(); forced > 0) return forced;
  size_t n = AffinityCount();
  if (n == 0) n = std::thread::hardware_concurrency();
  if (const size_t quota = CgroupCpuLimit(); quota > 0) n = std::min(n == 0 ? quota : n, quota);
  return std::max<size_t>(n, 1);
}

size_t WorkerCount(size_t cap) {
  return std::clamp<size_t>(CpusAvailable(), 1, std::max<size_t>(cap, 1));
}

}  // namespace tv
