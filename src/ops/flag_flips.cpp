// Flag flips: read-only marks of subscriptions and areas' passthru. A step keeps where each flag
// is and what it was, in one word per flag.
#include <algorithm>

#include "ops/primitives.h"
#include "sys/parallel.h"

namespace tv::ops {
namespace {

// Change mode turns any nonzero old value into 0, so the result is always 0 or 1.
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

// The areas of the flips as spans of neighbouring areas.
std::vector<AreaSpan> SpansOf(const std::vector<Flip>& flips) {
  // Marks each touched area in a table up to the highest index, then joins neighbours, so the
  // flips may come in any order and repeat an area. Flips in areas 2, 5, 3 and 2 give the spans
  // 2..3 and 5..5.
  size_t last = 0;
  for (Flip f : flips) last = std::max(last, FlipArea(f));
  std::vector<uint8_t> touched(flips.empty() ? 0 : last + 1, 0);
  for (Flip f : flips) touched[FlipArea(f)] = 1;
  std::vector<AreaSpan> spans;
  for (size_t i = 0; i < touched.size(); ++i) {
    if (!touched[i]) continue;
    const int a = static_cast<int>(i);
    if (!spans.empty() && spans.back().last == a - 1)
      spans.back().last = a;
    else
      spans.push_back({a, a});
  }
  return spans;
}

class FlagFlipsStep final : public Step {
 public:
  FlagFlipsStep(FlagTarget target, FlagMode mode, std::vector<Flip> flips, bool logged)
      : target_(target),
        mode_(mode),
        logged_(logged),
        flips_(std::move(flips)),
        spans_(SpansOf(flips_)) {}

  void Redo(Session& s, Change& c) override {
    Store& st = s.store;
    // The new value comes from the old one kept in the flip, not from the store, so a redo in
    // Change mode gives what the first run gave.
    for (Flip f : flips_) Flag(st, f) = NewValue(mode_, FlipOld(f));
    Lines(s, false, c.log);
    Describe(c);
  }

  void Undo(Session& s, Change& c) override {
    Lines(s, true, c.log);
    Store& st = s.store;
    // Backwards, so that a flag listed twice ends with the value its first flip recorded.
    for (auto it = flips_.rbegin(); it != flips_.rend(); ++it) Flag(st, *it) = FlipOld(*it);
    Describe(c);
  }

  size_t Bytes() const override {
    return sizeof(*this) + flips_.capacity() * sizeof(Flip) + spans_.capacity() * sizeof(AreaSpan);
  }

  // Reads the flags and tags from the store as it stands, so it must be called while the store is
  // as this step left it, before later steps' effects are back or this one is undone.
  std::optional<FileEdits> InFileTerms(Session& s) override {
    FileEdits out;
    out.reserve(flips_.size());
    for (Flip f : flips_) {
      const TAreaRec& a = s.store.Area(static_cast<int>(FlipArea(f)));
      FileEdit e;
      e.tag = a.Tag;
      if (target_ == FlagTarget::Passthru) {
        e.kind = FileEdit::Kind::Passthru;
        e.on = a.Passthru != 0;
      } else {
        e.kind = FileEdit::Kind::ReadOnly;
        const TAreaLink& l = a.Links[FlipSlot(f)];
        e.link = l.Addr();
        e.on = l.ReadOnly != 0;
      }
      out.push_back(std::move(e));
    }
    return out;
  }

 private:
  uint8_t& Flag(Store& st, Flip f) const {
    TAreaRec& a = st.Area(static_cast<int>(FlipArea(f)));
    return target_ == FlagTarget::Passthru ? a.Passthru : a.Links[FlipSlot(f)].ReadOnly;
  }

  // One line per flip, naming the state the step gives it (so the undo's lines are the step's
  // own), in the order of the flips or the reverse. Built side by side for a hub's selection,
  // and not at all when nothing is logged.
  void Lines(const Session& s, bool reversed, LogLines& log) const {
    if (!logged_ || !s.log.enabled()) return;
    const size_t n = flips_.size();
    // Small selections stay on one share. With 50000 flips and 3 shares the bounds are 0, 16666,
    // 33333 and 50000: multiplying before dividing leaves no gap or overlap, and the last share
    // ends at n.
    const size_t shares = n >= 50000 ? WorkerCount(8) : 1;
    std::vector<std::string> pieces(shares);
    // Each share writes only its own element of `pieces`, so no lock is needed; the store is only
    // read meanwhile.
    RunSideBySide(shares, [&](size_t k) {
      const size_t from = n * k / shares, to = n * (k + 1) / shares;
      std::string& out = pieces[k];
      out.reserve((to - from) * 64);
      for (size_t i = from; i < to; ++i) Line(s, flips_[reversed ? n - 1 - i : i], out);
    });
    // Joined in share order, which keeps the lines in sequence whichever share finishes first.
    // With no flips the single piece counts 0 lines and AddPiece drops it.
    for (size_t k = 0; k < shares; ++k)
      log.AddPiece(std::move(pieces[k]), n * (k + 1) / shares - n * k / shares);
  }

  void Line(const Session& s, Flip f, std::string& out) const {
    const TAreaRec& a = s.store.Area(static_cast<int>(FlipArea(f)));
    const bool on = NewValue(mode_, FlipOld(f)) != 0;
    if (target_ == FlagTarget::Passthru) {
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

  // Without flips the Change stays untouched, so this step alone gives the history nothing to
  // keep. The spans are appended, as the Change may already hold facts from other steps. Read-only
  // marks go to markAreas, which makes the link index stale; passthru goes to flagAreas, which
  // does not.
  void Describe(Change& c) const {
    if (flips_.empty()) return;
    c.TouchSquish();
    std::vector<AreaSpan>& facts = target_ == FlagTarget::ReadOnly ? c.markAreas : c.flagAreas;
    facts.insert(facts.end(), spans_.begin(), spans_.end());
  }

  FlagTarget target_;
  FlagMode mode_;
  bool logged_;
  std::vector<Flip> flips_;
  std::vector<AreaSpan> spans_;
};

}  // namespace

std::unique_ptr<Step> FlagFlips(FlagTarget target, FlagMode mode, std::vector<Flip> flips,
                                bool logged) {
  return std::make_unique<FlagFlipsStep>(target, mode, std::move(flips), logged);
}

}  // namespace tv::ops
