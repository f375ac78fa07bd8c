#include "ops/step.h"

namespace tv::ops {

Composite::Composite(std::string name, std::vector<std::unique_ptr<Step>> steps,
                     std::vector<std::string> lines)
    : name_(std::move(name)), steps_(std::move(steps)), lines_(std::move(lines)) {}

Composite::Composite(std::string name, std::unique_ptr<Step> step, std::vector<std::string> lines)
    : name_(std::move(name)), lines_(std::move(lines)) {
  steps_.push_back(std::move(step));
}

void Composite::Lines(Change& c, bool reversed) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    c.log.Add({lines_[reversed ? lines_.size() - 1 - i : i]});
}

void Composite::Redo(Session& s, Change& c) {
  Lines(c, false);
  for (const auto& step : steps_) step->Redo(s, c);
}

void Composite::Undo(Session& s, Change& c) {
  // The steps' lines come first, in reverse; the command's own close the undo, as they opened
  // the command.
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) (*it)->Undo(s, c);
  Lines(c, true);
}

size_t Composite::Bytes() const {
  size_t n = sizeof(*this) + name_.capacity();
  for (const auto& step : steps_) n += step->Bytes();
  for (const std::string& l : lines_) n += l.capacity();
  return n;
}

std::optional<FileEdits> Composite::InFileTerms(Session& s) {
  std::vector<FileEdits> each(steps_.size());
  Change unused;
  bool whole = true;
  size_t k = steps_.size();
  // From the last step back: each is described in the store it left, then taken back for the
  // one before it.
  while (k > 0) {
    --k;
    std::optional<FileEdits> terms = steps_[k]->InFileTerms(s);
    if (!terms) whole = false;
    if (terms) each[k] = std::move(*terms);
    if (k > 0) steps_[k]->Undo(s, unused);
  }
  for (size_t i = 1; i < steps_.size(); ++i) steps_[i]->Redo(s, unused);
  if (!whole) return std::nullopt;
  FileEdits out;
  for (FileEdits& e : each)
    for (FileEdit& f : e) out.push_back(std::move(f));
  return out;
}

}  // namespace tv::ops
