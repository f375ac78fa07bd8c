// Reading a hub's squish.cfg side by side. The file is cut into runs at lines where a new area
// begins (an area line whose tag differs from the area line before it), so no area and no
// chain of short addresses spans two runs. The one thing a run needs from the runs before it
// is the main address: the first ADDRESS line of the file changes it for every area after.
// Each run therefore looks for an ADDRESS line first; once all have looked, each knows its
// starting main address and reads its lines.
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include "config/readers.h"
#include "config/squish_parts.h"
#include "sys/file_read.h"
#include "sys/parallel.h"

namespace tv {
namespace {

// The LF at or after `i` that ends its line; n when the line has none (the file's last).
size_t LineEndFrom(std::string_view b, size_t i) {
  const void* lf = std::memchr(b.data() + i, '\n', b.size() - i);
  return lf ? static_cast<size_t>(static_cast<const char*>(lf) - b.data()) : b.size();
}

// The start of the line after the one that holds `i`; n when there is none.
size_t NextLineStart(std::string_view b, size_t i) {
  const size_t j = LineEndFrom(b, i);
  return j == b.size() ? j : j + 1;
}

// The first line start at or after `x` (0 < x); n when no line begins there.
size_t LineStartFrom(std::string_view b, size_t x) {
  if (x >= b.size()) return b.size();
  return b[x - 1] == '\n' ? x : NextLineStart(b, x);
}

// The text of the line that begins at `start`, without its line end (a CR before the LF is
// part of it, as the line splitter reads it).
std::string_view LineAt(std::string_view b, size_t start) {
  size_t end = LineEndFrom(b, start);
  if (end < b.size() && end > start && b[end - 1] == '\r') --end;
  return b.substr(start, end - start);
}

// The start of the line before the one that begins at `start` (> 0).
size_t PrevLineStart(std::string_view b, size_t start) {
  size_t i = start - 1;  // the LF that ends the line before
  while (i > 0 && b[i - 1] != '\n') --i;
  return i;
}

// The tag of the nearest area line before `start`; empty when there is none.
std::string_view PrevAreaTag(std::string_view b, size_t start) {
  while (start > 0) {
    start = PrevLineStart(b, start);
    const std::string_view tag = AreaLineTag(TrimLine(LineAt(b, start)));
    if (!tag.empty()) return tag;
  }
  return {};
}

// A cut at or after `x`: the start of the first line from there that begins a new area; n when
// there is none.
size_t CutFrom(std::string_view b, size_t x) {
  const size_t n = b.size();
  for (size_t at = LineStartFrom(b, x); at < n;) {
    const std::string_view line = LineAt(b, at);
    const std::string_view tag = AreaLineTag(TrimLine(line));
    if (!tag.empty()) {
      const std::string_view prev = PrevAreaTag(b, at);
      if (prev.empty() || !SameAsciiIgnoringCase(prev, tag)) return at;
    }
    at = NextLineStart(b, at);
  }
  return n;
}

// The word after the keyword of the first ADDRESS line of `run`, if it has one; `lines` is how
// many lines the run holds.
bool FirstAddressWord(std::string_view run, std::string& word, int& lines) {
  bool found = false;
  FileShape ignored;
  lines = 0;
  ForEachLine(run, false, ignored, [&](std::string_view line, LineEnd) {
    ++lines;
    if (found) return;
    if (const auto w = AddressWord(TrimLine(line))) {
      word = *w;
      found = true;
    }
  });
  return found;
}

// A thread's heap grows a page at a time, and every step changes the process's memory map under
// a lock that all the other threads' page faults wait for. Growing it once, by what the run
// will need, before the run is read spares that.
void ReserveHeap(size_t bytes) {
  constexpr size_t kPiece = 64 * 1024;  // below the size that malloc maps on its own
  std::vector<void*> pieces;
  pieces.reserve(bytes / kPiece + 1);
  for (size_t got = 0; got < bytes; got += kPiece) pieces.push_back(std::malloc(kPiece));
  for (void* p : pieces) std::free(p);
}

// From this size on squish.cfg is read whole and parsed side by side.
constexpr size_t kParallelReadSize = 1 << 20;

// The main address sqafix.cfg's first ADDRESS line gives, read as its reader reads it;
// `main` when the file has none that parses (or cannot be read: its reader reports that).
TFidoAddr PeekSqaFixMain(const std::string& path, TFidoAddr main) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return main;
  bool seen = false;
  FileShape ignored;
  ForEachLine(bytes, false, ignored, [&](std::string_view line, LineEnd) {
    const auto word = seen ? std::nullopt : AddressWord(TrimLine(line));
    if (!word) return;
    seen = true;
    if (const auto a = MainAddressFrom(*word, main)) main = *a;
  });
  return main;
}

}  // namespace

