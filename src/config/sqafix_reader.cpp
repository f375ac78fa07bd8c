// Reading sqafix.cfg: the main address, the SqaFix side of every area (DescList), the links
// declared on NODE lines, the default node groups, the new-area purge values and the name of
// the password list. Every line is kept in SqaLines, as text or as a slot the writer refills.
#include <algorithm>
#include <memory>

#include "config/readers.h"
#include "sys/file_read.h"

namespace tv {
namespace {

std::string_view From(std::string_view t, size_t pos) {
  return pos < t.size() ? t.substr(pos) : std::string_view{};
}

std::string NotValid(std::string_view token, const std::string& path, std::string_view where) {
  std::string m;
  m.reserve(token.size() + path.size() + where.size() + 40);
  m += '"';
  m += token;
  m += "\" is not valid FIDO-address (";
  m += path;
  m += where;
  return m;
}

void ScanGroups(std::string_view text, std::array<uint8_t, 26>& groups, uint8_t* all) {
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') {
      groups[static_cast<size_t>(c - 'A')] = 1;
    } else if (c >= 'a' && c <= 'z') {
      groups[static_cast<size_t>(c - 'a')] = 2;
    } else if (c == '*' && all) {
      *all = 1;
    }
  }
}

class SqaFixReader {
 public:
  SqaFixReader(Session& s, const std::string& path, Messages& out)
      : s_(s), st_(s.store), path_(path), out_(out) {}

  void Run(std::string_view bytes) {
    Reset();
    // A hub's file is mostly ECHOAREA lines of some 50 bytes: the lists are sized once.
    st_.SqaLines.reserve(bytes.size() / 40 + 16);
    st_.Startup.DescList.reserve(bytes.size() / 50 + 16);
    ForEachLine(bytes, false, st_.SqaShape, [&](std::string_view line, LineEnd eol) {
      const size_t idx = st_.SqaLines.size();
      st_.SqaLines.push_back(RawLine(RawLine::Text, std::string(line), eol));
      RawLine& raw = st_.SqaLines.back();
      const std::string_view t = TrimLine(raw.text);
      if (const auto word = AddressWord(t)) {
        if (!addressSeen_) {
          addressSeen_ = true;
          if (const auto main = MainAddressFrom(*word, st_.MainAddr))
            st_.MainAddr = *main;
          else
            out_.Report(NotValid(*word, path_, "; ADDRESS )"), path_, LineNo(idx));
        }
      } else if (HasKeyword(t, "ECHOAREA")) {
        EchoArea(t, raw, idx);
      } else if (HasKeyword(t, "NEWAREAFLAGS")) {
        NewAreaFlags(From(t, 12));
      } else if (HasKeyword(t, "NODE ")) {
        Node(t, raw, idx);
        lastNode_ = static_cast<int>(idx);
      } else if (HasKeyword(t, "PASSWORDLIST")) {
        size_t pos = 0;
        st_.PwdListFile = std::string(NextWord(From(t, 12), pos));
        st_.PwdListSet = true;
      } else if (HasKeyword(t, "DEFAULTNODEGROUPS")) {
        st_.DefaultNodeGroupsSeen = true;
        // The letters end at a ';': what follows is a comment (the writer keeps it).
        const std::string_view body = t.substr(0, std::min(t.find(';', 17), t.size()));
        ScanGroups(TrimLine(From(body, 18)), st_.DefaultNodeGroups, nullptr);
      }
    });
    st_.SqaLines.shrink_to_fit();
    st_.NodeTailLine = ComputeNodeTail();
  }

 private:
  void Reset() {
    st_.SqaLines.clear();
    st_.Startup.DescList.clear();
    st_.Startup.LongestDescs.clear();
    st_.LeftDescs.clear();
    st_.LinkList.Clear();
    st_.DefaultNodeGroupsSeen = false;
    st_.DefaultNodeGroups.fill(0);
    st_.NewAreaMaxMsgs = st_.NewAreaSkipMsgs = st_.NewAreaMaxDays = -1;
    st_.PwdListFile.clear();
    st_.PwdListSet = false;
    st_.MaxNodeAddrLen = 0;
    st_.MaxGroupsLen = 0;
    st_.NodeTailLine = 0;
  }

