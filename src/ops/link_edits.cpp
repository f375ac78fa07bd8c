// Link edits: links inserted into, removed from and readdressed in the link lists of any number
// of areas. An area's Links stay in address order. Also the one place that knows a link's group
// access and reads the answer of an address dialog.
#include <algorithm>

#include "ops/primitives.h"
#include "sys/ascii.h"

namespace tv::ops {

std::string NotAnAddressText(const std::string& text) {
  return "\"" + text + "\" is not valid FIDO-address";
}

std::string AlreadySubscribedText(const std::string& link, const std::string& tag) {
  return "Link " + link + " is already subscribed to echoarea " + tag;
}

uint8_t GroupAccess(const TLinkRec& link, int g) {
  const uint8_t own = link.Groups[static_cast<size_t>(g)];
  if (own != 0) return own;
  return HasAllGroups(link) ? 1 : 0;
}

bool JoinsReadOnly(const Store& st, const TAreaRec& area, const TFidoAddr& link) {
  if (area.Group < 'A' || area.Group > 'Z') return false;
  const TLinkRec* rec = st.LinkList.Find(link);
  return rec && GroupAccess(*rec, area.Group - 'A') == 2;
}

namespace {

bool Holds(const TListLink& links, const TFidoAddr& a) {
  return std::any_of(links.begin(), links.end(), [&](const TAreaLink& l) { return l.Addr() == a; });
}

}  // namespace

LinkAnswer ReadLinkAnswer(const Session& s, const std::string& text, const TAreaRec* area) {
  LinkAnswer a{ParseLink(TrimBlanks(text), s.store.MainAddr), {}};
  if (a.link.IsInvalid())
    a.refused = NotAnAddressText(text);
  else if (area && Holds(area->Links, a.link))
    a.refused = AlreadySubscribedText(AddrFull(a.link, s.settings.PointZero), area->Tag);
  return a;
}

namespace {

// Where `a` goes in a list sorted by CompareAddr: after the entries that do not sort after it.
size_t SortedSlot(const TListLink& links, const TFidoAddr& a) {
  return static_cast<size_t>(
      std::upper_bound(links.begin(), links.end(), a,
                       [](const TFidoAddr& x, const TAreaLink& y) { return AddrLess(x, y); }) -
      links.begin());
}

LinksEdit Inverse(LinksEdit e) {
  switch (e) {
    case LinksEdit::Added:
      return LinksEdit::Removed;
    case LinksEdit::Removed:
      return LinksEdit::Added;
    case LinksEdit::Readdressed:
      break;
  }
  return LinksEdit::Readdressed;
}

class LinkEditsStep final : public Step {
 public:
  LinkEditsStep(std::vector<LinkEdit> edits, bool logged)
      : edits_(std::move(edits)), logged_(logged) {}

  void Redo(Session& s, Change& c) override {
    Store& st = s.store;
    before_ = {st.MaxLinks, st.MaxPassive, st.MaxTagLen};
    done_.assign(edits_.size(), Done{});
    for (size_t i = 0; i < edits_.size(); ++i) {
      const LinkEdit& e = edits_[i];
      if (e.area < 0 || e.area >= st.AreaCount()) continue;
      TAreaRec& area = st.Area(e.area);
      TListLink& list =
          e.passive && e.kind == LinkEdit::Kind::Remove ? area.PassiveLinks : area.Links;
      Done& d = done_[i];
      if (e.kind != LinkEdit::Kind::Insert) {
        if (e.slot < 0 || e.slot >= static_cast<int>(list.size())) continue;
        d.old = list[static_cast<size_t>(e.slot)];
        list.erase(list.begin() + e.slot);
      }
      if (e.kind != LinkEdit::Kind::Remove) {
        TAreaLink entry = e.entry;
        if (e.kind == LinkEdit::Kind::Readdress) entry.ReadOnly = d.old.ReadOnly;
        d.at = SortedSlot(list, entry);
        list.insert(list.begin() + static_cast<long>(d.at), entry);
        d.now = entry;
      }
      d.made = true;
      if (e.kind == LinkEdit::Kind::Insert && st.RaiseMaxima(area)) c.columns = true;
    }
    Describe(s, c, false);
  }

