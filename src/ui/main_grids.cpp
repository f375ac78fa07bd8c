#include "ui/main_grids.h"

#include <algorithm>
#include <utility>

#include "ops/commands.h"

namespace tv {

void MainGrids::StartupFill(bool linkIndexBuilt, bool linksGridLater) {
  s_.log.Debug("areas to links");
  if (!linkIndexBuilt) AreasToLinks(s_);
  widths.FindStartup(s_.store, s_.settings.PointZero);
  s_.log.Debug("no param. grid1");
  StringGrid1.WritetoGrid();
  s_.log.Debug("grid2");
  linksGridPending_ = linksGridLater;
  if (!linksGridLater) StringGrid2.WritetoGrid();
  s_.store.View.LinksStale = linksGridLater;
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

void MainGrids::Apply(const ops::Outcome& o) {
  linksGridPending_ = false;  // the start-up's index may be out of date now
  if (o.Refused())
    s_.platform.ShowMessage(o.Why());
  else
    ApplyToGrids(o.change());
  if (OnHistoryChanged) OnHistoryChanged();
}

void MainGrids::ApplyToGrids(const ops::Change& c) {
  for (const TFidoAddr& a : c.addedLinks) widths.AddLink(AddrFull(a, s_.settings.PointZero));
  AreasGrid& g = StringGrid1;
  // The whole grid when its link columns, its rows or their order changed, or when links left
  // an area (the cells after them move); a row whose links were added or readdressed has its
  // link cells rewritten; marks and flags are repainted. A change of many rows (the undo of
  // killing a hub's link) costs less as a refill, whose texts are made as the view asks.
  constexpr size_t kRewrittenRows = 64;
  const bool refill = c.columns || c.areaRecords || c.order ||
                      c.linkEdits.size() > kRewrittenRows ||
                      std::any_of(c.linkEdits.begin(), c.linkEdits.end(),
                                  [](const auto& e) { return e.edit == ops::LinksEdit::Removed; });
  if (refill) {
    g.WritetoGrid();
  } else {
    for (const ops::AreaLinks& e : c.linkEdits)
      g.RewriteLinkCells(AreasGrid::RowOf(e.area), e.edit == ops::LinksEdit::Added);
    for (const ops::AreaSpan& a : c.markAreas)
      g.RepaintBlock({AreasGrid::kFirstLinkCol, AreasGrid::RowOf(a.first), g.LastLinkCol(),
                      AreasGrid::RowOf(a.last)});
    for (const ops::AreaSpan& a : c.flagAreas)
      g.RepaintBlock({0, AreasGrid::RowOf(a.first), g.ColCount() - 1, AreasGrid::RowOf(a.last)});
  }
  RefillLinksIfShown();
}

void MainGrids::StringGrid1RowMoved(int fromRow, int toRow) {
  const int n = s_.store.AreaCount();
  if (n == 0) return;
  // The empty last row counts as the last area.
  const int from = std::min(AreasGrid::AreaOf(fromRow), n - 1);
  const int to = std::min(AreasGrid::AreaOf(toRow), n - 1);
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
