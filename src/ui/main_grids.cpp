/*
 * Keeps both grids in step with the store. Commands pass their change record to Apply, which
 * repaints or refills the parts it names, while a stale links grid can wait until its page is
 * shown. Refills of the links grid rebuild the link index first; the start-up's fill and its
 * deferred form, tracked by linksGridPending_, use the index already built.
 */
#include "ui/main_grids.h"

#include <algorithm>
#include <utility>

#include "ops/commands.h"

namespace tv {

void MainGrids::StartupFill(bool linkIndexBuilt, bool linksGridLater) {
  s_.log.Debug("areas to links");
  if (!linkIndexBuilt) AreasToLinks(s_);
  // The addresses AreasToLinks returns are not passed to AddLink here, so the widths must be found
  // after it, and before the fills that read them.
  widths.FindStartup(s_.store, s_.settings.PointZero);
  s_.log.Debug("no param. grid1");
  StringGrid1.WritetoGrid();
  s_.log.Debug("grid2");
  linksGridPending_ = linksGridLater;
  if (!linksGridLater) StringGrid2.WritetoGrid();
  s_.store.SquishChanged = false;
  s_.store.View.LinksStale = linksGridLater;
  s_.store.SqaChanged = false;
  // The store is new (start-up, or the files read again): no step of the history fits it.
  history.Clear();
  SetActivePage(Page::Areas);
  if (OnHistoryChanged) OnHistoryChanged();
}

void MainGrids::FillLinksGrid() {
  // The exchange clears the flag whatever follows, so a second call does nothing. If opening the
  // links page has already refilled the grid, LinksStale is false and the fill is skipped.
  if (!std::exchange(linksGridPending_, false) || !s_.store.View.LinksStale) return;
  StringGrid2.WritetoGrid();
}

GridState& MainGrids::ActiveGrid() {
  if (page_ == Page::Links) return StringGrid2;
  return StringGrid1;
}

void MainGrids::SetActivePage(Page p) {
  const bool changed = p != page_;
  page_ = p;
  // page_ is already set, so a handler that asks for the active page gets the new one.
  // PageControl1Change runs even for the same page, which lets a stale links grid refresh.
  if (changed && OnPageChanged) OnPageChanged(p);
  PageControl1Change();
}

void MainGrids::PageControl1Change() {
  areasMenuEnabled_ = page_ != Page::Links;
  if (OnAreasMenuEnabled) OnAreasMenuEnabled(areasMenuEnabled_);
  RefillLinksIfShown();
}

void MainGrids::RefillLinksIfShown() {
  if (page_ == Page::Links && s_.store.View.LinksStale) RefillLinks();
}

void MainGrids::Apply(const ops::Change& c) {
  linksGridPending_ = false;  // the start-up's index may be out of date now
  ApplyToGrids(c);
  if (OnHistoryChanged) OnHistoryChanged();
}

void MainGrids::ApplyToGrids(const ops::Change& c) {
  if (!c.refused.empty()) {
    s_.platform.ShowMessage(c.refused);
    return;
  }
  // New addresses must raise LinkWidth before any fill below copies it into a column.
  for (const TFidoAddr& a : c.addedLinks) widths.AddLink(AddrFull(a, s_.settings.PointZero));
  AreasGrid& g = StringGrid1;
  if (c.view.refillAreas) {
    g.WritetoGrid();
  } else {
    // Area indexes and slots count from 0, grid rows from 1 and link columns from 2. With
    // DescCol() at 2 the subtraction gives 1, and the maximum keeps the block from ending left of
    // its first column.
    const int lastLinkCol = std::max(2, g.DescCol() - 1);
    for (const ops::RowRewrite& r : c.view.rewrites) g.RewriteLinkCells(r.area + 1, r.withPassive);
    for (const ops::SlotRef& cell : c.view.cells) g.RepaintCell(cell.area + 1, cell.slot + 2);
    for (const ops::AreaSpan& a : c.view.linkRows)
      g.RepaintBlock({2, a.first + 1, lastLinkCol, a.last + 1});
    for (const ops::AreaSpan& a : c.view.numberRows)
      g.RepaintBlock({0, a.first + 1, 0, a.last + 1});
  }
  if (c.view.refillLinks) RefillLinks();
  // After the refill above LinksStale is false, so the grid is not filled twice.
  RefillLinksIfShown();
}

void MainGrids::StringGrid1RowMoved(int fromRow, int toRow) {
  // With three areas, a drag from the empty row 4 to row 1 becomes a move from index 2 to index 0.
  const int n = s_.store.AreaCount();
  if (n == 0) return;
  // The empty last row counts as the last area.
  const int from = std::min(fromRow - 1, n - 1), to = std::min(toRow - 1, n - 1);
  Apply(ops::MoveArea(s_, history, from, to));
}

void MainGrids::Repaint1Click() {
  StringGrid1.WritetoGrid();
  RebuildLinkIndex();
  StringGrid2.WritetoGrid();
}

void MainGrids::RefillLinks() {
  RebuildLinkIndex();
  StringGrid2.WritetoGrid();
}

void MainGrids::RebuildLinkIndex() {
  for (const TFidoAddr& a : AreasToLinks(s_)) widths.AddLink(AddrFull(a, s_.settings.PointZero));
}

std::array<std::string, 4> MainGrids::StatusPanels() const {
  return page_ == Page::Links ? StringGrid2.StatusPanels() : StringGrid1.StatusPanels();
}

}  // namespace tv
