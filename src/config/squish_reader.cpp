// Reading squish.cfg into AreaList (with the read-only merge of -x addresses), keeping every
// line in SquishLines. The runs are joined, and the areas joined with their sqafix.cfg ECHOAREA
// records, by squish_join.cpp.
//
// A hub's file holds tens of thousands of areas with dozens of links each, so the area line
// is scanned once, word by word, on views into the line; nothing is built per word except what
// the store keeps.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "config/line_ends.h"
#include "config/readers.h"
#include "config/squish_parts.h"
#include "sys/file_read.h"

namespace tv {
namespace {

// The next word; a word with an unclosed double quote runs on to the next quote of the line,
// that quote included, so that a quoted text may hold blanks.
std::string_view Word(std::string_view line, size_t& pos) {
  const size_t n = line.size();
  if (pos > n) pos = n;
  while (pos < n && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  const size_t b = pos;
  bool open = false;
  while (pos < n && line[pos] != ' ' && line[pos] != '\t') {
    if (line[pos] == '"') open = !open;
    ++pos;
  }
  if (open) {
    const size_t q = line.find('"', pos);
    if (q != std::string_view::npos) pos = q + 1;
  }
  return line.substr(b, pos - b);
}

// Characters that may begin a plain address word: the digits and ". / :" (one run of bytes).
inline bool AddrChar(char c) { return static_cast<unsigned char>(c - '.') <= ':' - '.'; }

// The order of CompareAddr (AddrPack's), as a function object, not a function pointer, so that
// the hot sorts of the read-only merge inline it.
struct KeyLessT {
  bool operator()(const TFidoAddr& a, const TFidoAddr& b) const {
    return AddrPack(a) < AddrPack(b);
  }
};
constexpr KeyLessT KeyLess{};

// The first control character (other than TAB) of an area line's words, or -1. Such a line
// stays text, exactly as it is: a NUL ends the line for the tosser, which reads it as a C
// string, so none of the line's words may move past one; and no other control character is
// worth the risk of rewriting a line around it.
int ControlByteOf(std::string_view words) {
  for (char c : words) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && u != '\t') || u == 0x7f) return u;
  }
  return -1;
}

// The area line's first words: the keyword, then the tag. Empty when the line is no area line,
// names no tag or holds a control character (it then stays text).
std::string_view AreaTag(std::string_view t) {
  if (!HasKeyword(t, "ECHOAREA") && !HasKeyword(t, "LOCALAREA")) return {};
  if (size_t semi = t.find(';'); semi != std::string_view::npos) t = t.substr(0, semi);
  if (ControlByteOf(t) >= 0) return {};
  size_t pos = 9;
  return Word(t, pos);
}

// Reads one run of lines into a SquishPart.
class SquishReader {
 public:
  SquishReader(Session& s, const std::string& path, SquishPart& part)
      : s_(s),
        out_(part),
        path_(path),
        dbg_(s.log.debug()),
        parma_(s.settings.Parma),
        addressSeen_(part.addressSeen),
        main_(part.main),
        lineNo_(part.linesBefore) {}

  void Line(std::string_view line, LineEnd eol) {
    ++lineNo_;
    const std::string_view t = TrimLine(line);
    const bool echo = HasKeyword(t, "ECHOAREA");
    if ((echo || HasKeyword(t, "LOCALAREA")) && AreaLine(t, !echo, lineNo_)) {
      out_.lines.push_back(RawLine(RawLine::AreaSlot, {}, eol));
      return;
    }
    if (const auto word = addressSeen_ ? std::nullopt : AddressWord(t)) {
      addressSeen_ = true;
      if (const auto main = MainAddressFrom(*word, main_))
        main_ = *main;
      else
        NotValid(*word, lineNo_);
    }
    out_.lines.push_back(RawLine(RawLine::Text, std::string(line), eol));
  }

  void End() {
    if (dbg_) out_.said.Debug("end parsing squish.cfg");
    if (cur_) FinishArea();
    out_.addressSeen = addressSeen_;
    out_.main = main_;
  }

