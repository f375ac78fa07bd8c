// The link index: for every link, the areas it is subscribed to (AreaIdx) with their read-only
// marks (AreaRO), in area order, and a link record for every subscribed address that the link
// list does not hold yet.
#include "model/link_index.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <utility>
#include <vector>

#include "sys/parallel.h"

namespace tv {

namespace {

// A link record for an address known only from subscriptions.
TLinkRec& AddSubscribedLink(Store& st, const TAreaLink& entry, bool pointZero,
                            std::vector<TFidoAddr>& added) {
  auto rec = std::make_unique<TLinkRec>();
  rec->Addr = TAreaLink(entry.Addr());
  TLinkRec& held = st.LinkList.Add(std::move(rec));
  st.RaiseNodeAddrLen(entry, pointZero);
  added.push_back(entry.Addr());
  return held;
}

// The index with the Debug lines, which name each entry's link as the list stands at that
// moment: on this thread, area by area.
void IndexLogged(Store& st, bool pz, const DebugLine& debug, std::vector<TFidoAddr>& added) {
  for (int i = 0; i < st.AreaCount(); ++i) {
    const TAreaRec& area = st.Area(i);
    for (const TAreaLink& entry : area.Links) {
      TLinkRec* link = st.LinkList.Find(entry);
      const int idx = link ? st.LinkList.IndexOf(entry) : -1;
      debug("atl: " + area.Tag + " " + std::to_string(idx) + " " + AddrFull(entry, pz));
      if (!link) link = &AddSubscribedLink(st, entry, pz, added);
      link->AreaIdx.push_back(i);
      link->AreaRO.push_back(entry.ReadOnly ? 1 : 0);
      if (idx >= 0) {
        debug("3 " + std::to_string(entry.ReadOnly ? 1 : 0));
        debug("4");
      }
    }
  }
}

// The links' positions in the list by address: a table of a few kilobytes, looked up a million
// times while the index is built.
class LinkPositions {
 public:
  explicit LinkPositions(const TLinkList& list) {
    size_t size = 16;
    while (size < 4 * static_cast<size_t>(list.Count())) size *= 2;
    shift_ = 64 - static_cast<int>(std::countr_zero(size));
    slots_.assign(size, Slot{});
    for (int l = 0; l < list.Count(); ++l) {
      const uint64_t key = AddrPack(list[l].Addr);
      size_t i = Home(key);
      while (slots_[i].position >= 0) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = Slot{key, l};
    }
  }
  // The position of the link at `a`; -1 when no link has it.
  int32_t Find(const TFidoAddr& a) const {
    const uint64_t key = AddrPack(a);
    for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i].position < 0 || slots_[i].key == key) return slots_[i].position;
    }
  }

 private:
  struct Slot {
    uint64_t key = 0;
    int32_t position = -1;
  };
  size_t Home(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  std::vector<Slot> slots_;
  int shift_ = 0;
};

// The index of a hub's million subscriptions in shares of the areas side by side: each share
// counts its entries per link; then each link's lists are made as long as all shares give it,
// and each share fills its own stretch of them (a lookup costs less than keeping its result).
// Entries whose address no link has are done last, in area order, on this thread.
void IndexInShares(Store& st, bool pointZero, std::vector<TFidoAddr>& added) {
  const size_t links = static_cast<size_t>(st.LinkList.Count());
  const LinkPositions positions(st.LinkList);
  const size_t n = st.AreaList.size();
  const size_t shares = n >= 2000 ? WorkerCount(8) : 1;
  auto first = [&](size_t k) { return n * k / shares; };
  std::vector<std::vector<uint32_t>> at(shares, std::vector<uint32_t>(links, 0));
  std::vector<uint8_t> missed(shares, 0);
  RunSideBySide(shares, [&](size_t k) {
    std::vector<uint32_t>& count = at[k];
    for (size_t i = first(k); i < first(k + 1); ++i) {
      for (const TAreaLink& e : st.AreaList[i]->Links) {
        const int32_t l = positions.Find(e);
        if (l >= 0)
          ++count[static_cast<size_t>(l)];
        else
          missed[k] = 1;
      }
    }
  });
  // Where each share's stretch of each link's lists begins, and how long the lists are.
  std::vector<uint32_t> total(links, 0);
  for (size_t l = 0; l < links; ++l)
    for (size_t k = 0; k < shares; ++k) total[l] += std::exchange(at[k][l], total[l]);
  // The lists are made that long side by side, so that their pages are touched side by side.
  RunSideBySide(shares, [&](size_t k) {
    for (size_t l = links * k / shares; l < links * (k + 1) / shares; ++l) {
      TLinkRec& link = st.LinkList[static_cast<int>(l)];
      link.AreaIdx.resize(total[l]);
      link.AreaRO.resize(total[l]);
    }
  });
  RunSideBySide(shares, [&](size_t k) {
    std::vector<uint32_t>& next = at[k];
    for (size_t i = first(k); i < first(k + 1); ++i) {
      for (const TAreaLink& e : st.AreaList[i]->Links) {
        const int32_t l = positions.Find(e);
        if (l < 0) continue;
        TLinkRec& link = st.LinkList[l];
        const uint32_t p = next[static_cast<size_t>(l)]++;
        link.AreaIdx[p] = static_cast<int32_t>(i);
        link.AreaRO[p] = e.ReadOnly ? 1 : 0;
      }
    }
  });
  for (size_t k = 0; k < shares; ++k) {
    if (!missed[k]) continue;
    for (size_t i = first(k); i < first(k + 1); ++i) {
      for (const TAreaLink& e : st.AreaList[i]->Links) {
        if (positions.Find(e) >= 0) continue;
        TLinkRec* link = st.LinkList.Find(e);
        if (!link) link = &AddSubscribedLink(st, e, pointZero, added);
        link->AreaIdx.push_back(static_cast<int32_t>(i));
        link->AreaRO.push_back(e.ReadOnly ? 1 : 0);
      }
    }
  }
}

}  // namespace

std::vector<TFidoAddr> RebuildLinkIndex(Store& st, bool pointZero, const DebugLine& debug) {
  std::vector<TFidoAddr> added;
  for (int i = 0; i < st.LinkList.Count(); ++i) {
    st.LinkList[i].AreaIdx.clear();
    st.LinkList[i].AreaRO.clear();
  }
  if (debug)
    IndexLogged(st, pointZero, debug, added);
  else
    IndexInShares(st, pointZero, added);
  return added;
}

}  // namespace tv
