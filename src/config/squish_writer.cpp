// Writing squish.cfg: every raw line goes back as it was read, the area lines are generated
// from AreaList into the slots where area lines stood, and areas that need more lines than
// there were slots are appended after the last line.
//
// The generator builds the whole file in one reserved string: a hub's squish.cfg runs to
// 15 MB, so addresses are formatted straight into the output with std::to_chars.
#include <charconv>
#include <string_view>
#include <vector>

#include "config/writers.h"
#include "core/safefile.h"

namespace tv {
namespace {

// The tosser splits a line into at most this many words and overruns its table on more.
constexpr int kMaxWords = 127;

void AppendInt(std::string& out, int v) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

int IntLen(int v) {
  char buf[16];
  return static_cast<int>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
}

void AppendNode(std::string& out, const TFidoAddr& a, bool pz) {
  AppendInt(out, a.Node);
  if (pz || a.Point != 0) {
    out += '.';
    AppendInt(out, a.Point);
  }
}

void AppendNet(std::string& out, const TFidoAddr& a, bool pz) {
  AppendInt(out, a.Net);
  out += '/';
  AppendNode(out, a, pz);
}

void AppendFull(std::string& out, const TFidoAddr& a, bool pz) {
  AppendInt(out, a.Zone);
  out += ':';
  AppendNet(out, a, pz);
}

// Length of the AddrFull text, without building it (the fit test of every address).
int FullLen(const TFidoAddr& a, bool pz) {
  int n = IntLen(a.Zone) + 1 + IntLen(a.Net) + 1 + IntLen(a.Node);
  if (pz || a.Point != 0) n += 1 + IntLen(a.Point);
  return n;
}

// The file rule (same result as AddrFile), appended in place.
void AppendFile(std::string& out, int level, const TFidoAddr* ref, const TFidoAddr& a, bool pz) {
  if (ref && ref->Zone == a.Zone) {
    if (level >= 4 && ref->Net == a.Net && ref->Node == a.Node) {
      out += '.';
      AppendInt(out, a.Point);
      return;
    }
    if (level >= 3 && ref->Net == a.Net) return AppendNode(out, a, pz);
    if (level >= 2) return AppendNet(out, a, pz);
  }
  AppendFull(out, a, pz);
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

class SquishGenerator {
 public:
  SquishGenerator(Session& s, bool parma, std::string& out)
      : s_(s),
        out_(out),
        parma_(parma),
        pz_(s.settings.PointZero),
        level_(s.settings.AddressLength),
        sep_(s.settings.Use9 ? '\t' : ' '),
        limit_(parma ? 4095 : 1024) {}

  bool AreasRemain() const { return area_ < s_.store.AreaCount(); }

  // Appends the next generated line (without its line end); an empty line past the last area.
  void Line();

 private:
  void StartArea(const TAreaRec& a);
  void FirstFlags(const TAreaRec& a);
  void ContinuationFlags(const TAreaRec& a);
  // The fit test of the next address, whose AddrFull text is `fullLen` long.
  bool Fits(int fullLen) const {
    if (onLine_ == 0) return true;  // every line takes at least one address
    if (!parma_ && words_ + 1 > kMaxWords) return false;
    size_t written = out_.size() - flagsStart_ - (sepOnLine_ ? 1 : 0);  // the separator is no text
    return base_ + 3 + written + reserve_ + static_cast<size_t>(fullLen) <
           static_cast<size_t>(limit_);
  }
  void ParmaMessage(const TAreaRec& a);

  Session& s_;
  std::string& out_;
  const bool parma_;
  const bool pz_;
  const int level_;
  const char sep_;
  const int limit_;

  // Where the generator stands: the area, whether its first line is still to come, and how
  // far its read-only part and its links have been written on the lines before.
  int area_ = 0;
  bool first_ = true;
  size_t roPos_ = 0;
  size_t linkPos_ = 0;
  std::vector<const TFidoAddr*> ro_;  // the read-only part of the current area, in order

  // The current line.
  size_t base_ = 0;        // length of the keyword, tag and path pieces
  size_t flagsStart_ = 0;  // where the flags begin in out_
  size_t reserve_ = 0;     // room kept for the comment of a first line
  int words_ = 0;
  int onLine_ = 0;  // addresses written on this line
  bool sepOnLine_ = false;
};

void SquishGenerator::StartArea(const TAreaRec& a) {
  first_ = true;
  roPos_ = 0;
  linkPos_ = 0;
  ro_.clear();
  if (!parma_) {
    for (const TAreaLink& l : a.Links)
      if (l.ReadOnly) ro_.push_back(&l);
  }
  // The -x addresses that name no link go with the read-only part in both dialects (the
  // Parma reader turns them into read-only links on the next load).
  for (const TAreaLink& l : a.OrphanRO) ro_.push_back(&l);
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
  if (a.HasGroupFlag) {
    out_ += " -$g";
    out_ += a.Group;
  }
  if (a.HasDescFlag) {
    out_ += " -$n\"";
    if (a.Description) out_ += *a.Description;
    out_ += '"';
  }
  if (a.PrimaryAddr) {
    out_ += " -p";
    AppendFull(out_, *a.PrimaryAddr, pz_);
  }
  if (a.HasPassiveFlag) {
    for (const TAreaLink& l : a.PassiveLinks) {
      out_ += " -y";
      AppendFull(out_, l, pz_);
    }
  }
  for (const std::string& w : a.ExtraFlags) {
    out_ += ' ';
    out_ += w;
  }
  for (const std::string& w : a.BadWords) {
    out_ += ' ';
    out_ += w;
  }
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
  s_.platform.ShowMessage(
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
  if (debug) s_.log.Debug("Save squish: " + a.Tag);

  const size_t lineStart = out_.size();
  out_ += a.IsLocal ? "LocalArea " : "EchoArea ";
  out_ += a.Tag;
  const size_t tagCol = static_cast<size_t>(s_.store.MaxTagLen) + 1;
  out_.append(a.Tag.size() < tagCol ? tagCol - a.Tag.size() : 1, ' ');
  out_ += a.Path;
  out_ += ' ';
  base_ = out_.size() - lineStart;
  words_ = CountWords(std::string_view(out_).substr(lineStart));
  flagsStart_ = out_.size();
  onLine_ = 0;
  reserve_ = 0;
  sepOnLine_ = false;

  const bool firstLine = first_;
  if (firstLine) {
    FirstFlags(a);
    if (debug) s_.log.Debug("Save squish: " + a.Tag + " 3");
    if (!a.Comment.empty()) {
      // The comment ends the first line; it takes its room and words like any other text.
      reserve_ = a.Comment.size() + 1;
      words_ += CountWords(a.Comment);
    }
  } else {
    ContinuationFlags(a);
  }
  words_ += CountWords(std::string_view(out_).substr(flagsStart_));

  bool full = false;  // the line has ended before both parts were complete
  while (roPos_ < ro_.size()) {
    const TFidoAddr& x = *ro_[roPos_];
    if (!Fits(FullLen(x, pz_))) {
      full = true;
      break;
    }
    // Full form always: the tosser reads a short -x address against the primary address.
    out_ += " -x";
    AppendFull(out_, x, pz_);
    ++roPos_;
    ++words_;
    ++onLine_;
  }
  const bool roOnLine = onLine_ > 0;
  if (!full) {
    out_ += sep_;
    sepOnLine_ = true;
    const TFidoAddr* ref = firstLine && a.PrimaryAddr && !roOnLine ? &*a.PrimaryAddr : nullptr;
    while (linkPos_ < a.Links.size()) {
      const TAreaLink& l = a.Links[linkPos_];
      if (!Fits(FullLen(l, pz_))) {
        if (parma_) ParmaMessage(a);
        full = true;
        break;
      }
      if (parma_ && l.ReadOnly) out_ += " -x";
      AppendFile(out_, level_, ref, l, pz_);
      out_ += ' ';
      ref = &l;
      ++linkPos_;
      ++words_;
      ++onLine_;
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
  for (const auto& ap : st.AreaList) {
    const TAreaRec& a = *ap;
    size_t lineHead = 12 + static_cast<size_t>(st.MaxTagLen) + a.Path.size() + 24;
    size_t addrs = a.Links.size() + a.OrphanRO.size() + a.PassiveLinks.size();
    n += lineHead * (1 + a.Links.size() / 40) + addrs * 20 + a.Comment.size() + 64;
    if (a.Description) n += a.Description->size();
    for (const auto& w : a.ExtraFlags) n += w.size() + 1;
    for (const auto& w : a.BadWords) n += w.size() + 1;
  }
  return n + st.SquishShape.tail.size();
}

std::string TrimRightBlanks(std::string p) {
  while (!p.empty() && p.back() == ' ') p.pop_back();
  return p;
}

}  // namespace

std::string GenerateSquishCfg(Session& s, bool parma) {
  const Store& st = s.store;
  const std::string_view eol = st.SquishShape.eol == LineEnd::CRLF ? "\r\n" : "\n";
  std::string out;
  out.reserve(EstimateSize(st));
  SquishGenerator gen(s, parma, out);
  // Line ends go before every line but the first, and after the last one when the file had it.
  size_t lines = 0;
  auto next = [&] {
    if (lines++ > 0) out += eol;
  };
  for (const RawLine& l : st.SquishLines) {
    next();
    if (l.kind == RawLine::Text)
      out += l.text;
    else
      gen.Line();
  }
  while (gen.AreasRemain()) {
    next();
    gen.Line();
  }
  if (lines > 0 && st.SquishShape.finalEol) out += eol;
  out += st.SquishShape.tail;
  return out;
}

Status SaveSquishCfg(Session& s) {
  s.log.Debug("save squish begin");
  const std::string path = TrimRightBlanks(SquishCfgPath(s.ini));
  const std::string bytes = GenerateSquishCfg(s, s.settings.Parma);
  Status st = SafeWriteFile(path, bytes, BackupName(path));
  if (!st.ok()) return st;
  s.log.Line("Save squish config " + path);
  s.store.SquishChanged = false;
  s.log.Debug("save squish end");
  return st;
}

Status SaveSquishCfgAs(Session& s, const std::string& path) {
  // Another tosser may read this copy: the Parma dialect is off for it.
  const std::string bytes = GenerateSquishCfg(s, false);
  Status st = SafeWriteFile(path, bytes);
  if (!st.ok()) return st;
  s.log.Line("Save squish config " + path);
  s.store.SquishChanged = false;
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
