// Real mouse and key events for the window tests: clicks on the cells of a grid's viewport, a
// block selected by click and Shift+click, keys sent to a grid, and the window made active so
// that its menu keys work.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include "ui/qt/grid_view.h"
#include "ui/qt/main_window.h"

namespace tvtest {

// The centre of grid cell (row, col) in the view's viewport (row, col >= 1).
inline QPoint CellPoint(tv::GridView* v, int row, int col) {
  return v->visualRect(v->model()->index(row - 1, col - 1)).center();
}

// The pointer moves to the cell first, as a real one does (a press elsewhere soon after another
// press is no double click).
inline void ClickCell(tv::GridView* v, int row, int col, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::mouseMove(v->viewport(), CellPoint(v, row, col));
  QTest::mouseClick(v->viewport(), button, mods, CellPoint(v, row, col));
}

inline void DoubleClickCell(tv::GridView* v, int row, int col) {
  QTest::mouseMove(v->viewport(), CellPoint(v, row, col));
  QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(v, row, col));
}

// Selects rows top..bottom, columns left..right: a click on one corner, Shift+click on the other.
inline void SelectBlock(tv::GridView* v, int left, int top, int right, int bottom) {
  ClickCell(v, top, left);
  ClickCell(v, bottom, right, Qt::LeftButton, Qt::ShiftModifier);
}

inline void Key(tv::GridView* v, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyClick(v, key, mods);
}

// Shows the window, makes it the active one (window shortcuts need it) and sizes it so that the
// example's cells are all in view.
inline void ShowActive(tv::MainWindow& w) {
  w.resize(1400, 500);
  w.show();
  QApplication::setActiveWindow(&w);
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

}  // namespace tvtest
