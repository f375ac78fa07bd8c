// Reading squish.cfg into AreaList (with the read-only merge of -x addresses), keeping every
// line in SquishLines, and joining each area with its sqafix.cfg ECHOAREA record afterwards.
//
// A hub's file holds tens of thousands of areas with dozens of links each, so the area line
// is scanned once, word by word, on views into the line; nothing is built per word except what
// the store keeps.
#include <algorithm>
#include <memory>

#include "config/line_ends.h"
#include "config/readers.h"
#include "config/squish_parts.h"
#include "core/safefile.h"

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

// The area line's first words: the keyword, then the tag. Empty when the line is no area line
// or names no tag (it then stays text).
std::string_view AreaTag(std::string_view t) {
  if (!HasKeyword(t, "ECHOAREA") && !HasKeyword(t, "LOCALAREA")) return {};
  if (size_t semi = t.find(';'); semi != std::string_view::npos) t = t.substr(0, semi);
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
  // One EchoArea / LocalArea line; false when it names no tag (it then stays text).
  bool AreaLine(std::string_view t, bool isLocal, int lineNo) {
    // The tosser ignores everything from the first ';': a comment, kept apart.
    std::string_view comment;
    if (size_t semi = t.find(';'); semi != std::string_view::npos) {
      comment = t.substr(semi);
      t = t.substr(0, semi);
    }
    size_t pos = 9;
    const std::string_view tagWord = Word(t, pos);
    if (tagWord.empty()) return false;
    std::string tag(tagWord);
    for (char& c : tag) c = UpperAscii(c);
    if (dbg_) out_.said.Debug("Area:" + tag);

    const bool continuation = cur_ && cur_->Tag == tag;
    if (continuation) {
      Word(t, pos);  // the path word of a continuation line is not read again
    } else {
      if (cur_) {
        if (dbg_) out_.said.Debug("last R/O");
        FinishArea();
      }
      if (dbg_) out_.said.Debug("last R/O end");
      auto rec = std::make_unique<TAreaRec>();
      rec->Tag = std::move(tag);
      rec->Path = std::string(Word(t, pos));
      rec->IsLocal = isLocal ? 1 : 0;
      rec->LineNo = lineNo;
      cur_ = rec.get();
      out_.areas.push_back(std::move(rec));
      areaMain_ = main_;
      base_ = areaMain_;
      chainStarted_ = false;
    }
    if (!comment.empty()) {
      if (!cur_->Comment.empty()) cur_->Comment += ' ';
      cur_->Comment += comment;
    }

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
    return true;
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

// The SqaFix addresses go after the -y ones. One already given by -y is not added again: both
// writers put every passive link back (-y in squish.cfg, the ECHOAREA line in sqafix.cfg), so
// adding it again would double it at every save.
void AppendPassive(TListLink& passive, TListLink&& sqa) {
  if (passive.empty()) {
    passive = std::move(sqa);
    return;
  }
  std::vector<uint64_t> given;
  given.reserve(passive.size());
  for (const TAreaLink& l : passive) given.push_back(AddrPack(l));
  std::sort(given.begin(), given.end());
  for (const TAreaLink& l : sqa) {
    if (!std::binary_search(given.begin(), given.end(), AddrPack(l))) passive.push_back(l);
  }
}

}  // namespace

void ReconcileDescriptions(Session& s, Messages& out) {
  Store& st = s.store;
  std::vector<TDescRec>& descs = st.Startup.DescList;
  out.Debug("updating Areas from aDesc");
  std::vector<uint8_t> used(descs.size(), 0);
  size_t first = 0;              // the first entry not yet taken, in file order
  std::vector<uint32_t> byTag;   // indices sorted by tag, built the first time it is needed
  std::vector<uint32_t> cursor;  // per position of byTag: where a run of one tag resumes
  auto tagLess = [&](uint32_t x, uint32_t y) {
    const std::string& a = descs[x].Tag;
    const std::string& b = descs[y].Tag;
    return a != b ? a < b : x < y;
  };
  for (auto& areaPtr : st.AreaList) {
    TAreaRec& area = *areaPtr;
    while (first < descs.size() && used[first]) ++first;
    size_t hit = descs.size();
    if (first < descs.size() && descs[first].Tag == area.Tag) {
      hit = first;
    } else if (first < descs.size()) {
      if (byTag.empty()) {
        byTag.resize(descs.size());
        for (uint32_t k = 0; k < byTag.size(); ++k) byTag[k] = k;
        std::sort(byTag.begin(), byTag.end(), tagLess);
        cursor.resize(byTag.size());
        for (uint32_t k = 0; k < cursor.size(); ++k) cursor[k] = k;
      }
      auto it =
          std::lower_bound(byTag.begin(), byTag.end(), area.Tag,
                           [&](uint32_t k, const std::string& tag) { return descs[k].Tag < tag; });
      const size_t runStart = static_cast<size_t>(it - byTag.begin());
      if (runStart < byTag.size() && descs[byTag[runStart]].Tag == area.Tag) {
        // Entries of one tag are always taken earliest first, so a run's used entries form
        // its beginning and the cursor only moves forward.
        uint32_t& c = cursor[runStart];
        while (c < byTag.size() && descs[byTag[c]].Tag == area.Tag && used[byTag[c]]) ++c;
        if (c < byTag.size() && descs[byTag[c]].Tag == area.Tag) hit = byTag[c];
      }
    }
    if (hit == descs.size()) continue;  // squish.cfg's own group and description stay
    TDescRec& d = descs[hit];
    used[hit] = 1;
    // The description is kept even when empty: a present description is what marks an area
    // as one SqaFix manages, so that its ECHOAREA line is written back at the next save.
    area.Description = std::move(d.Description);
    // A line that ends after its tag gives no group: the letter squish.cfg gives stays.
    if (d.Group != ' ') area.Group = d.Group;
    area.SqaOptions = std::move(d.Options);
    area.SqaBadWords = std::move(d.BadWords);
    AppendPassive(area.PassiveLinks, std::move(d.Links));
    st.NoteGroupUsed(area.Group);
  }
  st.DeriveMaxima();  // the passive links have grown

  st.LeftDescs.clear();
  for (size_t k = 0; k < descs.size(); ++k) {
    if (!used[k]) st.LeftDescs.push_back(std::move(descs[k]));
  }
  descs.clear();
  descs.shrink_to_fit();
  if (!st.LeftDescs.empty()) {
    out.Notice("Something wrong in Area Description\rneed to synchronize configs");
    if (s.log.debug()) {
      out.Debug("some left descriptions (" + st.LeftDescs.front().Tag + ") " +
                std::to_string(st.LeftDescs.size()));
      const std::string firstArea = st.AreaList.empty() ? std::string() : st.AreaList[0]->Tag;
      for (const TDescRec& d : st.LeftDescs) {
        out.Debug("some left descriptions \"" + d.Tag + "\" \"" + std::string(1, d.Group) +
                  "\" \"" + d.Description + "\" \"" + firstArea + "\"");
      }
    }
  }

  out.Debug("end updating Areas from aDesc");
}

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

void JoinSquishRuns(Session& s, std::vector<SquishPart>& parts, std::string_view tail,
                    Messages& out) {
  Store& st = s.store;
  st.AreaList.clear();
  st.SquishLines.clear();
  if (parts.size() == 1) {
    st.AreaList = std::move(parts[0].areas);
    st.SquishLines = std::move(parts[0].lines);
  } else {
    size_t areas = 0;
    size_t lines = 0;
    for (const SquishPart& p : parts) {
      areas += p.areas.size();
      lines += p.lines.size();
    }
    st.AreaList.reserve(areas);
    st.SquishLines.reserve(lines);
  }
  for (SquishPart& p : parts) {
    if (parts.size() > 1) {
      std::move(p.areas.begin(), p.areas.end(), std::back_inserter(st.AreaList));
      std::move(p.lines.begin(), p.lines.end(), std::back_inserter(st.SquishLines));
    }
    out.Append(std::move(p.said));
    for (size_t g = 0; g < p.groups.size(); ++g) st.GroupsUsed[g] |= p.groups[g];
    st.MainAddr = p.main;
  }
  st.DeriveMaxima();
  st.SquishShape = FileShape{};
  for (const SquishPart& p : parts) {
    st.SquishShape.crlfEnds += p.shape.crlfEnds;
    st.SquishShape.lfEnds += p.shape.lfEnds;
  }
  st.SquishShape.eol = DominantLineEnd(st.SquishShape.crlfEnds, st.SquishShape.lfEnds);
  if (!parts.empty()) st.SquishShape.finalEol = parts.back().shape.finalEol;
  st.SquishShape.tail = std::string(tail);
  parts.clear();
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