  void Undo(Session& s, Change& c) override {
    Describe(s, c, true);
    Store& st = s.store;
    for (size_t i = edits_.size(); i-- > 0;) {
      const LinkEdit& e = edits_[i];
      const Done& d = done_[i];
      if (!d.made) continue;
      TAreaRec& area = st.Area(e.area);
      TListLink& list =
          e.passive && e.kind == LinkEdit::Kind::Remove ? area.PassiveLinks : area.Links;
      if (e.kind != LinkEdit::Kind::Remove) list.erase(list.begin() + static_cast<long>(d.at));
      if (e.kind != LinkEdit::Kind::Insert) list.insert(list.begin() + e.slot, d.old);
    }
    if (st.MaxLinks != before_[0] || st.MaxPassive != before_[1]) c.columns = true;
    st.MaxLinks = before_[0];
    st.MaxPassive = before_[1];
    st.MaxTagLen = before_[2];
  }

  size_t Bytes() const override {
    return sizeof(*this) + edits_.capacity() * sizeof(LinkEdit) + done_.capacity() * sizeof(Done);
  }

  std::optional<FileEdits> InFileTerms(Session& s) override {
    FileEdits out;
    for (size_t i = 0; i < edits_.size(); ++i) {
      const LinkEdit& e = edits_[i];
      const Done& d = done_[i];
      if (!d.made) continue;
      FileEdit f;
      f.tag = s.store.Area(e.area).Tag;
      switch (e.kind) {
        case LinkEdit::Kind::Insert:
          f.kind = FileEdit::Kind::Subscribe;
          f.link = d.now.Addr();
          f.on = d.now.ReadOnly != 0;
          break;
        case LinkEdit::Kind::Remove:
          f.kind = e.passive ? FileEdit::Kind::Unpassive : FileEdit::Kind::Unsubscribe;
          f.link = d.old.Addr();
          break;
        case LinkEdit::Kind::Readdress:
          f.kind = FileEdit::Kind::Readdress;
          f.link = d.old.Addr();
          f.to = d.now.Addr();
          break;
      }
      out.push_back(std::move(f));
    }
    return out;
  }

 private:
  // What an edit did on its first run, so that its undo and its lines follow it.
  struct Done {
    bool made = false;
    size_t at = 0;  // where the new entry went (Insert, Readdress)
    TAreaLink old;  // the entry taken out (Remove, Readdress)
    TAreaLink now;  // the entry put in (Insert, Readdress)
  };

  // The lines, facts and sides of the edits made, in their order or (`undo`) the reverse.
  void Describe(const Session& s, Change& c, bool undo) const {
    const bool pz = s.settings.PointZero;
    for (size_t k = 0; k < edits_.size(); ++k) {
      const size_t i = undo ? edits_.size() - 1 - k : k;
      const LinkEdit& e = edits_[i];
      const Done& d = done_[i];
      if (!d.made) continue;
      const TAreaRec& area = s.store.Area(e.area);
      LinksEdit fact = LinksEdit::Readdressed;
      switch (e.kind) {
        case LinkEdit::Kind::Insert:
          if (logged_) c.log.Add({"Add link ", AddrFull(d.now, pz), " area ", area.Tag});
          fact = LinksEdit::Added;
          break;
        case LinkEdit::Kind::Remove:
          if (logged_ && !e.passive) c.log.Add({"Delete link ", AddrFull(d.old, pz)});
          fact = LinksEdit::Removed;
          break;
        case LinkEdit::Kind::Readdress:
          if (logged_)
            c.log.Add({"Change link ", AddrFull(d.old, pz), " to ", AddrFull(d.now, pz)});
          break;
      }
      c.NoteLinks(e.area, undo ? Inverse(fact) : fact, e.passive);
      if (!e.passive) {
        c.TouchSquish();
      } else {
        c.TouchSqa();
        // The area's squish.cfg line lists its passive links after "-y" too.
        if (area.HasPassiveFlag) c.TouchSquish();
      }
    }
  }

  std::vector<LinkEdit> edits_;
  bool logged_;
  std::vector<Done> done_;
  std::array<int, 3> before_{};  // MaxLinks, MaxPassive, MaxTagLen before the first run
};

}  // namespace

std::unique_ptr<Step> LinkEdits(std::vector<LinkEdit> edits, bool logged) {
  return std::make_unique<LinkEditsStep>(std::move(edits), logged);
}

}  // namespace tv::ops
