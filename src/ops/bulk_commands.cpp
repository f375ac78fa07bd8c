#include "ops/bulk_commands.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

#include "ops/area_commands.h"
#include "sys/ascii.h"

namespace tv::ops {

const char kNoLinksSelected[] = "No Links selected!";
const char kMustEnterSubstring[] = "you must enter substring!";

std::optional<AreaChoice> ReadGroupChoice(const Store& st, const GroupBoxes& boxes) {
  AreaChoice c;
  c.byGroups = true;
  if (boxes.all == 1) {
    c.all = true;
    c.groups = st.GroupsUsed;
    return c;
  }
  bool any = false;
  for (size_t g = 0; g < 26; ++g) {
    if (boxes.boxes[g] != 1) continue;
    c.groups[g] = 1;
    any = true;
  }
  if (!any) return std::nullopt;
  return c;
}

std::optional<AreaChoice> GroupChoiceOfLetters(std::string_view letters) {
  AreaChoice c;
  c.byGroups = true;
  bool any = false;
  for (char ch : letters) {
    const int g = GroupIndex(ch);
    if (g < 0) return std::nullopt;
    c.groups[static_cast<size_t>(g)] = 1;
    any = true;
  }
  if (!any) return std::nullopt;
  return c;
}

std::optional<AreaChoice> ReadSubstring(const std::string& text) {
  if (text.empty()) return std::nullopt;
  AreaChoice c;
  c.expression = UpperAscii(text);
  return c;
}

std::string GroupChoiceLabel(const AreaChoice& c) {
  if (c.all) return "All";
  std::string label = "\"";
  for (size_t g = 0; g < 26; ++g)
    if (c.groups[g]) label += static_cast<char>('A' + g);
  return label + "\"";
}

std::vector<int> ChosenAreas(Session& s, const AreaChoice& c) {
  std::vector<int> areas;
  if (!c.byGroups) s.substr.ParseSubstrExpr(c.expression);
  for (int i = 0; i < s.store.AreaCount(); ++i) {
    const TAreaRec& a = s.store.Area(i);
    const bool in = c.byGroups ? a.Group >= 'A' && a.Group <= 'Z' &&
                                     c.groups[static_cast<size_t>(a.Group - 'A')] != 0
                               : s.substr.possubstr(a.Tag);
    if (in) areas.push_back(i);
  }
  return areas;
}

namespace {

const char* ModeWord(FlagMode mode) {
  switch (mode) {
    case FlagMode::Set:
      return "Set";
    case FlagMode::Clear:
      return "Clear";
    case FlagMode::Change:
      break;
  }
  return "Change";
}

// Whether a flag whose value is `old` takes part: Set and Clear count only what they change.
bool Flips(FlagMode mode, uint8_t old) {
  return mode == FlagMode::Change || (mode == FlagMode::Set) != (old != 0);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The chosen links as keys for a lookup; empty for "All Links".
std::unordered_set<uint64_t> KeysOf(const LinkChoice& links) {
  std::unordered_set<uint64_t> keys;
  if (!links.all)
    for (const TFidoAddr& a : links.links) keys.insert(AddrPack(a));
  return keys;
}

// The chosen links' addresses in LinkList order, each followed by a blank: how the log names
// them.
std::string ListText(const Session& s, const LinkChoice& links) {
  const std::unordered_set<uint64_t> keys = KeysOf(links);
  std::string text;
  for (int i = 0; i < s.store.LinkList.Count(); ++i) {
    const TLinkRec& l = s.store.LinkList[i];
    if (keys.count(AddrPack(l.Addr))) text += AddrFull(l.Addr, s.settings.PointZero) + " ";
  }
  return text;
}

// A command of one or more steps and the lines it writes first; when it has no step its lines
// are written all the same (the request was made) and nothing else happens.
Change Run(Session& s, History& h, std::string name, std::vector<std::unique_ptr<Step>> steps,
           std::vector<std::string> lines) {
  if (steps.empty()) {
    for (const std::string& l : lines) s.log.Line(l);
    return {};
  }
  return h.Do(s, std::make_unique<Composite>(std::move(name), std::move(steps), std::move(lines)));
}

}  // namespace

Change BulkPassthru(Session& s, History& h, FlagMode mode, const AreaChoice& choice) {
  std::vector<Flip> flips;
  for (int i : ChosenAreas(s, choice)) {
    const uint8_t old = s.store.Area(i).Passthru;
    if (Flips(mode, old)) flips.push_back(MakeFlip(static_cast<size_t>(i), 0, old));
  }
  const std::string word = ModeWord(mode);
  std::vector<std::string> lines;
  if (choice.byGroups)
    lines.push_back(word + " passthru on " + GroupChoiceLabel(choice) + " group(s)");
  else if (!flips.empty())
    lines.push_back(word + " passthru on substring " + Quoted(choice.expression));
  std::vector<std::unique_ptr<Step>> steps;
  if (!flips.empty())
    steps.push_back(FlagFlips(FlagTarget::Passthru, mode, std::move(flips), false));
  return Run(s, h, word + " passthru of areas", std::move(steps), std::move(lines));
}

Change BulkReadOnly(Session& s, History& h, FlagMode mode, const AreaChoice& choice,
                    const LinkChoice& links) {
  const std::unordered_set<uint64_t> keys = KeysOf(links);
  std::vector<Flip> flips;
  for (int i : ChosenAreas(s, choice)) {
    const TListLink& ls = s.store.Area(i).Links;
    for (size_t k = 0; k < ls.size(); ++k)
      if ((links.all || keys.count(AddrPack(ls[k]))) && Flips(mode, ls[k].ReadOnly))
        flips.push_back(MakeFlip(static_cast<size_t>(i), k, ls[k].ReadOnly));
  }
  const std::string word = ModeWord(mode);
  std::vector<std::string> lines;
  std::vector<std::unique_ptr<Step>> steps;
  const bool changed = !flips.empty();
  if (changed) steps.push_back(FlagFlips(FlagTarget::ReadOnly, mode, std::move(flips), false));
  if (choice.byGroups) {
    if (links.all)
      lines.push_back(word + " R/O on all links " + GroupChoiceLabel(choice) + " group(s)");
    // The links' access to the chosen groups follows: read-only after Set, full after Clear.
    for (int l = 0; l < s.store.LinkList.Count(); ++l) {
      const TLinkRec& rec = s.store.LinkList[l];
      if (!links.all && !keys.count(AddrPack(rec.Addr))) continue;
      LinkFields f = LinkFields::Of(rec);
      bool has = false;
      for (size_t g = 0; g < 26; ++g) {
        if (!choice.groups[g] || f.Groups[g] == 0) continue;
        has = true;
        if (mode == FlagMode::Set) f.Groups[g] = 2;
        if (mode == FlagMode::Clear) f.Groups[g] = 1;
      }
      if (has) steps.push_back(EditLinkRecord(rec.Addr, std::move(f)));
    }
  } else if (changed) {
    const std::string e = Quoted(choice.expression);
    if (links.all) lines.push_back(word + " R/O on all links " + e + " substring");
    lines.push_back(word + " R/O on link(s) " + e + " substring");
  }
  return Run(s, h, word + " R/O of links", std::move(steps), std::move(lines));
}

bool BulkJoinsReadOnly(const Store& st, const TAreaRec& area, const TFidoAddr& link) {
  const int g = area.Group >= 'A' && area.Group <= 'Z' ? area.Group - 'A' : -1;
  const TLinkRec* rec = st.LinkList.Find(link);
  if (!rec || g < 0) return false;
  const uint8_t own = rec->Groups[static_cast<size_t>(g)];
  if (own != 0) return own == 2;
  return HasAllGroups(*rec) && st.DefaultNodeGroups[static_cast<size_t>(g)] == 2;
}

Change BulkLinks(Session& s, History& h, bool add, const AreaChoice& choice,
                 const LinkChoice& links) {
  const std::vector<int> areas = ChosenAreas(s, choice);
  std::vector<TFidoAddr> chosen;
  if (links.all) {
    for (int l = 0; l < s.store.LinkList.Count(); ++l) chosen.push_back(s.store.LinkList[l].Addr);
  } else {
    chosen = links.links;
  }
  std::vector<std::unique_ptr<Step>> steps;
  if (!add && links.all) {
    std::vector<int> withLinks;
    for (int i : areas)
      if (!s.store.Area(i).Links.empty()) withLinks.push_back(i);
    if (!withLinks.empty()) steps.push_back(ClearLinks(std::move(withLinks)));
  } else {
    std::vector<AreaLinkSet> sets;
    sets.reserve(areas.size());
    for (int i : areas) {
      AreaLinkSet set{i, {}};
      set.entries.reserve(chosen.size());
      const TAreaRec& a = s.store.Area(i);
      for (const TFidoAddr& l : chosen)
        set.entries.emplace_back(l, add && BulkJoinsReadOnly(s.store, a, l) ? 1 : 0);
      sets.push_back(std::move(set));
    }
    if (!sets.empty())
      steps.push_back(add ? AddLinkSets(std::move(sets)) : RemoveLinkSets(std::move(sets)));
  }
  // The log: the group version names the request before anything changes; the substring
  // version names a change that happened.
  const std::string what =
      links.all ? (add ? "Add all links" : "Delete all links")
                : std::string(add ? "Add " : "Delete ") + ListText(s, links) + " links";
  std::string line;
  if (choice.byGroups)
    line = what + (add ? " in group(s) " : " from group(s) ") + GroupChoiceLabel(choice);
  else
    line = what + " substring " + Quoted(choice.expression);
  const std::string name = add ? "Add links" : "Delete links";
  if (choice.byGroups) return Run(s, h, name, std::move(steps), {line});
  // The substring version writes its line only when something will change: a chosen link that
  // a chosen area lacks (to add) or has (to delete).
  std::unordered_set<uint64_t> keys;
  for (const TFidoAddr& l : chosen) keys.insert(AddrPack(l));
  bool changes = false;
  std::unordered_set<uint64_t> present;
  for (size_t k = 0; k < areas.size() && !changes; ++k) {
    const TListLink& ls = s.store.Area(areas[k]).Links;
    if (add) {
      present.clear();
      for (const TAreaLink& e : ls)
        if (keys.count(AddrPack(e))) present.insert(AddrPack(e));
      changes = present.size() < keys.size();
    } else {
      for (const TAreaLink& e : ls) changes = changes || keys.count(AddrPack(e)) != 0;
    }
  }
  if (!changes) return {};
  return Run(s, h, name, std::move(steps), {line});
}

Change BulkDeleteAreas(Session& s, History& h, const AreaChoice& choice) {
  std::vector<int> areas = ChosenAreas(s, choice);
  std::vector<std::string> lines;
  if (choice.byGroups)
    lines.push_back("Delete echoarea(s) in " + GroupChoiceLabel(choice) + " group(s)");
  else if (!areas.empty())
    lines.push_back("Delete echoarea(s) for " + Quoted(choice.expression) + " substring");
  std::vector<std::unique_ptr<Step>> steps;
  if (!areas.empty()) steps.push_back(RemoveAreas(std::move(areas), BulkBaseExtensions()));
  return Run(s, h, "Delete areas", std::move(steps), std::move(lines));
}

PurgeRows PurgeRowsOf(const Store& st, const std::vector<int>& areas) {
  PurgeRows rows;
  const std::array<int32_t TAreaRec::*, 3> fields = {&TAreaRec::SkipMsgs, &TAreaRec::MaxMsgs,
                                                     &TAreaRec::MaxDays};
  for (size_t r = 0; r < 3; ++r) {
    size_t with = 0;
    int32_t last = -1;
    for (int i : areas) {
      const int32_t v = st.Area(i).*fields[r];
      if (v < 0) continue;
      ++with;
      last = v;
    }
    rows[r].state = with == 0 ? 0 : with == areas.size() ? 1 : 2;
    if (with > 0) rows[r].text = std::to_string(last);
  }
  return rows;
}

Outcome EditPurge(Session& s, History& h, const std::vector<int>& areas, const PurgeRows& rows,
                  const PurgeRows* start) {
  // Every ticked row's number first: nothing changes when one of them is no whole number.
  std::array<int32_t, 3> numbers{};
  for (size_t r = 0; r < 3; ++r) {
    if (rows[r].state != 1) continue;
    const std::string_view t = TrimBlanks(rows[r].text);
    long v = 0;
    const char* b = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(b, t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
      return Outcome::Refuse(NotANumberText(rows[r].text));
    numbers[r] = static_cast<int32_t>(std::clamp<long>(v, 0, INT32_MAX));
  }
  std::vector<AreaPurge> purges;
  for (int i : areas) {
    if (i < 0 || i >= s.store.AreaCount()) continue;
    const TAreaRec& a = s.store.Area(i);
    AreaPurge p{i, a.MaxMsgs, a.SkipMsgs, a.MaxDays, a.SquishBase};
    std::array<int32_t*, 3> values = {&p.SkipMsgs, &p.MaxMsgs, &p.MaxDays};
    for (size_t r = 0; r < 3; ++r) {
      if (rows[r].state == 1) {
        // The selection's row that still shows what it started with changes nothing.
        if (start && (*start)[r].state == 1 && (*start)[r].text == std::to_string(numbers[r]))
          continue;
        *values[r] = numbers[r];
      } else if (rows[r].state == 0 && *values[r] >= 0) {
        *values[r] = -1;
        if (p.MaxMsgs < 0 && p.SkipMsgs < 0 && p.MaxDays < 0) p.SquishBase = 1;
      }
    }
    if (p.MaxMsgs != a.MaxMsgs || p.SkipMsgs != a.SkipMsgs || p.MaxDays != a.MaxDays ||
        p.SquishBase != a.SquishBase)
      purges.push_back(p);
  }
  if (purges.empty()) return {};
  return h.Do(s, std::make_unique<Composite>("Edit area flags", SetPurge(std::move(purges))));
}

}  // namespace tv::ops
