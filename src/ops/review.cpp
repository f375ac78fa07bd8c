#include "ops/review.h"

#include <dtl/dtl.hpp>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "config/readers.h"
#include "sys/ascii.h"
#include "sys/file_read.h"

namespace tv::ops {
namespace {

constexpr size_t kContext = 3;
constexpr size_t kNamesShown = 3;

// The lines of a text, each without its LF; `lastEnds` says whether the last one had one.
std::vector<std::string_view> Lines(std::string_view text, bool& lastEnds) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t lf = text.find('\n', at);
    if (lf == std::string_view::npos) {
      lines.push_back(text.substr(at));
      lastEnds = false;
      return lines;
    }
    lines.push_back(text.substr(at, lf - at));
    at = lf + 1;
  }
  lastEnds = true;
  return lines;
}

// What a changed line is about: the tag of an area line, the address of a NODE line.
std::string_view NameOf(std::string_view line) {
  const std::string_view t = TrimLine(line);
  size_t pos = 0;
  const std::string_view keyword = NextWord(t, pos);
  if (SameAsciiIgnoringCase(keyword, "EchoArea") || SameAsciiIgnoringCase(keyword, "LocalArea") ||
      SameAsciiIgnoringCase(keyword, "Node"))
    return NextWord(t, pos);
  return {};
}

// One line of the diff: its mark (' ', '-' or '+') and where it stands in each text.
struct Row {
  char mark;
  std::string_view text;
  size_t before, after;  // the line's number (from 0) in each text, or the next one's
};

void AppendHunk(std::string& out, const std::vector<Row>& rows, size_t first, size_t last,
                bool beforeEnds, bool afterEnds, size_t beforeLines, size_t afterLines) {
  size_t b0 = rows[first].before, a0 = rows[first].after, nb = 0, na = 0;
  std::vector<std::string_view> names;  // the first few, in order
  std::unordered_set<std::string_view> seen;
  for (size_t i = first; i <= last; ++i) {
    nb += rows[i].mark != '+';
    na += rows[i].mark != '-';
    if (rows[i].mark == ' ') continue;
    const std::string_view name = NameOf(rows[i].text);
    if (!name.empty() && seen.insert(name).second && names.size() < kNamesShown)
      names.push_back(name);
  }
  // A range of no lines names the line before it, as diff does.
  out += "@@ -" + std::to_string(nb ? b0 + 1 : b0) + "," + std::to_string(nb) + " +" +
         std::to_string(na ? a0 + 1 : a0) + "," + std::to_string(na) + " @@";
  for (size_t i = 0; i < names.size(); ++i) {
    out += i ? ", " : " ";
    out += names[i];
  }
  if (seen.size() > names.size()) out += " and " + std::to_string(seen.size() - names.size()) + " more";
  out += '\n';
  for (size_t i = first; i <= last; ++i) {
    out += rows[i].mark;
    out += rows[i].text;
    out += '\n';
    const bool lastOfBefore = rows[i].mark != '+' && rows[i].before + 1 == beforeLines;
    const bool lastOfAfter = rows[i].mark != '-' && rows[i].after + 1 == afterLines;
    if ((lastOfBefore && !beforeEnds) || (lastOfAfter && !afterEnds))
      out += "\\ No newline at end of file\n";
  }
}

}  // namespace

