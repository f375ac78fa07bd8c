// Link subscription in one area: insert a link, remove links and passive links, change a
// link's address. An area's Links stay in address order and hold each address at most once.
// A link the store has no record for gets one at once (as the link index would give it), so
// that undoing the command takes the record back too and the files come out as before.
#include <algorithm>

#include "ops/commands.h"

namespace tv::ops {

std::string NotAnAddressText(const std::string& text) {
  return "\"" + text + "\" is not valid FIDO-address";
}

std::string AlreadySubscribedText(const std::string& link, const std::string& tag) {
  return "Link " + link + " is already subscribed to echoarea " + tag;
}

namespace {

std::string_view TrimBlanks(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

bool Holds(const TListLink& links, const TFidoAddr& a) {
  return std::any_of(links.begin(), links.end(), [&](const TAreaLink& l) { return l.Addr() == a; });
}

// Where `a` goes in a list sorted by CompareAddr: after the entries that do not sort after it.
size_t SortedSlot(const TListLink& links, const TFidoAddr& a) {
  return static_cast<size_t>(
      std::upper_bound(links.begin(), links.end(), a,
                       [](const TFidoAddr& x, const TAreaLink& y) { return AddrLess(x, y); }) -
      links.begin());
}

// The link's access to group letter `g` (0..25): 0 none, 1 full, 2 read-only. A '*' in its
// group string, or no group string (the default node groups), gives full access to the groups
// its letters do not name.
uint8_t GroupAccess(const TLinkRec& l, int g) {
  const uint8_t own = l.Groups[static_cast<size_t>(g)];
  if (own != 0) return own;
  return HasAllGroups(l) ? 1 : 0;
}

// The answer of an address dialog read against the main address, or the refusal's text.
struct Answer {
  TAreaLink link;
  std::string refused;
};

Answer ReadAnswer(const Session& s, const TAreaRec& area, const std::string& text) {
  Answer a{ParseLink(TrimBlanks(text), s.store.MainAddr), {}};
  if (a.link.IsInvalid())
    a.refused = NotAnAddressText(text);
  else if (Holds(area.Links, a.link))
    a.refused = AlreadySubscribedText(AddrFull(a.link, s.settings.PointZero), area.Tag);
  return a;
}

// A record for a subscribed address that LinkList lacks, and taking it back.
class LinkRecord {
 public:
  explicit LinkRecord(const Store& st, const TFidoAddr& a)
      : addr_(a), creates_(!st.LinkList.Find(a)) {}
  void Make(Store& st, Change& c) const {
    if (!creates_) return;
    auto rec = std::make_unique<TLinkRec>();
    rec->Addr = TAreaLink(addr_);
    st.LinkList.Add(std::move(rec));
    c.addedLinks.push_back(addr_);
  }
  void Take(Store& st) const {
    if (!creates_) return;
    if (const int i = st.LinkList.IndexOf(addr_); i >= 0) st.LinkList.RemoveAt(i);
  }

 private:
  TFidoAddr addr_;
  bool creates_;
};

// What Insert and Change Address share: one area, perhaps a link record of their own, their
// log line, and the maxima an undo puts back.
class OneAreaStep : public Step {
 protected:
  OneAreaStep(const Session& s, int area, const TFidoAddr& added, std::string line)
      : area_(area), record_(s.store, added), line_(std::move(line)) {}

  TListLink& Links(Session& s) const { return s.store.Area(area_).Links; }
  // Before the change is made, and once it is made (the row's link cells are rewritten).
  void Begin(const Session& s) { before_ = Maxima::Of(s.store); }
  void Made(Session& s, Change& c, bool withPassive) const {
    record_.Make(s.store, c);
    c.view.rewrites.push_back({area_, withPassive});
    Describe(c);
  }
  // Once the change is taken back (the grid is refilled: the row shrinks or moves its cells).
  void TakenBack(Session& s, Change& c) const {
    record_.Take(s.store);
    c.restore = before_;
    c.view.refillAreas = true;
    Describe(c);
  }

  int area_;

 private:
  void Describe(Change& c) const {
    c.log.Add({line_});
    c.TouchSquish();
    c.links = true;
  }

  LinkRecord record_;
  std::string line_;
  Maxima before_;
};

class InsertStep final : public OneAreaStep {
 public:
  InsertStep(const Session& s, int area, TAreaLink entry)
      : OneAreaStep(s, area, entry,
                    "Add link " + AddrFull(entry, s.settings.PointZero) + " area " +
                        s.store.Area(area).Tag),
        entry_(entry) {}

  std::string Name() const override { return "Insert link"; }

  void Redo(Session& s, Change& c) override {
    Begin(s);
    TListLink& links = Links(s);
    slot_ = SortedSlot(links, entry_);
    links.insert(links.begin() + static_cast<long>(slot_), entry_);
    c.grownAreas.push_back(area_);
    Made(s, c, true);
  }

  void Undo(Session& s, Change& c) override {
    TListLink& links = Links(s);
    links.erase(links.begin() + static_cast<long>(slot_));
    TakenBack(s, c);
  }

 private:
  TAreaLink entry_;
  size_t slot_ = 0;
};

class ChangeAddressStep final : public OneAreaStep {
 public:
  ChangeAddressStep(const Session& s, SlotRef sub, TAreaLink entry)
      : OneAreaStep(s, sub.area, entry,
                    "Change link " +
                        AddrFull(s.store.Area(sub.area).Links[static_cast<size_t>(sub.slot)],
                                 s.settings.PointZero) +
                        " to " + AddrFull(entry, s.settings.PointZero)),
        oldSlot_(static_cast<size_t>(sub.slot)),
        old_(s.store.Area(sub.area).Links[oldSlot_]),
        new_(entry) {
    new_.ReadOnly = old_.ReadOnly;
  }

  std::string Name() const override { return "Change address"; }

  void Redo(Session& s, Change& c) override {
    Begin(s);
    TListLink& links = Links(s);
    links.erase(links.begin() + static_cast<long>(oldSlot_));
    newSlot_ = SortedSlot(links, new_);
    links.insert(links.begin() + static_cast<long>(newSlot_), new_);
    Made(s, c, false);
  }

  void Undo(Session& s, Change& c) override {
    TListLink& links = Links(s);
    links.erase(links.begin() + static_cast<long>(newSlot_));
    links.insert(links.begin() + static_cast<long>(oldSlot_), old_);
    TakenBack(s, c);
  }

 private:
  size_t oldSlot_;
  TAreaLink old_;
  TAreaLink new_;
  size_t newSlot_ = 0;
};

class DeleteStep final : public Step {
 public:
  explicit DeleteStep(std::vector<Removal> removals) : wanted_(std::move(removals)) {}

  std::string Name() const override { return "Delete links"; }

  // Removes what still exists of the wanted entries, in their order, and keeps what it removed.
  void Redo(Session& s, Change& c) override {
    Store& st = s.store;
    done_.clear();
    for (const Removal& r : wanted_) {
      if (r.area < 0 || r.area >= st.AreaCount()) continue;
      TListLink& list = List(st, r);
      if (r.slot < 0 || r.slot >= static_cast<int>(list.size())) continue;
      done_.push_back({r, list[static_cast<size_t>(r.slot)]});
      list.erase(list.begin() + r.slot);
    }
    Describe(s, c, done_.begin(), done_.end());
  }

  void Undo(Session& s, Change& c) override {
    Store& st = s.store;
    for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
      TListLink& list = List(st, it->where);
      list.insert(list.begin() + it->where.slot, it->entry);
    }
    Describe(s, c, done_.rbegin(), done_.rend());
  }

  size_t Bytes() const override {
    return sizeof(*this) + (wanted_.capacity() + done_.capacity()) * sizeof(Done);
  }

 private:
  struct Done {
    Removal where;
    TAreaLink entry;
  };

  static TListLink& List(Store& st, const Removal& r) {
    TAreaRec& a = st.Area(r.area);
    return r.passive ? a.PassiveLinks : a.Links;
  }

  template <class It>
  void Describe(const Session& s, Change& c, It first, It last) const {
    for (It it = first; it != last; ++it) {
      if (!it->where.passive) {
        c.log.Add({"Delete link ", AddrFull(it->entry, s.settings.PointZero)});
        c.TouchSquish();
        c.links = true;
      } else {
        c.TouchSqa();
        // The area's squish.cfg line lists its passive links after "-y" too.
        if (s.store.Area(it->where.area).HasPassiveFlag) c.TouchSquish();
      }
      c.view.refillAreas = true;
    }
  }

  std::vector<Removal> wanted_;
  std::vector<Done> done_;
};

}  // namespace

Change InsertLink(Session& s, History& h, int area, const std::string& answer) {
  if (area < 0 || area >= s.store.AreaCount()) return {};
  const TAreaRec& a = s.store.Area(area);
  Answer ans = ReadAnswer(s, a, answer);
  if (!ans.refused.empty()) return Refused(std::move(ans.refused));
  // A link that may only read the area's group gets a read-only subscription.
  if (a.Group >= 'A' && a.Group <= 'Z') {
    const TLinkRec* rec = s.store.LinkList.Find(ans.link);
    if (rec && GroupAccess(*rec, a.Group - 'A') == 2) ans.link.ReadOnly = 1;
  }
  return h.Do(s, std::make_unique<InsertStep>(s, area, ans.link));
}

Change DeleteLinks(Session& s, History& h, const std::vector<Removal>& removals) {
  if (removals.empty()) return {};
  return h.Do(s, std::make_unique<DeleteStep>(removals));
}

Change ChangeLinkAddress(Session& s, History& h, SlotRef sub, const std::string& answer) {
  if (sub.area < 0 || sub.area >= s.store.AreaCount()) return {};
  const TAreaRec& a = s.store.Area(sub.area);
  if (sub.slot < 0 || sub.slot >= static_cast<int>(a.Links.size())) return {};
  const TAreaLink& old = a.Links[static_cast<size_t>(sub.slot)];
  if (ParseLink(TrimBlanks(answer), s.store.MainAddr).Addr() == old.Addr()) return {};
  Answer ans = ReadAnswer(s, a, answer);
  if (!ans.refused.empty()) return Refused(std::move(ans.refused));
  return h.Do(s, std::make_unique<ChangeAddressStep>(s, sub, ans.link));
}

}  // namespace tv::ops
