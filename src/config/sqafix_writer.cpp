// Writing sqafix.cfg: the raw lines as they were read, with the ECHOAREA slots refilled from
// AreaList, the NODE slots from LinkList and the DEFAULTNODEGROUPS lines from the store.
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "config/line_ends.h"
#include "config/writers.h"
#include "sys/ascii.h"
#include "sys/safefile.h"

namespace tv {
namespace {

void Blanks(std::string& out, long n) {
  if (n > 0) out.append(static_cast<size_t>(n), ' ');
}

long Len(const std::string& t) { return static_cast<long>(t.size()); }

// Whether the policy keeps the password out of sqafix.cfg (it lives in the password list).
bool WritesStar(int policy, uint8_t source) {
  if (policy == 0) return source == 1;
  if (policy == 1) return source == 1 || source == 2;
  return false;
}

bool IsDefaultNodeGroups(const std::string& raw) { return HasKeyword(raw, "DEFAULTNODEGROUPS"); }

// The keyword as the raw line spells it, the letters of the table, then the line's comment with
// the blanks before it, as they stood.
std::string DefaultNodeGroupsLine(const std::string& raw, const std::array<uint8_t, 26>& table) {
  std::string line = raw.substr(0, 17);
  line += ' ';
  line += GroupLetters(table);
  if (const size_t semi = raw.find(';', 17); semi != std::string::npos) {
    size_t gap = semi;
    while (gap > 18 && (raw[gap - 1] == ' ' || raw[gap - 1] == '\t')) --gap;
    line.append(raw, gap);
  }
  return line;
}

class SqaGenerator {
 public:
  SqaGenerator(const Session& s, Messages& said)
      : s_(s), st_(s.store), said_(said), join_(s.store.SqaShape) {}

  std::string Run();

 private:
  // A generated line, with the file's line end; a line read, with its own.
  void Emit(const std::string& line) { Emit(line, join_.style()); }
  void Emit(const std::string& line, LineEnd own) {
    out_ += join_.Before(own);
    out_ += line;
  }
  void Debug(std::string m) const { said_.Debug(std::move(m)); }
  void NodeTail(int slots);
  void AreaSlot(int k);
  void NodeSlot(int k);

