// The view state of the main window without any widget: both grids, the active page and the
// enabled state of the "Areas" menu, with the window's grid handlers (row moving, page
// switching, "Repaint"), the grids' part of the start-up and the window's undo history.
// Commands change the store and hand their change record to Apply; the Qt window follows
// through the grids' observers and OnPageChanged.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/session.h"
#include "ops/change.h"
#include "ops/history.h"
#include "ui/areas_grid.h"
#include "ui/links_grid.h"

namespace tv {

enum class Page { Areas, Links };

class MainGrids {
 public:
  explicit MainGrids(Session& s)
      : s_(s), widths(s.platform, s.oem), StringGrid1(s, widths), StringGrid2(s, widths) {}

 private:
  Session& s_;

 public:
  // TagWidth, DescWidth and LinkWidth, found by StartupFill and raised as links come.
  ColumnWidths widths;
  AreasGrid StringGrid1;
  LinksGrid StringGrid2;
  // Every command of the window is one step here (Edit › Undo, Redo).
  ops::History history;

  Session& session() { return s_; }
  const Session& session() const { return s_; }

  // The start-up's grid steps: the link index (unless `linkIndexBuilt`: the start-up built it
  // after reading), the column widths of the texts, both fills, the areas page active. Also
  // after the files are read again (ops::Reload, which starts the history afresh).
  // With `linksGridLater` the links grid, not shown at first, is left stale for FillLinksGrid.
  void StartupFill(bool linkIndexBuilt = false, bool linksGridLater = false);
  // The links grid that StartupFill left for later, filled from the link index the start-up
  // built; nothing when a command has run since (the grid is stale then, and refilled with a
  // fresh index when it is shown) or when it has been filled meanwhile.
  void FillLinksGrid();

  Page ActivePage() const { return page_; }
  bool AreasMenuEnabled() const { return areasMenuEnabled_; }
  // The grid of the active page.
  GridState& ActiveGrid();
  // Makes `p` the active page (as the user's click or an operation does) and runs
  // PageControl1Change. OnPageChanged is told when the page really changed.
  void SetActivePage(Page p);
  // Enables the "Areas" menu by the page and rebuilds the links grid when it is shown and stale.
  void PageControl1Change();

  // Brings the grids up to date with what a command, an undo or a redo changed, or shows a
  // refusal's text: refills, rewrites or repaints the areas grid by what changed, and refills
  // the links grid when its page is shown and the link index is stale.
  void Apply(const ops::Outcome& o);

  // The user dragged grid row `fromRow` to `toRow` of the areas grid: the "Move area" command.
  void StringGrid1RowMoved(int fromRow, int toRow);
  // "Repaint": both grids refilled with the link index rebuilt between them; no flag changes.
  void Repaint1Click();
  // The links grid refresh that other commands ask for: AreasToLinks, then its fill.
  void RefillLinks();

  // The status bar panels for the current cell of the active grid.
  std::array<std::string, 4> StatusPanels() const;

  std::function<void(Page)> OnPageChanged;
  std::function<void(bool)> OnAreasMenuEnabled;
  // Told after every Apply and StartupFill: the history may have changed (Edit › Undo, Redo).
  std::function<void()> OnHistoryChanged;

 private:
  void RefillLinksIfShown();
  // AreasToLinks, and LinkWidth for the links it added.
  void RebuildLinkIndex();
  void ApplyToGrids(const ops::Change& c);

  Page page_ = Page::Areas;
  bool areasMenuEnabled_ = true;
  bool linksGridPending_ = false;  // StartupFill left the links grid for FillLinksGrid
};

}  // namespace tv
