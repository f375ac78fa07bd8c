// What a command changed, in the terms of the store, and the one after-change step that every
// command, undo, redo and save goes through: the change flags, LinksStale and the log. The
// record states facts (which areas' flags or links changed, which records came or went, whether
// the order changed, which files' sides); the grid layer decides from them what to refill and
// what to repaint.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"

namespace tv::ops {

// The three modes of every selection and bulk command on a flag.
enum class FlagMode : uint8_t { Set, Clear, Change };

// Entry `slot` of the area's Links (or of its PassiveLinks, where a command says so).
struct SlotRef {
  int area = 0;
  int slot = 0;
  friend bool operator==(const SlotRef&, const SlotRef&) = default;
};

// Areas first..last, inclusive.
struct AreaSpan {
  int first = 0;
  int last = 0;
  friend bool operator==(const AreaSpan&, const AreaSpan&) = default;
};

// The log lines of one command, kept as a few long texts (a selection over a hub logs a million
// lines, built side by side in pieces).
class LogLines {
 public:
  // Appends one line made of the pieces.
  void Add(std::initializer_list<std::string_view> pieces);
  // Appends lines built elsewhere: `text` holds `lines` lines, each ended by '\n'.
  void AddPiece(std::string text, size_t lines);
  size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  // The texts in order; each holds whole lines ended by '\n'.
  const std::vector<std::string>& Pieces() const { return pieces_; }
  std::vector<std::string> List() const;

 private:
  std::vector<std::string> pieces_;
  size_t count_ = 0;
};

// The two files, each a side of the store that a change touches and a save brings in line.
enum class FileSide : uint8_t { Squish, SqaFix };

// How one side of the files stands after the change: untouched, changed since the last save,
// or back at what the last save wrote (an undo or redo that reached the saved state, a save).
enum class Side : uint8_t { Untouched, Changed, Saved };

// How an area's Links (or PassiveLinks) changed.
enum class LinksEdit : uint8_t {
  Added,        // entries were inserted
  Readdressed,  // entries took other addresses; as many as before
  Removed,      // entries were taken out
};
struct AreaLinks {
  int area = 0;
  LinksEdit edit = LinksEdit::Added;
  bool passive = false;  // the area's PassiveLinks, not its subscriptions
  friend bool operator==(const AreaLinks&, const AreaLinks&) = default;
};

struct Change {
  Side squish = Side::Untouched;  // the squish.cfg side
  Side sqa = Side::Untouched;     // the sqafix.cfg side

  // What changed in the store, areas by their index after the change.
  std::vector<AreaSpan> flagAreas;    // areas whose own flags or fields changed (passthru, group)
  std::vector<AreaSpan> markAreas;    // areas whose subscriptions' read-only marks changed
  std::vector<AreaLinks> linkEdits;   // areas whose link lists changed, one entry per area
  bool areaRecords = false;           // areas were added or removed
  bool order = false;                 // the order of the areas changed
  std::vector<TFidoAddr> addedLinks;  // link records added
  bool linkRecords = false;           // link records added, removed or edited
  bool columns = false;  // MaxLinks or MaxPassive changed: the areas grid's link columns
  // Message-base files of removed areas, to be deleted once squish.cfg no longer names the
  // areas; and the files an undo takes back off that list.
  std::vector<std::string> basesDoomed;
  std::vector<std::string> basesSpared;
  // Links whose lines in the password list are to go once sqafix.cfg no longer holds the
  // links (removed link records), and those an undo brings back.
  std::vector<TFidoAddr> passwordsDoomed;
  std::vector<TFidoAddr> passwordsSpared;

  LogLines log;
  std::string logPrefix;  // "Undo " or "Redo " before each line; empty for a command

  void Touch(FileSide side) { (side == FileSide::Squish ? squish : sqa) = Side::Changed; }
  void TouchSquish() { squish = Side::Changed; }
  void TouchSqa() { sqa = Side::Changed; }
  // Notes that the links of `area` changed as `edit` says (a repeat of the last note is kept
  // once).
  void NoteLinks(int area, LinksEdit edit, bool passive);

  // Subscriptions, the areas, their order or the link records changed: the link index and the
  // links grid no longer follow the store.
  bool LinkIndexStale() const;
  // Whether the store changed, so that a history step should stand for it (log lines alone are
  // written, and no step is kept for them).
  bool Any() const;
};

// What a command gives back: the change it made (perhaps none), or the reason it refused, in
// which case nothing changed and the text is for the operator.
class Outcome {
 public:
  Outcome() = default;
  Outcome(Change c) : change_(std::move(c)) {}  // NOLINT: a change is a command's usual result
  static Outcome Refuse(std::string why) {
    Outcome o;
    o.refusal_ = std::move(why);
    return o;
  }
  bool Refused() const { return !refusal_.empty(); }
  const std::string& Why() const { return refusal_; }
  const Change& change() const { return change_; }

 private:
  Change change_;
  std::string refusal_;
};

// The after-change step: sets SquishChanged and SqaChanged by the sides, LinksStale when
// subscriptions, the areas or their order changed, and writes the log lines. No command touches
// these by hand.
void AfterChange(Session& s, const Change& c);

// The one place the change flags are written: each side that is not Untouched is marked changed
// or saved.
void SetChangeFlags(Store& st, Side squish, Side sqa);

}  // namespace tv::ops
