// Writing squish.cfg: every raw line goes back as it was read, the area lines are generated
// from AreaList into the slots where area lines stood, and areas that need more lines than
// there were slots are appended after the last line.
//
// A hub's squish.cfg runs to 15 MB and a million addresses: the generator formats them straight
// into its output buffer and hands the text on in pieces, so that a save never holds the
// whole file in memory. On such a store the areas are generated in blocks on several threads
// (squish_blocks.cpp); the text is the same byte for byte.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "config/line_ends.h"
#include "config/squish_blocks.h"
#include "config/writers.h"
#include "core/parallel.h"
#include "core/safefile.h"

namespace tv {
namespace {

// The tosser splits a line into at most this many words and overruns its table on more.
constexpr int kMaxWords = 127;
// The tosser reads at most 4,095 bytes of a line and takes the rest for a new line: generated
// lines stay well below that. Parma Tosser cannot read continuation lines at all; its lines
// go up to its own limit of 4,095.
constexpr size_t kMaxLineBytes = 4000;
constexpr size_t kParmaLineBytes = 4095;

// The text is made in pieces of about this size and handed on: a hub's file is never held
// whole, and the piece stays in the processor's cache.
constexpr size_t kPieceSize = 1 << 20;

// The output buffer of the generator: bytes are written straight into room asked for in
// advance, so that the million addresses of a hub's file cost no bounds check each.
class OutBuf {
 public:
  // `minCapacity`: what the buffer takes at its first growth.
  explicit OutBuf(size_t minCapacity = kPieceSize + 8192) : min_(minCapacity) {}
  size_t size() const { return n_; }
  std::string_view view() const { return std::string_view(buf_.data(), n_); }
  void clear() { n_ = 0; }
  // At least `k` writable bytes at the end; written ones count once Commit is called.
  char* Room(size_t k) {
    if (n_ + k > buf_.size()) buf_.resize(std::max({buf_.size() * 2, n_ + k, min_}));
    return buf_.data() + n_;
  }
  void Commit(const char* end) { n_ = static_cast<size_t>(end - buf_.data()); }
  // The text written, moved out; the buffer is empty afterwards.
  std::string Take() {
    buf_.resize(n_);
    n_ = 0;
    return std::move(buf_);
  }
  void Append(std::string_view t) {
    if (t.empty()) return;  // an empty view may have no data at all
    char* p = Room(t.size());
    std::memcpy(p, t.data(), t.size());
    n_ += t.size();
  }
  OutBuf& operator+=(std::string_view t) {
    Append(t);
    return *this;
  }
  OutBuf& operator+=(char c) {
    *Room(1) = c;
    ++n_;
    return *this;
  }

 private:
  std::string buf_;
  size_t n_ = 0;
  size_t min_;
};

// Decimal text of `v` at `p` (a purge value); gives the end.
char* PutInt(char* p, int32_t v) { return std::to_chars(p, p + 12, v).ptr; }

void AppendInt(OutBuf& out, int32_t v) { out.Commit(PutInt(out.Room(12), v)); }

void AppendFull(OutBuf& out, const TFidoAddr& a, bool pz) {
  out.Commit(PutAddrFull(out.Room(kAddrTextMax), a, pz));
}

// A description inside the quotes of "-$n": the tosser ends the line at a ';' wherever it
// stands, and the word at the next '"', so those become ',' and '\''. (sqafix.cfg keeps the
// description as it is.)
void AppendDescription(OutBuf& out, std::string_view d) {
  char* p = out.Room(d.size());
  for (char c : d) *p++ = c == ';' ? ',' : c == '"' ? '\'' : c;
  out.Commit(p);
}

// The tosser copies every word of a line into a buffer of 64 bytes: a word of 64 characters or
// more overruns it.
constexpr size_t kMaxWordChars = 63;

// The first word of `text` (split at blanks and TABs) longer than the tosser takes; empty when
// there is none.
std::string_view LongWord(std::string_view text) {
  size_t b = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ' ' && text[i] != '\t') continue;
    if (i - b > kMaxWordChars) return text.substr(b, i - b);
    b = i + 1;
  }
  return {};
}

