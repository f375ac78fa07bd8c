// Fields of areas that a command sets (the group letter, the description), and the settings of
// sqafix.cfg the store holds (the default node groups).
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

class SetDescriptionsStep final : public Step {
 public:
  using Entries = std::vector<std::pair<int, std::optional<std::string>>>;
  explicit SetDescriptionsStep(Entries entries) : entries_(std::move(entries)) {}

  // The areas and the step swap their descriptions: redo and undo are the same exchange, the
  // undo in reverse order.
  void Redo(Session& s, Change& c) override {
    for (auto& [area, text] : entries_) Swap(s, c, area, text);
  }
  void Undo(Session& s, Change& c) override {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      Swap(s, c, it->first, it->second);
  }

  size_t Bytes() const override { return sizeof(*this) + entries_.capacity() * 48; }

  std::optional<FileEdits> InFileTerms(Session& s) override {
    FileEdits out;
    for (const auto& entry : entries_) {
      const TAreaRec& a = s.store.Area(entry.first);
      FileEdit e;
      e.kind = FileEdit::Kind::Description;
      e.tag = a.Tag;
      e.on = a.Description.has_value();
      if (a.Description) e.text = *a.Description;
      out.push_back(std::move(e));
    }
    return out;
  }

 private:
  static void Swap(Session& s, Change& c, int area, std::optional<std::string>& text) {
    TAreaRec& a = s.store.Area(area);
    // Before and after: an area gains or loses its ECHOAREA line with its description.
    if (a.Description || text) c.TouchSqa();
    std::swap(a.Description, text);
    if (a.HasDescFlag) c.TouchSquish();  // squish.cfg carries it as "-$n"
    c.flagAreas.push_back({area, area});
  }

  Entries entries_;
};

class SetDefaultNodeGroupsStep final : public Step {
 public:
  explicit SetDefaultNodeGroupsStep(const std::array<uint8_t, 26>& table) : other_(table) {}

  void Redo(Session& s, Change& c) override { Swap(s, c); }
  void Undo(Session& s, Change& c) override { Swap(s, c); }

  std::optional<FileEdits> InFileTerms(Session& s) override {
    FileEdit e;
    e.kind = FileEdit::Kind::DefaultGroups;
    e.table = s.store.DefaultNodeGroups;
    return FileEdits{std::move(e)};
  }

 private:
  void Swap(Session& s, Change& c) {
    std::swap(s.store.DefaultNodeGroups, other_);
    c.TouchSqa();
  }

  std::array<uint8_t, 26> other_;  // the table the store does not hold now
};

class SetPurgeStep final : public Step {
 public:
  explicit SetPurgeStep(std::vector<AreaPurge> purges) : purges_(std::move(purges)) {}

  // The areas and the step swap their values: redo and undo are the same exchange.
  void Redo(Session& s, Change& c) override { Swap(s, c); }
  void Undo(Session& s, Change& c) override { Swap(s, c); }

  size_t Bytes() const override { return sizeof(*this) + purges_.capacity() * sizeof(AreaPurge); }

  std::optional<FileEdits> InFileTerms(Session& s) override {
    FileEdits out;
    for (const AreaPurge& p : purges_) {
      const TAreaRec& a = s.store.Area(p.area);
      FileEdit e;
      e.kind = FileEdit::Kind::Purge;
      e.tag = a.Tag;
      e.numbers = {a.MaxMsgs, a.SkipMsgs, a.MaxDays, a.SquishBase};
      e.wasNumbers = {p.MaxMsgs, p.SkipMsgs, p.MaxDays, p.SquishBase};
      out.push_back(std::move(e));
    }
    return out;
  }

 private:
  void Swap(Session& s, Change& c) {
    for (AreaPurge& p : purges_) {
      TAreaRec& a = s.store.Area(p.area);
      std::swap(a.MaxMsgs, p.MaxMsgs);
      std::swap(a.SkipMsgs, p.SkipMsgs);
      std::swap(a.MaxDays, p.MaxDays);
      std::swap(a.SquishBase, p.SquishBase);
      if (!c.flagAreas.empty() && c.flagAreas.back().last == p.area - 1)
        c.flagAreas.back().last = p.area;
      else
        c.flagAreas.push_back({p.area, p.area});
    }
    if (!purges_.empty()) c.TouchSquish();
  }

  std::vector<AreaPurge> purges_;  // what the areas do not hold now
};

}  // namespace

std::unique_ptr<Step> SetPurge(std::vector<AreaPurge> purges) {
  return std::make_unique<SetPurgeStep>(std::move(purges));
}

std::unique_ptr<Step> SetDescriptions(
    std::vector<std::pair<int, std::optional<std::string>>> descriptions) {
  return std::make_unique<SetDescriptionsStep>(std::move(descriptions));
}

std::unique_ptr<Step> SetDefaultNodeGroups(const std::array<uint8_t, 26>& table) {
  return std::make_unique<SetDefaultNodeGroupsStep>(table);
}

std::unique_ptr<Step> SetGroups(std::vector<std::pair<int, char>> groups) {
  return std::make_unique<SetGroupsStep>(std::move(groups));
}

}  // namespace tv::ops
