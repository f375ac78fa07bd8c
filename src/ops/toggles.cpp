// Read-only and passthru: one cell, a selection on either page, and the batch mode's change of
// one link in many areas. Every one of them is one primitive step, a list of flags flipped.
#include <algorithm>
#include <cstddef>

#include "ops/commands.h"
#include "sys/parallel.h"

namespace tv::ops {
namespace {

const char* ModeWord(FlagMode mode) {
  switch (mode) {
    case FlagMode::Set:
      return "Set";
    case FlagMode::Clear:
      return "Clear";
    case FlagMode::Change:
      break;
  }
  return "Change";
}

std::string SelectionName(FlagMode mode, const char* what) {
  return std::string(ModeWord(mode)) + " " + what + " in selection";
}

Change Run(Session& s, History& h, std::string name, FlagTarget target, FlagMode mode,
           std::vector<Flip> flips, bool logged = true) {
  if (flips.empty()) return {};
  return h.Do(s, std::make_unique<Composite>(std::move(name),
                                             FlagFlips(target, mode, std::move(flips), logged)));
}

bool ValidArea(const Store& st, int area) { return area >= 0 && area < st.AreaCount(); }

// What shares found, in share order.
std::vector<Flip> Joined(std::vector<std::vector<Flip>> found) {
  if (found.size() == 1) return std::move(found.front());
  size_t total = 0;
  for (const auto& f : found) total += f.size();
  std::vector<Flip> flips;
  flips.reserve(total);
  for (const auto& f : found) flips.insert(flips.end(), f.begin(), f.end());
  return flips;
}

// Every entry of the pairs' areas that holds the pair's link, in the order of the pairs.
std::vector<Flip> LinkFlips(const Store& st, const std::vector<LinkArea>& pairs) {
  std::vector<Flip> flips;
  for (const LinkArea& p : pairs) {
    if (!ValidArea(st, p.area)) continue;
    const uint64_t key = AddrPack(p.link);
    const TListLink& links = st.Area(p.area).Links;
    for (size_t j = 0; j < links.size(); ++j)
      if (AddrPack(links[j]) == key)
        flips.push_back(MakeFlip(static_cast<size_t>(p.area), j, links[j].ReadOnly));
  }
  return flips;
}

// The same for a selection of every link's row (a million pairs): each area's links are read
// once for all the pairs that name it, in shares of areas side by side, and the flips are put
// in the order of the pairs.
std::vector<Flip> ManyLinkFlips(const Store& st, const std::vector<LinkArea>& pairs) {
  const size_t areas = static_cast<size_t>(st.AreaCount());
  // The pairs by area: pairs of area a are byArea[first[a] .. first[a + 1]).
  std::vector<uint32_t> first(areas + 1, 0), byArea(pairs.size());
  for (const LinkArea& p : pairs)
    if (ValidArea(st, p.area)) ++first[static_cast<size_t>(p.area) + 1];
  for (size_t a = 0; a < areas; ++a) first[a + 1] += first[a];
  {
    std::vector<uint32_t> next(first.begin(), first.end() - 1);
    for (size_t i = 0; i < pairs.size(); ++i)
      if (ValidArea(st, pairs[i].area))
        byArea[next[static_cast<size_t>(pairs[i].area)]++] = static_cast<uint32_t>(i);
  }
  // Pass 0 counts each pair's entries, pass 1 puts them at the pair's place.
  std::vector<uint32_t> at(pairs.size() + 1, 0);
  std::vector<Flip> flips;
  const size_t shares = WorkerCount(8);
  for (int pass = 0; pass < 2; ++pass) {
    RunSideBySide(shares, [&](size_t k) {
      for (size_t a = areas * k / shares; a < areas * (k + 1) / shares; ++a) {
        const TListLink& links = st.Area(static_cast<int>(a)).Links;
        for (uint32_t q = first[a]; q < first[a + 1]; ++q) {
          const uint32_t i = byArea[q];
          const uint64_t key = AddrPack(pairs[i].link);
          uint32_t n = 0;
          for (size_t j = 0; j < links.size(); ++j) {
            if (AddrPack(links[j]) != key) continue;
            if (pass == 1) flips[at[i] + n] = MakeFlip(a, j, links[j].ReadOnly);
            ++n;
          }
          if (pass == 0) at[i + 1] = n;
        }
      }
    });
    if (pass == 0) {
      for (size_t i = 0; i < pairs.size(); ++i) at[i + 1] += at[i];
      flips.resize(at[pairs.size()]);
    }
  }
  return flips;
}

Change RunLinkFlips(Session& s, History& h, std::string name, FlagMode mode,
                    std::vector<Flip> flips) {
  return Run(s, h, std::move(name), FlagTarget::ReadOnly, mode, std::move(flips));
}

}  // namespace

Change ToggleReadOnly(Session& s, History& h, SlotRef sub) {
  const Store& st = s.store;
  if (!ValidArea(st, sub.area)) return {};
  const TListLink& links = st.Area(sub.area).Links;
  if (sub.slot < 0 || sub.slot >= static_cast<int>(links.size())) return {};
  return Run(s, h, "Toggle R/O", FlagTarget::ReadOnly, FlagMode::Change,
             {MakeFlip(static_cast<size_t>(sub.area), static_cast<size_t>(sub.slot),
                       links[static_cast<size_t>(sub.slot)].ReadOnly)});
}

Change ReadOnlyInBlock(Session& s, History& h, FlagMode mode, const AreaBlock& block) {
  const Store& st = s.store;
  const int first = std::max(block.firstArea, 0);
  const int last = std::min(block.lastArea, st.AreaCount() - 1);
  const int firstSlot = std::max(block.firstSlot, 0);
  if (first > last || firstSlot > block.lastSlot) return {};
  // Column by column, as the log lines come.
  std::vector<Flip> flips;
  int widest = 0;
  for (int i = first; i <= last; ++i)
    widest = std::max(widest, static_cast<int>(st.Area(i).Links.size()));
  const int lastSlot = std::min(block.lastSlot, widest - 1);
  for (int k = firstSlot; k <= lastSlot; ++k) {
    for (int i = first; i <= last; ++i) {
      const TListLink& links = st.Area(i).Links;
      if (k < static_cast<int>(links.size()))
        flips.push_back(MakeFlip(static_cast<size_t>(i), static_cast<size_t>(k),
                                 links[static_cast<size_t>(k)].ReadOnly));
    }
  }
  return Run(s, h, SelectionName(mode, "R/O"), FlagTarget::ReadOnly, mode, std::move(flips));
}

Change ReadOnlyOfLinks(Session& s, History& h, FlagMode mode, const std::vector<LinkArea>& pairs) {
  return RunLinkFlips(
      s, h, SelectionName(mode, "R/O"), mode,
      pairs.size() >= 20000 ? ManyLinkFlips(s.store, pairs) : LinkFlips(s.store, pairs));
}

Change ToggleReadOnlyInArea(Session& s, History& h, const LinkArea& pair) {
  return RunLinkFlips(s, h, "Toggle R/O", FlagMode::Change, LinkFlips(s.store, {pair}));
}

Change ToggleLinkReadOnly(Session& s, History& h, const std::vector<LinkArea>& pairs) {
  std::vector<Flip> flips = LinkFlips(s.store, pairs);
  if (flips.empty()) return {};
  const FlagMode mode = FlipOld(flips.front()) ? FlagMode::Clear : FlagMode::Set;
  return RunLinkFlips(s, h, "Toggle R/O", mode, std::move(flips));
}

Change SetReadOnlyWhere(Session& s, History& h, const TFidoAddr& link, bool readOnly,
                        const std::function<bool(const TAreaRec&)>& select, std::string& tags) {
  const uint8_t want = readOnly ? 1 : 0;
  const uint64_t key = AddrPack(link);
  // A hub's million links are looked through in shares side by side; what each share finds is
  // joined in area order.
  const std::vector<std::unique_ptr<TAreaRec>>& areas = s.store.AreaList;
  const size_t shares = areas.size() >= 2000 ? WorkerCount(8) : 1;
  std::vector<std::vector<Flip>> found(shares);
  std::vector<std::string> foundTags(shares);
  RunSideBySide(shares, [&](size_t k) {
    for (size_t i = areas.size() * k / shares; i < areas.size() * (k + 1) / shares; ++i) {
      const TAreaRec& area = *areas[i];
      if (!select(area)) continue;
      for (size_t j = 0; j < area.Links.size(); ++j) {
        if (AddrPack(area.Links[j]) == key && area.Links[j].ReadOnly != want) {
          found[k].push_back(MakeFlip(i, j, area.Links[j].ReadOnly));
          foundTags[k] += area.Tag;
          foundTags[k] += "  ";
        }
      }
    }
  });
  for (const std::string& t : foundTags) tags += t;
  return Run(s, h, readOnly ? "Set R/O of link" : "Clear R/O of link", FlagTarget::ReadOnly,
             readOnly ? FlagMode::Set : FlagMode::Clear, Joined(std::move(found)),
             /*logged=*/false);
}

Change TogglePassthru(Session& s, History& h, int area) {
  if (!ValidArea(s.store, area)) return {};
  return Run(s, h, "Toggle passthru", FlagTarget::Passthru, FlagMode::Change,
             {MakeFlip(static_cast<size_t>(area), 0, s.store.Area(area).Passthru)});
}

Change PassthruInAreas(Session& s, History& h, FlagMode mode, AreaSpan span) {
  const Store& st = s.store;
  const int first = std::max(span.first, 0), last = std::min(span.last, st.AreaCount() - 1);
  std::vector<Flip> flips;
  for (int i = first; i <= last; ++i)
    flips.push_back(MakeFlip(static_cast<size_t>(i), 0, st.Area(i).Passthru));
  return Run(s, h, SelectionName(mode, "Passthru"), FlagTarget::Passthru, mode, std::move(flips));
}

}  // namespace tv::ops