// The first word of an area's lines that the tosser cannot take: its tag, its path or a flag
// word (addresses are short). Empty when there is none.
std::string LongWordOf(const TAreaRec& a) {
  for (std::string_view w : {std::string_view(a.Tag), std::string_view(a.Path)})
    if (!LongWord(w).empty()) return std::string(LongWord(w));
  if (a.HasDescFlag) {
    const std::string flag = "-$n\"" + a.Description.value_or("") + "\"";
    if (!LongWord(flag).empty()) return std::string(LongWord(flag));
  }
  for (const TextList* words : {&a.ExtraFlags, &a.BadWords})
    for (const std::string& w : *words)
      if (!LongWord(w).empty()) return std::string(LongWord(w));
  return {};
}

// LongWordOf(a) is not empty. Only the sizes are looked at unless a word may be too long, so
// that the generator can ask it of every area as it writes it.
bool HasLongWord(const TAreaRec& a) {
  bool maybe = a.Tag.size() > kMaxWordChars || a.Path.size() > kMaxWordChars ||
               (a.HasDescFlag && (a.Description ? a.Description->size() : 0) + 5 > kMaxWordChars);
  for (const TextList* words : {&a.ExtraFlags, &a.BadWords})
    for (const std::string& w : *words) maybe = maybe || w.size() > kMaxWordChars;
  return maybe && !LongWordOf(a).empty();
}

// Words as the tosser counts them: runs of characters other than blank and TAB.
int CountWords(std::string_view t) {
  int n = 0;
  bool in = false;
  for (char c : t) {
    bool blank = c == ' ' || c == '\t';
    if (!blank && !in) ++n;
    in = !blank;
  }
  return n;
}

// Generates the lines of the areas [begin, end) one by one; the areas are independent of one
// another, so blocks of them can be generated apart.
class SquishGenerator {
 public:
  // `longWords`, when given, receives the index of every area with a word the tosser cannot
  // take (HasLongWord), in order. The Parma dialect's messages and the Debug lines go to `said`.
  SquishGenerator(Session& s, bool parma, OutBuf& out, int begin, int end,
                  std::vector<int>* longWords, Messages& said)
      : s_(s),
        out_(out),
        said_(said),
        parma_(parma),
        pz_(s.settings.PointZero),
        level_(s.settings.AddressLength),
        sep_(s.settings.Use9 ? '\t' : ' '),
        limit_(parma ? 4095 : 1024),
        lineCap_(parma ? kParmaLineBytes : kMaxLineBytes),
        area_(begin),
        end_(end),
        longWords_(longWords) {}

  bool AreasRemain() const { return area_ < end_; }

  // Appends the next generated line (without its line end); an empty line past the last area.
  void Line();

 private:
  void StartArea(const TAreaRec& a);
  void FirstFlags(const TAreaRec& a);
  void ContinuationFlags(const TAreaRec& a);
  bool MovableFlags(const TAreaRec& a);
  // Room on the line for `more` bytes, with the separator still to come and the comment kept.
  bool Room(size_t more) const {
    return out_.size() - lineStart_ + more + (sepOnLine_ ? 0 : 1) + reserve_ <= lineCap_;
  }
  // The fit test of the next address, which takes at most `more` bytes and whose AddrFull text
  // is `fullLen` long. Every line takes at least one flag word or address, and the first
  // address of a line wherever the tosser can still read the line.
  bool Fits(size_t more, int fullLen) const {
    if (items_ == 0) return true;
    if (!parma_ && words_ + 1 > kMaxWords) return false;
    if (!Room(more)) return false;
    if (onLine_ == 0) return true;
    size_t written = out_.size() - flagsStart_ - (sepOnLine_ ? 1 : 0);  // the separator is no text
    return base_ + 3 + written + reserve_ + static_cast<size_t>(fullLen) <
           static_cast<size_t>(limit_);
  }
  void ParmaMessage(const TAreaRec& a);

  Session& s_;
  OutBuf& out_;
  Messages& said_;
  const bool parma_;
  const bool pz_;
  const int level_;
  const char sep_;
  const int limit_;
  const size_t lineCap_;

  // Where the generator stands: the area, whether its first line is still to come, and how
  // far its read-only part and its links have been written on the lines before.
  int area_;
  const int end_;
  std::vector<int>* const longWords_;
  bool first_ = true;
  size_t movablePos_ = 0;  // next of the flag words that may stand on any line (MovableFlags)
  size_t roPos_ = 0;
  size_t linkPos_ = 0;
  std::vector<const TFidoAddr*> ro_;  // the read-only part of the current area, in order