 private:
  // One EchoArea / LocalArea line; false when it names no tag or holds a control character (it
  // then stays text).
  bool AreaLine(std::string_view t, bool isLocal, int lineNo) {
    // The tosser ignores everything from the first ';': a comment, kept apart.
    std::string_view comment;
    if (size_t semi = t.find(';'); semi != std::string_view::npos) {
      comment = t.substr(semi);
      t = t.substr(0, semi);
    }
    if (const int c = ControlByteOf(t); c >= 0) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", c);
      out_.said.Report("Control character " + std::string(hex) +
                           " in an area line: the line is kept as it stands and not edited (" +
                           path_ + "; line " + std::to_string(lineNo) + ")",
                       path_, lineNo);
      return false;
    }
    size_t pos = 9;
    const std::string_view tagWord = Word(t, pos);
    if (tagWord.empty()) return false;
    std::string tag(tagWord);
    for (char& c : tag) c = UpperAscii(c);
    if (dbg_) out_.said.Debug("Area:" + tag);

    const bool continuation = cur_ && cur_->Tag == tag;
    const std::string_view path = Word(t, pos);  // a continuation line's is not read again
    if (!continuation) StartArea(std::move(tag), path, isLocal, lineNo);
    if (!comment.empty()) {
      if (!cur_->Comment.empty()) cur_->Comment += ' ';
      cur_->Comment += comment;
    }
    Words(t, pos, continuation, lineNo);
    return true;
  }

  // The area a line of a new tag begins, once the one before is finished.
  void StartArea(std::string tag, std::string_view path, bool isLocal, int lineNo) {
    if (cur_) {
      if (dbg_) out_.said.Debug("last R/O");
      FinishArea();
    }
    if (dbg_) out_.said.Debug("last R/O end");
    auto rec = std::make_unique<TAreaRec>();
    rec->Tag = std::move(tag);
    rec->Path = std::string(path);
    rec->IsLocal = isLocal ? 1 : 0;
    rec->LineNo = lineNo;
    cur_ = rec.get();
    out_.areas.push_back(std::move(rec));
    areaMain_ = main_;
    base_ = areaMain_;
    chainStarted_ = false;
  }

  // The flags and links of an area line `t` from `pos` on.
  void Words(std::string_view t, size_t pos, bool continuation, int lineNo) {
    const char* const lineEnd = t.data() + t.size();
    for (;;) {
      // Nearly every word is a link of digits and separators: it is read as it is scanned.
      // Any other word is cut by Word() and read by the general rules.
      while (pos < t.size() && (t[pos] == ' ' || t[pos] == '\t')) ++pos;
      if (pos < t.size() && AddrChar(t[pos])) {
        TFidoAddr a;
        const char* q = ParsePlainAddr(t.data() + pos, lineEnd, base_, a);
        if (q && (q == lineEnd || *q == ' ' || *q == '\t')) {
          const std::string_view w(t.data() + pos, static_cast<size_t>(q - (t.data() + pos)));
          pos = static_cast<size_t>(q - t.data());
          Link(w, a, continuation, lineNo);
          continue;
        }
      }
      const std::string_view w = Word(t, pos);
      if (w.empty()) break;
      if (w[0] == '-') {
        Flag(w, lineNo);
      } else {
        Link(w, ParseAddr(w, base_), continuation, lineNo);
      }
    }
  }

  // A link word `w` that reads as `a`.
  void Link(std::string_view w, const TFidoAddr& a, bool continuation, int lineNo) {
    if (!continuation && dbg_) out_.said.Debug("links");
    if (a.IsInvalid()) {
      Bad(w, w, lineNo);
    } else {
      links_.push_back(AddrPack(a));
      base_ = a;
      chainStarted_ = true;
    }
    if (!continuation && dbg_) out_.said.Debug("end links");
  }

  void Flag(std::string_view w, int lineNo) {
    TAreaRec& a = *cur_;
    const char c1 = w.size() >= 2 ? LowerAscii(w[1]) : '\0';
    const char c2 = w.size() >= 3 ? LowerAscii(w[2]) : '\0';
    if (c1 == 'x') {
      const TFidoAddr ro = ParseAddr(w.substr(2), base_);
      if (ro.IsInvalid()) return Bad(w.substr(2), w, lineNo);
      collected_.push_back(AddrPack(ro));
      base_ = ro;
      chainStarted_ = true;
    } else if (c1 == '0' && w.size() == 2) {
      a.Passthru = 1;
    } else if (c1 == 'p') {
      TFidoAddr p = ParseAddr(w.substr(2), base_);
      if (p.IsInvalid()) return Bad(w.substr(2), w, lineNo);
      a.PrimaryAddr = p;
      // The primary address is the base of the first -x address or link only; once the
      // chain has begun, each address is read against the one before it.
      if (!chainStarted_) base_ = p;
    } else if (c1 == '$' && c2 == 'g' && w.size() >= 4) {
      a.HasGroupFlag = 1;
      a.Group = UpperAscii(w[3]);
      if (const int g = GroupIndex(a.Group); g >= 0) out_.groups[static_cast<size_t>(g)] = 1;
    } else if (c1 == '$' && c2 == 'n') {
      a.HasDescFlag = 1;
      std::string_view text = w.substr(3);
      if (size_t q = text.find('"'); q != std::string_view::npos) {
        text = text.substr(q + 1);
        if (size_t e = text.find('"'); e != std::string_view::npos) text = text.substr(0, e);
      }
      a.Description = std::string(text);
    } else if (c1 == 'y') {
      TAreaLink y = ParseLink(w.substr(2), areaMain_);
      if (y.IsInvalid()) return Bad(w.substr(2), w, lineNo);
      a.HasPassiveFlag = 1;
      a.PassiveLinks.push_back(y);
    } else if (c1 == '$' && (c2 == 'm' || c2 == 's' || c2 == 'd')) {
      int32_t v = 0;
      const std::string_view num = w.substr(3);
      // Only plain digits: a signed value would read as "not given" (-1) or lose its sign,
      // and the word would vanish from the next save.
      if (num.empty() || num[0] < '0' || num[0] > '9' || !ParseDecimal32(num, v)) {
        a.ExtraFlags.emplace_back(w);
        out_.said.Log("Bad number in flag " + std::string(w) + " (" + path_ + "; line " +
                          std::to_string(lineNo) + ")",
                      path_, lineNo);
        return;
      }
      (c2 == 'm' ? a.MaxMsgs : c2 == 's' ? a.SkipMsgs : a.MaxDays) = v;
    } else if (c1 == '$' && w.size() == 2) {
      a.SquishBase = 1;
    } else {
      a.ExtraFlags.emplace_back(w);
    }
  }

  // An address that does not parse: reported, then kept as the word stood; the running base
  // stays where it was.
  void Bad(std::string_view addrText, std::string_view word, int lineNo) {
    NotValid(addrText, lineNo);
    cur_->BadWords.emplace_back(word);
  }

  void NotValid(std::string_view addrText, int lineNo) {
    out_.said.Report("\"" + std::string(addrText) + "\" is not valid FIDO-address (" + path_ +
                         "; line " + std::to_string(lineNo) + ")",
                     path_, lineNo);
  }

  // The read-only merge: -x addresses mark the links they name; the others stay barred
  // (OrphanRO), or become read-only links in the Parma dialect.
  //
  // The links and the -x addresses of the area wait here as order keys: a key is the address
  // itself, and every link is still without its read-only mark, so sorting the keys is sorting
  // the links (equal keys are equal links). A file the editor wrote is in order already.
  void FinishArea() {
    TAreaRec& a = *cur_;
    if (!std::is_sorted(links_.begin(), links_.end())) std::sort(links_.begin(), links_.end());
    if (!std::is_sorted(collected_.begin(), collected_.end()))
      std::sort(collected_.begin(), collected_.end());
    a.Links.reserve(links_.size());
    for (uint64_t k : links_) a.Links.push_back(TAreaLink(AddrUnpack(k)));
    if (parma_) {
      ParmaMerge(a);
    } else {
      // Each -x word marks one link: equal links are marked one after the other, so an area that
      // lists a link twice reads back as it was written. An -x word beyond the equal links is
      // one more mark of a marked link.
      size_t i = 0;
      for (uint64_t ro : collected_) {
        while (i < links_.size() && links_[i] < ro) ++i;
        if (i < links_.size() && links_[i] == ro) {
          a.Links[i++].ReadOnly = 1;
        } else if (i > 0 && links_[i - 1] == ro) {
          continue;
        } else if (a.OrphanRO.empty() || AddrPack(a.OrphanRO.back()) != ro) {
          a.OrphanRO.push_back(TAreaLink(AddrUnpack(ro)));
        }
      }
    }
    links_.clear();
    collected_.clear();
  }

  // The Parma dialect: an -x address that names no link becomes a read-only link. Here too each
  // -x word marks one of the equal links.
  void ParmaMerge(TAreaRec& a) {
    const size_t plain = a.Links.size();
    size_t i = 0;
    for (uint64_t key : collected_) {
      const TAreaLink ro(AddrUnpack(key));
      while (i < plain && KeyLess(a.Links[i], ro)) ++i;
      if (i < plain && a.Links[i].Addr() == ro.Addr()) {
        a.Links[i++].ReadOnly = 1;
      } else {
        a.Links.push_back(TAreaLink(ro, 1));
      }
    }
    std::stable_sort(a.Links.begin(), a.Links.end(), KeyLess);
  }

  Session& s_;
  SquishPart& out_;
  const std::string& path_;
  const bool dbg_;
  const bool parma_;
  bool addressSeen_;
  TFidoAddr main_;
  TAreaRec* cur_ = nullptr;
  int lineNo_;
  TFidoAddr areaMain_;
  TFidoAddr base_;
  bool chainStarted_ = false;        // a -x address or a link of the current area has been read
  std::vector<uint64_t> links_;      // the links of the current area, as order keys
  std::vector<uint64_t> collected_;  // its -x addresses, as order keys
};

}  // namespace

