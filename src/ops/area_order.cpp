// The order of AreaList: the four sorts and the move of one area. Both files keep their areas
// in this order, so every change of it touches both sides; the link index follows it.
#include "ops/commands.h"

namespace tv::ops {
namespace {

// Redo and undo of both steps end here, since an order change marks both sides whichever way it
// goes. A sort passes true for refillLinks and a move false, but links is set either way, so
// AfterChange marks the link index stale even when no refill is requested.
void DescribeOrderChange(Change& c, const std::string& line, bool refillLinks) {
  c.log.Add({line});
  c.TouchSquish();
  c.TouchSqa();
  c.links = true;
  c.view.refillAreas = true;
  c.view.refillLinks = refillLinks;
}

class SortStep final : public Step {
 public:
  SortStep(std::string name, std::string line, std::vector<int32_t> order)
      : name_(std::move(name)), line_(std::move(line)), order_(std::move(order)) {}

  std::string Name() const override { return name_; }

  void Redo(Session& s, Change& c) override {
    // The order found by the first run: an unstable sort run again could order equal areas
    // differently.
    s.store.ReorderAreas(order_);
    DescribeOrderChange(c, line_, true);
  }

  void Undo(Session& s, Change& c) override {
    // Builds the inverse permutation, so order_ must hold each index from 0 to size - 1 exactly
    // once. For order_ {2, 0, 1} the loop sets back[2] = 0, back[0] = 1 and back[1] = 2, giving
    // {1, 2, 0}.
    std::vector<int32_t> back(order_.size());
    for (size_t i = 0; i < order_.size(); ++i)
      back[static_cast<size_t>(order_[i])] = static_cast<int32_t>(i);
    s.store.ReorderAreas(back);
    DescribeOrderChange(c, line_, true);
  }

  size_t Bytes() const override { return sizeof(*this) + order_.capacity() * sizeof(int32_t); }

 private:
  std::string name_;
  std::string line_;
  std::vector<int32_t> order_;
};

class MoveStep final : public Step {
 public:
  MoveStep(int from, int to, std::string line) : from_(from), to_(to), line_(std::move(line)) {}

  std::string Name() const override { return "Move area"; }

  void Redo(Session& s, Change& c) override {
    s.store.MoveArea(from_, to_);
    DescribeOrderChange(c, line_, false);
  }

  void Undo(Session& s, Change& c) override {
    // The ends are swapped because after Redo the moved area stands at to_ and has to return to
    // from_.
    s.store.MoveArea(to_, from_);
    DescribeOrderChange(c, line_, false);
  }

 private:
  int from_;
  int to_;
  std::string line_;
};

}  // namespace

Change SortAreas(Session& s, History& h, AreaSortOrder order) {
  struct Words {
    const char* name;
    const char* line;
  };
  Words w{};
  switch (order) {
    case AreaSortOrder::ByName:
      w = {"Sort areas by name", "Sort echoareas by name"};
      break;
    case AreaSortOrder::ByGroup:
      w = {"Sort areas by group", "Sort echoareas by group"};
      break;
    case AreaSortOrder::ByDescription:
      w = {"Sort areas by description", "Sort echoareas by Description"};
      break;
    case AreaSortOrder::ByLinkCount:
      w = {"Sort areas by number of links", "Sort echoareas by number of links"};
      break;
  }
  // The order is computed once, from the store as it stands before the step runs. Sorting an
  // already sorted list still makes a history step, because the step marks both sides and logs a
  // line.
  return h.Do(s, std::make_unique<SortStep>(w.name, w.line, s.store.SortedOrder(order)));
}

Change MoveArea(Session& s, History& h, int from, int to) {
  const int n = s.store.AreaCount();
  // Valid indices are 0 to n - 1. A refused move never reaches the history, so undone steps stay
  // available for redo.
  if (from == to || from < 0 || to < 0 || from >= n || to >= n) return {};
  return h.Do(s, std::make_unique<MoveStep>(from, to,
                                            "Move area " + s.store.Area(from).Tag + " from " +
                                                std::to_string(from) + " to " + std::to_string(to) +
                                                " position"));
}

}  // namespace tv::ops
