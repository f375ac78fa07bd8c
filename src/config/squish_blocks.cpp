// squish.cfg on several threads. The areas are cut into blocks of about kBlockText bytes of
// text; worker threads take the blocks in order from an atomic counter and generate their
// lines; the calling thread assembles the file in order: raw lines as they were read, the
// generated lines in the area slots, the lines left over appended after the last line. Runs
// of generated lines go to the writer straight from the block; a block is freed once it has
// been used, and the workers stay at most kWindowPerThread blocks per thread ahead of the
// assembler, so that a hub's file is never held whole.
#include "config/squish_blocks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "config/line_ends.h"

namespace tv {
namespace {

constexpr size_t kBlockText = 256 << 10;
constexpr size_t kWindowPerThread = 2;
// Pieces handed on: the assembler gathers raw lines and short runs up to this size.
constexpr size_t kPieceSize = 1 << 20;
// A run of generated lines shorter than this is copied with the raw lines around it rather
// than written on its own.
constexpr size_t kCopyRun = 4096;

BlockFaultHook& FaultHook() {
  static BlockFaultHook hook;
  return hook;
}

struct Range {
  int begin, end;
};

std::vector<Range> CutBlocks(const Store& st, int areasPerBlock, std::vector<size_t>& hints) {
  std::vector<Range> out;
  const int n = st.AreaCount();
  int begin = 0;
  size_t bytes = 0;
  for (int i = 0; i < n; ++i) {
    bytes += EstimateAreaSize(st, st.Area(i));
    const int count = i + 1 - begin;
    if (areasPerBlock > 0 ? count >= areasPerBlock : bytes >= kBlockText) {
      out.push_back({begin, i + 1});
      hints.push_back(bytes);
      begin = i + 1;
      bytes = 0;
    }
  }
  if (begin < n) {
    out.push_back({begin, n});
    hints.push_back(bytes);
  }
  return out;
}

// The blocks in flight between the workers and the assembler.
//
// No deadlock: the assembler waits only for block c = consumed_, taken (blocks go out in order)
// by a worker that never waits (c is in the window); workers wait only for the next release.
class Pipeline {
 public:
  Pipeline(const Session& s, int threads, int areasPerBlock)
      : s_(s),
        eol_(EolText(s.store.SquishShape.eol)),
        ranges_(CutBlocks(s.store, areasPerBlock, hints_)),
        blocks_(ranges_.size()),
        ready_(ranges_.size(), 0),
        window_(kWindowPerThread * static_cast<size_t>(threads)) {
    const size_t workers = std::min(static_cast<size_t>(threads), ranges_.size());
    try {
      for (size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // Fewer threads than asked for still do the work; none at all cannot.
      if (workers_.empty()) throw;
    }
  }
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;
  ~Pipeline() { Stop(); }

  size_t BlockCount() const { return ranges_.size(); }
  std::string_view eol() const { return eol_; }

  // Block `k`, once generated; blocks are asked for in order, each after the one before was
  // released. Rethrows what a worker failed with.
  const SquishBlock& Take(size_t k) {
    std::unique_lock lock(m_);
    readyCv_.wait(lock, [&] { return ready_[k] || error_; });
    if (!ready_[k]) std::rethrow_exception(error_);
    return blocks_[k];
  }

  void Release(size_t k) {
    // Swapped out, not assigned: a string assigned an empty one keeps its storage.
    SquishBlock gone;
    std::swap(gone, blocks_[k]);
    {
      std::lock_guard lock(m_);
      consumed_ = k + 1;
    }
    roomCv_.notify_all();
  }

 private:
  void Work() {
    for (;;) {
      const size_t k = next_.fetch_add(1);
      if (k >= ranges_.size()) return;
      {
        std::unique_lock lock(m_);
        roomCv_.wait(lock, [&] { return stop_ || k < consumed_ + window_; });
        if (stop_) return;
      }
      SquishBlock block;
      try {
        if (const BlockFaultHook& hook = FaultHook()) hook(k);
        GenerateSquishBlock(s_, ranges_[k].begin, ranges_[k].end, eol_, hints_[k], block);
      } catch (...) {
        {
          std::lock_guard lock(m_);
          if (!error_) error_ = std::current_exception();
          stop_ = true;
        }
        readyCv_.notify_all();
        roomCv_.notify_all();
        return;
      }
      {
        std::lock_guard lock(m_);
        blocks_[k] = std::move(block);
        ready_[k] = 1;
      }
      readyCv_.notify_all();
    }
  }

  void Stop() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    roomCv_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
  }

