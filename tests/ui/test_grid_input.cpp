// The grids' input as data: the key map, the type-ahead search and the find dialog's search,
// the copy of a selection and the states of the menus that follow the selection.
#include <string>
#include <vector>

#include "support/ops_env.h"
#include "sys/ascii.h"
#include "ui/clipboard.h"
#include "ui/grid_commands.h"
#include "ui/grid_keys.h"
#include "ui/grid_search.h"
#include "ui/menu_states.h"

namespace {

using tv::GridAction;
using tv::GridCoord;
using tv::GridKey;
using tv::GridRect;
using tv::LetterKey;

// The base class is built before g, so the session s exists when g is made from it. StartupFill
// then gives both grids their cells, and a test can set a current cell or a selection at once.
struct Env : tvtest::OpsEnv {
  Env() : g(s) { g.StartupFill(); }
  // A GridRect runs Left, Top, Right, Bottom and a GridCoord is column then row, while SetCurrent
  // and Cell take the row first: {3, 1, 3, 1} here is Cell(1, 3). The current cell goes to the top
  // left corner of the selection.
  void Select(tv::GridState& grid, GridRect sel) {
    grid.SetSelectionFromView(sel, {sel.Left, sel.Top});
  }
  tv::MainGrids g;
};

TEST(GridInput, KeyMapOfBothGrids) {
  struct Case {
    GridKey key;
    bool ctrl;
    GridAction areas, links;
  };
  // Ctrl can change a key's meaning: Insert copies with it and inserts a link without it, while F5
  // and Space act the same either way. A row with an action for areas and None for links is a
  // command the links grid must leave alone, such as Delete or Ctrl+P.
  const std::vector<Case> cases = {
      {GridKey::Insert, true, GridAction::Copy, GridAction::Copy},
      {LetterKey('C'), true, GridAction::Copy, GridAction::Copy},
      {LetterKey('C'), false, GridAction::None, GridAction::None},
      {GridKey::Enter, true, GridAction::FindNext, GridAction::FindNext},
      {GridKey::Enter, false, GridAction::None, GridAction::None},
      {GridKey::F5, false, GridAction::Repaint, GridAction::Repaint},
      {GridKey::F5, true, GridAction::Repaint, GridAction::Repaint},
      {GridKey::Delete, false, GridAction::DeleteLinks, GridAction::None},
      {GridKey::Delete, true, GridAction::None, GridAction::None},
      {GridKey::Insert, false, GridAction::InsertLink, GridAction::None},
      {LetterKey('P'), true, GridAction::PassthruKey, GridAction::None},
      {LetterKey('P'), false, GridAction::None, GridAction::None},
      {LetterKey('R'), true, GridAction::ReadOnlyKey, GridAction::ReadOnlyKey},
      {GridKey::Space, false, GridAction::ReadOnlyKey, GridAction::ReadOnlyKey},
      {GridKey::Space, true, GridAction::ReadOnlyKey, GridAction::ReadOnlyKey},
      {LetterKey('E'), true, GridAction::ChangeAddress, GridAction::None},
      {LetterKey('I'), true, GridAction::ShowInfo, GridAction::ShowInfo},
      {LetterKey('O'), true, GridAction::Options, GridAction::Options},
      {LetterKey('T'), true, GridAction::Tosser, GridAction::Tosser},
      {LetterKey('M'), true, GridAction::MoveAreas, GridAction::None},
      {LetterKey('Z'), true, GridAction::EditAreaFlags, GridAction::None},
      {LetterKey('A'), true, GridAction::None, GridAction::None},  // "Save Squish config as ..."
      {GridKey::Down, false, GridAction::None, GridAction::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key) * 2 + c.ctrl);
    EXPECT_EQ(tv::StringGrid1KeyUp(c.key, c.ctrl), c.areas);
    EXPECT_EQ(tv::StringGrid2KeyUp(c.key, c.ctrl), c.links);
  }
  for (GridKey k : {GridKey::Left, GridKey::Right, GridKey::Up, GridKey::Down, GridKey::Home,
                    GridKey::End, GridKey::PageUp, GridKey::PageDown})
    EXPECT_TRUE(tv::IsNavigationKey(k));
  for (GridKey k : {GridKey::Space, GridKey::Backspace, GridKey::Enter, LetterKey('A')})
    EXPECT_FALSE(tv::IsNavigationKey(k));

  Env e;  // rows 1..4 areas; columns 2..7 link slots, 8 Description, 9 Group
  auto& g1 = e.g.StringGrid1;
  for (const auto& [col, action] : std::vector<std::pair<int, GridAction>>{
           {9, GridAction::EditGroup}, {8, GridAction::EditDescription}, {1, GridAction::None}}) {
    g1.SetCurrent(2, col);
    EXPECT_EQ(tv::StringGrid1DblClick(g1), action);
  }
}

