// How the menus that follow the selection look each time they open, as data: the "Areas" menu
// (Areas1Click), the "Links" menu (Points1Click), the context menu (PopupMenu1Popup) and the
// Edit menu's Undo and Redo. The window only copies these states onto its actions.
#pragma once

#include <string>

#include "ui/main_grids.h"

namespace tv {

struct ItemState {
  bool enabled = true;
  bool checked = false;
  friend bool operator==(const ItemState&, const ItemState&) = default;
};

// Which handler the three run-time selection items ("Set/Clear/Change ... in selection") call,
// or none: the item is then a plain command.
enum class SelectionItems { None, ROhandler, ROhandler2, PThandler };

// The captions of the run-time selection items, by position: Set, Clear, Change.
const char* const* ReadOnlySelectionCaptions();
const char* const* PassthruSelectionCaptions();

struct AreasMenuState {
  bool passthruChecked = false;
  SelectionItems passthruItems = SelectionItems::None;
};
AreasMenuState Areas1Click(const MainGrids& g);

struct LinksMenuState {
  bool readOnlyChecked = false;
  SelectionItems readOnlyItems = SelectionItems::None;
  bool subscriptionItems = true;  // "Insert", "Delete" and "Change Address"
};
LinksMenuState Points1Click(const MainGrids& g);

struct PopupState {
  ItemState insert;      // "Insert new link ..."
  ItemState removeEdit;  // "Remove link" and "Edit current link"
  ItemState readOnly;
  ItemState passthru;
  ItemState info;
  friend bool operator==(const PopupState&, const PopupState&) = default;
};
// The item states for the current cell of the active grid.
PopupState PopupMenu1Popup(const MainGrids& g);

struct UndoState {
  std::string undoText, redoText;  // "Undo Set R/O in selection", "Redo" ...
  bool canUndo = false, canRedo = false;
};
UndoState EditMenuState(const MainGrids& g);

}  // namespace tv
