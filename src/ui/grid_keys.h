// The key map of both grids and of the areas grid's double click, as data: which key released
// over which grid starts which command. The window translates its key events into GridKey and
// runs the action; RunGridAction runs every action that needs no widget.
#pragma once

#include <cstdint>

#include "ui/grid_search.h"
#include "ui/main_grids.h"

namespace tv {

// A key as the grids tell keys apart. Letters are their upper-case character ('A'..'Z').
enum class GridKey : int {
  Other = 0,
  Insert = 0x100,
  Delete,
  Enter,
  F5,
  Space,
  Backspace,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
};
constexpr GridKey LetterKey(char upper) { return static_cast<GridKey>(upper); }

enum class GridAction : uint8_t {
  None,
  Copy,           // toclip
  FindNext,       // the search text again, after the current cell
  Repaint,        // "Repaint"
  DeleteLinks,    // Delete1Click
  InsertLink,     // Insert1Click
  PassthruKey,    // Passthru1Click or Change on the selected areas
  ReadOnlyKey,    // ReadOnly1Click or Change on the selected subscriptions
  ChangeAddress,  // Edit1Click
  ShowInfo,       // the information window
  Options,        // the Options dialog
  Tosser,         // run the tosser
  MoveAreas,      // "Move Area(s)..."
  EditAreaFlags,  // "Edit Area Flags" for the current area
  EditGroup,      // "Edit Group"
  EditDescription,
};

// The bindings of a key released over the areas grid (StringGrid1KeyUp) and over the links
// grid (StringGrid2KeyUp). `ctrl`: the Ctrl key is held; other modifiers are not looked at.
// Ctrl+C copies beside Ctrl+Insert.
GridAction StringGrid1KeyUp(GridKey key, bool ctrl);
GridAction StringGrid2KeyUp(GridKey key, bool ctrl);

// A double click on the areas grid: "Edit Group" in the last column, "Edit Description" in the
// one before it, nothing elsewhere.
GridAction StringGrid1DblClick(const AreasGrid& g);

// The keys that empty the search text when pressed (the grid then moves as usual).
bool IsNavigationKey(GridKey key);

// Runs an action that needs no widget; false for those the window runs itself (Options, the
// tosser and the commands of later menus).
bool RunGridAction(MainGrids& g, TypeAhead& search, GridAction action);

}  // namespace tv