  const Session& s_;
  const std::string_view eol_;
  std::vector<size_t> hints_;
  const std::vector<Range> ranges_;
  std::vector<SquishBlock> blocks_;
  std::vector<char> ready_;  // guarded by m_
  const size_t window_;

  std::atomic<size_t> next_{0};
  std::mutex m_;
  std::condition_variable readyCv_;  // a block is ready, or a worker failed
  std::condition_variable roomCv_;   // the window moved on, or the work stops
  size_t consumed_ = 0;              // blocks released by the assembler
  bool stop_ = false;
  std::exception_ptr error_;
  std::vector<std::thread> workers_;
};

// The calling thread's side: puts the lines in file order, with the line ends of the serial
// producer: each raw line's own, the file's style for the generated ones.
class Assembler {
 public:
  Assembler(Pipeline& p, const PieceWriter& write, const FileShape& shape,
            std::vector<int>* longWords)
      : p_(p), write_(write), join_(shape), longWords_(longWords) {
    buf_.reserve(kPieceSize + 8192);
  }

  void Raw(const RawLine& line) {
    buf_ += join_.Before(line.eol);
    buf_ += line.text;
    if (buf_.size() >= kPieceSize) Flush();
  }

  // Up to `count` generated lines in a row; an empty line for each one past the last.
  void Slots(size_t count) {
    count -= Generated(count);
    for (; count > 0; --count) buf_ += join_.BeforeGenerated();
  }

  // The generated lines left after the last line of the file.
  void Rest() { Generated(SIZE_MAX); }

  void Finish(std::string_view tail) {
    buf_ += join_.End();
    buf_ += tail;
    Flush();
  }

 private:
  void Flush() {
    if (buf_.empty()) return;
    write_(buf_);
    buf_.clear();
  }

  // Hands on up to `count` generated lines, block by block; gives how many there were.
  size_t Generated(size_t count) {
    size_t done = 0;
    while (done < count && k_ < p_.BlockCount()) {
      if (!cur_) {
        cur_ = &p_.Take(k_);
        j_ = 0;
        if (longWords_)
          longWords_->insert(longWords_->end(), cur_->longWords.begin(), cur_->longWords.end());
      }
      const size_t lines = std::min(cur_->ends.size() - j_, count - done);
      if (lines > 0) {
        // Each line in the block follows the file's line end; the one before the run's first
        // line is the line end of the line before it, the block's own when they are the same.
        const std::string_view before = join_.BeforeGenerated();
        size_t start = j_ > 0 ? cur_->ends[j_ - 1] : 0;
        if (before != p_.eol()) {
          buf_ += before;
          start += p_.eol().size();
        }
        const size_t end = cur_->ends[j_ + lines - 1];
        const std::string_view run(cur_->text.data() + start, end - start);
        if (run.size() < kCopyRun) {
          buf_ += run;
          if (buf_.size() >= kPieceSize) Flush();
        } else {
          Flush();
          write_(run);
        }
        j_ += lines;
        done += lines;
      }
      if (j_ == cur_->ends.size()) {
        cur_ = nullptr;
        p_.Release(k_++);
      }
    }
    return done;
  }

  Pipeline& p_;
  const PieceWriter& write_;
  LineJoin join_;
  std::vector<int>* const longWords_;
  std::string buf_;
  size_t k_ = 0;  // the block in use
  size_t j_ = 0;  // its next line
  const SquishBlock* cur_ = nullptr;
};

}  // namespace

void SetBlockFaultHook(BlockFaultHook hook) { FaultHook() = std::move(hook); }

void ProduceSquishCfgParallel(const Session& s, const PieceWriter& write, int threads,
                              int areasPerBlock, std::vector<int>* longWords) {
  const Store& st = s.store;
  Pipeline pipeline(s, std::max(threads, 1), areasPerBlock);
  Assembler out(pipeline, write, st.SquishShape, longWords);
  const std::vector<RawLine>& lines = st.SquishLines;
  for (size_t i = 0; i < lines.size();) {
    if (lines[i].kind == RawLine::Text) {
      out.Raw(lines[i++]);
      continue;
    }
    size_t r = i;
    while (r < lines.size() && lines[r].kind != RawLine::Text) ++r;
    out.Slots(r - i);
    i = r;
  }
  out.Rest();
  out.Finish(st.SquishShape.tail);
}

}  // namespace tv
