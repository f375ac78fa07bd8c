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

// Puts the held areas in at their indices (ascending) / takes the areas at those indices out
// (descending, so that each index still names its area).
void PutIn(Store& st, Placed& held, Change& c) {
  for (auto& [at, rec] : held) {
    Touch(*rec, c);
    st.AreaList.insert(st.AreaList.begin() + at, std::move(rec));
  }
}
void TakeOut(Store& st, Placed& held, Change& c) {
  for (auto it = held.rbegin(); it != held.rend(); ++it) {
    it->second = std::move(st.AreaList[static_cast<size_t>(it->first)]);
    st.AreaList.erase(st.AreaList.begin() + it->first);
    Touch(*it->second, c);
  }
}

class AreaRecordsStep final : public Step {
 public:
  // `inserts`: the step puts the areas in (and takes them out on undo); otherwise the reverse.
  AreaRecordsStep(Placed held, bool inserts) : held_(std::move(held)), inserts_(inserts) {}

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
      PutIn(st, held_, c);
      return;
    }
    TakeOut(st, held_, c);
    if (!inserts_) return;
    if (st.MaxLinks != maxima_[0] || st.MaxPassive != maxima_[1]) c.columns = true;
    st.MaxLinks = maxima_[0];
    st.MaxPassive = maxima_[1];
    st.MaxTagLen = maxima_[2];
  }

  Placed held_;
  bool inserts_;
  std::array<int, 3> maxima_{};
};

}  // namespace

std::unique_ptr<Step> InsertAreas(Placed areas) {
  std::sort(areas.begin(), areas.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return std::make_unique<AreaRecordsStep>(std::move(areas), true);
}

std::unique_ptr<Step> RemoveAreas(std::vector<int> indices) {
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  Placed held;
  for (int i : indices) held.emplace_back(i, nullptr);
  return std::make_unique<AreaRecordsStep>(std::move(held), false);
}

}  // namespace tv::ops
