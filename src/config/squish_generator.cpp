// The area lines of squish.cfg: each area's first line and as many continuation lines as its
// flags and links need, within what the tosser (or Parma Tosser) can read of a line.
//
// A hub's squish.cfg runs to 15 MB and a million addresses: the generator formats them straight
// into its output buffer, so that the million addresses cost no bounds check each.
#include "config/squish_generator.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "config/line_ends.h"
#include "config/out_buf.h"
#include "config/squish_blocks.h"
#include "config/tosser_words.h"

namespace tv {
namespace {

// The tosser reads at most 4,095 bytes of a line and takes the rest for a new line: generated
// lines stay well below that. Parma Tosser cannot read continuation lines at all; its lines
// go up to its own limit of 4,095.
constexpr size_t kMaxLineBytes = 4000;
constexpr size_t kParmaLineBytes = 4095;

// Generates the lines of the areas [begin, end) one by one; the areas are independent of one
// another, so blocks of them can be generated apart.
class SquishGenerator {
 public:
  // `longWords`, when given, receives the index of every area with a word the tosser cannot
  // take (HasLongWord), in order. The Parma dialect's messages and the Debug lines go to `said`.
  SquishGenerator(const Session& s, bool parma, OutBuf& out, int begin, int end,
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
  void LineHead(const TAreaRec& a);
  void LineFlags(const TAreaRec& a, bool firstLine);
  bool ReadOnlyPart();
  bool LinkPart(const TAreaRec& a, bool firstLine);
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

  const Session& s_;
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

// The keyword, the tag padded to the tag column, the path: the start of every line of `a`.
void SquishGenerator::LineHead(const TAreaRec& a) {
  lineStart_ = out_.size();
  out_ += a.IsLocal ? "LocalArea " : "EchoArea ";
  out_ += a.Tag;
  const size_t tagCol = static_cast<size_t>(s_.store.MaxTagLen) + 1;
  const size_t pad = a.Tag.size() < tagCol ? tagCol - a.Tag.size() : 1;
  char* p = out_.Room(pad);
  std::memset(p, ' ', pad);
  out_.Commit(p + pad);
  out_ += a.Path;
  out_ += ' ';
  base_ = out_.size() - lineStart_;
  words_ = CountWords(out_.view().substr(lineStart_));
  flagsStart_ = out_.size();
  onLine_ = 0;
  items_ = 0;
  reserve_ = 0;
  sepOnLine_ = false;
}

// The flags that stand on a first line, or those a continuation line repeats.
void SquishGenerator::LineFlags(const TAreaRec& a, bool firstLine) {
  if (firstLine) {
    if (longWords_ && HasLongWord(a)) longWords_->push_back(area_);
    FirstFlags(a);
    if (s_.log.debug()) said_.Debug("Save squish: " + a.Tag + " 3");
    if (!a.Comment.empty()) {
      // The comment ends the first line; it takes its room and words like any other text.
      reserve_ = a.Comment.size() + 1;
      words_ += CountWords(a.Comment);
    }
  } else {
    ContinuationFlags(a);
  }
  words_ += CountWords(out_.view().substr(flagsStart_));
}

// As much of the read-only part as the line takes; false when the line is full.
bool SquishGenerator::ReadOnlyPart() {
  for (; roPos_ < ro_.size(); ++roPos_) {
    // Full form always: the tosser reads a short -x address against the primary address.
    char* w = out_.Room(3 + kAddrTextMax);
    char* const text = w + 3;
    char* const end = PutAddrFull(text, *ro_[roPos_], pz_);
    if (!Fits(static_cast<size_t>(end - w), static_cast<int>(end - text))) return false;
    w[0] = ' ';
    w[1] = '-';
    w[2] = 'x';
    out_.Commit(end);
    ++words_;
    ++onLine_;
    ++items_;
  }
  return true;
}

// The separator and as many of the links as the line takes, each shortened against the one
// before it (the first against the primary address when it begins the chain); false when the
// line is full.
bool SquishGenerator::LinkPart(const TAreaRec& a, bool firstLine) {
  const bool roOnLine = onLine_ > 0;
  out_ += sep_;
  sepOnLine_ = true;
  const TFidoAddr* ref = firstLine && a.PrimaryAddr && !roOnLine ? &*a.PrimaryAddr : nullptr;
  for (; linkPos_ < a.Links.size(); ++linkPos_) {
    const TAreaLink& l = a.Links[linkPos_];
    const int fullLen = AddrFullLen(l, pz_);
    if (!Fits((parma_ && l.ReadOnly ? 3 : 0) + static_cast<size_t>(fullLen) + 1, fullLen)) {
      if (parma_) ParmaMessage(a);
      return false;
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
    ++words_;
    ++onLine_;
    ++items_;
  }
  return true;
}

void SquishGenerator::Line() {
  if (!AreasRemain()) return;
  const TAreaRec& a = s_.store.Area(area_);
  if (first_) StartArea(a);
  if (s_.log.debug()) said_.Debug("Save squish: " + a.Tag);
  const bool firstLine = first_;
  LineHead(a);
  LineFlags(a, firstLine);
  // The line ends before the flags, the read-only part and the links are complete when one of
  // them fills it.
  bool full = !MovableFlags(a);
  if (full && parma_) ParmaMessage(a);
  full = full || !ReadOnlyPart() || !LinkPart(a, firstLine);
  if (firstLine && !a.Comment.empty()) {
    out_ += ' ';
    out_ += a.Comment;
  }
  first_ = !full;
  if (!full) ++area_;
}

}  // namespace

// The whole squish.cfg text on this thread, handed to `write` in pieces of about kOutPiece,
// each ending at a line end.
void ProduceSquishCfgSerial(const Session& s, bool parma, const PieceWriter& write,
                            std::vector<int>* longWords, Messages& said) {
  const Store& st = s.store;
  OutBuf out;
  SquishGenerator gen(s, parma, out, 0, st.AreaCount(), longWords, said);
  LineJoin join(st.SquishShape);
  auto next = [&](std::string_view eolBefore) {
    out += eolBefore;
    if (out.size() >= kOutPiece) {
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

size_t EstimateAreaSize(const Store& st, const TAreaRec& a) {
  const size_t lineHead = 12 + static_cast<size_t>(st.MaxTagLen) + a.Path.size() + 24;
  const size_t addrs = a.Links.size() + a.OrphanRO.size() + a.PassiveLinks.size();
  size_t n = lineHead * (1 + a.Links.size() / 40) + addrs * 20 + a.Comment.size() + 64;
  if (a.Description) n += a.Description->size();
  for (const auto& w : a.ExtraFlags) n += w.size() + 1;
  for (const auto& w : a.BadWords) n += w.size() + 1;
  return n;
}

void GenerateSquishBlock(const Session& s, int begin, int end, std::string_view eol,
                         size_t sizeHint, SquishBlock& block) {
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

}  // namespace tv