  // The current line.
  size_t lineStart_ = 0;   // where it begins in out_
  size_t base_ = 0;        // length of the keyword, tag and path pieces
  size_t flagsStart_ = 0;  // where the flags begin in out_
  size_t reserve_ = 0;     // room kept for the comment of a first line
  int words_ = 0;
  int onLine_ = 0;  // addresses written on this line
  int items_ = 0;   // flag words that may move and addresses written on this line
  bool sepOnLine_ = false;
};

void SquishGenerator::StartArea(const TAreaRec& a) {
  first_ = true;
  movablePos_ = 0;
  roPos_ = 0;
  linkPos_ = 0;
  ro_.clear();
  if (!parma_) {
    for (const TAreaLink& l : a.Links)
      if (l.ReadOnly) ro_.push_back(&l);
  }
  // The -x addresses that name no link go with the read-only part in both dialects (the
  // Parma reader turns them into read-only links on the next load). One whose address has
  // since been subscribed is that link's business now: its own mark decides.
  for (const TAreaLink& l : a.OrphanRO) {
    const bool subscribed = std::any_of(a.Links.begin(), a.Links.end(),
                                        [&](const TAreaLink& k) { return k.Addr() == l.Addr(); });
    if (!subscribed) ro_.push_back(&l);
  }
}

void SquishGenerator::FirstFlags(const TAreaRec& a) {
  const bool anyPurge = a.MaxMsgs >= 0 || a.SkipMsgs >= 0 || a.MaxDays >= 0;
  if (a.Passthru) out_ += " -0";
  if (a.SquishBase && (s_.settings.KeepDollar || !anyPurge)) out_ += " -$";
  if (a.MaxMsgs >= 0) {
    out_ += " -$m";
    AppendInt(out_, a.MaxMsgs);
  }
  if (a.SkipMsgs >= 0) {
    out_ += " -$s";
    AppendInt(out_, a.SkipMsgs);
  }
  if (a.MaxDays >= 0) {
    out_ += " -$d";
    AppendInt(out_, a.MaxDays);
  }
  if (a.HasGroupFlag && a.Group != ' ') {  // a blank would end the word: the letter is lost
    out_ += " -$g";
    out_ += a.Group;
  }
  if (a.HasDescFlag) {
    out_ += " -$n\"";
    if (a.Description) AppendDescription(out_, *a.Description);
    out_ += '"';
  }
  if (a.PrimaryAddr) {
    out_ += " -p";
    AppendFull(out_, *a.PrimaryAddr, pz_);
  }
}

// The -y addresses, the flags not modelled and the words that did not read, which the reader
// takes from any line of the area: as many as the line has room and words for, the rest on
// the next line. False when the line is full before they are all written.
bool SquishGenerator::MovableFlags(const TAreaRec& a) {
  const size_t passive = a.HasPassiveFlag ? a.PassiveLinks.size() : 0;
  const size_t count = passive + a.ExtraFlags.size() + a.BadWords.size();
  for (; movablePos_ < count; ++movablePos_) {
    const size_t i = movablePos_;
    if (i < passive) {
      const TAreaLink& l = a.PassiveLinks[i];
      if (items_ > 0 &&
          !((parma_ || words_ < kMaxWords) && Room(3 + static_cast<size_t>(AddrFullLen(l, pz_)))))
        return false;
      out_ += " -y";
      AppendFull(out_, l, pz_);
      ++words_;
    } else {
      const std::string& w = i < passive + a.ExtraFlags.size()
                                 ? a.ExtraFlags[i - passive]
                                 : a.BadWords[i - passive - a.ExtraFlags.size()];
      const int n = CountWords(w);
      if (items_ > 0 && !((parma_ || words_ + n <= kMaxWords) && Room(1 + w.size()))) return false;
      out_ += ' ';
      out_ += w;
      words_ += n;
    }
    ++items_;
  }
  return true;
}

void SquishGenerator::ContinuationFlags(const TAreaRec& a) {
  // The tosser ORs the flags of all lines of an area: " -$" on a continuation line of a
  // *.MSG area would move it to a new, empty Squish base.
  if (!a.SquishBase && a.MaxMsgs < 0 && a.SkipMsgs < 0 && a.MaxDays < 0) return;
  bool wrote = false;
  if (a.MaxDays > 0) {
    out_ += " -$d";
    AppendInt(out_, a.MaxDays);
    wrote = true;
  }
  if (a.MaxMsgs > 0) {
    out_ += " -$m";
    AppendInt(out_, a.MaxMsgs);
    wrote = true;
  }
  if (a.SkipMsgs > 0 && !wrote) {
    out_ += " -$s";
    AppendInt(out_, a.SkipMsgs);
    wrote = true;
  }
  if (!wrote) out_ += " -$";
}

