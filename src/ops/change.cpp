/*
 * Collects what a command did and applies its side effects to the session. Commands and steps fill
 * a Change with log text, link edits and file sides, and AfterChange then carries it over: change
 * flags first, then the stale mark of the link index, then the log.
 */
#include "ops/change.h"

#include <algorithm>

namespace tv::ops {

void LogLines::Add(std::initializer_list<std::string_view> pieces) {
  if (pieces_.empty()) pieces_.emplace_back();
  std::string& text = pieces_.back();
  for (std::string_view p : pieces) text += p;
  text += '\n';
  ++count_;
}

void LogLines::AddPiece(std::string text, size_t lines) {
  if (lines == 0) return;
  pieces_.push_back(std::move(text));
  count_ += lines;
}

std::vector<std::string> LogLines::List() const {
  std::vector<std::string> out;
  out.reserve(count_);
  for (const std::string& text : pieces_) {
    // Relies on every piece ending in '\n': without one, `end` would be npos, and `at` would wrap
    // to 0 and scan the text again.
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find('\n', at);
      out.emplace_back(text, at, end - at);
      at = end + 1;
    }
  }
  return out;
}

void Change::NoteLinks(int area, LinksEdit edit, bool passive) {
  const AreaLinks entry{area, edit, passive};
  // Edits of one area come together; a bulk edit of a hub notes twenty thousand areas.
  if (linkEdits.empty() || !(linkEdits.back() == entry)) linkEdits.push_back(entry);
}

// Edits to passive links alone leave the index valid, since it follows subscriptions; one edit
// that is not passive is enough to make it stale.
bool Change::LinkIndexStale() const {
  return !markAreas.empty() || areaRecords || order || linkRecords ||
         std::any_of(linkEdits.begin(), linkEdits.end(),
                     [](const AreaLinks& e) { return !e.passive; });
}

bool Change::Any() const {
  return squish != Side::Untouched || sqa != Side::Untouched || !flagAreas.empty() ||
         !linkEdits.empty() || LinkIndexStale() || !addedLinks.empty() || columns;
}

void SetChangeFlags(Store& st, Side squish, Side sqa) {
  if (squish != Side::Untouched) st.SquishChanged = squish == Side::Changed;
  if (sqa != Side::Untouched) st.SqaChanged = sqa == Side::Changed;
}

void AfterChange(Session& s, const Change& c) {
  SetChangeFlags(s.store, c.squish, c.sqa);
  if (c.LinkIndexStale()) s.store.View.LinksStale = true;
  for (const std::string& text : c.log.Pieces()) s.log.Lines(text, c.logPrefix);
}

}  // namespace tv::ops