  const Session& s_;
  const Store& st_;
  Messages& said_;
  LineJoin join_;
  std::string out_;
  int i_ = 0;  // next area
  int n_ = 0;  // next link
};

// The links from n_ on. The first `slots` of them stand for the NODE slots from here on, which
// are left empty (the file's own NODE lines, when its last NODE line is the tail place); the
// others are new lines.
void SqaGenerator::NodeTail(int slots) {
  const bool debug = s_.log.debug();
  for (; n_ < st_.LinkList.Count(); ++n_) {
    const TLinkRec& l = st_.LinkList[n_];
    if (l.Password.empty()) continue;
    if (debug) Debug("posnode" + std::to_string(n_) + " ");
    Emit(NodeLine(s_, l, slots-- <= 0));
    if (debug) Debug("ok pos");
  }
}

// The next area SqaFix manages takes the slot. An area it does not manage takes none: were it
// to use up a slot, every save would drop that slot and move the later ECHOAREA lines up
// across the raw lines between them, and a save would never reach a fixed point.
void SqaGenerator::AreaSlot(int k) {
  while (i_ < st_.AreaCount() && !st_.Area(i_).Description) ++i_;
  if (i_ >= st_.AreaCount()) return;
  const TAreaRec& a = st_.Area(i_);
  if (s_.log.debug()) {
    Debug("nil");
    Debug("save sqa in 2  line " + std::to_string(k) + " node " + std::to_string(n_) + " area " +
          std::to_string(i_));
  }
  Emit(EchoAreaLine(s_, a));
  if (s_.log.debug())
    Debug("getstr sqa area " + std::to_string(i_) + " of " + std::to_string(st_.AreaCount() - 1));
  ++i_;
}

void SqaGenerator::NodeSlot(int k) {
  if (s_.log.debug()) Debug("np");
  while (n_ < st_.LinkList.Count() && st_.LinkList[n_].Password.empty()) ++n_;
  if (n_ >= st_.LinkList.Count()) return;
  const TLinkRec& l = st_.LinkList[n_];
  if (s_.log.debug())
    Debug(std::to_string(n_) + " " + AddrFull(l.Addr, s_.settings.PointZero) + " " +
          std::to_string(k) + " " + std::to_string(st_.NodeTailLine));
  Emit(NodeLine(s_, l, false));
  ++n_;
}

std::string SqaGenerator::Run() {
  size_t estimate = 0;
  for (const RawLine& l : st_.SqaLines) estimate += l.text.size() + 2;
  estimate += static_cast<size_t>(st_.AreaCount()) * (static_cast<size_t>(st_.MaxTagLen) + 80);
  estimate += static_cast<size_t>(st_.LinkList.Count()) * 80;
  for (const TDescRec& d : st_.LeftDescs) estimate += d.RawLine.size() + 2;
  out_.reserve(estimate);

  const bool debug = s_.log.debug();
  Debug("save sqa in 1");
  const int count = static_cast<int>(st_.SqaLines.size());
  int slotsFromTail = 0;
  for (int k = std::max(st_.NodeTailLine, 0); k < count; ++k)
    slotsFromTail += st_.SqaLines[static_cast<size_t>(k)].kind == RawLine::NodeSlot;
  for (int k = 0; k < count; ++k) {
    if (debug) Debug("line --" + std::to_string(k));
    if (k == st_.NodeTailLine) NodeTail(slotsFromTail);
    const RawLine& l = st_.SqaLines[static_cast<size_t>(k)];
    switch (l.kind) {
      case RawLine::AreaSlot:
        AreaSlot(k);
        break;
      case RawLine::NodeSlot:
        NodeSlot(k);
        break;
      case RawLine::Text:
        if (debug) Debug("save sqa line " + std::to_string(k));
        if (st_.DefaultNodeGroupsSeen && IsDefaultNodeGroups(l.text)) {
          Emit(DefaultNodeGroupsLine(l.text, st_.DefaultNodeGroups), l.eol);
        } else {
          Emit(l.text, l.eol);
        }
        if (debug) Debug("saved sqa line " + std::to_string(k));
        break;
    }
  }
  // A file without a place for new NODE lines (an empty one) gets them here rather than
  // losing the passwords of the links joined into it.
  NodeTail(0);

  Debug("save all sqa lines");
  for (; i_ < st_.AreaCount(); ++i_) {
    const TAreaRec& a = st_.Area(i_);
    if (!a.Description) continue;
    Emit(EchoAreaLine(s_, a));
  }
  // SqaFix areas that squish.cfg lacks go back as they stood, after every generated
  // ECHOAREA line; on the next load they are read and put back at this same place.
  for (const TDescRec& d : st_.LeftDescs) Emit(d.RawLine);

  out_ += join_.End();
  out_ += st_.SqaShape.tail;
  return std::move(out_);
}

}  // namespace

std::string EchoAreaLine(const Session& s, const TAreaRec& area) {
  std::string out;
  out.reserve(24 + static_cast<size_t>(s.store.MaxTagLen) +
              (area.Description ? area.Description->size() : 0) + area.PassiveLinks.size() * 16);
  out += "EchoArea ";
  out += area.Tag;
  Blanks(out, s.store.MaxTagLen - Len(area.Tag) + 1);
  out += SqaGroup(area);
  out += s.settings.Use9 ? '\t' : ' ';
  if (area.Description && !area.Description->empty()) {
    out += " \"";
    out += *area.Description;
    out += '"';
  }
  for (const std::string& o : area.SqaOptions) {
    out += ' ';
    out += o;
  }
  for (const std::string& w : area.SqaBadWords) {
    out += ' ';
    out += w;
  }
  for (const TAreaLink& l : area.PassiveLinks) {
    out += ' ';
    out += AddrFull(l, s.settings.PointZero);
  }
  return out;
}

std::string NodeLine(const Session& s, const TLinkRec& link, bool newLine) {
  const long width = s.store.MaxNodeAddrLen;
  std::string out = "Node    ";
  const std::string addr = AddrFull(link.Addr, s.settings.PointZero);
  out += addr;
  Blanks(out, width + 3 - Len(addr));
  out += ' ';
  if (WritesStar(s.settings.PasswordsPolicy, link.PwdSource)) {
    out += '*';
    Blanks(out, width + 2);
  } else {
    out += link.Password;
    Blanks(out, width + 3 - Len(link.Password));
  }
  out += ' ';
  std::string groups = GroupText(link);
  // Without a group string the first option would be read as one; '*' means what no group
  // string means (the default node groups).
  if (groups.empty() && link.NoGroupString && !link.Options.empty()) groups = "*";
  out += groups;
  Blanks(out, s.store.MaxGroupsLen + 1 - Len(groups));
  out += ' ';
  for (const std::string& o : link.Options) {
    out += o;
    out += ' ';
  }
  if (!link.Name.empty() || newLine) {
    out += '"';
    out += s.oem.Utf8ToOem(link.Name);
    out += '"';
  }
  return out;
}

char SqaGroup(const TAreaRec& area) {
  return area.Group >= 'A' && area.Group <= 'Z' ? area.Group : 'A';
}

std::string GenerateSqaFixCfg(const Session& s, Messages& said) {
  return SqaGenerator(s, said).Run();
}

Status WriteSqaFixConfig(const Session& s, const std::string& path, const SaveOptions& options,
                         Messages& said) {
  const std::string bytes = SqaGenerator(s, said).Run();
  bool unchanged = false;
  SaveOptions o = options;
  o.unchanged = &unchanged;
  Status st = SafeWriteFile(path, bytes, o);
  if (st.ok())
    said.Log(unchanged ? path + " holds this text already: nothing written"
                       : "Save sqafix config " + path,
             path);
  return st;
}

}  // namespace tv
