// The process's workers for RunSideBySide: threads started once and kept, taking the shares of
// the calls in the order the calls came.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "sys/parallel.h"

namespace tv {
namespace {

// One RunSideBySide call; it lives on the caller's stack until every share is through.
struct Job {
  const std::function<void(size_t)>* fn;
  size_t n;
  size_t next = 1;  // the next share to hand out (share 0 is the caller's)
  size_t done = 0;  // shares returned
  std::exception_ptr error;
};

class Workers {
 public:
  static Workers& Get() {
    static Workers workers;
    return workers;
  }

  ~Workers() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  void Start(size_t n) {
    std::lock_guard grow(growing_);
    size_t have;
    {
      std::lock_guard lock(m_);
      have = started_;
    }
    for (; have < n; ++have) {
      try {
        std::thread t([this] { Serve(); });
        std::lock_guard lock(m_);
        threads_.push_back(std::move(t));
        started_ = threads_.size();
      } catch (const std::system_error&) {
        return;  // no more threads to be had: the callers do the rest themselves
      }
    }
  }

  void Run(size_t n, const std::function<void(size_t)>& fn) {
    if (n == 0) return;
    if (n == 1) {
      fn(0);
      return;
    }
    Start(n - 1);
    Job job{&fn, n, 1, 0, nullptr};
    {
      std::lock_guard lock(m_);
      jobs_.push_back(&job);
    }
    work_.notify_all();
    size_t k = 0;
    do Share(job, k);
    while (Take(job, k));
    std::unique_lock lock(m_);
    finished_.wait(lock, [&] { return job.done == job.n; });
    if (job.error) std::rethrow_exception(job.error);
  }

 private:
  Workers() = default;

  // Hands out the next share of `job` as `k`; false when all are out. Under m_.
  bool TakeLocked(Job& job, size_t& k) {
    if (job.next >= job.n) return false;
    k = job.next++;
    if (job.next == job.n) std::erase(jobs_, &job);
    return true;
  }

  bool Take(Job& job, size_t& k) {
    std::lock_guard lock(m_);
    return TakeLocked(job, k);
  }

  void Share(Job& job, size_t k) {
    std::exception_ptr error;
    try {
      (*job.fn)(k);
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard lock(m_);
    if (error && !job.error) job.error = error;
    // The caller may return once the last share is through: nothing touches the job after.
    if (++job.done == job.n) finished_.notify_all();
  }

  void Serve() {
    for (;;) {
      Job* job;
      size_t k = 0;
      {
        std::unique_lock lock(m_);
        work_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        job = jobs_.front();
        TakeLocked(*job, k);
      }
      Share(*job, k);
    }
  }

  std::mutex growing_;  // one Start at a time
  std::mutex m_;
  std::condition_variable work_;      // a job came, or the workers stop
  std::condition_variable finished_;  // a job's last share returned
  std::deque<Job*> jobs_;             // those with shares still to hand out
  std::vector<std::thread> threads_;
  size_t started_ = 0;
  bool stop_ = false;
};

}  // namespace

void RunSideBySide(size_t n, const std::function<void(size_t)>& fn) { Workers::Get().Run(n, fn); }

}  // namespace tv