void SquishGenerator::ParmaMessage(const TAreaRec& a) {
  said_.Notice(
      "слишком длинная строка!(Area:" + a.Tag +
      ")! а Parma Tosser не поддерживает разбиение на несколько строк. выберите более короткий "
      "вид адреса!\rLine too long!(Area:" +
      a.Tag +
      ")! Parma Tosser do not support multi-line list of links. Choose shorter addres length");
}

void SquishGenerator::Line() {
  if (!AreasRemain()) return;
  const TAreaRec& a = s_.store.Area(area_);
  if (first_) StartArea(a);
  const bool debug = s_.log.debug();
  if (debug) said_.Debug("Save squish: " + a.Tag);

  lineStart_ = out_.size();
  out_ += a.IsLocal ? "LocalArea " : "EchoArea ";
  out_ += a.Tag;
  const size_t tagCol = static_cast<size_t>(s_.store.MaxTagLen) + 1;
  {
    const size_t pad = a.Tag.size() < tagCol ? tagCol - a.Tag.size() : 1;
    char* p = out_.Room(pad);
    std::memset(p, ' ', pad);
    out_.Commit(p + pad);
  }
  out_ += a.Path;
  out_ += ' ';
  base_ = out_.size() - lineStart_;
  words_ = CountWords(out_.view().substr(lineStart_));
  flagsStart_ = out_.size();
  onLine_ = 0;
  items_ = 0;
  reserve_ = 0;
  sepOnLine_ = false;

  const bool firstLine = first_;
  if (firstLine) {
    if (longWords_ && HasLongWord(a)) longWords_->push_back(area_);
    FirstFlags(a);
    if (debug) said_.Debug("Save squish: " + a.Tag + " 3");
    if (!a.Comment.empty()) {
      // The comment ends the first line; it takes its room and words like any other text.
      reserve_ = a.Comment.size() + 1;
      words_ += CountWords(a.Comment);
    }
  } else {
    ContinuationFlags(a);
  }
  words_ += CountWords(out_.view().substr(flagsStart_));

  // The line has ended before the flags, the read-only part and the links were complete.
  bool full = !MovableFlags(a);
  if (full && parma_) ParmaMessage(a);
  while (!full && roPos_ < ro_.size()) {
    const TFidoAddr& x = *ro_[roPos_];
    // Full form always: the tosser reads a short -x address against the primary address.
    char* w = out_.Room(3 + kAddrTextMax);
    char* const text = w + 3;
    char* const end = PutAddrFull(text, x, pz_);
    if (!Fits(static_cast<size_t>(end - w), static_cast<int>(end - text))) {
      full = true;
      break;
    }
    w[0] = ' ';
    w[1] = '-';
    w[2] = 'x';
    out_.Commit(end);
    ++roPos_;
    ++words_;
    ++onLine_;
    ++items_;
  }
  const bool roOnLine = onLine_ > 0;
  if (!full) {
    out_ += sep_;
    sepOnLine_ = true;
    const TFidoAddr* ref = firstLine && a.PrimaryAddr && !roOnLine ? &*a.PrimaryAddr : nullptr;
    while (linkPos_ < a.Links.size()) {
      const TAreaLink& l = a.Links[linkPos_];
      const int fullLen = AddrFullLen(l, pz_);
      if (!Fits((parma_ && l.ReadOnly ? 3 : 0) + static_cast<size_t>(fullLen) + 1, fullLen)) {
        if (parma_) ParmaMessage(a);
        full = true;
        break;
      }
      char* p = out_.Room(3 + kAddrTextMax + 1);
      if (parma_ && l.ReadOnly) {
        p[0] = ' ';
        p[1] = '-';
        p[2] = 'x';
        p += 3;
      }
      p = PutAddrFile(p, level_, ref, l, pz_);
      *p++ = ' ';
      out_.Commit(p);
      ref = &l;
      ++linkPos_;
      ++words_;
      ++onLine_;
      ++items_;
    }
  }
  if (firstLine && !a.Comment.empty()) {
    out_ += ' ';
    out_ += a.Comment;
  }
  first_ = false;
  if (!full) {
    ++area_;
    first_ = true;
  }
}

size_t EstimateSize(const Store& st) {
  size_t n = 0;
  for (const RawLine& l : st.SquishLines) n += l.text.size() + 2;
  for (const auto& ap : st.AreaList) n += EstimateAreaSize(st, *ap);
  return n + st.SquishShape.tail.size();
}

