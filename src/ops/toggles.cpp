// Read-only and passthru: one cell, a selection on either page, and the batch mode's change of
// one link in many areas. Every one of them is a list of flags flipped, which is all its step
// keeps: where each flag is and what it was.
#include <algorithm>
#include <cstddef>

#include "ops/commands.h"
#include "sys/parallel.h"

namespace tv::ops {
namespace {

// A flag's place and its value before the command: the area, the slot in its Links (0 for an
// area's own flag) and the old value, in one word.
using Flip = uint64_t;
Flip MakeFlip(size_t area, size_t slot, uint8_t old) {
  return (uint64_t{static_cast<uint32_t>(area)} << 32) |
         (uint64_t{static_cast<uint32_t>(slot)} << 1) | (old ? 1u : 0u);
}
size_t FlipArea(Flip f) { return static_cast<size_t>(f >> 32); }
size_t FlipSlot(Flip f) { return static_cast<size_t>((f & 0xffffffffu) >> 1); }
uint8_t FlipOld(Flip f) { return static_cast<uint8_t>(f & 1u); }

uint8_t NewValue(FlagMode mode, uint8_t old) {
  switch (mode) {
    case FlagMode::Set:
      return 1;
    case FlagMode::Clear:
      return 0;
    case FlagMode::Change:
      break;
  }
  return old ? 0 : 1;
}

enum class Target : uint8_t { ReadOnly, Passthru };

class FlagFlips final : public Step {
 public:
  FlagFlips(std::string name, Target target, FlagMode mode, bool logged, std::vector<Flip> flips,
            ViewRefresh view)
      : name_(std::move(name)),
        target_(target),
        mode_(mode),
        logged_(logged),
        flips_(std::move(flips)),
        view_(std::move(view)) {}

  std::string Name() const override { return name_; }

  void Redo(Session& s, Change& c) override {
    Store& st = s.store;
    for (Flip f : flips_) Flag(st, f) = NewValue(mode_, FlipOld(f));
    Lines(s, false, c.log);
    Describe(c);
  }

  void Undo(Session& s, Change& c) override {
    Lines(s, true, c.log);
    Store& st = s.store;
    for (auto it = flips_.rbegin(); it != flips_.rend(); ++it) Flag(st, *it) = FlipOld(*it);
    Describe(c);
  }

  size_t Bytes() const override {
    return sizeof(*this) + flips_.capacity() * sizeof(Flip) +
           (view_.cells.size() + view_.linkRows.size() + view_.numberRows.size()) * 8;
  }

 private:
  uint8_t& Flag(Store& st, Flip f) const {
    TAreaRec& a = st.Area(static_cast<int>(FlipArea(f)));
    return target_ == Target::Passthru ? a.Passthru : a.Links[FlipSlot(f)].ReadOnly;
  }

  // One line per flip, naming the state the command gives it (so the undo's lines are the
  // command's own), in the order of the flips or the reverse. Built side by side for a hub's
  // selection, and not at all when nothing is logged.
  void Lines(const Session& s, bool reversed, LogLines& log) const {
    if (!logged_ || !s.log.enabled()) return;
    const size_t n = flips_.size();
    const size_t shares = n >= 50000 ? WorkerCount(8) : 1;
    std::vector<std::string> pieces(shares);
    RunSideBySide(shares, [&](size_t k) {
      const size_t from = n * k / shares, to = n * (k + 1) / shares;
      std::string& out = pieces[k];
      out.reserve((to - from) * 64);
      for (size_t i = from; i < to; ++i) Line(s, flips_[reversed ? n - 1 - i : i], out);
    });
    for (size_t k = 0; k < shares; ++k)
      log.AddPiece(std::move(pieces[k]), n * (k + 1) / shares - n * k / shares);
  }

  void Line(const Session& s, Flip f, std::string& out) const {
    const TAreaRec& a = s.store.Area(static_cast<int>(FlipArea(f)));
    const bool on = NewValue(mode_, FlipOld(f)) != 0;
    if (target_ == Target::Passthru) {
      out += on ? "Set passthru " : "Clear passthru ";
    } else {
      out += on ? "Set R/O link " : "Clear R/O link ";
      char buf[kAddrTextMax];
      out.append(buf, PutAddrFull(buf, a.Links[FlipSlot(f)], s.settings.PointZero));
      out += " echoarea ";
    }
    out += a.Tag;
    out += '\n';
  }