// Every matching cell in reading order, found by making every cell's text: what the search
// must agree with however it reads the store.
using Cells = std::vector<std::pair<int, int>>;  // (row, col)

// The needle must come in capitals, because the cell's text alone is raised. An empty needle needs
// its own check: find would report it at position 0 of every cell, while the search must find
// nothing for it. Row 0 and column 0, the headers and row numbers, are left out.
Cells BruteForce(const tv::GridState& g, const std::string& needle) {
  Cells out;
  for (int r = 1; r < g.RowCount(); ++r)
    for (int c = 1; c < g.ColCount(); ++c)
      if (!needle.empty() && tv::UpperAscii(g.Cell(r, c)).find(needle) != std::string::npos)
        out.emplace_back(r, c);
  return out;
}

// A search counts its start cell as a candidate, so each round starts one column past the last
// hit; from the same cell the loop would never end. After a hit at the edge the start lies outside
// the searched cells, at ColCount() going down or at column 0 going up, and the search has to
// carry on with the next row by itself.
Cells Searched(const tv::Session& s, const tv::GridState& g, const std::string& needle, bool down) {
  Cells out;
  GridCoord at = down ? GridCoord{1, 1} : GridCoord{g.ColCount() - 1, g.RowCount() - 1};
  while (auto f = down ? tv::FindForward(s, g, needle, at.Row, at.Col)
                       : tv::FindBackward(s, g, needle, at.Row, at.Col)) {
    out.emplace_back(f->Row, f->Col);
    at = {f->Col + (down ? 1 : -1), f->Row};
  }
  if (!down) std::reverse(out.begin(), out.end());
  return out;
}

TEST(GridInput, SearchFindsWhatTheGridShows) {
  const std::vector<std::string> needles = {"2:450", "10",  "/20", ".1",  "0",  "ZETA", "LPH",
                                            "B",     "MID", "5",   "460", "9",  "A",    "ZZ",
                                            "45",    "X",   "",    "50/", "/5", ".3"};
  // Form 5 gives no address text, so the link cells of the areas grid are empty and an address
  // needle must not find them through the store.
  for (int kind = 1; kind <= 5; ++kind) {
    for (bool pointZero : {false, true}) {
      Env e;
      e.s.settings.AddressLengthS = kind;
      e.s.settings.PointZero = pointZero;
      // The address form is frozen at each fill and StartupFill has already run, so the new
      // settings reach the cells with this refill.
      e.g.Repaint1Click();
      // A rewritten row keeps its texts until the next refill; the search reads those.
      e.g.StringGrid1.SetCurrent(3, 1);
      e.platform.inputs = {std::string("2:460/77")};
      tv::Insert1Click(e.g);
      const std::vector<const tv::GridState*> grids = {&e.g.StringGrid1, &e.g.StringGrid2};
      for (const tv::GridState* grid : grids) {
        for (const std::string& n : needles) {
          SCOPED_TRACE(std::to_string(kind) + (pointZero ? " .0 " : " ") + n);
          const auto want = BruteForce(*grid, n);
          EXPECT_EQ(Searched(e.s, *grid, n, true), want);
          EXPECT_EQ(Searched(e.s, *grid, n, false), want);
        }
      }
    }
  }
}