std::string UnifiedDiff(std::string_view before, std::string_view after,
                        const std::string& fromName, const std::string& toName) {
  if (before == after) return {};
  bool beforeEnds = true, afterEnds = true;
  const std::vector<std::string_view> a = Lines(before, beforeEnds);
  const std::vector<std::string_view> b = Lines(after, afterEnds);
  // The lines alike at both ends are no work for the diff; the rest is compared as numbers,
  // one per distinct line.
  size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  std::unordered_map<std::string_view, uint32_t> ids;
  auto numbers = [&](const std::vector<std::string_view>& lines) {
    std::vector<uint32_t> out;
    out.reserve(lines.size() - head - tail);
    for (size_t i = head; i + tail < lines.size(); ++i)
      out.push_back(ids.emplace(lines[i], static_cast<uint32_t>(ids.size())).first->second);
    return out;
  };
  const std::vector<uint32_t> na = numbers(a), nb = numbers(b);
  dtl::Diff<uint32_t, std::vector<uint32_t>> d(na, nb);
  if (na.size() + nb.size() > 20000) d.onHuge();
  d.compose();

  std::vector<Row> rows;
  for (size_t i = 0; i < head; ++i) rows.push_back({' ', a[i], i, i});
  size_t ib = head, ia = head;
  for (const auto& [elem, info] : d.getSes().getSequence()) {
    (void)elem;
    if (info.type == dtl::SES_COMMON) {
      rows.push_back({' ', a[ib], ib, ia});
      ++ib, ++ia;
    } else if (info.type == dtl::SES_DELETE) {
      rows.push_back({'-', a[ib], ib, ia});
      ++ib;
    } else {
      rows.push_back({'+', b[ia], ib, ia});
      ++ia;
    }
  }
  for (size_t k = 0; k < tail; ++k, ++ib, ++ia) rows.push_back({' ', a[ib], ib, ia});

  // A line whose last line lacks its LF differs from the same text with one: diff says so.
  if (!rows.empty() && beforeEnds != afterEnds && rows.back().mark == ' ') {
    Row last = rows.back();
    rows.pop_back();
    rows.push_back({'-', last.text, last.before, last.after});
    rows.push_back({'+', last.text, last.before + 1, last.after});
  }

  std::string out = "--- " + fromName + "\n+++ " + toName + "\n";
  for (size_t i = 0; i < rows.size();) {
    if (rows[i].mark == ' ') {
      ++i;
      continue;
    }
    // A hunk: the changes from here on whose gaps are at most twice the context, with the
    // context around them.
    size_t end = i;
    for (size_t j = i; j < rows.size(); ++j) {
      if (rows[j].mark != ' ') end = j;
      else if (j - end > 2 * kContext) break;
    }
    const size_t first = i > kContext ? i - kContext : 0;
    const size_t last = std::min(rows.size() - 1, end + kContext);
    AppendHunk(out, rows, first, last, beforeEnds, afterEnds, a.size(), b.size());
    i = last + 1;
  }
  return out;
}

std::vector<FileReview> ReviewFiles(Session& s, const std::vector<FileSide>& sides,
                                    bool correctGroups) {
  // The corrections a save would make first are made for the texts and taken back at once.
  std::unique_ptr<Composite> corrections = correctGroups ? GroupCorrections(s.store) : nullptr;
  Change unused;
  if (corrections) corrections->Redo(s, unused);
  std::vector<FileReview> out;
  Messages said;  // what the writers would warn of is said by the save itself
  for (FileSide side : sides) {
    FileReview r;
    r.side = side;
    r.path = SavePath(s, side);
    const std::string text = side == FileSide::Squish
                                 ? GenerateSquishCfg(s, s.settings.Parma, said)
                                 : GenerateSqaFixCfg(s, said);
    std::string onDisk;
    if (!ReadWholeFile(r.path, onDisk)) onDisk.clear();  // a file not there yet: all is new
    r.diff = UnifiedDiff(onDisk, text, r.path, r.path + " (as it would be saved)");
    out.push_back(std::move(r));
  }
  if (corrections) corrections->Undo(s, unused);
  return out;
}

std::vector<FileReview> ReviewSave(Session& s, SaveWhat what) {
  const std::vector<FileSide> sides = FilesToSave(s, what);
  const bool sqa = std::find(sides.begin(), sides.end(), FileSide::SqaFix) != sides.end();
  return ReviewFiles(s, sides, sqa);
}

}  // namespace tv::ops
