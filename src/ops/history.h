// The undo history: one step per command, holding only what its command changed (a hub holds a
// million subscriptions, so no step copies the store), with a clean position per file side so
// that undoing back to what the last save wrote clears SquishChanged or SqaChanged again.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "ops/change.h"

namespace tv::ops {

// One command's change, able to make it again and to take it back. The history runs a step
// only on the store it left behind: the store as it stood after the step (to undo it) or before
// it (to redo it), so positions in AreaList and in an area's Links stay valid.
class Step {
 public:
  virtual ~Step() = default;
  // The command's name for the Edit menu: "Set R/O in selection", "Insert link".
  virtual std::string Name() const = 0;
  // Makes the change (its first run too) and describes it in `c`: sides, LinksStale, the
  // command's log lines, what the views must do.
  virtual void Redo(Session& s, Change& c) = 0;
  // Takes the change back and describes that in `c`. The log lines are the command's own; the
  // history writes "Undo " before each.
  virtual void Undo(Session& s, Change& c) = 0;
  // Roughly what the step holds, for the history's memory bound.
  virtual size_t Bytes() const { return sizeof(*this); }
};

class History {
 public:
  static constexpr size_t kDefaultSteps = 1000;
  static constexpr size_t kDefaultBytes = size_t{512} << 20;

  // At most `maxSteps` steps and about `maxBytes` of their data are kept, the oldest dropped
  // first (the newest step is always kept, however large). 0 steps keeps none: the batch mode.
  explicit History(size_t maxSteps = kDefaultSteps, size_t maxBytes = kDefaultBytes)
      : maxSteps_(maxSteps), maxBytes_(maxBytes) {}

  // Runs a command's step for the first time, through the after-change step, and keeps it in
  // place of the steps that were undone. A step that changed and logged nothing is dropped.
  Change Do(Session& s, std::unique_ptr<Step> step);
  // Take back the last step / make the next undone step again. An empty Change when there is
  // none. The log lines get "Undo " / "Redo "; a step without lines logs its name.
  Change Undo(Session& s);
  Change Redo(Session& s);

  bool CanUndo() const { return index_ > 0; }
  bool CanRedo() const { return index_ < steps_.size(); }
  // "Undo " + the name of the step Undo would take back ("Undo" when there is none); likewise
  // "Redo ...".
  std::string UndoText() const;
  std::string RedoText() const;

  size_t Count() const { return steps_.size(); }
  size_t Index() const { return index_; }  // steps done (the rest are undone)
  // Forgets every step, for instance when the files are read again.
  void Clear();

 private:
  struct Entry {
    std::unique_ptr<Step> step;
    bool squish = false;  // the step touched the squish.cfg side
    bool sqa = false;
  };
  static constexpr long kNever = -1;  // the saved state is not in the history

  // A save clears a change flag: the position where a flag is found clear is the saved state of
  // that side. A flag set by something outside the history (a save of sqafix.cfg that corrects
  // groups squish.cfg also holds) puts the saved state out of reach.
  void NoteSaves(const Store& st);
  // Whether the steps between positions a and b touch that side; how the side stands at `at`.
  Side SideAt(long clean, size_t at, bool Entry::*touched) const;
  void DropOldest();
  void Bound();

  std::deque<Entry> steps_;
  size_t index_ = 0;
  long cleanSquish_ = 0;
  long cleanSqa_ = 0;
  size_t bytes_ = 0;
  size_t maxSteps_;
  size_t maxBytes_;
};

}  // namespace tv::ops
