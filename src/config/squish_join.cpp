// What follows the reading of squish.cfg's lines: the runs joined into the store, and each area
// joined with its sqafix.cfg ECHOAREA record (the reconciliation).
#include <algorithm>
#include <iterator>

#include "config/line_ends.h"
#include "config/readers.h"
#include "config/squish_parts.h"

namespace tv {
namespace {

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

// Finds the ECHOAREA record of each area, the areas asked for in file order, and marks it taken.
// When both files list the areas in the same order, the record is the first one not yet taken;
// otherwise the records are looked up by tag in an index sorted once, the first time it is
// needed. Of several records with one tag the earliest is taken first.
class DescFinder {
 public:
  explicit DescFinder(std::vector<TDescRec>& descs) : descs_(descs), used_(descs.size(), 0) {}

  // The record of `tag` not yet taken, or nullptr.
  TDescRec* Take(const std::string& tag) {
    while (first_ < descs_.size() && used_[first_]) ++first_;
    if (first_ == descs_.size()) return nullptr;
    const size_t hit = descs_[first_].Tag == tag ? first_ : Lookup(tag);
    if (hit == descs_.size()) return nullptr;
    used_[hit] = 1;
    return &descs_[hit];
  }
  bool Taken(size_t k) const { return used_[k] != 0; }

 private:
  size_t Lookup(const std::string& tag) {
    if (byTag_.empty()) BuildIndex();
    auto it = std::lower_bound(byTag_.begin(), byTag_.end(), tag,
                               [&](uint32_t k, const std::string& t) { return descs_[k].Tag < t; });
    const size_t run = static_cast<size_t>(it - byTag_.begin());
    auto ofTag = [&](size_t k) { return k < byTag_.size() && descs_[byTag_[k]].Tag == tag; };
    if (!ofTag(run)) return descs_.size();
    // A run's taken records form its beginning, so its cursor only moves forward.
    uint32_t& c = cursor_[run];
    while (ofTag(c) && used_[byTag_[c]]) ++c;
    return ofTag(c) ? byTag_[c] : descs_.size();
  }

  void BuildIndex() {
    byTag_.resize(descs_.size());
    for (uint32_t k = 0; k < byTag_.size(); ++k) byTag_[k] = k;
    std::sort(byTag_.begin(), byTag_.end(), [&](uint32_t x, uint32_t y) {
      const std::string& a = descs_[x].Tag;
      const std::string& b = descs_[y].Tag;
      return a != b ? a < b : x < y;
    });
    cursor_.resize(byTag_.size());
    for (uint32_t k = 0; k < cursor_.size(); ++k) cursor_[k] = k;
  }

  std::vector<TDescRec>& descs_;
  std::vector<uint8_t> used_;
  size_t first_ = 0;              // the first record not yet taken, in file order
  std::vector<uint32_t> byTag_;   // the records' indices sorted by tag
  std::vector<uint32_t> cursor_;  // per position of byTag_: where a run of one tag resumes
};

// The area takes its sqafix.cfg record's description, group, options and links.
void TakeDescription(Store& st, TAreaRec& area, TDescRec& d) {
  // The description is kept even when empty: a present description is what marks an area as
  // one SqaFix manages, so that its ECHOAREA line is written back at the next save.
  area.Description = std::move(d.Description);
  // A line that ends after its tag gives no group: the letter squish.cfg gives stays.
  if (d.Group != ' ') area.Group = d.Group;
  area.SqaOptions = std::move(d.Options);
  area.SqaBadWords = std::move(d.BadWords);
  AppendPassive(area.PassiveLinks, std::move(d.Links));
  st.NoteGroupUsed(area.Group);
}

// sqafix.cfg areas that squish.cfg lacks: the operator is told, and with Debug each is named.
void SayLeftDescriptions(const Session& s, Messages& out) {
  const Store& st = s.store;
  if (st.LeftDescs.empty()) return;
  out.Notice("Something wrong in Area Description\rneed to synchronize configs");
  if (!s.log.debug()) return;
  out.Debug("some left descriptions (" + st.LeftDescs.front().Tag + ") " +
            std::to_string(st.LeftDescs.size()));
  const std::string firstArea = st.AreaList.empty() ? std::string() : st.AreaList[0]->Tag;
  for (const TDescRec& d : st.LeftDescs) {
    out.Debug("some left descriptions \"" + d.Tag + "\" \"" + std::string(1, d.Group) + "\" \"" +
              d.Description + "\" \"" + firstArea + "\"");
  }
}

}  // namespace

void ReconcileDescriptions(Session& s, Messages& out) {
  Store& st = s.store;
  std::vector<TDescRec>& descs = st.Startup.DescList;
  out.Debug("updating Areas from aDesc");
  DescFinder find(descs);
  for (auto& area : st.AreaList) {
    // An area without a record keeps squish.cfg's own group and description.
    if (TDescRec* d = find.Take(area->Tag)) TakeDescription(st, *area, *d);
  }
  st.DeriveMaxima();  // the passive links have grown
  st.LeftDescs.clear();
  for (size_t k = 0; k < descs.size(); ++k)
    if (!find.Taken(k)) st.LeftDescs.push_back(std::move(descs[k]));
  descs.clear();
  descs.shrink_to_fit();
  SayLeftDescriptions(s, out);
  out.Debug("end updating Areas from aDesc");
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
  st.SquishShape = FileShape{};
  for (SquishPart& p : parts) {
    if (parts.size() > 1) {
      std::move(p.areas.begin(), p.areas.end(), std::back_inserter(st.AreaList));
      std::move(p.lines.begin(), p.lines.end(), std::back_inserter(st.SquishLines));
    }
    out.Append(std::move(p.said));
    for (size_t g = 0; g < p.groups.size(); ++g) st.GroupsUsed[g] |= p.groups[g];
    st.MainAddr = p.main;
    st.SquishShape.crlfEnds += p.shape.crlfEnds;
    st.SquishShape.lfEnds += p.shape.lfEnds;
  }
  st.DeriveMaxima();
  st.SquishShape.eol = DominantLineEnd(st.SquishShape.crlfEnds, st.SquishShape.lfEnds);
  if (!parts.empty()) st.SquishShape.finalEol = parts.back().shape.finalEol;
  st.SquishShape.tail = std::string(tail);
  parts.clear();
}

}  // namespace tv
