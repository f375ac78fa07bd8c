/*
 * Turns a box count and an index into a column-first cell.
 */
#include "ui/chooser_layout.h"

namespace tv {

int ChooserRows(int boxes) { return boxes / 4 + 1; }

ChooserCell ChooserCellOf(int index, int boxes) {
  const int rows = ChooserRows(boxes);
  return {index % rows, index / rows};
}

}  // namespace tv
