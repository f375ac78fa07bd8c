/*
 * Turns a grid's selected cells into plain text and hands it to the platform's clipboard.
 */
#include "ui/clipboard.h"

namespace tv {

std::string SelectionText(const GridState& g, const GridRect& sel) {
  std::string out;
  // Both bounds are inclusive, so a single cell gives its text and a line feed.
  for (int row = sel.Top; row <= sel.Bottom; ++row) {
    for (int col = sel.Left; col <= sel.Right; ++col) {
      if (col > sel.Left) out += ' ';
      out += g.Cell(row, col);
    }
    out += '\n';
  }
  return out;
}

void toclip(MainGrids& g) {
  GridState& grid = g.ActiveGrid();
  g.session().platform.SetClipboard(SelectionText(grid, grid.Selection()));
}

}  // namespace tv