  void EchoArea(std::string_view t, RawLine& raw, size_t idx) {
    TDescRec d;
    size_t pos = 8;
    for (char c : NextWord(t, pos)) d.Tag += UpperAscii(c);
    while (pos < t.size() && (t[pos] == ' ' || t[pos] == '\t')) ++pos;
    size_t tokens = t.size();
    if (pos < t.size()) {
      d.Group = UpperAscii(t[pos]);
      tokens = pos + 1;
      const size_t q = t.find('"', tokens);
      if (q != std::string_view::npos && q + 1 < t.size()) {
        const size_t close = t.find('"', q + 1);
        if (close == std::string_view::npos) {
          d.Description.assign(t.substr(q + 1));
          tokens = t.size();
        } else {
          d.Description.assign(t.substr(q + 1, close - q - 1));
          tokens = close + 1;
        }
      }
    }
    TFidoAddr base = st_.MainAddr;
    for (;;) {
      std::string_view w = NextWord(t, tokens);
      if (w.empty()) break;
      if (w[0] == '+' || w[0] == '-') {
        d.Options.emplace_back(w);
        continue;
      }
      TAreaLink a = ParseLink(w, base);
      if (a.IsInvalid()) {
        out_.Report(NotValid(w, path_, "; ECHOAREA " + d.Tag + ")"), path_, LineNo(idx));
        d.BadWords.emplace_back(w);
        continue;
      }
      d.Links.push_back(a);
      base = a;
    }
    KeepIfLongest(d.Description);
    d.SqaLineIdx = static_cast<int>(idx);
    d.RawLine = std::move(raw.text);
    raw = RawLine(RawLine::AreaSlot, {}, raw.eol);
    st_.Startup.DescList.push_back(std::move(d));
  }

  void NewAreaFlags(std::string_view rest) {
    size_t pos = 0;
    for (;;) {
      std::string_view w = NextWord(rest, pos);
      if (w.empty()) break;
      if (w.size() < 3 || w[0] != '-' || w[1] != '$') continue;
      int32_t* field = nullptr;
      switch (UpperAscii(w[2])) {
        case 'D':
          field = &st_.NewAreaMaxDays;
          break;
        case 'M':
          field = &st_.NewAreaMaxMsgs;
          break;
        case 'S':
          field = &st_.NewAreaSkipMsgs;
          break;
        default:
          break;
      }
      int32_t v = 0;
      if (field && ParseDecimal32(w.substr(3), v)) *field = v;  // a bad number is ignored
    }
  }

