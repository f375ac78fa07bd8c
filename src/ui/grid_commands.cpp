/*
 * Turns cells and rectangles of the two grids into area, slot and link references, hands these to
 * an ops command with the session and the history, and passes the command's result to g.Apply. The
 * conversions come first and only read the grid; the handlers after them check the active page,
 * and where it matters the shape of the selection, before they convert. A conversion that returns
 * an empty optional stops its handler, while one that returns a list is passed on even when the
 * list is empty.
 */
#include "ui/grid_commands.h"

#include <algorithm>

namespace tv {

// The cell is tested first because AreaOf and SlotOf are static: they compute from the row or
// column alone and cannot tell whether anything is shown there.
std::optional<ops::SlotRef> SubscriptionAt(const AreasGrid& g, int row, int col) {
  if (!g.IsSubscriptionCell(row, col)) return std::nullopt;
  return ops::SlotRef{AreasGrid::AreaOf(row), AreasGrid::SlotOf(col)};
}

// Clips the selection to the rows from RowOf(0) to AreaRows(), so that a selection reaching past
// either end keeps its area part: when AreaRows() is 5, one that goes down to row 9 ends at row 5.
// Both ends of the span are inclusive.
std::optional<ops::AreaSpan> AreaRowsOf(const AreasGrid& g, const GridRect& sel) {
  const int last = std::min(g.AreaRows(), sel.Bottom);
  const int first = std::max(AreasGrid::RowOf(0), sel.Top);
  if (first > last || !g.AreaAt(first)) return std::nullopt;
  return ops::AreaSpan{AreasGrid::AreaOf(first), AreasGrid::AreaOf(last)};
}

// Only the left edge is clipped, to the first link column. The right edge stays as selected, so
// the last slot can lie beyond the links of an area with few of them.
std::optional<ops::AreaBlock> AreaBlockOf(const AreasGrid& g, const GridRect& sel) {
  const std::optional<ops::AreaSpan> rows = AreaRowsOf(g, sel);
  const int left = std::max(AreasGrid::kFirstLinkCol, sel.Left);
  if (!rows || left > sel.Right) return std::nullopt;
  return ops::AreaBlock{rows->first, rows->last, AreasGrid::SlotOf(left),
                        AreasGrid::SlotOf(sel.Right)};
}

std::vector<ops::Removal> RemovalsOf(const AreasGrid& g, const GridRect& sel, bool showPassive) {
  std::vector<ops::Removal> out;
  // The description and the group take the last two columns, so with 10 columns the link cells end
  // at column 7.
  const int lastLinkCol = g.ColCount() - 3;
  for (int row = sel.Top; row <= sel.Bottom; ++row) {
    const TAreaRec* a = g.AreaAt(row);
    if (!a) continue;
    const int area = AreasGrid::AreaOf(row);
    const int links = static_cast<int>(a->Links.size());
    const int passive = static_cast<int>(a->PassiveLinks.size());
    // Going from right to left lists the higher slots of an area first, so removing them in this
    // order does not shift the slots still to be removed.
    for (int col = sel.Right; col >= sel.Left; --col) {
      if (col < AreasGrid::kFirstLinkCol) continue;
      // A row shows the area's Links, then its PassiveLinks.
      const int slot = AreasGrid::SlotOf(col);
      // Slots past the Links count on into PassiveLinks: with 3 links and 2 passive ones, slot 4
      // is passive entry 1.
      if (slot < links) {
        out.push_back({area, slot, false});
      } else if (showPassive && col <= lastLinkCol && slot - links < passive &&
                 !g.Cell(row, col).empty()) {
        out.push_back({area, slot - links, true});
      }
    }
  }
  return out;
}

std::vector<ops::LinkArea> LinkAreasOf(const LinksGrid& g, const GridRect& sel) {
  std::vector<ops::LinkArea> out;
  if (sel.Left < LinksGrid::kFirstAreaCol) {
    for (int row = sel.Top; row <= sel.Bottom; ++row) {
      const TLinkRec* l = g.LinkAt(row);
      if (!l) continue;
      // Comparing with the entry before is enough only while equal indices stand next to each
      // other: 2, 5, 5, 7 gives the areas 2, 5 and 7.
      for (size_t j = 0; j < l->AreaIdx.size(); ++j)
        if (j == 0 || l->AreaIdx[j] != l->AreaIdx[j - 1]) out.push_back({l->Addr, l->AreaIdx[j]});
    }
    return out;
  }
  for (int col = sel.Left; col <= sel.Right; ++col) {
    // Here sel.Left is at least kFirstAreaCol, so a column to the right of it has an entry before
    // its own, and the look at j - 1 below stays in range.
    const size_t j = LinksGrid::EntryOf(col);
    for (int row = sel.Top; row <= sel.Bottom; ++row) {
      const TLinkRec* l = g.LinkAt(row);
      if (!l || j >= l->AreaIdx.size()) continue;
      // An area the link lists twice (two equal entries) has two cells side by side: the
      // first of them in the selection stands for it.
      if (col > sel.Left && l->AreaIdx[j - 1] == l->AreaIdx[j]) continue;
      out.push_back({l->Addr, l->AreaIdx[j]});
    }
  }
  return out;
}

namespace {

bool OnAreasPage(const MainGrids& g) { return g.ActivePage() == Page::Areas; }

}  // namespace

// Both pages need a selection of exactly one cell; the current cell then decides what is toggled.
void ReadOnly1Click(MainGrids& g) {
  Session& s = g.session();
  if (OnAreasPage(g)) {
    const AreasGrid& grid = g.StringGrid1;
    if (!grid.Selection().OneCell()) return;
    const GridCoord at = grid.Current();
    if (const auto sub = SubscriptionAt(grid, at.Row, at.Col))
      g.Apply(ops::ToggleReadOnly(s, g.history, *sub));
    return;
  }
  const LinksGrid& grid = g.StringGrid2;
  if (!grid.Selection().OneCell()) return;
  const GridCoord at = grid.Current();
  const TLinkRec* link = grid.LinkAt(at.Row);
  if (!link) return;
  // A cell left of the area cells stands for the whole link, so LinkAreasOf expands it to every
  // area of that link. A cell beyond the link's last entry does nothing.
  if (at.Col < LinksGrid::kFirstAreaCol) {
    g.Apply(ops::ToggleLinkReadOnly(s, g.history, LinkAreasOf(grid, grid.Selection())));
  } else if (LinksGrid::EntryOf(at.Col) < link->AreaIdx.size()) {
    g.Apply(ops::ToggleReadOnlyInArea(s, g.history,
                                      {link->Addr, link->AreaIdx[LinksGrid::EntryOf(at.Col)]}));
  }
}

void ROhandler(MainGrids& g, ops::FlagMode mode) {
  if (!OnAreasPage(g)) return;
  if (const auto block = AreaBlockOf(g.StringGrid1, g.StringGrid1.Selection()))
    g.Apply(ops::ReadOnlyInBlock(g.session(), g.history, mode, *block));
}

// Works on the links page only, the reverse of ROhandler, so calling the wrong one of the two for
// a page has no effect.
void ROhandler2(MainGrids& g, ops::FlagMode mode) {
  if (OnAreasPage(g)) return;
  const LinksGrid& grid = g.StringGrid2;
  g.Apply(ops::ReadOnlyOfLinks(g.session(), g.history, mode, LinkAreasOf(grid, grid.Selection())));
}

// Only the current row counts; the cell may be in any column of it.
void Passthru1Click(MainGrids& g) {
  const AreasGrid& grid = g.StringGrid1;
  if (!OnAreasPage(g) || !grid.Selection().OneCell()) return;
  const int row = grid.Current().Row;
  if (grid.AreaAt(row))
    g.Apply(ops::TogglePassthru(g.session(), g.history, AreasGrid::AreaOf(row)));
}

void PThandler(MainGrids& g, ops::FlagMode mode) {
  if (!OnAreasPage(g)) return;
  if (const auto rows = AreaRowsOf(g.StringGrid1, g.StringGrid1.Selection()))
    g.Apply(ops::PassthruInAreas(g.session(), g.history, mode, *rows));
}

// With several cells selected on the links page this ends in ReadOnly1Click, which then does
// nothing.
void ReadOnlyKey(MainGrids& g) {
  if (OnAreasPage(g) && !g.StringGrid1.Selection().OneCell())
    ROhandler(g, ops::FlagMode::Change);
  else
    ReadOnly1Click(g);
}

// The page is not tested here, since both handlers return at once when the areas page is not
// active.
void PassthruKey(MainGrids& g) {
  if (g.StringGrid1.Selection().OneCell())
    Passthru1Click(g);
  else
    PThandler(g, ops::FlagMode::Change);
}

// The area comes from the current cell's row, whatever else is selected. A cancelled box gives no
// answer, and then no command is run.
void Insert1Click(MainGrids& g) {
  Session& s = g.session();
  const AreasGrid& grid = g.StringGrid1;
  const int row = grid.Current().Row;
  if (!OnAreasPage(g) || !grid.AreaAt(row)) return;
  const std::optional<std::string> answer =
      s.platform.InputBox("Add new link to echoarea",
                          "Enter link:", AddrFull(s.store.MainAddr, s.settings.PointZero), false);
  if (answer) g.Apply(ops::InsertLink(s, g.history, AreasGrid::AreaOf(row), *answer));
}

// The ShowPassiveLinks setting goes along so that passive links that are not shown are not removed
// with the selection.
void Delete1Click(MainGrids& g) {
  if (!OnAreasPage(g)) return;
  Session& s = g.session();
  const AreasGrid& grid = g.StringGrid1;
  g.Apply(ops::DeleteLinks(s, g.history,
                           RemovalsOf(grid, grid.Selection(), s.settings.ShowPassiveLinks)));
}

void Edit1Click(MainGrids& g) {
  if (!OnAreasPage(g)) return;
  Session& s = g.session();
  const AreasGrid& grid = g.StringGrid1;
  const GridCoord at = grid.Current();
  const auto sub = SubscriptionAt(grid, at.Row, at.Col);
  if (!sub) return;
  // SubscriptionAt has accepted the cell, which is what allows the slot to index Links directly.
  // The entry only supplies the text for the box; the command gets the area and slot instead.
  const TAreaLink& entry = s.store.Area(sub->area).Links[static_cast<size_t>(sub->slot)];
  const std::optional<std::string> answer =
      s.platform.InputBox("Edit link", "Enter link:", AddrFull(entry, s.settings.PointZero), false);
  if (answer) g.Apply(ops::ChangeLinkAddress(s, g.history, *sub, *answer));
}

// Does not look at the active page, nor do Undo and Redo below, so all three work from either
// grid.
void SortAreas1Click(MainGrids& g, AreaSortOrder order) {
  g.Apply(ops::SortAreas(g.session(), g.history, order));
}

void Undo1Click(MainGrids& g) { g.Apply(g.history.Undo(g.session())); }
void Redo1Click(MainGrids& g) { g.Apply(g.history.Redo(g.session())); }

}  // namespace tv
