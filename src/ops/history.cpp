/*
 * Runs steps forward and back over one list in which index_ separates the done steps from the
 * undone ones. Do, Undo and Redo each call NoteSaves first, while the store's flags still describe
 * the current position, then run the step and pass its Change to AfterChange. Undo and Redo also
 * replace the sides the step reported, using the clean positions to tell whether the saved state
 * was reached.
 */
#include "ops/history.h"

#include <algorithm>

namespace tv::ops {

Change History::Do(Session& s, std::unique_ptr<Step> step) {
  NoteSaves(s.store);
  Change c;
  step->Redo(s, c);
  AfterChange(s, c);
  if (!c.Any()) return c;
  // The undone steps can no longer be redone: the store goes another way now.
  while (steps_.size() > index_) {
    bytes_ -= steps_.back().step->Bytes();
    steps_.pop_back();
  }
  // A saved state among the discarded steps is gone: saved at 5, undone to 3, then a new command
  // makes 5 > 3 and gives kNever. A clean position equal to index_ survives, as undoing the new
  // step returns to it.
  if (cleanSquish_ > static_cast<long>(index_)) cleanSquish_ = kNever;
  if (cleanSqa_ > static_cast<long>(index_)) cleanSqa_ = kNever;
  // Measured after Redo because a step such as DeleteStep stores what it removed while running.
  bytes_ += step->Bytes();
  steps_.push_back({std::move(step), c.squish != Side::Untouched, c.sqa != Side::Untouched});
  ++index_;
  Bound();
  return c;
}

Change History::Undo(Session& s) {
  if (!CanUndo()) return {};
  NoteSaves(s.store);
  const Entry& e = steps_[index_ - 1];
  Change c;
  c.logPrefix = "Undo ";
  e.step->Undo(s, c);
  if (c.log.Empty()) c.log.Add({e.step->Name()});
  // Moved before SideAt, which must judge the position arrived at.
  --index_;
  c.squish = e.squish ? SideAt(cleanSquish_, index_, &Entry::squish) : Side::Untouched;
  c.sqa = e.sqa ? SideAt(cleanSqa_, index_, &Entry::sqa) : Side::Untouched;
  AfterChange(s, c);
  return c;
}

Change History::Redo(Session& s) {
  if (!CanRedo()) return {};
  NoteSaves(s.store);
  const Entry& e = steps_[index_];
  Change c;
  c.logPrefix = "Redo ";
  e.step->Redo(s, c);
  if (c.log.Empty()) c.log.Add({e.step->Name()});
  ++index_;
  c.squish = e.squish ? SideAt(cleanSquish_, index_, &Entry::squish) : Side::Untouched;
  c.sqa = e.sqa ? SideAt(cleanSqa_, index_, &Entry::sqa) : Side::Untouched;
  AfterChange(s, c);
  return c;
}

std::string History::UndoText() const {
  return CanUndo() ? "Undo " + steps_[index_ - 1].step->Name() : std::string("Undo");
}

std::string History::RedoText() const {
  return CanRedo() ? "Redo " + steps_[index_].step->Name() : std::string("Redo");
}

void History::Clear() {
  steps_.clear();
  index_ = 0;
  cleanSquish_ = cleanSqa_ = 0;
  bytes_ = 0;
}

void History::NoteSaves(const Store& st) {
  const long here = static_cast<long>(index_);
  if (!st.SquishChanged)
    cleanSquish_ = here;
  else if (cleanSquish_ == here)
    cleanSquish_ = kNever;
  if (!st.SqaChanged)
    cleanSqa_ = here;
  else if (cleanSqa_ == here)
    cleanSqa_ = kNever;
}

Side History::SideAt(long clean, size_t at, bool Entry::*touched) const {
  if (clean == kNever) return Side::Changed;
  // Entry i leads from position i to i + 1, so clean 2 and at 4 examine entries 2 and 3, in
  // whichever direction the history moved.
  const size_t lo = std::min(static_cast<size_t>(clean), at);
  const size_t hi = std::max(static_cast<size_t>(clean), at);
  for (size_t i = lo; i < hi; ++i)
    if (steps_[i].*touched) return Side::Changed;
  return Side::Saved;
}

void History::DropOldest() {
  bytes_ -= steps_.front().step->Bytes();
  steps_.pop_front();
  --index_;
  for (long* clean : {&cleanSquish_, &cleanSqa_}) {
    if (*clean == 0)
      *clean = kNever;  // the state before the dropped step can no longer be reached
    else if (*clean != kNever)
      --*clean;
  }
}

void History::Bound() {
  while (!steps_.empty() &&
         (steps_.size() > maxSteps_ || (bytes_ > maxBytes_ && steps_.size() > 1)))
    DropOldest();
}

}  // namespace tv::ops
