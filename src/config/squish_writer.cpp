// Writing squish.cfg: every raw line goes back as it was read, the area lines are generated
// from AreaList (squish_generator.cpp) into the slots where area lines stood, and areas that
// need more lines than there were slots are appended after the last line.
//
// The text is handed on in pieces, so that a save never holds a hub's 15 MB file whole in
// memory. On such a store the areas are generated in blocks on several threads
// (squish_blocks.cpp); the text is the same byte for byte.
#include <string_view>
#include <vector>

#include "config/line_ends.h"
#include "config/squish_blocks.h"
#include "config/squish_generator.h"
#include "config/tosser_words.h"
#include "config/writers.h"
#include "sys/parallel.h"
#include "sys/safefile.h"

namespace tv {
namespace {

size_t EstimateSize(const Store& st) {
  size_t n = 0;
  for (const RawLine& l : st.SquishLines) n += l.text.size() + 2;
  for (const auto& ap : st.AreaList) n += EstimateAreaSize(st, *ap);
  return n + st.SquishShape.tail.size();
}

// Below this many areas the threads cost more than they save.
constexpr int kParallelMinAreas = 1000;
constexpr size_t kMaxThreads = 8;

// The serial producer stays for small stores, a single hardware thread, the debug log (it
// names every area in file order) and the Parma dialect (its messages keep their order).
void ProduceSquishCfg(const Session& s, bool parma, const PieceWriter& write, Messages& said,
                      const GenerateOptions& options = {}, std::vector<int>* longWords = nullptr) {
  int threads = options.threads;
  if (threads <= 0) {
    const size_t workers = WorkerCount(kMaxThreads);
    threads =
        s.store.AreaCount() >= kParallelMinAreas && workers > 1 ? static_cast<int>(workers) : 0;
  }
  if (parma || s.log.debug() || threads == 0)
    ProduceSquishCfgSerial(s, parma, write, longWords, said);
  else
    ProduceSquishCfgParallel(s, write, threads, options.areasPerBlock, longWords);
}

// The saved squish.cfg holds words the tosser cannot take, in the areas `areas`: each area is
// logged, and the operator is told once.
void WarnLongWords(const Session& s, const std::string& path, const std::vector<int>& areas,
                   Messages& said) {
  if (areas.empty()) return;
  constexpr size_t kShown = 10;
  std::string shown;
  size_t count = 0;
  for (int i : areas) {
    const TAreaRec& a = s.store.Area(i);
    const std::string word = LongWordOf(a);
    const std::string head = word.substr(0, 40) + (word.size() > 40 ? "..." : "");
    said.Log("Warning: area " + a.Tag + " holds a word of " + std::to_string(word.size()) +
                 " characters (\"" + head + "\"); the tosser reads words of at most 63",
             path);
    if (count++ < kShown)
      shown += "\r" + s.oem.OemToUtf8(a.Tag) + ": \"" + s.oem.OemToUtf8(head) + "\"";
  }
  if (count > kShown)
    shown += "\r... and " + std::to_string(count - kShown) + " more (see the log)";
  said.Warning(path +
                   " was saved, but the tosser cannot read words of 64 characters or more: it "
                   "may crash or misread these areas. Shorten the words:" +
                   shown,
               path);
}

std::string TrimRightBlanks(std::string p) {
  while (!p.empty() && p.back() == ' ') p.pop_back();
  return p;
}

}  // namespace

std::string GenerateSquishCfg(const Session& s, bool parma, Messages& said,
                              const GenerateOptions& options) {
  std::string out;
  out.reserve(EstimateSize(s.store));
  ProduceSquishCfg(
      s, parma, [&](std::string_view piece) { out += piece; }, said, options);
  return out;
}

SaveOptions ConfigSaveOptions(const Session& s, const std::string& path, SaveMode mode,
                              const FileStamp& read, FileStamp& saved) {
  SaveOptions options(BackupName(path));
  options.lock = true;
  if (mode == SaveMode::Checked) options.expected = &read;
  if (s.laterSaves) options.saved = &saved;
  return options;
}

std::string SquishSavePath(const Session& s) { return TrimRightBlanks(SquishCfgPath(s.ini)); }

Status WriteSquishCfg(const Session& s, const std::string& path, bool parma,
                      const SaveOptions& options, Messages& said) {
  std::vector<int> longWords;
  bool unchanged = false;
  SaveOptions o = options;
  o.unchanged = &unchanged;
  Status st = SafeWritePieces(
      path,
      [&](const PieceWriter& write) { ProduceSquishCfg(s, parma, write, said, {}, &longWords); },
      o);
  if (!st.ok()) return st;
  said.Log(
      unchanged ? path + " holds this text already: nothing written" : "Save squish config " + path,
      path);
  WarnLongWords(s, path, longWords, said);
  return st;
}

std::string BackupName(const std::string& name) {
  std::string copy = TrimRightBlanks(name);
  const bool quoted = !copy.empty() && copy.back() == '"';
  size_t i = copy.size();
  while (i > 0) {
    char c = copy[i - 1];
    if (c == '.' || c == '\\' || c == '/') break;
    --i;
  }
  if (i > 0 && copy[i - 1] == '.') return copy.substr(0, i - 1) + ".bak" + (quoted ? "\"" : "");
  if (quoted) {
    copy.pop_back();
    return copy + ".bak\"";
  }
  return copy + ".bak";
}

}  // namespace tv
