// The order of AreaList: a permutation of it, and the move of one area. Both files keep their
// areas in this order, so every change of it touches both sides; the link index follows it.
#include <algorithm>

#include "ops/primitives.h"

namespace tv::ops {
namespace {

void Describe(Change& c) {
  c.TouchSquish();
  c.TouchSqa();
  c.order = true;
}

FileEdits OrderTerms(const Store& st) {
  FileEdit e;
  e.kind = FileEdit::Kind::Order;
  e.tags.reserve(st.AreaList.size());
  for (const auto& a : st.AreaList) e.tags.push_back(a->Tag);
  return {std::move(e)};
}

class ReorderStep final : public Step {
 public:
  explicit ReorderStep(std::vector<int32_t> order) : order_(std::move(order)) {}

  void Redo(Session& s, Change& c) override {
    s.store.ReorderAreas(order_);
    Describe(c);
  }

  void Undo(Session& s, Change& c) override {
    std::vector<int32_t> back(order_.size());
    for (size_t i = 0; i < order_.size(); ++i)
      back[static_cast<size_t>(order_[i])] = static_cast<int32_t>(i);
    s.store.ReorderAreas(back);
    Describe(c);
  }

  size_t Bytes() const override { return sizeof(*this) + order_.capacity() * sizeof(int32_t); }

  std::optional<FileEdits> InFileTerms(Session& s) override { return OrderTerms(s.store); }

 private:
  std::vector<int32_t> order_;
};

class MoveStep final : public Step {
 public:
  MoveStep(int from, int to) : from_(from), to_(to) {}

  void Redo(Session& s, Change& c) override {
    s.store.MoveArea(from_, to_);
    Describe(c);
  }

  void Undo(Session& s, Change& c) override {
    s.store.MoveArea(to_, from_);
    Describe(c);
  }

  std::optional<FileEdits> InFileTerms(Session& s) override { return OrderTerms(s.store); }

 private:
  int from_;
  int to_;
};

}  // namespace

std::unique_ptr<Step> Reorder(std::vector<int32_t> order) {
  return std::make_unique<ReorderStep>(std::move(order));
}

std::unique_ptr<Step> MoveOne(int from, int to) { return std::make_unique<MoveStep>(from, to); }

}  // namespace tv::ops
