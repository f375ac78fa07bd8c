// The grids as data: the fill of both grids, what a fill freezes, the link index, row moving
// and page switching, without any widget.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "support/scripted_platform.h"
#include "support/testutil.h"
#include "ui/main_grids.h"

namespace {

using tv::TFidoAddr;

struct Env {
  Env() : s(platform, dir / "t.ini") {
    s.store.MainAddr = {2, 450, 1, 0};
    s.settings.PointZero = false;
  }
  // Areas go in at the back, so the first one added is Area(0) and row 1. AreaList holds pointers,
  // so the returned reference stays good when later areas are added. The links are in place before
  // RaiseMaxima looks at the area.
  tv::TAreaRec& Area(const std::string& tag, std::vector<TFidoAddr> links,
                     std::vector<TFidoAddr> passive = {}) {
    auto a = std::make_unique<tv::TAreaRec>();
    a->Tag = tag;
    for (const TFidoAddr& l : links) a->Links.emplace_back(l);
    for (const TFidoAddr& l : passive) a->PassiveLinks.emplace_back(l);
    s.store.AreaList.push_back(std::move(a));
    s.store.RaiseMaxima(*s.store.AreaList.back());
    return *s.store.AreaList.back();
  }
  void UseLog(bool debug) { s.log = tv::Log(dir / "t.log", true, debug); }
  std::vector<std::string> LogLines() const { return tvtest::LogMessages(dir / "t.log"); }