std::vector<SquishPart> ParseSquishRuns(Session& s, const std::string& path, std::string_view bytes,
                                        int wanted, TFidoAddr mainBefore, FileBytes* pages) {
  std::vector<size_t> cuts{0};
  for (int k = 1; k < wanted; ++k) {
    const size_t x = std::max(bytes.size() * static_cast<size_t>(k) / static_cast<size_t>(wanted),
                              cuts.back() + 1);
    if (x >= bytes.size()) break;
    const size_t cut = CutFrom(bytes, x);
    if (cut >= bytes.size()) break;
    cuts.push_back(cut);
  }
  cuts.push_back(bytes.size());
  const size_t runs = cuts.size() - 1;

  std::vector<SquishPart> parts(runs);
  std::vector<std::string> addressWord(runs);  // copied: a run gives its pages back
  std::vector<uint8_t> hasAddress(runs, 0);
  std::vector<int> lines(runs, 0);

  // First every run looks for an ADDRESS line and counts its lines; once all have looked, each
  // starts from the main address and at the line number the runs before it leave.
  auto run = [&](size_t k) { return bytes.substr(cuts[k], cuts[k + 1] - cuts[k]); };
  auto look = [&](size_t k) {
    hasAddress[k] = FirstAddressWord(run(k), addressWord[k], lines[k]) ? 1 : 0;
  };
  auto read = [&](size_t k) {
    if (runs > 1) ReserveHeap(run(k).size() * 3 / 2);
    SquishPart& part = parts[k];
    part.main = mainBefore;
    for (size_t j = 0; j < k; ++j) part.linesBefore += lines[j];
    for (size_t j = 0; j < k; ++j) {
      if (!hasAddress[j]) continue;
      // The run that holds the file's first ADDRESS line reports it when it is invalid.
      part.addressSeen = true;
      if (const auto main = MainAddressFrom(addressWord[j], mainBefore)) part.main = *main;
      break;
    }
    ReadSquishRun(s, path, run(k), part, pages);
  };
  RunSideBySide(runs, look);
  RunSideBySide(runs, read);
  return parts;
}

void ReadSquishRuns(Session& s, const std::string& path, std::string_view bytes,
                    std::string_view tail, int wanted, Messages& out) {
  std::vector<SquishPart> parts = ParseSquishRuns(s, path, bytes, wanted, s.store.MainAddr);
  JoinSquishRuns(s, parts, tail, out);
}

struct SquishReadAhead::State {
  std::string path;
  std::thread thread;
  LargeRead read = LargeRead::Small;
  FileBytes bytes;
  FileStamp stamp;
  size_t ctrlZ = 0;
  TFidoAddr assumed;
  int wanted = 1;
  std::vector<SquishPart> parts;

  std::string_view Text() const { return bytes.view().substr(0, ctrlZ); }
  std::string_view Tail() const { return bytes.view().substr(ctrlZ); }
};

SquishReadAhead::SquishReadAhead(Session& s) : SquishReadAhead(s, true) {}

SquishReadAhead::SquishReadAhead(Session& s, bool peekSqaFix) : s_(s) {
  const size_t threads = WorkerCount(16);
  // With the debug log on the reader's lines must follow the file, on this thread.
  if (threads < 2 || s.log.debug()) return;
  state_ = std::make_unique<State>();
  State& st = *state_;
  st.path = SquishCfgPath(s.ini);
  st.assumed = s.store.MainAddr;
  st.wanted = static_cast<int>(threads);
  const std::string sqafix = peekSqaFix ? SqafixCfgPath(s.ini) : std::string();
  try {
    st.thread = std::thread([this, sqafix] {
      State& a = *state_;
      a.read = ReadLargeFile(a.path, kParallelReadSize, a.bytes, '\x1A', &a.stamp);
      if (a.read != LargeRead::Read) return;
      a.ctrlZ = a.bytes.found();
      if (!sqafix.empty()) a.assumed = PeekSqaFixMain(sqafix, a.assumed);
      a.parts = ParseSquishRuns(s_, a.path, a.Text(), a.wanted, a.assumed, &a.bytes);
    });
  } catch (const std::system_error&) {
    state_.reset();  // no thread to be had: Finish() reads the file itself
  }
}

SquishReadAhead::~SquishReadAhead() {
  if (state_ && state_->thread.joinable()) state_->thread.join();
}

Status SquishReadAhead::Finish(Messages& out, bool reconcile) {
  if (!state_) return ReadSquishInPieces(s_, out, reconcile);
  State& st = *state_;
  if (st.thread.joinable()) st.thread.join();
  if (st.read != LargeRead::Read) {
    state_.reset();
    return ReadSquishInPieces(s_, out, reconcile);
  }
  if (!(s_.store.MainAddr == st.assumed)) {
    // The areas were read against another main address; the bytes are given back by now.
    state_.reset();
    return ReadSquishInPieces(s_, out, reconcile);
  }
  JoinSquishRuns(s_, st.parts, st.Tail(), out);
  s_.store.SquishStamp = st.stamp;
  state_.reset();  // the file's bytes go before the areas are reconciled
  if (reconcile) ReconcileDescriptions(s_, out);
  return Status::Ok();
}

}  // namespace tv
