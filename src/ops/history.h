// The undo history: one step per command (a Composite of primitive steps), and for each file
// side the position the file last received from a save, so that undoing back to what the last
// save wrote clears SquishChanged or SqaChanged again. Saves tell the history what they wrote
// (MarkSaved); nothing is guessed from the flags.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ops/change.h"
#include "ops/step.h"

namespace tv::ops {

// A command of the history in the terms of the files: its name for the Edit menu and what it did.
struct UnsavedCommand {
  std::string name;
  FileEdits edits;
};

class History {
 public:
  static constexpr size_t kDefaultSteps = 1000;
  static constexpr size_t kDefaultBytes = size_t{512} << 20;

  // At most `maxSteps` steps and about `maxBytes` of their data are kept, the oldest dropped
  // first (the newest step is always kept, however large). 0 steps keeps none: the batch mode.
  explicit History(size_t maxSteps = kDefaultSteps, size_t maxBytes = kDefaultBytes)
      : maxSteps_(maxSteps), maxBytes_(maxBytes) {}

  // Runs a command for the first time, through the after-change step, and keeps it in place of
  // the steps that were undone. A command that changed nothing is dropped (its log lines, a
  // request that found nothing to do, are written all the same).
  Change Do(Session& s, std::unique_ptr<Composite> command);
  // Keeps a command whose first run `made` was done already (a save's group corrections, made
  // before the files are written and kept only once one is), through the after-change step.
  Change Record(Session& s, std::unique_ptr<Composite> command, Change made);
  // Take back the last step / make the next undone step again. An empty Change when there is
  // none. The log lines get "Undo " / "Redo "; a step without lines logs its name.
  Change Undo(Session& s);
  Change Redo(Session& s);

  // A save wrote that side's file from the store as it stands: this position is its saved
  // state, and its change flag is cleared.
  void MarkSaved(Session& s, FileSide side);
  // The files were read afresh: no step fits the new store, and both files hold it.
  void Reset(Session& s);
  // The message-base files of the areas the steps done have removed (each command says which
  // of its areas' files go), handed over once: the save of squish.cfg that drops those areas
  // deletes them.
  std::vector<std::string> TakeDoomedBases();
  // Likewise the links whose password-list lines go with the save of sqafix.cfg that drops
  // them; the save says which lines it removed (DroppedPasswords), so that an undo that brings
  // such a link back puts its line back too (the NODE line may name the list for it, "*").
  std::vector<TFidoAddr> TakeDoomedPasswords();
  void DroppedPasswords(const std::vector<TFidoAddr>& links);

  bool CanUndo() const { return index_ > 0; }
  bool CanRedo() const { return index_ < steps_.size(); }
  // "Undo " + the name of the step Undo would take back ("Undo" when there is none); likewise
  // "Redo ...".
  std::string UndoText() const;
  std::string RedoText() const;

  size_t Count() const { return steps_.size(); }
  size_t Index() const { return index_; }  // steps done (the rest are undone)
  // The steps done since `side` was saved, in the terms of the files, oldest first (the store
  // is taken back through them and brought forward again to describe each where it stood).
  // nullopt when the saved state is out of reach or a step cannot be described.
  std::optional<FileEdits> UnsavedInFileTerms(Session& s, FileSide side);
  // The commands done that a file does not hold yet (each done after the last save of a file
  // it touched), oldest first, each in the terms of the files: what is made again on the files
  // when another program wrote them meanwhile. nullopt when a file's saved state is out of
  // reach (its step was dropped, or the file holds a step since undone) or a command cannot be
  // described.
  std::optional<std::vector<UnsavedCommand>> UnsavedCommands(Session& s);

 private:
  struct Entry {
    std::unique_ptr<Composite> step;
    bool squish = false;  // the step touched the squish.cfg side
    bool sqa = false;
  };
  static constexpr long kNever = -1;  // the saved state is not in the history

  // Undo (`forward` false) or Redo.
  Change Go(Session& s, bool forward);
  Change Keep(Session& s, std::unique_ptr<Composite> command, Change c);
  // How the side stands at `at`, the side saved at `clean`: saved when no step between them
  // touched it.
  Side SideAt(long clean, size_t at, bool Entry::*touched) const;
  long& Clean(FileSide side) { return side == FileSide::Squish ? cleanSquish_ : cleanSqa_; }
  // The number of steps done that the side's file holds; nullopt when that is not known.
  std::optional<size_t> SavedSteps(FileSide side);
  // The steps from `from` to the last done for which `pick` holds, oldest first, each described
  // where it stood; nullopt when one cannot be.
  std::optional<std::vector<UnsavedCommand>> Describe(Session& s, size_t from,
                                                      const std::function<bool(size_t)>& pick);
  void DropOldest();
  void Bound();
  void NoteBases(Session& s, const Change& c);

  std::deque<Entry> steps_;
  size_t index_ = 0;
  long cleanSquish_ = 0;
  long cleanSqa_ = 0;
  size_t bytes_ = 0;
  std::unordered_map<std::string, int> doomed_;        // each file, and how many removals doom it
  std::unordered_map<uint64_t, int> passwordsDoomed_;  // packed addresses, likewise
  std::unordered_set<uint64_t> passwordsDropped_;      // lines a save removed
  size_t maxSteps_;
  size_t maxBytes_;
};

}  // namespace tv::ops
