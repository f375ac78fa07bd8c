// What a command changed, and the one after-change step that every command and every undo
// goes through: the change flags, LinksStale, the derived maxima and the log. The record
// speaks in store terms (area indices, link slots); the grid layer turns its view part into
// refills and repaints.
#pragma once

#include <cstdint>
#include <optional>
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

// A row of the areas grid whose link cells a command rewrites: the screen form without a
// reference address, the passive cells too when `withPassive` (Insert) or not (Change Address).
struct RowRewrite {
  int area = 0;
  bool withPassive = false;
};

// What the views must do. Everything here is a request to the grid layer; the store is
// already changed.
struct ViewRefresh {
  bool refillAreas = false;          // the whole areas grid (WritetoGrid)
  bool refillLinks = false;          // the link index and the links grid now, on either page
  std::vector<SlotRef> cells;        // link cells of the areas grid whose marks changed
  std::vector<AreaSpan> linkRows;    // areas whose link cells' marks changed (many cells)
  std::vector<AreaSpan> numberRows;  // areas whose number cell (the passthru mark) changed
  std::vector<RowRewrite> rewrites;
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

// How one side of the files stands after the change: untouched, changed since the last save,
// or back at what the last save wrote (an undo or redo that reached the saved state).
enum class Side : uint8_t { Untouched, Changed, Saved };

// The values derived from the areas and links that a command may raise and its undo restores.
struct Maxima {
  int MaxLinks = 0;
  int MaxPassive = 0;
  int MaxNodeAddrLen = 0;
  static Maxima Of(const Store& st) { return {st.MaxLinks, st.MaxPassive, st.MaxNodeAddrLen}; }
  friend bool operator==(const Maxima&, const Maxima&) = default;
};

struct Change {
  Side squish = Side::Untouched;  // the squish.cfg side
  Side sqa = Side::Untouched;     // the sqafix.cfg side
  bool links = false;             // subscriptions or the area order changed: LinksStale
  LogLines log;
  std::string logPrefix;  // "Undo " or "Redo " before each line; empty for a command

  std::vector<int> grownAreas;        // areas whose Links grew: MaxLinks follows them
  std::vector<TFidoAddr> addedLinks;  // link records the command created
  std::optional<Maxima> restore;      // an undo puts the maxima back to these

  ViewRefresh view;

  // Not empty: the command was refused, nothing changed; the caller shows this text.
  std::string refused;

  // Whether anything happened that a history step should stand for.
  bool Any() const {
    return squish != Side::Untouched || sqa != Side::Untouched || links || !log.Empty();
  }
  void TouchSquish() { squish = Side::Changed; }
  void TouchSqa() { sqa = Side::Changed; }
};

// The after-change step: sets SquishChanged and SqaChanged by the sides, LinksStale when
// subscriptions or the order changed, raises MaxLinks for the grown areas (asking for a refill
// of the areas grid when it grows), raises MaxNodeAddrLen for the created links, puts restored
// maxima back, and writes the log lines. No command touches these by hand.
void AfterChange(Session& s, Change& c);

// A refused command: nothing changed, `text` is for the operator.
inline Change Refused(std::string text) {
  Change c;
  c.refused = std::move(text);
  return c;
}

}  // namespace tv::ops
