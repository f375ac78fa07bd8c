// The editing commands of one cell, one selection, one area: read-only and passthru toggles,
// link subscription in one area, the sorts and the row move, and the batch mode's read-only
// change. Each takes what the user chose in store terms, makes its change as one command of the
// history (a Composite of the primitive steps of primitives.h, through the after-change step)
// and returns what changed, or why it refused. None asks the user anything: the grid layer asks
// through the platform and hands over the answer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ops/change.h"
#include "ops/history.h"
#include "ops/primitives.h"

namespace tv::ops {

// A link's subscription in one area: every entry of the area's Links with the link's address.
struct LinkArea {
  TFidoAddr link;
  int area = 0;
};

// A block of the areas grid in store terms: areas firstArea..lastArea and link slots
// firstSlot..lastSlot. Slots past an area's Links (passive links, free slots, the description)
// are no subscriptions and are skipped.
struct AreaBlock {
  int firstArea = 0;
  int lastArea = 0;
  int firstSlot = 0;
  int lastSlot = 0;
};

// --- Read-only and passthru ---------------------------------------------------------------

// One subscription toggled (the areas page's ReadOnly1Click). Logs "Set R/O link " or
// "Clear R/O link " + address + " echoarea " + tag.
Change ToggleReadOnly(Session& s, History& h, SlotRef sub);
// The selection action on every subscription of the block, column by column (ROhandler).
Change ReadOnlyInBlock(Session& s, History& h, FlagMode mode, const AreaBlock& block);
// The selection action on the links' subscriptions in the given areas, in the order given
// (ROhandler2). Asks for the links grid to be refilled, as the other links page commands do.
Change ReadOnlyOfLinks(Session& s, History& h, FlagMode mode, const std::vector<LinkArea>& pairs);
// The links page's toggle of an area cell: every subscription of the link in that area.
Change ToggleReadOnlyInArea(Session& s, History& h, const LinkArea& pair);
// The links page's toggle of a link's own cell: the first subscription met decides; a
// read-only one clears it and every later one, a plain one sets them (ReadOnly1Click).
Change ToggleLinkReadOnly(Session& s, History& h, const std::vector<LinkArea>& pairs);
// The read-only mark of `link` in every area `select` takes, made `readOnly` where it is not:
// the batch mode. `select` is called from several threads at once. `tags` gets the tag of each
// area changed followed by two blanks, in area order. Logs nothing (the batch mode has its own
// lines).
Change SetReadOnlyWhere(Session& s, History& h, const TFidoAddr& link, bool readOnly,
                        const std::function<bool(const TAreaRec&)>& select, std::string& tags);

// Passthru of one area toggled (Passthru1Click); of every area first..last by the mode
// (PThandler). Log "Set passthru " / "Clear passthru " + tag.
Change TogglePassthru(Session& s, History& h, int area);
Change PassthruInAreas(Session& s, History& h, FlagMode mode, AreaSpan areas);

// --- Subscriptions in one area ------------------------------------------------------------

// Subscribes the link `answer` (read against MainAddr) to the area (Insert1Click): in address
// order, read-only when the link has read-only access to the area's group. Refused when the
// text is no address or the area has the link already.
Outcome InsertLink(Session& s, History& h, int area, const std::string& answer);

// One entry to remove: a subscription (Links) or a passive link (PassiveLinks).
struct Removal {
  int area = 0;
  int slot = 0;
  bool passive = false;
};
// Removes the entries in the order given (Delete1Click: rows top to bottom, each from the right,
// so that removals do not shift the slots still to come). Logs "Delete link " + address for a
// subscription; a passive link is removed silently. Entries that no longer exist are skipped.
Change DeleteLinks(Session& s, History& h, const std::vector<Removal>& removals);

// Gives the subscription the address `answer` (Edit1Click), keeping its read-only mark and the
// address order. Refused like InsertLink; the same address again changes nothing.
Outcome ChangeLinkAddress(Session& s, History& h, SlotRef sub, const std::string& answer);

// --- Area order ---------------------------------------------------------------------------

// The four sorts ("Sort echoareas by name" ...); both files keep the area order.
Change SortAreas(Session& s, History& h, AreaSortOrder order);
// Moves the area at `from` to `to` (StringGrid1RowMoved); indices into AreaList.
Change MoveArea(Session& s, History& h, int from, int to);

}  // namespace tv::ops
