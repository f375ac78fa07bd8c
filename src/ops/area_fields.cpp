// Fields of areas that a command sets: the group letter.
#include "ops/primitives.h"

namespace tv::ops {
namespace {

class SetGroupsStep final : public Step {
 public:
  explicit SetGroupsStep(std::vector<std::pair<int, char>> groups) : groups_(std::move(groups)) {}

  void Redo(Session& s, Change& c) override {
    Store& st = s.store;
    usedBefore_ = st.GroupsUsed;
    old_.clear();
    for (const auto& [area, group] : groups_) {
      TAreaRec& a = st.Area(area);
      old_.push_back(a.Group);
      a.Group = group;
      st.NoteGroupUsed(group);
    }
    Describe(s, c);
  }

  void Undo(Session& s, Change& c) override {
    Store& st = s.store;
    for (size_t i = groups_.size(); i-- > 0;) st.Area(groups_[i].first).Group = old_[i];
    st.GroupsUsed = usedBefore_;
    Describe(s, c);
  }

  size_t Bytes() const override {
    return sizeof(*this) + groups_.capacity() * sizeof(groups_[0]) + old_.capacity();
  }

  std::optional<FileEdits> InFileTerms(Session& s) override {
    FileEdits out;
    for (const auto& [area, group] : groups_) {
      FileEdit e;
      e.kind = FileEdit::Kind::Group;
      e.tag = s.store.Area(area).Tag;
      e.group = group;
      out.push_back(std::move(e));
    }
    return out;
  }

 private:
  // An area SqaFix manages has its group in sqafix.cfg; squish.cfg holds it where the area's
  // line has "-$g".
  void Describe(const Session& s, Change& c) const {
    for (const auto& [area, group] : groups_) {
      const TAreaRec& a = s.store.Area(area);
      if (a.Description) c.TouchSqa();
      if (a.HasGroupFlag) c.TouchSquish();
      if (!c.flagAreas.empty() && c.flagAreas.back().last == area - 1)
        c.flagAreas.back().last = area;
      else
        c.flagAreas.push_back({area, area});
    }
  }

  std::vector<std::pair<int, char>> groups_;
  std::vector<char> old_;
  std::array<uint8_t, 26> usedBefore_{};
};

}  // namespace

std::unique_ptr<Step> SetGroups(std::vector<std::pair<int, char>> groups) {
  return std::make_unique<SetGroupsStep>(std::move(groups));
}

}  // namespace tv::ops
