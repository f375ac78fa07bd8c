/*
 * Collects the log lines of a command and carries its finished Change into the session. A step
 * alters the areas and fills the Change first; AfterChange then brings the store's flags and
 * maxima into line with it. The log texts go out last, each with the Change's prefix.
 */
#include "ops/change.h"

#include <algorithm>

namespace tv::ops {

void LogLines::Add(std::initializer_list<std::string_view> pieces) {
  if (pieces_.empty()) pieces_.emplace_back();
  // Continues the last text, even one that AddPiece brought in, so that text must already end with
  // '\n' or two lines would run together.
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
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find('\n', at);
      out.emplace_back(text, at, end - at);
      at = end + 1;
    }
  }
  return out;
}

void AfterChange(Session& s, Change& c) {
  Store& st = s.store;
  if (c.squish != Side::Untouched) st.SquishChanged = c.squish == Side::Changed;
  if (c.sqa != Side::Untouched) st.SqaChanged = c.sqa == Side::Changed;
  if (c.links) st.View.LinksStale = true;

  if (c.restore) {
    // Compared before the assignments below, which overwrite the old maxima.
    if (c.restore->MaxLinks != st.MaxLinks || c.restore->MaxPassive != st.MaxPassive)
      c.view.refillAreas = true;  // the grid's link columns follow the maxima
    st.MaxLinks = c.restore->MaxLinks;
    st.MaxPassive = c.restore->MaxPassive;
    st.MaxNodeAddrLen = c.restore->MaxNodeAddrLen;
  }
  for (int i : c.grownAreas) {
    // One more link column for the whole grid.
    if (i >= 0 && i < st.AreaCount() && st.RaiseMaxima(st.Area(i))) c.view.refillAreas = true;
  }
  for (const TFidoAddr& a : c.addedLinks) st.RaiseNodeAddrLen(a, s.settings.PointZero);

  for (const std::string& text : c.log.Pieces()) s.log.Lines(text, c.logPrefix);
}

}  // namespace tv::ops
