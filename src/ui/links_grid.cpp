#include "ui/links_grid.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tv {

void AreasToLinks(Session& s) {
  Store& st = s.store;
  const bool pz = s.settings.PointZero;
  const bool debug = s.log.debug();
  for (int i = 0; i < st.LinkList.Count(); ++i) {
    st.LinkList[i].AreaIdx.clear();
    st.LinkList[i].AreaRO.clear();
  }
  for (int i = 0; i < st.AreaCount(); ++i) {
    const TAreaRec& area = st.Area(i);
    for (const TAreaLink& entry : area.Links) {
      TLinkRec* link = st.LinkList.Find(entry);
      if (debug) {
        const int idx = link ? st.LinkList.IndexOf(entry) : -1;
        s.log.Line("atl: " + area.Tag + " " + std::to_string(idx) + " " + AddrFull(entry, pz));
      }
      if (link) {
        link->AreaIdx.push_back(i);
        link->AreaRO.push_back(entry.ReadOnly ? 1 : 0);
        if (debug) {
          s.log.Line("3 " + std::to_string(entry.ReadOnly ? 1 : 0));
          s.log.Line("4");
        }
        continue;
      }
      auto rec = std::make_unique<TLinkRec>();
      rec->Addr = TAreaLink(entry.Addr());
      rec->AreaIdx.push_back(i);
      rec->AreaRO.push_back(entry.ReadOnly ? 1 : 0);
      st.LinkList.Add(std::move(rec));
      const std::string key = AddrFull(entry, pz);
      st.MaxNodeAddrLen = std::max(st.MaxNodeAddrLen, static_cast<int>(key.size()));
      st.LinkWidth = std::max(st.LinkWidth, s.platform.TextWidth(key, FontKind::Window));
    }
  }
}

const TLinkRec* LinksGrid::LinkAt(int row) const {
  if (row < 1 || row > linkRows_ || row > s_.store.LinkList.Count()) return nullptr;
  return &s_.store.LinkList[row - 1];
}

std::string LinksGrid::Computed(int row, int col) const {
  if (col == 0) return row == 0 ? corner_ : std::to_string(row);
  if (row == 0) return col == 1 ? std::string("Link") : "Area " + std::to_string(col - 1);
  const TLinkRec* link = LinkAt(row);
  if (!link) return {};
  if (col == 1) return AddrFull(link->Addr, pointZero_);
  const size_t j = static_cast<size_t>(col - 2);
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
  Resize(linkRows_ + 2, m + 3);
  widths_[0] = 38;
  widths_[1] = st.LinkWidth + 20;
  for (int k = 1; k <= m + 1; ++k) widths_[static_cast<size_t>(k + 1)] = st.TagWidth;
  st.LinksStale = false;
  if (s_.settings.AutoWidth) {
    // autowidthd for columns 2 .. ColCount()-2 in one pass over the links, each distinct tag
    // measured once.
    std::unordered_map<int, int> tagWidth;  // by area index
    std::vector<int> widest(static_cast<size_t>(ColCount()), 0);
    for (int c = 2; c <= ColCount() - 2; ++c)
      widest[static_cast<size_t>(c)] = s_.platform.TextWidth(Computed(0, c), FontKind::Window);
    for (int r = 1; r <= linkRows_; ++r) {
      const TLinkRec& link = st.LinkList[r - 1];
      for (size_t j = 0; j < link.AreaIdx.size(); ++j) {
        const int idx = link.AreaIdx[j];
        if (idx < 0 || idx >= st.AreaCount()) continue;
        auto [it, added] = tagWidth.try_emplace(idx, 0);
        if (added) it->second = s_.platform.TextWidth(st.Area(idx).Tag, FontKind::Window);
        int& w = widest[j + 2];
        w = std::max(w, it->second);
      }
    }
    for (int c = 2; c <= ColCount() - 2; ++c)
      widths_[static_cast<size_t>(c)] = 5 + widest[static_cast<size_t>(c)];
  }
  EndRefill();
}

bool LinksGrid::IsReadOnlyCell(int row, int col) const {
  const TLinkRec* link = LinkAt(row);
  if (!link || col < 2) return false;
  const size_t j = static_cast<size_t>(col - 2);
  return j < link->AreaRO.size() && link->AreaRO[j] == 1;
}

std::array<std::string, 4> LinksGrid::StatusPanels() const {
  const int r = Current().Row;
  const TLinkRec* link = LinkAt(r);
  return {Cell(r, 1), link ? std::to_string(link->AreaIdx.size()) : std::string(), std::string(),
          link ? link->Name : std::string()};
}

}  // namespace tv
