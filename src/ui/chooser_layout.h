// Where the check boxes of a chooser (groups or links, the "All" box last) stand: they fill
// the columns top to bottom, rows = n div 4 + 1, so that there are never more than four
// columns (27 boxes: columns of 7, 7, 7 and 6; 3 boxes: one row of three).
#pragma once

namespace tv {

struct ChooserCell {
  int row = 0;  // from 0
  int col = 0;  // from 0
  friend bool operator==(const ChooserCell&, const ChooserCell&) = default;
};

// The number of rows for `boxes` boxes.
int ChooserRows(int boxes);
// The cell of box `index` (from 0, in creation order) among `boxes` boxes.
ChooserCell ChooserCellOf(int index, int boxes);

}  // namespace tv