// Below this many areas the threads cost more than they save.
constexpr int kParallelMinAreas = 1000;
constexpr size_t kMaxThreads = 8;

// The whole squish.cfg text on this thread, handed to `write` in pieces of about kPieceSize,
// each ending at a line end.
void ProduceSquishCfgSerial(Session& s, bool parma, const PieceWriter& write,
                            std::vector<int>* longWords, Messages& said) {
  const Store& st = s.store;
  OutBuf out;
  SquishGenerator gen(s, parma, out, 0, st.AreaCount(), longWords, said);
  LineJoin join(st.SquishShape);
  auto next = [&](std::string_view eolBefore) {
    out += eolBefore;
    if (out.size() >= kPieceSize) {
      write(out.view());
      out.clear();
    }
  };
  for (const RawLine& l : st.SquishLines) {
    if (l.kind == RawLine::Text) {
      next(join.Before(l.eol));
      out += l.text;
    } else {
      next(join.BeforeGenerated());
      gen.Line();
    }
  }
  while (gen.AreasRemain()) {
    next(join.BeforeGenerated());
    gen.Line();
  }
  out += join.End();
  out += st.SquishShape.tail;
  write(out.view());
}

// The serial producer stays for small stores, a single hardware thread, the debug log (it
// names every area in file order) and the Parma dialect (its messages keep their order).
void ProduceSquishCfg(Session& s, bool parma, const PieceWriter& write, Messages& said,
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
void WarnLongWords(Session& s, const std::string& path, const std::vector<int>& areas,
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

size_t EstimateAreaSize(const Store& st, const TAreaRec& a) {
  const size_t lineHead = 12 + static_cast<size_t>(st.MaxTagLen) + a.Path.size() + 24;
  const size_t addrs = a.Links.size() + a.OrphanRO.size() + a.PassiveLinks.size();
  size_t n = lineHead * (1 + a.Links.size() / 40) + addrs * 20 + a.Comment.size() + 64;
  if (a.Description) n += a.Description->size();
  for (const auto& w : a.ExtraFlags) n += w.size() + 1;
  for (const auto& w : a.BadWords) n += w.size() + 1;
  return n;
}

void GenerateSquishBlock(Session& s, int begin, int end, std::string_view eol, size_t sizeHint,
                         SquishBlock& block) {
  OutBuf out(sizeHint + 4096);
  block.longWords.clear();
  Messages none;  // with Parma and the Debug lines off the generator says nothing
  SquishGenerator gen(s, false, out, begin, end, &block.longWords, none);
  block.ends.clear();
  while (gen.AreasRemain()) {
    out += eol;
    gen.Line();
    block.ends.push_back(out.size());
  }
  block.text = out.Take();
}

std::string GenerateSquishCfg(Session& s, bool parma, Messages& said,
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

// squish.cfg written to `path` in the dialect `parma`, with what the generator says kept in
// `said` and the areas with words the tosser cannot take in `longWords`.
Status WriteSquishCfg(Session& s, const std::string& path, bool parma, const SaveOptions& options,
                      std::vector<int>& longWords, Messages& said) {
  return SafeWritePieces(
      path,
      [&](const PieceWriter& write) { ProduceSquishCfg(s, parma, write, said, {}, &longWords); },
      options);
}

Status SaveSquishCfg(Session& s, Messages& said, SaveMode mode) {
  said.Debug("save squish begin");
  const std::string path = SquishSavePath(s);
  FileStamp saved;
  const SaveOptions options = ConfigSaveOptions(s, path, mode, s.store.SquishStamp, saved);
  std::vector<int> longWords;
  Status st = WriteSquishCfg(s, path, s.settings.Parma, options, longWords, said);
  if (!st.ok()) return st;
  s.store.SquishStamp = saved;
  said.Log("Save squish config " + path, path);
  WarnLongWords(s, path, longWords, said);
  s.store.SquishChanged = false;
  said.Debug("save squish end");
  return st;
}

Status SaveSquishCfgAs(Session& s, const std::string& path, Messages& said) {
  // Another tosser may read this copy: the Parma dialect is off for it. The change stays
  // marked: the file the tosser reads still lacks it, and the close prompt must offer it.
  SaveOptions options;
  options.lock = true;
  std::vector<int> longWords;
  Status st = WriteSquishCfg(s, path, false, options, longWords, said);
  if (!st.ok()) return st;
  said.Log("Save squish config " + path, path);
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
