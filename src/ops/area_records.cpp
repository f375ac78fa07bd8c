// Area records inserted into and removed from AreaList at positions, kept whole by the step
// while they are out of the store.
#include <algorithm>

#include "ops/primitives.h"

namespace tv::ops {
namespace {

using Placed = std::vector<std::pair<int, std::unique_ptr<TAreaRec>>>;

// An area is a line of squish.cfg and, when SqaFix manages it, an ECHOAREA line of sqafix.cfg.
void Touch(const TAreaRec& a, Change& c) {
  c.TouchSquish();
  if (a.Description) c.TouchSqa();
  c.areaRecords = true;
}

// Puts the held areas in at their indices (ascending: each is its place in the list that
// results) / takes the areas at those indices out. Each is one pass over the list: a hub's
// bulk deletion takes ten thousand areas out of twenty thousand.
void PutIn(Store& st, Placed& held, Change& c) {
  std::vector<std::unique_ptr<TAreaRec>> next;
  next.reserve(st.AreaList.size() + held.size());
  size_t old = 0;
  for (auto& [at, rec] : held) {
    while (static_cast<int>(next.size()) < at && old < st.AreaList.size())
      next.push_back(std::move(st.AreaList[old++]));
    Touch(*rec, c);
    st.NoteGroupUsed(rec->Group);
    next.push_back(std::move(rec));
  }
  while (old < st.AreaList.size()) next.push_back(std::move(st.AreaList[old++]));
  st.AreaList = std::move(next);
}
void TakeOut(Store& st, Placed& held, Change& c) {
  std::vector<std::unique_ptr<TAreaRec>> next;
  next.reserve(st.AreaList.size() - std::min(st.AreaList.size(), held.size()));
  size_t k = 0;
  for (size_t i = 0; i < st.AreaList.size(); ++i) {
    if (k < held.size() && static_cast<size_t>(held[k].first) == i) {
      held[k].second = std::move(st.AreaList[i]);
      Touch(*held[k].second, c);
      ++k;
    } else {
      next.push_back(std::move(st.AreaList[i]));
    }
  }
  st.AreaList = std::move(next);
}

class AreaRecordsStep final : public Step {
 public:
  // `inserts`: the step puts the areas in (and takes them out on undo); otherwise the reverse,
  // dooming the base files of `exts` of the areas it takes out.
  AreaRecordsStep(Placed held, bool inserts, std::vector<std::string> exts = {})
      : held_(std::move(held)), inserts_(inserts), exts_(std::move(exts)) {}

  void Redo(Session& s, Change& c) override { Run(s, c, inserts_); }
  void Undo(Session& s, Change& c) override { Run(s, c, !inserts_); }

  size_t Bytes() const override {
    size_t n = sizeof(*this) + held_.capacity() * sizeof(held_[0]);
    for (const auto& p : held_)
      if (p.second) n += sizeof(TAreaRec) + p.second->Links.capacity() * sizeof(TAreaLink);
    return n;
  }

  std::optional<FileEdits> InFileTerms(Session& s) override {
    FileEdits out;
    for (const auto& [at, rec] : held_) {
      FileEdit e;
      if (inserts_) {
        const TAreaRec& a = s.store.Area(at);
        e.kind = FileEdit::Kind::AddArea;
        e.tag = a.Tag;
        e.area = std::make_shared<TAreaRec>(a);
        if (at > 0) e.after = s.store.Area(at - 1).Tag;
      } else {
        e.kind = FileEdit::Kind::RemoveArea;
        e.tag = rec->Tag;
      }
      out.push_back(std::move(e));
    }
    return out;
  }

 private:
  // A removal leaves the maxima as they are (they only grow while the program runs), so its undo
  // needs none of them; an insertion raises them and its undo puts them back.
  void Run(Session& s, Change& c, bool putIn) {
    Store& st = s.store;
    if (putIn) {
      if (inserts_) {
        maxima_ = {st.MaxLinks, st.MaxPassive, st.MaxTagLen};
        for (const auto& p : held_)
          if (st.RaiseMaxima(*p.second)) c.columns = true;
      }
      if (!inserts_) Bases(c.basesSpared);
      PutIn(st, held_, c);
      return;
    }
    TakeOut(st, held_, c);
    if (!inserts_) {
      Bases(c.basesDoomed);
      return;
    }
    if (st.MaxLinks != maxima_[0] || st.MaxPassive != maxima_[1]) c.columns = true;
    st.MaxLinks = maxima_[0];
    st.MaxPassive = maxima_[1];
    st.MaxTagLen = maxima_[2];
  }

  // The base files of the held areas.
  void Bases(std::vector<std::string>& files) const {
    for (const auto& p : held_)
      for (const std::string& ext : exts_) files.push_back(p.second->Path + ext);
  }

  Placed held_;
  bool inserts_;
  std::vector<std::string> exts_;
  std::array<int, 3> maxima_{};
};

}  // namespace

std::unique_ptr<Step> InsertAreas(Placed areas) {
  std::sort(areas.begin(), areas.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return std::make_unique<AreaRecordsStep>(std::move(areas), true);
}

std::unique_ptr<Step> RemoveAreas(std::vector<int> indices, std::vector<std::string> exts) {
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  Placed held;
  for (int i : indices) held.emplace_back(i, nullptr);
  return std::make_unique<AreaRecordsStep>(std::move(held), false, std::move(exts));
}

}  // namespace tv::ops
