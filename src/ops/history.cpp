/*
 * Keeps the line of commands that can be undone and redone, and knows how each file's last save
 * relates to it. steps_ before index_ are done, those from index_ on are undone; cleanSquish_ and
 * cleanSqa_ hold the index at which each side was saved, or kNever when that state is out of
 * reach. New commands enter through Keep, undo and redo through Go, and both finish with
 * AfterChange and NoteBases. Steps can also be played back and forth to describe unsaved work.
 */
#include "ops/history.h"

#include <algorithm>
#include <utility>

#include "config/readers.h"

namespace tv::ops {

Change History::Do(Session& s, std::unique_ptr<Composite> command) {
  Change c;
  command->Redo(s, c);
  return Keep(s, std::move(command), std::move(c));
}

// For a command whose work is already done in the store: it is kept without being run.
Change History::Record(Session& s, std::unique_ptr<Composite> command, Change made) {
  return Keep(s, std::move(command), std::move(made));
}

Change History::Keep(Session& s, std::unique_ptr<Composite> command, Change c) {
  AfterChange(s, c);
  // Log lines have been written by now, but a command that changed nothing takes no step and
  // leaves the redo steps in place.
  if (!c.Any()) return c;
  NoteBases(s, c);
  // The undone steps can no longer be redone: the store goes another way now.
  while (steps_.size() > index_) {
    bytes_ -= steps_.back().step->Bytes();
    steps_.pop_back();
  }
  // A save made further along lies among the steps just dropped. Saved at 5, undone to 3, then a
  // new command: state 5 cannot come back, so the side has no clean index.
  for (long* clean : {&cleanSquish_, &cleanSqa_})
    if (*clean > static_cast<long>(index_)) *clean = kNever;
  // The size is asked before the next line moves the command away.
  bytes_ += command->Bytes();
  steps_.push_back({std::move(command), c.squish != Side::Untouched, c.sqa != Side::Untouched});
  ++index_;
  Bound();
  return c;
}

Change History::Undo(Session& s) { return Go(s, false); }
Change History::Redo(Session& s) { return Go(s, true); }

Change History::Go(Session& s, bool forward) {
  if (forward ? !CanRedo() : !CanUndo()) return {};
  const Entry& e = steps_[forward ? index_ : index_ - 1];
  Change c;
  c.logPrefix = forward ? "Redo " : "Undo ";
  if (forward)
    e.step->Redo(s, c);
  else
    e.step->Undo(s, c);
  if (c.log.Empty()) c.log.Add({e.step->Name()});
  index_ = forward ? index_ + 1 : index_ - 1;
  // Replaces the sides the step set itself, since a step only knows that it changed something.
  // SideAt needs the index after the move to see whether this undo or redo landed on the saved
  // state.
  c.squish = e.squish ? SideAt(cleanSquish_, index_, &Entry::squish) : Side::Untouched;
  c.sqa = e.sqa ? SideAt(cleanSqa_, index_, &Entry::sqa) : Side::Untouched;
  AfterChange(s, c);
  NoteBases(s, c);
  return c;
}

// Counts how often each file or link is doomed, so one doomed by two steps stays on the list until
// both are undone. The step must have run already, because putting a password back needs the
// link's record in the store.
void History::NoteBases(Session& s, const Change& c) {
  for (const std::string& f : c.basesDoomed) ++doomed_[f];
  for (const std::string& f : c.basesSpared)
    if (auto it = doomed_.find(f); it != doomed_.end() && --it->second == 0) doomed_.erase(it);
  for (const TFidoAddr& a : c.passwordsDoomed) ++passwordsDoomed_[AddrPack(a)];
  for (const TFidoAddr& a : c.passwordsSpared) {
    const uint64_t key = AddrPack(a);
    if (auto it = passwordsDoomed_.find(key); it != passwordsDoomed_.end()) {
      if (--it->second == 0) passwordsDoomed_.erase(it);
    } else if (passwordsDropped_.erase(key)) {
      // The link is back, but a save took its line out of the password list: it goes back in.
      if (TLinkRec* rec = s.store.LinkList.Find(a)) {
        Messages said;
        if (Status st = AppendPassword(s, *rec, said); !st.ok()) said.Warning(st.message());
        Speak(s, said);
      }
    }
  }
}

// Hands the list over and empties it; the caller reports the lines it really removed through
// DroppedPasswords, so that a later undo can restore them.
std::vector<TFidoAddr> History::TakeDoomedPasswords() {
  std::vector<TFidoAddr> links;
  for (const auto& [key, count] : passwordsDoomed_) links.push_back(AddrUnpack(key));
  passwordsDoomed_.clear();
  return links;
}

void History::DroppedPasswords(const std::vector<TFidoAddr>& links) {
  for (const TFidoAddr& a : links) passwordsDropped_.insert(AddrPack(a));
}

std::vector<std::string> History::TakeDoomedBases() {
  std::vector<std::string> files;
  files.reserve(doomed_.size());
  for (auto& [file, count] : doomed_) files.push_back(file);
  doomed_.clear();
  std::sort(files.begin(), files.end());
  return files;
}

void History::MarkSaved(Session& s, FileSide side) {
  // Only this side's index moves; the other side is passed as Untouched and keeps its flag.
  Clean(side) = static_cast<long>(index_);
  SetChangeFlags(s.store, side == FileSide::Squish ? Side::Saved : Side::Untouched,
                 side == FileSide::SqaFix ? Side::Saved : Side::Untouched);
}

void History::Reset(Session& s) {
  steps_.clear();
  index_ = 0;
  cleanSquish_ = cleanSqa_ = 0;
  bytes_ = 0;
  doomed_.clear();
  passwordsDoomed_.clear();
  passwordsDropped_.clear();
  SetChangeFlags(s.store, Side::Saved, Side::Saved);
}

std::string History::UndoText() const {
  return CanUndo() ? "Undo " + steps_[index_ - 1].step->Name() : std::string("Undo");
}

std::string History::RedoText() const {
  return CanRedo() ? "Redo " + steps_[index_].step->Name() : std::string("Redo");
}

// How many of the done steps the file already holds; nullopt when its content cannot be expressed
// that way. Saved at 2 with index 5 gives 2, leaving steps 2 to 4 unsaved. Saved at 5 with index 3
// gives 3, provided steps 3 and 4 did not touch this side.
std::optional<size_t> History::SavedSteps(FileSide side) {
  const long clean = Clean(side);
  if (clean == kNever) return std::nullopt;
  const bool Entry::*touched = side == FileSide::Squish ? &Entry::squish : &Entry::sqa;
  // A file saved with steps that have been undone since holds them, unless they left it alone.
  for (size_t i = index_; i < static_cast<size_t>(clean); ++i)
    if (steps_[i].*touched) return std::nullopt;
  return std::min(static_cast<size_t>(clean), index_);
}

std::optional<std::vector<UnsavedCommand>> History::Describe(
    Session& s, size_t from, const std::function<bool(size_t)>& pick) {
  // Needs `from` to be no greater than index_, which the min in SavedSteps ensures.
  std::vector<std::optional<FileEdits>> each(index_ - from);
  Change unused;
  bool whole = true;
  // Walks back from the newest step and describes each before undoing it, while the store is still
  // as that step left it. The walk goes on even after a step has no file terms, so that the redo
  // below always starts from `from`.
  for (size_t i = index_; i-- > from;) {
    if (pick(i)) {
      each[i - from] = steps_[i].step->InFileTerms(s);
      whole = whole && each[i - from].has_value();
    }
    steps_[i].step->Undo(s, unused);
  }
  // Brings the store back to where it was. `unused` never reaches AfterChange, so the round trip
  // writes no log lines and sets no change flags.
  for (size_t i = from; i < index_; ++i) steps_[i].step->Redo(s, unused);
  if (!whole) return std::nullopt;
  std::vector<UnsavedCommand> out;
  for (size_t i = from; i < index_; ++i)
    if (each[i - from]) out.push_back({steps_[i].step->Name(), std::move(*each[i - from])});
  return out;
}

std::optional<FileEdits> History::UnsavedInFileTerms(Session& s, FileSide side) {
  const std::optional<size_t> from = SavedSteps(side);
  if (!from) return std::nullopt;
  std::optional<std::vector<UnsavedCommand>> commands =
      Describe(s, *from, [](size_t) { return true; });
  if (!commands) return std::nullopt;
  FileEdits out;
  for (UnsavedCommand& c : *commands)
    for (FileEdit& f : c.edits) out.push_back(std::move(f));
  return out;
}

std::optional<std::vector<UnsavedCommand>> History::UnsavedCommands(Session& s) {
  const std::optional<size_t> squish = SavedSteps(FileSide::Squish);
  const std::optional<size_t> sqa = SavedSteps(FileSide::SqaFix);
  if (!squish || !sqa) return std::nullopt;
  // A step that touched only a file saved after it is in that file already.
  return Describe(s, std::min(*squish, *sqa), [&](size_t i) {
    // With squish saved at 2 and sqa at 4, step 3 is left out if it touched only sqa, and taken if
    // it touched squish.
    return (steps_[i].squish && i >= *squish) || (steps_[i].sqa && i >= *sqa);
  });
}

// Compares by the steps between the two states, in either direction: saved at 2 and now at 4,
// steps 2 and 3 decide. If neither touched this side, it still counts as saved.
Side History::SideAt(long clean, size_t at, bool Entry::*touched) const {
  if (clean == kNever) return Side::Changed;
  const size_t lo = std::min(static_cast<size_t>(clean), at);
  const size_t hi = std::max(static_cast<size_t>(clean), at);
  for (size_t i = lo; i < hi; ++i)
    if (steps_[i].*touched) return Side::Changed;
  return Side::Saved;
}

void History::DropOldest() {
  bytes_ -= steps_.front().step->Bytes();
  steps_.pop_front();
  // Every index shifts down with the front step. Bound runs right after a push, when all steps are
  // done, so index_ is at least 1 here.
  --index_;
  for (long* clean : {&cleanSquish_, &cleanSqa_}) {
    if (*clean == 0)
      *clean = kNever;  // the state before the dropped step can no longer be reached
    else if (*clean != kNever)
      --*clean;
  }
}

// The byte limit spares the last remaining step, so a single huge command can still be undone; the
// step limit makes no such exception.
void History::Bound() {
  while (!steps_.empty() &&
         (steps_.size() > maxSteps_ || (bytes_ > maxBytes_ && steps_.size() > 1)))
    DropOldest();
}

}  // namespace tv::ops