TEST(GridInput, TypeAheadSearchesAsItIsTyped) {
  Env e;
  tv::TypeAhead t;
  std::vector<std::string> shown;
  t.OnChanged = [&](const std::string& text) { shown.push_back(text); };
  auto& g1 = e.g.StringGrid1;
  g1.SetCurrent(1, 1);
  // 2:450/10 2:450/30 2:450/50 in row 1 (ZETA); the search starts at the current cell itself.
  t.KeyPress(e.g, "4");
  EXPECT_EQ(g1.Current().Col, 2);
  t.KeyPress(e.g, "5");
  t.KeyPress(e.g, "0");
  EXPECT_EQ(t.Text(), "450");
  EXPECT_EQ(g1.Current().Col, 2);  // still the first cell holding 450
  // FindNext has to leave the current cell out, or it would stop at column 2 again. The typed text
  // stays as it is, and no entry is added to shown.
  t.FindNext(e.g);
  EXPECT_EQ(g1.Current().Col, 3);
  // 450/ still matches 2:450/30 under the current cell, so the cell stays in column 3 until the 5
  // rules it out.
  t.KeyPress(e.g, "/");
  t.KeyPress(e.g, "5");  // 450/5: 2:450/50 in column 4
  EXPECT_EQ(g1.Current().Col, 4);
  EXPECT_EQ(shown, (std::vector<std::string>{"4", "45", "450", "450/", "450/5"}));

  // Blanks, control codes and Enter are ignored; letters are raised; Backspace takes the last
  // character, a national letter whole.
  t.Clear();
  // Of the three letters, m and d are raised and и is kept as typed, for the raising covers ASCII
  // letters.
  for (const char* ch : {" ", "\r", "\x1b", "\x10", "m", "и", "d"}) t.KeyPress(e.g, ch);
  EXPECT_EQ(t.Text(),
            "Mи"
            "D");
  // The first Backspace takes D, the second both UTF-8 bytes of и; taking a single byte would
  // leave a broken character after M.
  t.Backspace();
  t.Backspace();
  EXPECT_EQ(t.Text(), "M");
  EXPECT_EQ(g1.Current().Row, 3);  // MID
  t.Clear();
  EXPECT_EQ(t.Text(), "");
  EXPECT_EQ(shown.back(), "");

  // After 20 characters nothing more is added, yet each key searches again from the current cell.
  for (int i = 0; i < 20; ++i) t.KeyPress(e.g, "z");
  g1.SetCurrent(1, 1);
  t.KeyPress(e.g, "a");
  EXPECT_EQ(t.Text(), std::string(20, 'Z'));
  EXPECT_EQ(g1.Current().Col, 1);  // nothing found: the cell stays
  // A key that leaves a full text as it was must not call OnChanged.
  const size_t changes = shown.size();
  t.KeyPress(e.g, "b");
  EXPECT_EQ(shown.size(), changes);
}

TEST(GridInput, FindDialogSearchesUpAndDown) {
  Env e;
  auto& g1 = e.g.StringGrid1;
  g1.SetCurrent(1, 2);
  EXPECT_TRUE(tv::Findhandler(e.g, "alpha", true));  // down, from the cell after the current
  EXPECT_EQ(g1.Current().Row, 2);
  EXPECT_EQ(g1.Current().Col, 1);
  // Row 1 holds ZETA twice, in its tag and in its description. Going up from row 2, column 8 is
  // met before column 1.
  EXPECT_TRUE(tv::Findhandler(e.g, "zeta", false));  // up: row 1's description
  EXPECT_EQ(g1.Current().Row, 1);
  EXPECT_EQ(g1.Current().Col, 8);
  EXPECT_TRUE(e.platform.messages.empty());
  // This cell holds ZETA itself, so the miss shows two things: the dialog leaves the current cell
  // out, unlike the type-ahead, and the search does not wrap round to the end of the grid.
  g1.SetCurrent(1, 1);
  EXPECT_FALSE(tv::Findhandler(e.g, "zeta", false));  // nothing before column 1 of row 1
  EXPECT_EQ(e.platform.messages, (std::vector<std::string>{"No matches found"}));
  EXPECT_EQ(g1.Current().Col, 1);
  EXPECT_EQ(e.LogLines(),
            (std::vector<std::string>{"Find \"ALPHA\" substring", "Find \"ZETA\" substring",
                                      "Find \"ZETA\" substring"}));

  // The links page is searched when it is shown.
  e.g.SetActivePage(tv::Page::Links);
  e.g.StringGrid2.SetCurrent(1, 1);
  EXPECT_TRUE(tv::Findhandler(e.g, "mid", true));
  EXPECT_EQ(e.g.StringGrid2.Cell(e.g.StringGrid2.Current().Row, e.g.StringGrid2.Current().Col),
            "MID");
}

TEST(GridInput, CopyOfABlockEndsLinesWithLineFeeds) {
  Env e;
  e.g.SetActivePage(tv::Page::Links);
  auto& g2 = e.g.StringGrid2;
  // IndexOf counts from 0 and row 0 is the header, so the link at index i stands in row i + 1.
  const int ten = e.s.store.LinkList.IndexOf(tvtest::A(2, 450, 10)) + 1;
  e.Select(g2, {1, ten, 2, ten + 1});
  tv::toclip(e.g);
  ASSERT_EQ(e.platform.clipboard.size(), 1u);
  // The cells of a row are joined by one space, and the last row gets its line feed like the
  // first.
  EXPECT_EQ(e.platform.clipboard[0], g2.Cell(ten, 1) + " " + g2.Cell(ten, 2) + "\n" +
                                         g2.Cell(ten + 1, 1) + " " + g2.Cell(ten + 1, 2) + "\n");
  EXPECT_EQ(g2.Cell(ten, 1) + " " + g2.Cell(ten, 2), "2:450/10 ZETA");
  EXPECT_TRUE(e.LogLines().empty());
  // The description as the grid shows it, in UTF-8.
  e.s.store.Area(0).Description = e.s.oem.Utf8ToOem("Дзета");
  EXPECT_EQ(tv::SelectionText(e.g.StringGrid1, {8, 1, 9, 1}), "Дзета A\n");
}

