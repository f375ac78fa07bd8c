// The commands as the window starts them: grid coordinates turned into command inputs, the
// dialogs asked through the platform, and the grids brought up to date afterwards.
#include <string>
#include <vector>

#include "ops/save.h"
#include "support/ops_env.h"
#include "ui/grid_commands.h"

namespace {

using tv::GridRect;
using tv::MainGrids;
using tv::ops::FlagMode;

// Records what the areas grid asks its view to do.
struct Recorder : tv::GridObserver {
  int refills = 0;
  std::vector<std::pair<int, int>> cells;
  std::vector<GridRect> blocks;
  void GridAboutToRefill() override {}
  void GridRefilled() override { ++refills; }
  void GridCellsChanged(int row, int col) override { cells.emplace_back(row, col); }
  void GridCurrentChanged() override {}
  void GridBlockChanged(const GridRect& b) override { blocks.push_back(b); }
};

struct Env : tvtest::OpsEnv {
  Env() : g(s) {
    g.StartupFill();
    g.StringGrid1.SetObserver(&rec);
  }
  ~Env() { g.StringGrid1.SetObserver(nullptr); }
  void Select(tv::GridState& grid, GridRect sel) {
    grid.SetSelectionFromView(sel, {sel.Left, sel.Top});
  }
  uint8_t Ro(const char* tag, int slot) {
    return s.store.Area(Area(tag)).Links[static_cast<size_t>(slot)].ReadOnly;
  }
  MainGrids g;
  Recorder rec;
};

// Rows: 1 ZETA, 2 ALPHA, 3 MID, 4 EMPTY. Columns: 2..7 link slots (ALPHA's passive links in 4
// and 5), 8 Description, 9 Group.
TEST(GridCommands, ReadOnlyKeysOnTheAreasPage) {
  Env e;
  e.g.StringGrid1.SetCurrent(1, 2);
  tv::ReadOnlyKey(e.g);  // one cell: that subscription, its row's link cells repainted
  EXPECT_EQ(e.Ro("ZETA", 0), 1);
  ASSERT_FALSE(e.rec.blocks.empty());
  EXPECT_EQ(e.rec.blocks.back(), (GridRect{2, 1, 7, 1}));

  // A block over link slots, passive cells, description and group: Change on subscriptions.
  e.Select(e.g.StringGrid1, {2, 1, 9, 2});
  tv::ReadOnlyKey(e.g);
  EXPECT_EQ(e.s.store.Area(0).Links[0].ReadOnly, 0);
  EXPECT_EQ(e.Ro("ZETA", 1), 0);
  EXPECT_EQ(e.Ro("ALPHA", 1), 1);
  ASSERT_FALSE(e.rec.blocks.empty());
  EXPECT_EQ(e.rec.blocks.back(), (GridRect{2, 1, 7, 2}));
  EXPECT_EQ(e.rec.refills, 0);  // repainted, not refilled

  tv::PThandler(e.g, FlagMode::Set);  // rows 1 and 2, whose marks are in their rows' cells
  EXPECT_EQ(e.s.store.Area(0).Passthru + e.s.store.Area(1).Passthru, 2);
  EXPECT_EQ(e.rec.blocks.back(), (GridRect{0, 1, 9, 2}));
  EXPECT_EQ(e.rec.refills, 0);
}

TEST(GridCommands, LinksPageToggles) {
  Env e;
  e.g.SetActivePage(tv::Page::Links);
  tv::LinksGrid& links = e.g.StringGrid2;
  const int ten = e.s.store.LinkList.IndexOf(tvtest::A(2, 450, 10)) + 1;
  links.SetCurrent(ten, 1);
  tv::ReadOnly1Click(e.g);  // the link's own cell: every area of the link
  for (const char* t : {"ZETA", "ALPHA", "MID"}) EXPECT_EQ(e.Ro(t, 0), 1) << t;
  EXPECT_TRUE(links.IsReadOnlyCell(ten, 3));  // the grid shows it at once
  EXPECT_FALSE(e.s.store.View.LinksStale);

  links.SetCurrent(ten, 3);  // an area cell: that area only
  tv::ReadOnly1Click(e.g);
  EXPECT_EQ(e.Ro("ALPHA", 0), 0);
  EXPECT_EQ(e.Ro("ZETA", 0), 1);

  // A selection from column 1 over two link rows acts on every area of both links.
  const int twenty = e.s.store.LinkList.IndexOf(tvtest::A(2, 450, 20)) + 1;
  e.Select(links, {1, ten, 2, twenty});
  tv::ROhandler2(e.g, FlagMode::Clear);
  for (const char* t : {"ZETA", "ALPHA", "MID"}) EXPECT_EQ(e.Ro(t, 0), 0) << t;
  EXPECT_EQ(e.Ro("ALPHA", 1), 0);
}

TEST(GridCommands, InsertAsksAndRewritesTheRow) {
  Env e;
  e.s.settings.AddressLengthS = 3;
  e.g.StringGrid1.WritetoGrid();
  e.g.StringGrid1.SetCurrent(2, 1);  // ALPHA
  e.platform.inputs = {std::string("2:450/30"), std::string("nonsense"), std::nullopt};
  tv::Insert1Click(e.g);
  EXPECT_EQ(e.platform.prompts.back(), "Enter link:");
  EXPECT_EQ(e.Links("ALPHA"), "2:450/10 2:450/20 2:450/30");
  // Without a reference address until the next refill: net/node.
  EXPECT_EQ(e.g.StringGrid1.Cell(2, 4), "450/30");
  EXPECT_EQ(e.g.StringGrid1.Cell(2, 5), "450/60");  // the passive links follow

  tv::Insert1Click(e.g);
  EXPECT_EQ(e.platform.messages.back(), "\"nonsense\" is not valid FIDO-address");
  tv::Insert1Click(e.g);  // Cancel
  EXPECT_EQ(e.Links("ALPHA"), "2:450/10 2:450/20 2:450/30");

  tv::Undo1Click(e.g);
  EXPECT_EQ(e.Links("ALPHA"), "2:450/10 2:450/20");
  EXPECT_EQ(e.g.StringGrid1.Cell(2, 4), "60");  // refilled
}

TEST(GridCommands, DeleteTakesSubscriptionsAndShownPassiveLinks) {
  Env e;
  e.Select(e.g.StringGrid1, {3, 2, 8, 2});  // ALPHA: 20, passive 60 and 90, description
  tv::Delete1Click(e.g);
  EXPECT_EQ(e.Links("ALPHA"), "2:450/10");
  EXPECT_TRUE(e.s.store.Area(e.Area("ALPHA")).PassiveLinks.empty());
  EXPECT_EQ(e.LogLines(), (std::vector<std::string>{"Delete link 2:450/20"}));
  EXPECT_TRUE(e.s.store.SqaChanged);
  EXPECT_EQ(e.rec.refills, 1);
}

TEST(GridCommands, RowMoveIsACommand) {
  Env e;
  e.g.StringGrid1RowMoved(5, 1);  // the empty last row counts as the last area
  EXPECT_EQ(e.Tags(), "EMPTY ZETA ALPHA MID");
  EXPECT_EQ(e.g.StringGrid1.Cell(1, 1), "EMPTY");
  EXPECT_EQ(e.g.history.UndoText(), "Undo Move area");
  tv::Undo1Click(e.g);
  EXPECT_EQ(e.Tags(), "ZETA ALPHA MID EMPTY");
  EXPECT_EQ(e.g.StringGrid1.Cell(1, 1), "ZETA");
  EXPECT_FALSE(e.s.store.SquishChanged || e.s.store.SqaChanged);
  EXPECT_EQ(e.LogLines(), (std::vector<std::string>{"Move area EMPTY from 3 to 0 position",
                                                    "Undo Move area EMPTY from 3 to 0 position"}));

  // Files read again make a new store: no step of the history fits it.
  tv::Redo1Click(e.g);
  ASSERT_TRUE(tv::ops::Reload(e.s, e.g.history, e.said).ok());
  e.g.StartupFill();
  EXPECT_FALSE(e.g.history.CanUndo() || e.g.history.CanRedo());
  EXPECT_FALSE(e.s.store.SquishChanged || e.s.store.SqaChanged);
}

}  // namespace
