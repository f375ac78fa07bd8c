/*
 * Derives menu states from the grids without changing them. Each state starts from its struct's
 * defaults, and only what the page, selection or current cell calls for is altered. In the "Areas"
 * and "Links" menus a selection of several cells switches items to a selection handler and leaves
 * the check mark off; the context menu looks at the current cell alone.
 */
#include "ui/menu_states.h"

#include "ui/grid_commands.h"

namespace tv {

const char* const* ReadOnlySelectionCaptions() {
  // Static storage keeps the returned pointer valid after the call. The order must stay Set,
  // Clear, Change, as callers pick by position.
  static const char* const captions[3] = {"Set R/O in selection", "Clear R/O in selection",
                                          "Change R/O in selection"};
  return captions;
}

const char* const* PassthruSelectionCaptions() {
  static const char* const captions[3] = {
      "Set Passthru in selection", "Clear Passthru in selection", "Change Passthru in selection"};
  return captions;
}

namespace {

// The areas page's current subscription, if the current cell shows one.
const TAreaLink* CurrentSubscription(const MainGrids& g) {
  const AreasGrid& grid = g.StringGrid1;
  const GridCoord at = grid.Current();
  const auto sub = SubscriptionAt(grid, at.Row, at.Col);
  if (!sub) return nullptr;
  // A value from SubscriptionAt is relied on to mean that the row has an area and the slot lies
  // within its Links. The pointer refers to the area's own list, so use it before that list
  // changes.
  return &grid.AreaAt(at.Row)->Links[static_cast<size_t>(sub->slot)];
}

}  // namespace

AreasMenuState Areas1Click(const MainGrids& g) {
  AreasMenuState st;
  if (g.ActivePage() != Page::Areas) return st;
  const AreasGrid& grid = g.StringGrid1;
  if (!grid.Selection().OneCell()) {
    st.passthruItems = SelectionItems::PThandler;
  } else if (const TAreaRec* a = grid.AreaAt(grid.Current().Row)) {
    st.passthruChecked = a->Passthru != 0;
  }
  return st;
}

LinksMenuState Points1Click(const MainGrids& g) {
  LinksMenuState st;
  if (g.ActivePage() == Page::Areas) {
    if (!g.StringGrid1.Selection().OneCell()) {
      st.readOnlyItems = SelectionItems::ROhandler;
    } else if (const TAreaLink* sub = CurrentSubscription(g)) {
      st.readOnlyChecked = sub->ReadOnly != 0;
    }
    return st;
  }
  // On the links page readOnlyChecked stays false, even on a read-only cell.
  st.subscriptionItems = false;
  if (!g.StringGrid2.Selection().OneCell()) st.readOnlyItems = SelectionItems::ROhandler2;
  return st;
}

PopupState PopupMenu1Popup(const MainGrids& g) {
  PopupState st;
  const ItemState off{false, false};
  if (g.ActivePage() == Page::Links) {
    st.insert = st.removeEdit = st.passthru = off;
    return st;
  }
  const AreasGrid& grid = g.StringGrid1;
  const TAreaRec* area = grid.AreaAt(grid.Current().Row);
  if (!area) {
    st.insert = st.removeEdit = st.readOnly = st.passthru = off;
    return st;
  }
  st.passthru.checked = area->Passthru != 0;
  if (const TAreaLink* sub = CurrentSubscription(g)) {
    st.readOnly.checked = sub->ReadOnly != 0;
  } else {
    // The row has an area but the cell no subscription: inserting and Passthru stay available.
    st.removeEdit = st.readOnly = off;
  }
  return st;
}

UndoState EditMenuState(const MainGrids& g) {
  // The values fill UndoState by position, so their order must follow its fields.
  return {g.history.UndoText(), g.history.RedoText(), g.history.CanUndo(), g.history.CanRedo()};
}

}  // namespace tv
