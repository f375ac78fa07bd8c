/*
 * Works out the texts, marks and column widths of the areas grid from the store. WritetoGrid
 * copies the counts, the address form and the main address into members, and Computed and the slot
 * functions combine that copy with the area records as they are now. AreaAt stands between the
 * two, since the store may have grown or shrunk after the fill. A change in the number of areas or
 * link slots therefore needs another WritetoGrid before the grid's shape follows it.
 */
#include "ui/areas_grid.h"

#include <algorithm>

#include "sys/parallel.h"

namespace tv {

const TAreaRec* AreasGrid::AreaAt(int row) const {
  // Both counts matter: after a fill with 5 areas and a deletion down to 3, row 4 is still in the
  // grid but has no record. An area added since the fill has no row yet.
  if (row < 1 || row > areaRows_ || row > s_.store.AreaCount()) return nullptr;
  return &s_.store.Area(AreaOf(row));
}

char* AreasGrid::PutSlotText(char* p, const TAreaRec& area, int slot) const {
  const int nLinks = static_cast<int>(area.Links.size());
  const int nPassive = showPassive_ ? static_cast<int>(area.PassiveLinks.size()) : 0;
  if (slot < 0 || slot >= nLinks + nPassive) return p;
  // Slots number the two lists as one: with 3 links, slot 2 is Links[2] and slot 3 is
  // PassiveLinks[0].
  auto entry = [&](int k) -> const TFidoAddr& {
    return k < nLinks ? area.Links[static_cast<size_t>(k)]
                      : area.PassiveLinks[static_cast<size_t>(k - nLinks)];
  };
  // The reference chain runs through the links and on into the passive links.
  const TFidoAddr& ref = slot == 0 ? mainAddr_ : entry(slot - 1);
  char* end = PutAddrScreen(p, addrKind_, &ref, entry(slot), pointZero_);
  // A null end means no text was formed; giving `p` back lets callers take the bytes from `p` to
  // the result as the text, empty here.
  return end ? end : p;
}

std::string AreasGrid::SlotText(const TAreaRec& area, int slot) const {
  char buf[kAddrTextMax];
  return std::string(buf, PutSlotText(buf, area, slot));
}

void AreasGrid::RewriteLinkCells(int row, bool withPassive) {
  const TAreaRec* a = AreaAt(row);
  if (!a) return;
  auto text = [&](const TFidoAddr& e) {
    return AddrScreen(addrKind_, nullptr, e, pointZero_).value_or(std::string());
  };
  // `col` runs on from the first loop into the second, so the passive links land straight after
  // the last link. Cells beyond the last entry are not written.
  int col = kFirstLinkCol;
  for (const TAreaLink& e : a->Links) SetCell(row, col++, text(e));
  if (withPassive && showPassive_)
    for (const TAreaLink& e : a->PassiveLinks) SetCell(row, col++, text(e));
}

std::string AreasGrid::Computed(int row, int col) const {
  if (col == 0) {
    // The number comes before the test for an area, which is why the empty last row still shows
    // one.
    if (row == 0) return corner_;
    return std::to_string(row);
  }
  // With linkSlots_ 3, columns 2 to 5 are link columns, one more than the slots counted, then 6 is
  // the description and 7 the group.
  const int descCol = linkSlots_ + 3, groupCol = linkSlots_ + 4;
  if (row == 0) {
    if (col == 1) return "Area";
    if (col == descCol) return "Description";
    if (col == groupCol) return "Group";
    return "Link " + std::to_string(col - 1);
  }
  const TAreaRec* a = AreaAt(row);
  if (!a) return {};
  if (col == 1) return a->Tag;
  if (col == descCol) return a->Description ? s_.oem.OemToUtf8(*a->Description) : std::string();
  if (col == groupCol) return std::string(1, a->Group);
  return SlotText(*a, SlotOf(col));
}

void AreasGrid::WritetoGrid() {
  BeginRefill();
  Settings& set = s_.settings;
  const Store& st = s_.store;
  corner_ = set.Parma ? "Parm" : "Sq";
  int L = st.MaxLinks;
  // This has to come before the setting is read below, so that L and showPassive_ agree.
  if (st.MaxPassive < 1) set.ShowPassiveLinks = false;
  if (set.ShowPassiveLinks) L += st.MaxPassive;
  linkSlots_ = L;
  areaRows_ = st.AreaCount();
  addrKind_ = set.AddressLengthS;
  pointZero_ = set.PointZero;
  showPassive_ = set.ShowPassiveLinks;
  mainAddr_ = st.MainAddr;

  // The extra rows are the header and the empty last one; the extra columns are the number, the
  // tag, one spare link column, the description and the group. The widths set below run up to
  // index L + 4, the last column.
  Resize(areaRows_ + 2, L + 5);
  widths_[0] = 40;
  w_.TagWidth = std::max(w_.TagWidth, 200);
  widths_[1] = w_.TagWidth + 10;
  for (int k = 1; k <= L + 1; ++k) widths_[static_cast<size_t>(k + 1)] = w_.LinkWidth + 10;
  w_.DescWidth = std::max(w_.DescWidth, 200);
  widths_[static_cast<size_t>(L + 3)] = w_.DescWidth + 10;
  widths_[static_cast<size_t>(L + 4)] = 30;
  // This needs the members set above and replaces the widths of columns 2 to L + 3; the number,
  // tag and group columns keep theirs.
  if (set.AutoWidth) AutoWidthColumns();
  EndRefill();
}

// autowidthd for columns 2 .. ColCount()-2 in one pass over the areas, visiting only the slots
// that hold a link (the others are empty and measure 0). Each slot's text is written into a
// buffer of the share's (as SlotText makes it, without a string of its own) and ranked by its
// estimate; only each column's few widest are measured. A hub's million slots are looked through
// in shares of the rows side by side.
void AreasGrid::AutoWidthColumns() {
  const int last = ColCount() - 2;  // the Description column
  const int rows = std::min(areaRows_, s_.store.AreaCount());
  // Below 2000 rows there is one share, which Workers::Run calls directly on this thread without
  // waking a worker.
  const size_t shares = rows >= 2000 ? WorkerCount(8) : 1;
  ColumnScan scan(w_.window, shares, last + 1);
  RunSideBySide(shares, [&](size_t share) {
    char text[kAddrTextMax];
    // Multiplying before dividing makes each share stop where the next begins: 2001 rows in 4
    // shares split at 500, 1000 and 1500, and the last takes 501. Shares write only to their own
    // part of `scan`, so they need no lock.
    const size_t stop = static_cast<size_t>(rows) * (share + 1) / shares;
    for (size_t i = static_cast<size_t>(rows) * share / shares; i < stop; ++i) {
      const TAreaRec& a = s_.store.Area(static_cast<int>(i));
      const size_t links = a.Links.size();
      const size_t used = links + (showPassive_ ? a.PassiveLinks.size() : 0);
      const TFidoAddr* ref = &mainAddr_;
      // The column test keeps an area with more entries than the fill had slots from being counted
      // into the description's width.
      for (size_t k = 0; k < used && ColOf(static_cast<int>(k)) < last; ++k) {
        const TFidoAddr& e = k < links ? a.Links[k] : a.PassiveLinks[k - links];
        // An address form outside 1..4 shows no text.
        if (const char* end = PutAddrScreen(text, addrKind_, ref, e, pointZero_))
          scan.At(share, ColOf(static_cast<int>(k)))
              .Offer(std::string_view(text, static_cast<size_t>(end - text)));
        // The reference moves on even when no text was formed, matching the chain in PutSlotText.
        ref = &e;
      }
      if (a.Description) scan.At(share, last).Offer(*a.Description);
    }
  });
  // RunSideBySide returns only after its last share is through, so the scan is complete here.
  for (int c = kFirstLinkCol; c <= last; ++c)
    widths_[static_cast<size_t>(c)] = 5 + scan.Width(c, Computed(0, c));
}

bool AreasGrid::IsSubscriptionCell(int row, int col) const {
  const TAreaRec* a = AreaAt(row);
  return a && col >= kFirstLinkCol && SlotOf(col) < static_cast<int>(a->Links.size());
}

AreasGrid::RowMark AreasGrid::RowMarkAt(int row) const {
  const TAreaRec* a = AreaAt(row);
  if (!a) return RowMark::None;
  return a->Passthru ? RowMark::Passthru : RowMark::Normal;
}

AreasGrid::CellMark AreasGrid::CellMarkAt(int row, int col) const {
  const TAreaRec* a = AreaAt(row);
  if (!a || col < kFirstLinkCol) return CellMark::None;
  const int nLinks = static_cast<int>(a->Links.size());
  const int k = SlotOf(col);
  if (k < nLinks)
    return a->Links[static_cast<size_t>(k)].ReadOnly ? CellMark::ReadOnly : CellMark::None;
  // This reads the live setting, not showPassive_, so the marks can change before the next fill.
  // With 3 links and 2 passive ones, slots 3 and 4 are Passive and slot 5 has no mark.
  if (s_.settings.ShowPassiveLinks && k < nLinks + static_cast<int>(a->PassiveLinks.size()))
    return CellMark::Passive;
  return CellMark::None;
}

std::array<std::string, 4> AreasGrid::StatusPanels() const {
  const int r = Current().Row;
  const TAreaRec* a = AreaAt(r);
  // The count leaves out passive links and is blank where the row has no area; the other panels
  // repeat the grid's cells.
  return {Cell(r, 1), a ? std::to_string(a->Links.size()) : std::string(), Cell(r, GroupCol()),
          Cell(r, DescCol())};
}

}  // namespace tv
