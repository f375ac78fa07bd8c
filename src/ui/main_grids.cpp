#include "ui/main_grids.h"

namespace tv {

void MainGrids::StartupFill() {
  s_.log.Debug("areas to links");
  AreasToLinks(s_);
  s_.log.Debug("no param. grid1");
  StringGrid1.WritetoGrid();
  s_.log.Debug("grid2");
  StringGrid2.WritetoGrid();
  s_.store.SquishChanged = false;
  s_.store.LinksStale = false;
  s_.store.SqaChanged = false;
  SetActivePage(Page::Areas);
}

GridState& MainGrids::ActiveGrid() {
  if (page_ == Page::Links) return StringGrid2;
  return StringGrid1;
}

void MainGrids::SetActivePage(Page p) {
  const bool changed = p != page_;
  page_ = p;
  if (changed && OnPageChanged) OnPageChanged(p);
  PageControl1Change();
}

void MainGrids::PageControl1Change() {
  areasMenuEnabled_ = page_ != Page::Links;
  if (OnAreasMenuEnabled) OnAreasMenuEnabled(areasMenuEnabled_);
  if (page_ == Page::Links && s_.store.LinksStale) {
    AreasToLinks(s_);
    StringGrid2.WritetoGrid();
    s_.store.LinksStale = false;
  }
}

void MainGrids::StringGrid1RowMoved(int fromRow, int toRow) {
  const int n = s_.store.AreaCount();
  if (n == 0) return;
  int from = fromRow - 1, to = toRow - 1;
  if (from > n - 1) from = n - 1;
  if (to > n - 1) to = n - 1;
  if (from < 0 || to < 0) return;
  s_.log.Line("Move area " + s_.store.Area(from).Tag + " from " + std::to_string(from) + " to " +
              std::to_string(to) + " position");
  s_.store.MoveArea(from, to);
  StringGrid1.WritetoGrid();
  s_.store.SquishChanged = true;
  s_.store.SqaChanged = true;
  s_.store.LinksStale = true;
}

void MainGrids::Repaint1Click() {
  StringGrid1.WritetoGrid();
  AreasToLinks(s_);
  StringGrid2.WritetoGrid();
}

void MainGrids::RefillLinks() {
  AreasToLinks(s_);
  StringGrid2.WritetoGrid();
}

std::array<std::string, 4> MainGrids::StatusPanels() const {
  return page_ == Page::Links ? StringGrid2.StatusPanels() : StringGrid1.StatusPanels();
}

}  // namespace tv
