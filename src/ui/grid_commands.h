// The editing commands as the window starts them: each reads the active grid's current cell
// and selection, turns them into the command's inputs in store terms, asks what it must ask
// through the platform, runs the command (one step of the undo history) and brings the grids up
// to date. The window only calls these from its menus, keys and mouse handlers.
#pragma once

#include <optional>
#include <vector>

#include "ops/commands.h"
#include "ui/main_grids.h"

namespace tv {

// --- From grid coordinates to command inputs ---------------------------------------------

// The subscription that a cell of the areas grid shows, if it shows one.
std::optional<ops::SlotRef> SubscriptionAt(const AreasGrid& g, int row, int col);
// The areas grid's selection as a block of areas and link slots (empty when it holds no area
// row).
std::optional<ops::AreaBlock> AreaBlockOf(const AreasGrid& g, const GridRect& sel);
// The area rows of a selection of the areas grid.
std::optional<ops::AreaSpan> AreaRowsOf(const AreasGrid& g, const GridRect& sel);
// What Delete removes from the selection, in its order: rows top to bottom, in each row the
// cells from the right; subscription cells, and passive cells when they are shown.
std::vector<ops::Removal> RemovalsOf(const AreasGrid& g, const GridRect& sel, bool showPassive);
// The links grid's cells as subscriptions of a link in an area. A selection that starts in
// the links' own cells (column 0 or 1) stands for every area of each selected link, row by
// row; one that starts in the area cells for the areas of those cells, column by column. A
// link's area is named once however many of its cells are selected.
std::vector<ops::LinkArea> LinkAreasOf(const LinksGrid& g, const GridRect& sel);

// --- The commands of the grids (areas page unless said otherwise) -------------------------

// Toggles read-only for the current cell when the selection is one cell, on either page.
void ReadOnly1Click(MainGrids& g);
// The read-only selection actions of the areas page and of the links page.
void ROhandler(MainGrids& g, ops::FlagMode mode);
void ROhandler2(MainGrids& g, ops::FlagMode mode);
// Toggles passthru of the current area (one selected cell); the selection action on the rows.
void Passthru1Click(MainGrids& g);
void PThandler(MainGrids& g, ops::FlagMode mode);
// Space and Ctrl+R: ReadOnly1Click for one cell, else Change on the selection (areas page);
// Ctrl+P likewise for passthru.
void ReadOnlyKey(MainGrids& g);
void PassthruKey(MainGrids& g);

// Insert asks for the link ("Add new link to echoarea"); Change Address for the new address
// ("Edit link"). A refused answer is shown and changes nothing.
void Insert1Click(MainGrids& g);
void Delete1Click(MainGrids& g);
void Edit1Click(MainGrids& g);

// "by Name", "by Group", "by Description", "by Number of links".
void SortAreas1Click(MainGrids& g, AreaSortOrder order);

// Edit › Undo and Redo; their captions are g.history.UndoText() and RedoText().
void Undo1Click(MainGrids& g);
void Redo1Click(MainGrids& g);

}  // namespace tv