TEST(GridInput, MenusFollowTheSelection) {
  Env e;
  using tv::SelectionItems;
  auto& g1 = e.g.StringGrid1;
  // ZETA's 2:450/30 (column 3) is read-only; make ALPHA passthru.
  e.s.store.Area(1).Passthru = 1;
  // A single cell gets a tick that tells its state and no handler for the items; a block, whose
  // cells may differ, gets no tick and names the handler instead.
  struct Case {
    GridRect sel;
    bool passthruTick;
    SelectionItems passthruItems;
    bool roTick;
    SelectionItems roItems;
    tv::PopupState popup;
  };
  // The first flag is enabled, the second ticked. In the popup states below, the third item
  // carries the read-only tick and the fourth the passthru one.
  const tv::ItemState on{true, false}, off{false, false}, ticked{true, true};
  const std::vector<Case> cases = {
      {{3, 1, 3, 1},
       false,
       SelectionItems::None,
       true,
       SelectionItems::None,
       {on, on, ticked, on, on}},  // a read-only subscription
      {{2, 2, 2, 2},
       true,
       SelectionItems::None,
       false,
       SelectionItems::None,
       {on, on, on, ticked, on}},  // a plain subscription of a passthru area
      {{4, 2, 4, 2},
       true,
       SelectionItems::None,
       false,
       SelectionItems::None,
       {on, off, off, ticked, on}},  // a passive link's cell
      {{1, 1, 1, 1},
       false,
       SelectionItems::None,
       false,
       SelectionItems::None,
       {on, off, off, on, on}},  // the tag
      {{2, 5, 2, 5},
       false,
       SelectionItems::None,
       false,
       SelectionItems::None,
       {off, off, off, off, on}},  // the empty last row
      {{2, 1, 3, 2},
       false,
       SelectionItems::PThandler,
       false,
       SelectionItems::ROhandler,
       {on, on, on, on, on}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sel.Left * 10 + c.sel.Top);
    e.Select(g1, c.sel);
    const tv::AreasMenuState a = tv::Areas1Click(e.g);
    EXPECT_EQ(a.passthruChecked, c.passthruTick);
    EXPECT_EQ(a.passthruItems, c.passthruItems);
    const tv::LinksMenuState l = tv::Points1Click(e.g);
    EXPECT_EQ(l.readOnlyChecked, c.roTick);
    EXPECT_EQ(l.readOnlyItems, c.roItems);
    EXPECT_TRUE(l.subscriptionItems);
    // The popup is compared for single cells, so the popup value in the block's case has no
    // effect.
    if (c.sel.OneCell()) {
      EXPECT_EQ(tv::PopupMenu1Popup(e.g), c.popup);
    }
  }

  e.g.SetActivePage(tv::Page::Links);
  auto& g2 = e.g.StringGrid2;
  g2.SetCurrent(1, 2);
  EXPECT_EQ(tv::Points1Click(e.g).readOnlyItems, SelectionItems::None);
  EXPECT_FALSE(tv::Points1Click(e.g).subscriptionItems);
  EXPECT_FALSE(tv::Points1Click(e.g).readOnlyChecked);
  EXPECT_EQ(tv::Areas1Click(e.g).passthruItems, SelectionItems::None);
  EXPECT_EQ(tv::PopupMenu1Popup(e.g), (tv::PopupState{off, off, on, off, on}));
  // Two links in column 1: for a block the links page names ROhandler2 where the areas page names
  // ROhandler.
  e.Select(g2, {1, 1, 1, 2});
  EXPECT_EQ(tv::Points1Click(e.g).readOnlyItems, SelectionItems::ROhandler2);

  // Undo and Redo name the command and are greyed with nothing to take back or make again.
  e.g.SetActivePage(tv::Page::Areas);
  EXPECT_FALSE(tv::EditMenuState(e.g).canUndo || tv::EditMenuState(e.g).canRedo);
  EXPECT_EQ(tv::EditMenuState(e.g).undoText, "Undo");
  e.Select(g1, {2, 1, 3, 2});
  // The command makes one step, so a single Undo empties the undo side and fills the redo side,
  // and the name moves along with it.
  tv::ROhandler(e.g, tv::ops::FlagMode::Set);
  EXPECT_EQ(tv::EditMenuState(e.g).undoText, "Undo Set R/O in selection");
  tv::Undo1Click(e.g);
  EXPECT_EQ(tv::EditMenuState(e.g).redoText, "Redo Set R/O in selection");
  EXPECT_TRUE(tv::EditMenuState(e.g).canRedo);
  EXPECT_FALSE(tv::EditMenuState(e.g).canUndo);
}

}  // namespace