std::string_view AreaLineTag(std::string_view trimmed) { return AreaTag(trimmed); }

void ReadSquishRun(Session& s, const std::string& path, std::string_view bytes, SquishPart& part,
                   FileBytes* pages) {
  SquishReader reader(s, path, part);
  constexpr size_t kGiveBack = 256 << 10;
  // Offsets into `bytes`: a last line without a line end comes from the splitter's own copy,
  // not from `bytes`, and must not count as read up to wherever that copy lies.
  const uintptr_t begin = reinterpret_cast<uintptr_t>(bytes.data());
  size_t done = 0;  // what lies before the current line has been read
  ForEachLine(bytes, false, part.shape, [&](std::string_view l, LineEnd eol) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(l.data()) - begin;
    if (pages && at <= bytes.size() && at - done >= kGiveBack) {
      pages->Discard(bytes.data() + done, bytes.data() + at);
      done = at;
    }
    reader.Line(l, eol);
  });
  reader.End();
}

void ReadSquishText(Session& s, std::string_view bytes, const std::string& path, Messages& out) {
  const size_t ctrlZ = std::min(bytes.find('\x1A'), bytes.size());
  std::vector<SquishPart> parts(1);
  parts[0].main = s.store.MainAddr;
  ReadSquishRun(s, path, bytes.substr(0, ctrlZ), parts[0]);
  JoinSquishRuns(s, parts, bytes.substr(ctrlZ), out);
}

Status ReadSquishInPieces(Session& s, Messages& out, bool reconcile) {
  const std::string path = SquishCfgPath(s.ini);
  ChunkReader in;
  std::string_view piece;
  if (!in.Open(path) || !in.Next(piece))
    return Status::Error("Error open file " + path + ": " + in.why());
  std::vector<SquishPart> parts(1);
  parts[0].main = s.store.MainAddr;
  SquishReader reader(s, path, parts[0]);
  FileShape shape;
  LineSplitter split(true, shape, [&](std::string_view l, LineEnd eol) { reader.Line(l, eol); });
  while (!piece.empty()) {
    split.Feed(piece);
    if (!in.Next(piece)) return Status::Error("Error open file " + path + ": " + in.why());
  }
  split.Finish();
  reader.End();
  parts[0].shape = shape;
  JoinSquishRuns(s, parts, shape.tail, out);
  s.store.SquishStamp = in.stamp();
  if (reconcile) ReconcileDescriptions(s, out);
  return Status::Ok();
}

Status ReadSquishConfig(Session& s, Messages& out) { return SquishReadAhead(s, false).Finish(out); }

}  // namespace tv
