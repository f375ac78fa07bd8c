/*
 * The links grid takes its shape from the link index when it is filled, but looks up tags and
 * addresses only when a cell is asked for. AreasToLinks has to bring the index up to date before
 * WritetoGrid, which freezes the counts and the address form. As the store can change between
 * fills, lookups check both the frozen row count and the store's present sizes.
 */
#include "ui/links_grid.h"

#include <algorithm>
#include <vector>

#include "model/link_index.h"
#include "sys/parallel.h"

namespace tv {

std::vector<TFidoAddr> AreasToLinks(Session& s) {
  // The rebuild gets a line callback only while debug logging is on.
  if (!s.log.debug()) return RebuildLinkIndex(s.store, s.settings.PointZero);
  return RebuildLinkIndex(s.store, s.settings.PointZero,
                          [&s](const std::string& line) { s.log.Line(line); });
}

const TLinkRec* LinksGrid::LinkAt(int row) const {
  // Both limits matter: after a fill with 5 links, row 6 is the empty last row, and if one link
  // has gone since, row 5 is past the list too.
  if (row < 1 || row > linkRows_ || row > s_.store.LinkList.Count()) return nullptr;
  return &s_.store.LinkList[LinkOf(row)];
}

std::string LinksGrid::Computed(int row, int col) const {
  if (col == 0) return row == 0 ? corner_ : std::to_string(row);
  if (row == 0) return col == 1 ? std::string("Link") : "Area " + std::to_string(col - 1);
  const TLinkRec* link = LinkAt(row);
  if (!link) return {};
  if (col == 1) return AddrFull(link->Addr, pointZero_);
  const size_t j = EntryOf(col);
  // Links have different numbers of areas: one with 2 fills columns 2 and 3, and from column 4 on
  // its cells are empty.
  if (j >= link->AreaIdx.size()) return {};
  const int idx = link->AreaIdx[j];
  if (idx < 0 || idx >= s_.store.AreaCount()) return {};
  return s_.store.Area(idx).Tag;
}

void LinksGrid::WritetoGrid() {
  BeginRefill();
  Store& st = s_.store;
  corner_ = s_.settings.Parma ? "Parm" : "Sq";
  pointZero_ = s_.settings.PointZero;
  linkRows_ = st.LinkList.Count();
  int m = 0;
  for (int i = 0; i < linkRows_; ++i)
    m = std::max(m, static_cast<int>(st.LinkList[i].AreaIdx.size()));
  areaSlots_ = m;
  // With 3 links and at most 4 areas each this gives 5 rows and 7 columns: the header and an empty
  // last row, the number and address columns and an empty last column. Resize must come before the
  // widths are set, as it resets them.
  Resize(linkRows_ + 2, m + 3);
  widths_[0] = 38;
  widths_[1] = w_.LinkWidth + 20;
  for (int k = 1; k <= m + 1; ++k) widths_[static_cast<size_t>(k + 1)] = w_.TagWidth;
  // Cleared here so that showing the page does not refill the grid again until a command marks the
  // index stale.
  st.View.LinksStale = false;
  if (s_.settings.AutoWidth) AutoWidthColumns();
  EndRefill();
}

// autowidthd for columns 2 .. ColCount()-2 in one pass over the links: each tag's estimate is
// taken once, and only each column's few widest tags are measured. A hub's million
// subscriptions are looked through in shares of the links side by side.
void LinksGrid::AutoWidthColumns() {
  const Store& st = s_.store;
  const int last = ColCount() - 2;
  const size_t areas = static_cast<size_t>(st.AreaCount());
  const size_t shares = areas >= 2000 ? WorkerCount(8) : 1;
  ColumnScan scan(w_.window, shares, last + 1);
  std::vector<int> estimate(areas);  // by area index
  RunSideBySide(shares, [&](size_t share) {
    // The shares split the areas without gap or overlap: 10 areas in 4 shares start at 0, 2, 5 and
    // 7. Each estimate thus has one writer, and the second pass needs them all.
    for (size_t i = areas * share / shares; i < areas * (share + 1) / shares; ++i)
      estimate[i] = w_.window.Estimate(st.Area(static_cast<int>(i)).Tag);
  });
  const size_t rows = static_cast<size_t>(std::min(linkRows_, st.LinkList.Count()));
  RunSideBySide(shares, [&](size_t share) {
    for (size_t r = rows * share / shares; r < rows * (share + 1) / shares; ++r) {
      const TLinkRec& link = st.LinkList[static_cast<int>(r)];
      for (size_t j = 0; j < link.AreaIdx.size() && ColOf(j) <= last; ++j) {
        // A negative index turns into a huge unsigned number, so the single comparison with areas
        // rejects it as well.
        const size_t idx = static_cast<size_t>(link.AreaIdx[j]);
        if (idx < areas)
          scan.At(share, ColOf(j)).Offer(st.Area(static_cast<int>(idx)).Tag, estimate[idx]);
      }
    }
  });
  // The header text competes with the tags for the width; the empty last column keeps TagWidth.
  for (int c = kFirstAreaCol; c <= last; ++c)
    widths_[static_cast<size_t>(c)] = 5 + scan.Width(c, Computed(0, c));
}

bool LinksGrid::IsReadOnlyCell(int row, int col) const {
  const TLinkRec* link = LinkAt(row);
  if (!link || col < kFirstAreaCol) return false;
  const size_t j = EntryOf(col);
  // AreaRO runs parallel to AreaIdx, so the same entry number serves both.
  return j < link->AreaRO.size() && link->AreaRO[j] == 1;
}

std::array<std::string, 4> LinksGrid::StatusPanels() const {
  const int r = Current().Row;
  const TLinkRec* link = LinkAt(r);
  return {Cell(r, 1), link ? std::to_string(link->AreaIdx.size()) : std::string(), std::string(),
          link ? link->Name : std::string()};
}

}  // namespace tv
