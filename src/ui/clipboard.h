// toclip: the active grid's selection as text on the clipboard.
#pragma once

#include <string>

#include "ui/main_grids.h"

namespace tv {

// The cells of `sel` as the grid shows them: each row's texts joined by one blank, each row
// ended by a line feed (the line end of this platform), UTF-8.
std::string SelectionText(const GridState& g, const GridRect& sel);

// Puts the active grid's selection on the clipboard. Nothing is logged.
void toclip(MainGrids& g);

}  // namespace tv
