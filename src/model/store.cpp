/*
 * Keeps the links in two structures that must always agree: a vector that owns the records in
 * LinkKeyLess order and a map from packed address to those same records. Adding, taking and
 * removing a link therefore change both. The Store functions keep the maxima and rearrange the
 * area list. The links' AreaIdx hold positions in that list, so after a sort or move they are out
 * of step until RebuildLinkIndex runs.
 */
#include "model/store.h"

#include <algorithm>

namespace tv {

TLinkRec* TLinkList::Find(const TFidoAddr& a) {
  auto it = byAddr_.find(AddrPack(a));
  return it == byAddr_.end() ? nullptr : it->second;
}

const TLinkRec* TLinkList::Find(const TFidoAddr& a) const {
  auto it = byAddr_.find(AddrPack(a));
  return it == byAddr_.end() ? nullptr : it->second;
}

// A binary search of the ordered vector, since the map gives a record but not its position.
int TLinkList::IndexOf(const TFidoAddr& a) const {
  auto it = std::lower_bound(items_.begin(), items_.end(), a,
                             [](const std::unique_ptr<TLinkRec>& r, const TFidoAddr& key) {
                               return LinkKeyLess(r->Addr, key);
                             });
  // The search stops at the first link not below `a`, which for an absent address is its next
  // neighbour, hence the equality test.
  if (it == items_.end() || !((*it)->Addr.Addr() == a)) return -1;
  return static_cast<int>(it - items_.begin());
}

TLinkRec& TLinkList::Add(std::unique_ptr<TLinkRec> rec) {
  if (TLinkRec* old = Find(rec->Addr)) return *old;
  // The read-only mark belongs to a subscription in an area, so the link's own address carries
  // none.
  rec->Addr.ReadOnly = 0;
  auto it = std::upper_bound(items_.begin(), items_.end(), rec->Addr.Addr(),
                             [](const TFidoAddr& key, const std::unique_ptr<TLinkRec>& r) {
                               return LinkKeyLess(key, r->Addr);
                             });
  // Taken before the move empties `rec`. The map may hold it because growing the vector moves the
  // owning pointers, not the records.
  TLinkRec* raw = rec.get();
  items_.insert(it, std::move(rec));
  byAddr_.emplace(AddrPack(raw->Addr), raw);
  return *raw;
}

void TLinkList::RemoveAt(int i) {
  auto it = items_.begin() + i;
  // The map entry goes first: its key is read from the record that the next erase destroys.
  byAddr_.erase(AddrPack((*it)->Addr));
  items_.erase(it);
}

std::unique_ptr<TLinkRec> TLinkList::Take(int i) {
  auto it = items_.begin() + i;
  byAddr_.erase(AddrPack((*it)->Addr));
  std::unique_ptr<TLinkRec> rec = std::move(*it);
  items_.erase(it);
  return rec;
}

void TLinkList::Clear() {
  items_.clear();
  byAddr_.clear();
}

std::string GroupLetters(const std::array<uint8_t, 26>& table) {
  std::string out;
  for (size_t g = 0; g < table.size(); ++g) {
    // With 1 at index 0 and 2 at index 2 the result is "Ac".
    if (table[g] == 1) out += static_cast<char>('A' + g);
    if (table[g] == 2) out += static_cast<char>('a' + g);
  }
  return out;
}

std::string GroupText(const TLinkRec& l) {
  return (l.AllGroups == 1 ? "*" : "") + GroupLetters(l.Groups);
}

void Store::NoteGroupUsed(char g) {
  if (g >= 'A' && g <= 'Z') GroupsUsed[static_cast<size_t>(g - 'A')] = 1;
}

void Store::DeriveMaxima() {
  // Starting from zero is what lets the maxima shrink here; RaiseMaxima alone can only raise them.
  MaxLinks = MaxPassive = MaxTagLen = 0;
  for (const auto& a : AreaList) RaiseMaxima(*a);
}

void Store::RaiseNodeAddrLen(const TFidoAddr& a, bool pointZero) {
  MaxNodeAddrLen = std::max(MaxNodeAddrLen, AddrFullLen(a, pointZero));
}

bool Store::RaiseMaxima(const TAreaRec& a) {
  const int links = static_cast<int>(a.Links.size());
  const int passive = static_cast<int>(a.PassiveLinks.size());
  const int tag = static_cast<int>(a.Tag.size());
  // Compared before the maxima are raised; afterwards it would always be false.
  const bool grew = links > MaxLinks || passive > MaxPassive || tag > MaxTagLen;
  MaxLinks = std::max(MaxLinks, links);
  MaxPassive = std::max(MaxPassive, passive);
  MaxTagLen = std::max(MaxTagLen, tag);
  return grew;
}

std::vector<int32_t> Store::SortedOrder(AreaSortOrder order) const {
  // Positions are sorted, not areas: tags C, A, B give 1, 2, 0.
  std::vector<int32_t> idx(AreaList.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int32_t>(i);
  auto area = [this](int32_t i) -> const TAreaRec& { return *AreaList[static_cast<size_t>(i)]; };
  auto desc = [](const TAreaRec& a) -> const std::string& {
    static const std::string empty;
    return a.Description ? *a.Description : empty;
  };
  switch (order) {
    case AreaSortOrder::ByName:
      std::sort(idx.begin(), idx.end(),
                [&](int32_t a, int32_t b) { return area(a).Tag < area(b).Tag; });
      break;
    case AreaSortOrder::ByGroup:
      std::sort(idx.begin(), idx.end(), [&](int32_t a, int32_t b) {
        const auto ga = static_cast<unsigned char>(area(a).Group);
        const auto gb = static_cast<unsigned char>(area(b).Group);
        return ga != gb ? ga < gb : area(a).Tag < area(b).Tag;
      });
      break;
    case AreaSortOrder::ByDescription:
      std::sort(idx.begin(), idx.end(),
                [&](int32_t a, int32_t b) { return desc(area(a)) < desc(area(b)); });
      break;
    case AreaSortOrder::ByLinkCount:
      std::sort(idx.begin(), idx.end(),
                [&](int32_t a, int32_t b) { return area(a).Links.size() > area(b).Links.size(); });
      break;
  }
  return idx;
}

void Store::ReorderAreas(const std::vector<int32_t>& order) {
  std::vector<std::unique_ptr<TAreaRec>> next;
  next.reserve(AreaList.size());
  // `order` must name each index exactly once: a repeated one would put a null pointer in the
  // list, and an omitted one would lose its area.
  for (int32_t i : order) next.push_back(std::move(AreaList[static_cast<size_t>(i)]));
  AreaList = std::move(next);
}

void Store::SortAreas(AreaSortOrder order) { ReorderAreas(SortedOrder(order)); }

void Store::MoveArea(int from, int to) {
  if (from == to || from < 0 || to < 0 || from >= AreaCount() || to >= AreaCount()) return;
  auto first = AreaList.begin();
  if (from < to)
    std::rotate(first + from, first + from + 1, first + to + 1);
  else
    std::rotate(first + to, first + from, first + from + 1);
}

}  // namespace tv
