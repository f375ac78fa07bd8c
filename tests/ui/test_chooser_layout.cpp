// The columns of a chooser's boxes.
#include <gtest/gtest.h>

#include <vector>

#include "ui/chooser_layout.h"

namespace {

// The number of boxes in each column, left to right, and that every column is filled from the
// top without a gap.
std::vector<int> Columns(int boxes) {
  std::vector<int> out;
  for (int i = 0; i < boxes; ++i) {
    const tv::ChooserCell c = tv::ChooserCellOf(i, boxes);
    if (c.col == static_cast<int>(out.size())) out.push_back(0);
    EXPECT_EQ(c.col, static_cast<int>(out.size()) - 1) << "box " << i << " of " << boxes;
    EXPECT_EQ(c.row, out.back()) << "box " << i << " of " << boxes;
    ++out.back();
  }
  return out;
}

TEST(ChooserLayout, ColumnsTopToBottomAtMostFour) {
  const struct {
    int boxes;
    std::vector<int> columns;
  } cases[] = {
      {1, {1}},              // "All Groups" alone
      {3, {1, 1, 1}},        // one row of three
      {4, {2, 2}},           //
      {7, {2, 2, 2, 1}},     //
      {8, {3, 3, 2}},        //
      {27, {7, 7, 7, 6}},    // every letter and "All Groups"
      {40, {11, 11, 11, 7}}  // a link chooser
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Columns(c.boxes), c.columns) << c.boxes << " boxes";
    EXPECT_LE(c.columns.size(), 4u);
  }
}

}  // namespace
