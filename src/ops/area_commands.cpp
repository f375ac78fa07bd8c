/*
 * Turns the user's area commands into changes of the store. Each command first checks or clamps
 * its input, then hands one Composite of primitives to the History; input that is refused or
 * changes nothing returns before that. Typed tags, paths and descriptions arrive as UTF-8 and are
 * stored in the OEM code page, so the checks work on the converted text. DeletePassthruBases
 * stands apart: it removes files directly, without the History.
 */
#include "ops/area_commands.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "ops/primitives.h"
#include "sys/ascii.h"
#include "sys/safefile.h"

namespace tv::ops {
namespace {

// The tosser reads a word into a buffer of 64 bytes with its terminating zero.
constexpr size_t kMaxWord = 63;

// Why `text` cannot be one word of an area's line: "" when it can.
std::string WordRefusal(const std::string& text, const char* what) {
  // An empty text passes here, so callers that need a word test for that themselves.
  if (text.find_first_of(" \t;") != std::string::npos)
    return std::string(what) + " \"" + text +
           "\" holds a blank, a TAB or \";\": the tosser would " +
           "read it as more than one word, or the rest as a comment";
  // The size is that of the OEM text, as the callers convert first: 63 bytes pass, 64 are refused.
  if (text.size() > kMaxWord)
    return std::string(what) + " \"" + text.substr(0, 40) + "...\" is " +
           std::to_string(text.size()) + " characters long; the tosser reads words of at most " +
           std::to_string(kMaxWord);
  return {};
}

// The OEM text of `utf8`, or the refusal naming the character the page lacks.
std::optional<std::string> InOem(const Session& s, const std::string& utf8, std::string* refusal) {
  std::string missing;
  std::optional<std::string> oem = s.oem.Utf8ToOemExactly(utf8, &missing);
  if (!oem && refusal)
    *refusal = "The character \"" + missing + "\" has no place in the code page " +
               s.oem.OemName() + " of the configuration files";
  return oem;
}

std::string Trimmed(const std::string& t) { return std::string(TrimBlanks(t)); }

bool ValidArea(const Store& st, int a) { return a >= 0 && a < st.AreaCount(); }

}  // namespace

std::string NewTagRefusal(const Session& s, const std::string& tag) {
  std::string why;
  const std::optional<std::string> oem = InOem(s, tag, &why);
  if (!oem) return why;
  if (why = WordRefusal(*oem, "The areatag"); !why.empty()) return why;
  // Compared in OEM form, because that is how the store holds its tags.
  for (const auto& a : s.store.AreaList)
    if (SameAsciiIgnoringCase(a->Tag, *oem)) return "Echoarea " + a->Tag + " exists already";
  return {};
}

std::string NewPathRefusal(const Session& s, const std::string& path) {
  if (path.empty()) return "The areabase's path and name cannot be empty";
  std::string why;
  const std::optional<std::string> oem = InOem(s, path, &why);
  if (!oem) return why;
  return WordRefusal(*oem, "The path");
}

std::string DescriptionRefusal(const Session& s, const std::string& text) {
  std::string why;
  // Only the refusal matters here: `why` stays empty when the conversion succeeds.
  InOem(s, text, &why);
  return why;
}

std::string DefaultAreaPath(const Store& st) {
  if (st.AreaList.empty()) return {};
  const std::string& p = st.Area(0).Path;
  const size_t sep = p.find_last_of("\\/");
  // The separator is kept, so "C:\MSG\NET" gives "C:\MSG\" and a file name can be appended
  // directly. A path without a separator gives an empty text.
  return sep == std::string::npos ? std::string() : p.substr(0, sep + 1);
}

Outcome CreateArea(Session& s, History& h, const NewArea& in) {
  // Upper case before anything else, as the store keeps tags that way and DeleteAreasByList looks
  // them up by exact upper-case match.
  const std::string tag = UpperAscii(TrimBlanks(in.tag));
  if (tag.empty()) return {};
  const std::string path = Trimmed(in.path);
  const std::string description = in.description ? Trimmed(*in.description) : std::string();
  // All three checks run, but only the first reason is reported, in the order tag, path,
  // description.
  for (const std::string& why :
       {NewTagRefusal(s, tag), NewPathRefusal(s, path), DescriptionRefusal(s, description)})
    if (!why.empty()) return Outcome::Refuse(why);

  auto a = std::make_unique<TAreaRec>();
  // The conversions cannot come back empty here: the checks above have already refused any text
  // that the code page cannot hold.
  a->Tag = *s.oem.Utf8ToOemExactly(tag);
  a->Path = *s.oem.Utf8ToOemExactly(path);
  // Only the first character counts: "b" gives B, while an empty entry or a non-letter falls back
  // to A.
  const char g = in.group.empty() ? 'A' : UpperAscii(in.group[0]);
  a->Group = g >= 'A' && g <= 'Z' ? g : 'A';
  a->Description = *s.oem.Utf8ToOemExactly(description);
  // The storage defaults of sqafix.cfg's NEWAREAFLAGS; without any, the tosser's own ("-$").
  const Store& st = s.store;
  if (st.NewAreaMaxMsgs != -1) a->MaxMsgs = st.NewAreaMaxMsgs;
  if (st.NewAreaSkipMsgs != -1) a->SkipMsgs = st.NewAreaSkipMsgs;
  if (st.NewAreaMaxDays != -1) a->MaxDays = st.NewAreaMaxDays;
  if (st.NewAreaMaxMsgs == -1 && st.NewAreaSkipMsgs == -1 && st.NewAreaMaxDays == -1)
    a->ExtraFlags.push_back("-$");
  s.log.Debug("create area " + a->Tag + " " + a->Path + " " + a->Group + " " + *a->Description);

  std::vector<std::pair<int, std::unique_ptr<TAreaRec>>> areas;
  // The present area count as position puts the new area at the end of the list.
  areas.emplace_back(st.AreaCount(), std::move(a));
  return h.Do(s, std::make_unique<Composite>("Create area", InsertAreas(std::move(areas))));
}

Change DeleteAreas(Session& s, History& h, AreaSpan span) {
  std::vector<int> areas;
  // The span is cut to the list, so a span wholly outside it yields no areas and DeleteAreasAt
  // only logs.
  for (int i = std::max(span.first, 0); i <= std::min(span.last, s.store.AreaCount() - 1); ++i)
    areas.push_back(i);
  return DeleteAreasAt(s, h, std::move(areas));
}

Change DeleteAreasAt(Session& s, History& h, std::vector<int> areas) {
  // std::unique drops only neighbouring duplicates, hence the sort. Without this an area given
  // twice would be named twice in the log line and passed twice to RemoveAreas.
  std::sort(areas.begin(), areas.end());
  areas.erase(std::unique(areas.begin(), areas.end()), areas.end());
  std::erase_if(areas, [&](int i) { return !ValidArea(s.store, i); });
  std::string line = "Delete echoarea(a) ";
  // The tags are gathered while the positions still name these areas, from the highest position
  // down.
  for (auto it = areas.rbegin(); it != areas.rend(); ++it) {
    line += s.store.Area(*it).Tag;
    line += ' ';
  }
  if (areas.empty()) {
    s.log.Line(line);  // written even when no row counted
    return {};
  }
  return h.Do(s, std::make_unique<Composite>("Delete areas",
                                             RemoveAreas(std::move(areas), AreaBaseExtensions()),
                                             std::vector<std::string>{std::move(line)}));
}

Change DeleteAreasByList(Session& s, History& h, std::string_view list,
                         std::vector<std::string>& removed) {
  // Each tag takes the first area of that tag that no line before it took.
  std::unordered_map<std::string, std::vector<int>> byTag;
  // Filled from the end so that back() is the lowest position left. A tag at 3 and 7 gives the
  // list 7, 3: the first line with that tag takes 3, the second takes 7, and a third finds
  // nothing.
  for (int i = s.store.AreaCount() - 1; i >= 0; --i) byTag[s.store.Area(i).Tag].push_back(i);
  std::vector<int> indices;
  std::vector<std::string> lines;
  for (size_t at = 0; at < list.size();) {
    size_t end = list.find('\n', at);
    // The last line may lack a newline; `at` then passes the end of the list and the loop stops.
    if (end == std::string_view::npos) end = list.size();
    std::string word = UpperAscii(TrimControlsAndBlanks(list.substr(at, end - at)));
    at = end + 1;
    // Only the first word counts: "-NET.TALK old" becomes "-NET.TALK". Without a blank, find gives
    // npos and the whole word stays.
    word = word.substr(0, word.find(' '));
    if (word.size() < 2 || word[0] != '-') continue;
    const std::string tag = word.substr(1);
    auto it = byTag.find(tag);
    if (it == byTag.end() || it->second.empty()) continue;
    indices.push_back(it->second.back());
    it->second.pop_back();
    // Tags are appended, so whatever the caller already has in `removed` stays.
    removed.push_back(tag);
    lines.push_back("Delete area " + tag + " by list");
  }
  if (indices.empty()) return {};
  return h.Do(s, std::make_unique<Composite>("Delete areas by list",
                                             RemoveAreas(std::move(indices)), std::move(lines)));
}

std::string DeletedByListText(const std::vector<std::string>& removed) {
  std::string text;
  for (const std::string& t : removed) text += t + " ";
  return text + "\rwas deleted";
}

void DeletePassthruBases(Session& s, Messages& said) {
  for (const auto& a : s.store.AreaList) {
    if (!a->Passthru) continue;
    // A file that cannot be removed gives a warning and the loop goes on with the next one.
    for (const char* ext : {".sqd", ".sqi", ".sql"})
      if (Status st = RemoveFileIfThere(a->Path + ext); !st.ok()) said.Warning(st.message());
  }
  said.Log("Delete Squish bases of passthru echoareas");
}

std::string NotANumberText(const std::string& text) {
  return "'" + text + "' is not a valid integer value";
}

Outcome MoveAreas(Session& s, History& h, AreaSpan span, const std::string& answer) {
  const int n = s.store.AreaCount();
  if (n == 0) return {};
  const std::string_view digits = TrimBlanks(answer);
  long position = 0;
  // std::from_chars accepts no plus sign, so one leading '+' is skipped.
  const char* begin = digits.data() + (!digits.empty() && digits[0] == '+' ? 1 : 0);
  const auto [end, ec] = std::from_chars(begin, digits.data() + digits.size(), position);
  // The whole answer must be a number: "12x" is refused, and so is a value too large for a long.
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty())
    return Outcome::Refuse(NotANumberText(answer));
  // Positions are typed from 1 and kept from 0. With 10 areas, an answer of 0 goes to the first
  // place and 99 to the last.
  auto clamp = [n](long v) { return static_cast<int>(std::clamp<long>(v, 0, n - 1)); };
  const int from = clamp(span.first);
  int to = clamp(position - 1);
  if (span.last <= span.first) {
    if (from == to) return {};
    std::string line = "Move area " + s.store.Area(from).Tag + " from " + std::to_string(from) +
                       " to " + std::to_string(to) + " position";
    return h.Do(s, std::make_unique<Composite>("Move area", MoveOne(from, to),
                                               std::vector<std::string>{std::move(line)}));
  }
  // The block of k + 1 areas keeps its inner order and ends at the target.
  const int k = std::min(span.last - span.first, n - 1 - from);
  // `to` is the new place of the block's first area, held low enough for the whole block to fit:
  // with 10 areas and a block of 3 it is at most 7, filling 7 to 9.
  to = std::min(to, n - 1 - k);
  if (to == from) return {};
  std::vector<int32_t> order;
  order.reserve(static_cast<size_t>(n));
  // The other areas are listed first and the block is then inserted among them. With 5 areas, a
  // block at 1 and 2 and a target of 3, the rest is 0, 3, 4 and the result 0, 3, 4, 1, 2.
  for (int i = 0; i < n; ++i)
    if (i < from || i > from + k) order.push_back(i);
  std::vector<int32_t> block(static_cast<size_t>(k + 1));
  for (int i = 0; i <= k; ++i) block[static_cast<size_t>(i)] = from + i;
  order.insert(order.begin() + to, block.begin(), block.end());
  return h.Do(s, std::make_unique<Composite>("Move areas", Reorder(std::move(order))));
}

Outcome EditDescription(Session& s, History& h, int area, const std::string& text) {
  if (!ValidArea(s.store, area)) return {};
  std::string why;
  std::optional<std::string> oem = InOem(s, text, &why);
  if (!oem) return Outcome::Refuse(why);
  std::string line = "Change description to " + text + " in area " + s.store.Area(area).Tag;
  return h.Do(
      s, std::make_unique<Composite>("Edit description", SetDescriptions({{area, std::move(oem)}}),
                                     std::vector<std::string>{std::move(line)}));
}

Change EditGroup(Session& s, History& h, int area, const std::string& entry) {
  if (!ValidArea(s.store, area) || entry.empty()) return {};
  const char g = UpperAscii(entry[0]);
  // Unlike CreateArea, which falls back to A, an entry that begins with no letter leaves the group
  // as it is.
  if (g < 'A' || g > 'Z') return {};
  std::string line = std::string("Change group to ") + g + " in area " + s.store.Area(area).Tag;
  return h.Do(s, std::make_unique<Composite>("Edit group", SetGroups({{area, g}}),
                                             std::vector<std::string>{std::move(line)}));
}

}  // namespace tv::ops