  void Node(std::string_view t, RawLine& raw, size_t idx) {
    size_t pos = 4;
    const std::string_view addrWord = NextWord(t, pos);
    TAreaLink a = ParseLink(addrWord, st_.MainAddr);
    if (a.IsInvalid()) {
      // Kept as text so that a save writes it back; it names no link.
      out_.Report(NotValid(addrWord, path_, "; NODE )"), path_, LineNo(idx));
      return;
    }
    auto rec = std::make_unique<TLinkRec>();
    rec->Addr = a;
    rec->Password = std::string(NextWord(t, pos));
    // A quoted name right after the password is the name, not the group string: the area
    // manager reads no group string then, as when the line ends there.
    const size_t groupsAt = pos;
    std::string_view groups = NextWord(t, pos);
    if (groups.empty() || groups[0] == '"') {
      groups = {};
      pos = groupsAt;
      rec->NoGroupString = 1;
    }
    ScanGroups(groups, rec->Groups, &rec->AllGroups);
    for (;;) {
      std::string_view w = NextWord(t, pos);
      if (w.empty() || w[0] == '"') break;
      rec->Options.emplace_back(w);
    }
    const size_t last = t.rfind('"');
    if (last != std::string_view::npos && last > 0) {
      const size_t prev = t.rfind('"', last - 1);
      if (prev != std::string_view::npos && prev > 0 && last - prev > 1) {
        rec->Name = s_.oem.OemToUtf8(t.substr(prev + 1, last - prev - 1));
      }
    }
    st_.RaiseNodeAddrLen(a, s_.settings.PointZero);
    // The group column is as wide as the widest group text the writer puts back, so that the
    // next save lays the lines out as this one does (a token such as "AAb" is written "Ab",
    // and the line of a dropped second NODE line is not written at all).
    const int groupsLen = static_cast<int>(GroupText(*rec).size());
    // A line without a password stays text: the writer regenerates only links with one.
    const bool hasPassword = !rec->Password.empty();
    TLinkRec* held = st_.LinkList.Find(a);
    if (held && held->Password.empty() && hasPassword) {
      // The address was known only from a line without a password (kept as text); this line
      // carries the password, so it must not be the one dropped or the save would lose it.
      rec->AreaIdx = std::move(held->AreaIdx);
      rec->AreaRO = std::move(held->AreaRO);
      *held = std::move(*rec);
      st_.MaxGroupsLen = std::max(st_.MaxGroupsLen, groupsLen);
    } else if (!held) {
      st_.LinkList.Add(std::move(rec));
      st_.MaxGroupsLen = std::max(st_.MaxGroupsLen, groupsLen);
    }
    if (hasPassword) raw = RawLine(RawLine::NodeSlot, {}, raw.eol);
  }

  // LongestDescs: a description longer than the shortest kept one takes its place.
  void KeepIfLongest(const std::string& desc) {
    std::vector<std::string>& kept = st_.Startup.LongestDescs;
    constexpr size_t kKeep = 16;
    if (desc.empty() || (kept.size() == kKeep && desc.size() <= kept.back().size())) return;
    auto at = std::upper_bound(kept.begin(), kept.end(), desc.size(),
                               [](size_t n, const std::string& k) { return n > k.size(); });
    kept.insert(at, desc);
    if (kept.size() > kKeep) kept.pop_back();
  }

  // The line before which the writer puts NODE lines that no NodeSlot took.
  int ComputeNodeTail() const {
    const auto& L = st_.SqaLines;
    const int last = static_cast<int>(L.size()) - 1;
    if (last < 0) return 0;
    int i = lastNode_ >= 0 ? lastNode_ : last;
    auto at = [&](int k) -> const RawLine& { return L[static_cast<size_t>(k)]; };
    while (i < last && at(i).kind != RawLine::AreaSlot &&
           !(at(i).kind == RawLine::Text && !at(i).text.empty() && at(i).text[0] == '%')) {
      ++i;
    }
    --i;
    while (i > 2 && (at(i).kind == RawLine::AreaSlot ||
                     (at(i).kind == RawLine::Text && TrimLine(at(i).text).empty()))) {
      --i;
    }
    return std::max(0, i + 1);
  }

  static int LineNo(size_t idx) { return static_cast<int>(idx) + 1; }

  Session& s_;
  Store& st_;
  const std::string& path_;
  Messages& out_;
  bool addressSeen_ = false;
  int lastNode_ = -1;
};

}  // namespace

void ReadSqaFixText(Session& s, std::string_view bytes, const std::string& path, Messages& out) {
  SqaFixReader(s, path, out).Run(bytes);
}

Status ReadSqaFixConfig(Session& s, Messages& out) {
  const std::string path = SqafixCfgPath(s.ini);
  std::string bytes;
  std::string why;
  FileStamp stamp;
  if (!ReadWholeFile(path, bytes, &stamp, &why))
    return Status::Error("Error open file " + path + ": " + why);
  ReadSqaFixText(s, bytes, path, out);
  s.store.SqaStamp = stamp;
  return Status::Ok();
}

}  // namespace tv