  // The order counts: members are built from top to bottom, s needs dir and platform, and widths
  // needs s.oem. On destruction the directory goes last, after the session.
  tvtest::TempDir dir;
  tv::ScriptedPlatform platform;
  tv::Session s;
  tv::ColumnWidths widths{platform, s.oem};
};

std::vector<std::string> Row(const tv::GridState& g, int row) {
  std::vector<std::string> out;
  for (int c = 0; c < g.ColCount(); ++c) out.push_back(g.Cell(row, c));
  return out;
}

TEST(AreasGrid, EmptyStoreGivesHeaderAndOneNumberedRow) {
  Env e;
  e.s.settings.Parma = true;
  tv::AreasGrid g(e.s, e.widths);
  g.WritetoGrid();
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(Row(g, 0),
            (std::vector<std::string>{"Parm", "Area", "Link 1", "Description", "Group"}));
  EXPECT_EQ(Row(g, 1), (std::vector<std::string>{"1", "", "", "", ""}));
  EXPECT_FALSE(e.s.settings.ShowPassiveLinks);  // no passive links anywhere: switched off
  EXPECT_EQ(e.widths.TagWidth, 200);
  EXPECT_EQ(g.ColWidth(0), 40);
  EXPECT_EQ(g.ColWidth(1), 210);
  EXPECT_EQ(g.ColWidth(2), 70);  // LinkWidth 60 + 10
  EXPECT_EQ(g.ColWidth(3), 210);
  EXPECT_EQ(g.ColWidth(4), 30);
}

TEST(AreasGrid, LinkSlotsFollowTheScreenFormAndTheReferenceChain) {
  struct Case {
    int kind;
    bool showPassive;
    std::vector<std::string> slots;  // columns 2.. of the area's row
  };
  // Forms 3 and 4 leave out what a link shares with the address before it, starting from the main
  // address 2:450/1. So 2:450/10 gives 10, 2:460/5 gives 460/5, and 2:460/7 after it gives 7,
  // where a comparison with the main address would give 460/7. Forms 0 and 5 empty the texts but
  // keep the columns: the passive link still adds one, five slots against four.
  const std::vector<Case> cases = {
      {3, false, {"10", "20.1", "460/5", ""}},
      {3, true, {"10", "20.1", "460/5", "7", ""}},  // the chain runs on into the passive links
      {4, true, {"10", ".1", "460/5", "7", ""}},
      {1, true, {"2:450/10", "2:450/20.1", "2:460/5", "2:460/7", ""}},
      {0, true, {"", "", "", "", ""}},  // a form outside 1..4 gives no text at all
      {5, false, {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Env e;
    // For kind 4 the point sits on the node before it, so the short point form shows.
    const uint16_t second = c.kind == 4 ? 10 : 20;
    e.Area("A", {{2, 450, 10, 0}, {2, 450, second, 1}, {2, 460, 5, 0}}, {{2, 460, 7, 0}});
    e.s.settings.AddressLengthS = c.kind;
    e.s.settings.ShowPassiveLinks = c.showPassive;
    tv::AreasGrid g(e.s, e.widths);
    g.WritetoGrid();
    std::vector<std::string> row = Row(g, 1);
    // Cuts off number and tag in front, description and group behind. What is left ends with the
    // spare link column, hence the empty last slot in the cases.
    EXPECT_EQ(std::vector<std::string>(row.begin() + 2, row.end() - 2), c.slots);
  }
}

TEST(AreasGrid, FillFreezesFormAndRewrittenRowsUntilTheNextFill) {
  Env e;
  e.Area("A", {{2, 450, 10, 0}, {2, 450, 11, 0}});
  e.Area("B", {{2, 450, 12, 0}});
  e.s.settings.AddressLengthS = 3;
  tv::AreasGrid g(e.s, e.widths);
  g.WritetoGrid();
  e.s.settings.AddressLengthS = 1;
  EXPECT_EQ(g.Cell(1, 3), "11");  // the form of the last fill
  // A command rewrites row 2 without reference addresses, then changes the store.
  g.FreezeRow(2);
  g.SetCell(2, 2, "450/12");
  e.s.store.Area(1).Links[0] = tv::TAreaLink({2, 450, 99, 0});
  e.s.store.Area(1).Tag = "C";
  EXPECT_EQ(g.Cell(2, 1), "B");
  EXPECT_EQ(g.Cell(2, 2), "450/12");
  EXPECT_EQ(g.Cell(1, 1), "A");  // other rows still follow the store
  g.WritetoGrid();
  EXPECT_EQ(Row(g, 2)[1], "C");
  EXPECT_EQ(Row(g, 2)[2], "2:450/99");
  // Number, tag, MaxLinks + 1 link columns, description and group: 1 + 1 + 3 + 1 + 1 = 7.
  EXPECT_EQ(g.ColCount(), 2 + 5);  // MaxLinks 2: the last link column is always empty
  EXPECT_EQ(g.Cell(1, 4), "");
}

TEST(AreasGrid, MarksAndSubscriptionCellsComeFromTheStore) {
  Env e;
  tv::TAreaRec& a = e.Area("A", {{2, 450, 10, 0}, {2, 450, 11, 0}}, {{2, 450, 12, 0}});
  // Links[i] stands in column i + 2 and the passive links follow on, so Links[1] is column 3 and
  // PassiveLinks[0] column 4. There the passive mark wins over the read-only flag.
  a.Links[1].ReadOnly = 1;
  a.PassiveLinks[0].ReadOnly = 1;  // not shown
  e.Area("B", {}).Passthru = 1;
  tv::AreasGrid g(e.s, e.widths);
  g.WritetoGrid();
  using M = tv::AreasGrid::CellMark;
  EXPECT_EQ(g.CellMarkAt(1, 2), M::None);
  EXPECT_EQ(g.CellMarkAt(1, 3), M::ReadOnly);
  EXPECT_EQ(g.CellMarkAt(1, 4), M::Passive);
  EXPECT_EQ(g.CellMarkAt(1, 5), M::None);
  EXPECT_TRUE(g.IsSubscriptionCell(1, 3));
  EXPECT_FALSE(g.IsSubscriptionCell(1, 4));
  EXPECT_EQ(g.RowMarkAt(1), tv::AreasGrid::RowMark::Normal);
  EXPECT_EQ(g.RowMarkAt(2), tv::AreasGrid::RowMark::Passthru);
  EXPECT_EQ(g.RowMarkAt(3), tv::AreasGrid::RowMark::None);
  // Unlike the address form, this setting is read when the mark is asked for: the mark goes
  // without a refill.
  e.s.settings.ShowPassiveLinks = false;
  EXPECT_EQ(g.CellMarkAt(1, 4), M::None);
  // Bars: inset by a seventh of the width, 2 or 3 pixels high at the bottom.
  const tv::BarRect b = tv::BottomBar(100, 40, 71, 19, true);
  EXPECT_EQ(b.x, 110);
  EXPECT_EQ(b.w, 51);
  EXPECT_EQ(b.y, 56);
  EXPECT_EQ(b.h, 3);
}

TEST(AreasGrid, AutoWidthMeasuresLinkAndDescriptionColumns) {
  Env e;
  e.s.settings.AutoWidth = true;
  e.Area("A", {{2, 450, 10, 0}, {2, 460, 1234, 0}}).Description = "Hi";
  tv::AreasGrid g(e.s, e.widths);
  g.WritetoGrid();
  // 7 pixels per character in the scripted platform, plus 5.
  EXPECT_EQ(g.ColWidth(2), 5 + 7 * 8);   // "2:450/10"
  EXPECT_EQ(g.ColWidth(3), 5 + 7 * 10);  // "2:460/1234"
  EXPECT_EQ(g.ColWidth(4), 5 + 7 * 6);   // the empty last link column: its header
  EXPECT_EQ(g.ColWidth(5), 5 + 7 * 11);  // "Description"
  EXPECT_EQ(g.ColWidth(6), 30);          // the group column keeps its width
  for (int c = 2; c <= 5; ++c) EXPECT_EQ(g.ColWidth(c), g.autowidthd(c)) << c;
}

TEST(LinksGrid, IndexAndFill) {
  Env e;
  e.UseLog(true);
  auto known = std::make_unique<tv::TLinkRec>();
  known->Addr = tv::TAreaLink({2, 450, 10, 0});
  known->Name = "Known";
  e.s.store.LinkList.Add(std::move(known));
  auto idle = std::make_unique<tv::TLinkRec>();
  idle->Addr = tv::TAreaLink({2, 450, 5, 0});
  e.s.store.LinkList.Add(std::move(idle));
  e.Area("A", {{2, 450, 10, 0}, {2, 460, 1, 0}});
  e.Area("B", {{2, 450, 10, 0}}).Links[0].ReadOnly = 1;
  // The number after the tag is the link's index in LinkList, or -1 for an address not in it. Such
  // an address is added at the end: 2:460/1 gets row 3, behind the two links added by hand.
  // 2:450/5 is in no area but keeps its row, and its place after 2:450/10, for the rows follow the
  // list and not the addresses.
  tv::AreasToLinks(e.s);
  EXPECT_EQ(e.LogLines(),
            (std::vector<std::string>{"atl: A 0 2:450/10", "3 0", "4", "atl: A -1 2:460/1",
                                      "atl: B 0 2:450/10", "3 1", "4"}));
  tv::LinksGrid g(e.s, e.widths);
  e.s.store.View.LinksStale = true;
  g.WritetoGrid();
  EXPECT_FALSE(e.s.store.View.LinksStale);
  ASSERT_EQ(g.RowCount(), 3 + 2);
  EXPECT_EQ(Row(g, 0), (std::vector<std::string>{"Sq", "Link", "Area 1", "Area 2", "Area 3"}));
  EXPECT_EQ(Row(g, 1), (std::vector<std::string>{"1", "2:450/10", "A", "B", ""}));
  EXPECT_EQ(Row(g, 2), (std::vector<std::string>{"2", "2:450/5", "", "", ""}));
  EXPECT_EQ(Row(g, 3), (std::vector<std::string>{"3", "2:460/1", "A", "", ""}));
  EXPECT_EQ(Row(g, 4), (std::vector<std::string>{"4", "", "", "", ""}));
  EXPECT_TRUE(g.IsReadOnlyCell(1, 3));
  EXPECT_FALSE(g.IsReadOnlyCell(1, 2));
  EXPECT_EQ(e.s.store.MaxNodeAddrLen, 7);
  // The panels follow the current row: this link is in no area and was given no name, while the
  // link in row 1 shows Known in the fourth panel.
  g.SetCurrent(2, 1);
  EXPECT_EQ(g.StatusPanels(), (std::array<std::string, 4>{"2:450/5", "0", "", ""}));
  g.SetCurrent(1, 1);
  EXPECT_EQ(g.StatusPanels()[3], "Known");
}

TEST(LinksGrid, NoLinksGivesThreeColumnsAndTwoRows) {
  Env e;
  tv::LinksGrid g(e.s, e.widths);
  g.WritetoGrid();
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(g.ColCount(), 3);
  EXPECT_EQ(g.ColWidth(0), 38);
  EXPECT_EQ(g.ColWidth(1), 80);
}

TEST(MainGrids, RowMovesClampToTheLastAreaAndSetTheFlags) {
  struct Case {
    int from, to;
    std::string log;
    std::string order;
  };
  // Rows count from 1 and the log from 0. Three areas fill rows 1 to 3, so row 4, the empty last
  // one, and row 9 both stand for index 2: {4, 1} moves C from 2 to 0 and {1, 9} moves A from 0 to
  // 2.
  for (const Case& c : {Case{4, 1, "Move area C from 2 to 0 position", "CAB"},
                        Case{1, 9, "Move area A from 0 to 2 position", "BCA"},
                        Case{2, 1, "Move area B from 1 to 0 position", "BAC"}}) {
    Env e;
    e.UseLog(false);
    e.Area("A", {});
    e.Area("B", {});
    e.Area("C", {});
    tv::MainGrids m(e.s);
    m.StartupFill();
    m.StringGrid1RowMoved(c.from, c.to);
    EXPECT_EQ(e.LogLines(), std::vector<std::string>{c.log});
    std::string order;
    for (int r = 1; r <= 3; ++r) order += m.StringGrid1.Cell(r, 1);
    EXPECT_EQ(order, c.order);
    EXPECT_TRUE(e.s.store.SquishChanged && e.s.store.SqaChanged && e.s.store.View.LinksStale);
  }
}

TEST(MainGrids, LinksPageRebuildsOnlyWhenShownAndStale) {
  Env e;
  e.Area("A", {{2, 450, 10, 0}});
  tv::MainGrids m(e.s);
  std::vector<bool> menu;
  // The hook is set before StartupFill, which makes the first of the four calls. The page change
  // on the areas page makes the second, and the switches to links and back give false and true.
  m.OnAreasMenuEnabled = [&](bool on) { menu.push_back(on); };
  m.StartupFill();
  // A direct change of the store marks nothing, so the test sets the flag itself. Header, one link
  // and the empty row make 3 rows; the second link makes 4 once the index is rebuilt.
  e.s.store.Area(0).Links.emplace_back(TFidoAddr{2, 450, 11, 0});
  e.s.store.View.LinksStale = true;
  m.PageControl1Change();  // the areas page: nothing rebuilt
  EXPECT_EQ(m.StringGrid2.RowCount(), 3);
  m.SetActivePage(tv::Page::Links);
  EXPECT_EQ(m.StringGrid2.RowCount(), 4);
  EXPECT_FALSE(e.s.store.View.LinksStale);
  EXPECT_EQ(&m.ActiveGrid(), &m.StringGrid2);
  m.SetActivePage(tv::Page::Areas);
  EXPECT_EQ(menu, (std::vector<bool>{true, true, false, true}));
}

}  // namespace