  void Describe(Change& c) const {
    if (flips_.empty()) return;
    c.TouchSquish();
    if (target_ == Target::ReadOnly) c.links = true;
    c.view = view_;
  }

  std::string name_;
  Target target_;
  FlagMode mode_;
  bool logged_;
  std::vector<Flip> flips_;
  ViewRefresh view_;
};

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

Change Run(Session& s, History& h, std::string name, Target target, FlagMode mode,
           std::vector<Flip> flips, ViewRefresh view, bool logged = true) {
  if (flips.empty()) return {};
  return h.Do(s, std::make_unique<FlagFlips>(std::move(name), target, mode, logged,
                                             std::move(flips), std::move(view)));
}

// The areas of the flips as spans of neighbouring areas, for the repaint.
std::vector<AreaSpan> SpansOf(const Store& st, const std::vector<Flip>& flips) {
  std::vector<uint8_t> touched(static_cast<size_t>(st.AreaCount()), 0);
  for (Flip f : flips) touched[FlipArea(f)] = 1;
  std::vector<AreaSpan> spans;
  for (int a = 0; a < st.AreaCount(); ++a) {
    if (!touched[static_cast<size_t>(a)]) continue;
    if (!spans.empty() && spans.back().last == a - 1)
      spans.back().last = a;
    else
      spans.push_back({a, a});
  }
  return spans;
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
  ViewRefresh view;
  view.refillLinks = true;
  view.linkRows = SpansOf(s.store, flips);
  return Run(s, h, std::move(name), Target::ReadOnly, mode, std::move(flips), std::move(view));
}

}  // namespace

Change ToggleReadOnly(Session& s, History& h, SlotRef sub) {
  const Store& st = s.store;
  if (!ValidArea(st, sub.area)) return {};
  const TListLink& links = st.Area(sub.area).Links;
  if (sub.slot < 0 || sub.slot >= static_cast<int>(links.size())) return {};
  ViewRefresh view;
  view.cells.push_back(sub);
  return Run(s, h, "Toggle R/O", Target::ReadOnly, FlagMode::Change,
             {MakeFlip(static_cast<size_t>(sub.area), static_cast<size_t>(sub.slot),
                       links[static_cast<size_t>(sub.slot)].ReadOnly)},
             std::move(view));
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
  ViewRefresh view;
  if (!flips.empty()) view.linkRows.push_back({first, last});
  return Run(s, h, SelectionName(mode, "R/O"), Target::ReadOnly, mode, std::move(flips),
             std::move(view));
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
  std::vector<Flip> flips = Joined(std::move(found));
  ViewRefresh view;
  if (!flips.empty())
    view.linkRows.push_back(
        {static_cast<int>(FlipArea(flips.front())), static_cast<int>(FlipArea(flips.back()))});
  return Run(s, h, readOnly ? "Set R/O of link" : "Clear R/O of link", Target::ReadOnly,
             readOnly ? FlagMode::Set : FlagMode::Clear, std::move(flips), std::move(view),
             /*logged=*/false);
}

Change TogglePassthru(Session& s, History& h, int area) {
  if (!ValidArea(s.store, area)) return {};
  ViewRefresh view;
  view.numberRows.push_back({area, area});
  return Run(s, h, "Toggle passthru", Target::Passthru, FlagMode::Change,
             {MakeFlip(static_cast<size_t>(area), 0, s.store.Area(area).Passthru)},
             std::move(view));
}

Change PassthruInAreas(Session& s, History& h, FlagMode mode, AreaSpan span) {
  const Store& st = s.store;
  const int first = std::max(span.first, 0), last = std::min(span.last, st.AreaCount() - 1);
  std::vector<Flip> flips;
  for (int i = first; i <= last; ++i)
    flips.push_back(MakeFlip(static_cast<size_t>(i), 0, st.Area(i).Passthru));
  ViewRefresh view;
  if (!flips.empty()) view.numberRows.push_back({first, last});
  return Run(s, h, SelectionName(mode, "Passthru"), Target::Passthru, mode, std::move(flips),
             std::move(view));
}

}  // namespace tv::ops
