/*
 * Turns a list of file-level edits, which name areas by tag and links by address, back into
 * primitive steps against the current store. Replay runs a Replayer over the edits. For each one,
 * or each run of flag flips, it looks up the present index and slot, drops edits that already
 * hold, reports those that do not fit, and carries out a step for the rest. Steps take effect at
 * once, so later edits see the results of earlier ones. The finished steps and the Change they
 * filled then go to the history as one command; ReplayCommands does this once per command.
 */
#include "ops/replay.h"

#include <array>
#include <unordered_map>

#include "ops/primitives.h"

namespace tv::ops {
namespace {

using Kind = FileEdit::Kind;

class Replayer {
 public:
  Replayer(Session& s, std::vector<std::string>& missed) : s_(s), missed_(missed) {}

  void Run(const FileEdits& edits) {
    for (size_t i = 0; i < edits.size();) {
      const Kind k = edits[i].kind;
      if (k == Kind::ReadOnly || k == Kind::Passthru) {
        // A run of flags becomes one step: flags move nothing, and a hub's selection is a
        // million of them.
        size_t end = i;
        while (end < edits.size() && edits[end].kind == k) ++end;
        Flags(edits, i, end);
        i = end;
      } else {
        One(edits[i++]);
      }
    }
  }

  // These steps have already been carried out, in this order; Replay moves them into the Composite
  // after Run.
  std::vector<std::unique_ptr<Step>> steps;
  Change change;

 private:
  // The step runs before it is kept, because the next edit finds its indices and slots in the
  // store as this one leaves it. All steps add to the same change.
  void Make(std::unique_ptr<Step> step) {
    step->Redo(s_, change);
    steps.push_back(std::move(step));
  }
  void Miss(const FileEdit& e, const std::string& why) {
    const std::string what = e.kind == Kind::DefaultGroups ? std::string("sqafix.cfg")
                             : e.tag.empty()               ? AddrFull(e.link, s_.settings.PointZero)
                                                           : e.tag;
    missed_.push_back(what + ": " + why);
  }

  // The index of the area tagged `tag`, or -1.
  int AreaIndex(const std::string& tag) {
    // The index is built on the first lookup after it was emptied. When two areas share a tag,
    // emplace keeps the first, so the lower index is found.
    if (byTag_.empty()) {
      for (int i = 0; i < s_.store.AreaCount(); ++i) byTag_.emplace(s_.store.Area(i).Tag, i);
    }
    auto it = byTag_.find(tag);
    return it == byTag_.end() ? -1 : it->second;
  }
  // Must follow each step that inserts, removes or reorders areas; otherwise later lookups would
  // return the old indices. Steps on links, flags or fields leave the indices alone and need no
  // call.
  void AreasMoved() { byTag_.clear(); }

  static int SlotOf(const TListLink& links, const TFidoAddr& a) {
    for (size_t j = 0; j < links.size(); ++j)
      if (links[j].Addr() == a) return static_cast<int>(j);
    return -1;
  }

  // Handles the edits from `from` up to but not including `to`, all of one kind, so the first one
  // tells which flag is meant. An edit that finds no area or subscription is reported and the
  // others go on.
  void Flags(const FileEdits& edits, size_t from, size_t to) {
    const bool passthru = edits[from].kind == Kind::Passthru;
    std::vector<Flip> flips;
    for (size_t i = from; i < to; ++i) {
      const FileEdit& e = edits[i];
      const int a = AreaIndex(e.tag);
      if (a < 0) {
        Miss(e, "no such area");
        continue;
      }
      TAreaRec& area = s_.store.Area(a);
      if (passthru) {
        if ((area.Passthru != 0) != e.on) flips.push_back(MakeFlip(a, 0, area.Passthru));
        continue;
      }
      const int slot = SlotOf(area.Links, e.link);
      if (slot < 0) {
        Miss(e, "no subscription of " + AddrFull(e.link, s_.settings.PointZero));
        continue;
      }
      const uint8_t ro = area.Links[static_cast<size_t>(slot)].ReadOnly;
      if ((ro != 0) != e.on) flips.push_back(MakeFlip(a, static_cast<size_t>(slot), ro));
    }
    // Only the flags that differ are flipped, each to the value the edit names.
    if (!flips.empty())
      Make(FlagFlips(passthru ? FlagTarget::Passthru : FlagTarget::ReadOnly, FlagMode::Change,
                     std::move(flips), false));
  }

  void Links(const FileEdit& e, int area) {
    TAreaRec& a = s_.store.Area(area);
    const std::string link = AddrFull(e.link, s_.settings.PointZero);
    switch (e.kind) {
      case Kind::Subscribe: {
        if (SlotOf(a.Links, e.link) >= 0) return;  // the other program made it too
        // A link without a record gets one with just its address before the subscription is made.
        // Both steps belong to the same command, so undoing it takes both back.
        if (!s_.store.LinkList.Find(e.link)) {
          auto rec = std::make_unique<TLinkRec>();
          rec->Addr = TAreaLink(e.link);
          Make(AddLinkRecord(std::move(rec)));
        }
        // The slot 0 passed below is not used: an insert finds its own place by address order.
        TAreaLink entry(e.link, e.on);
        Make(LinkEdits({{LinkEdit::Kind::Insert, area, 0, false, entry}}, false));
        return;
      }
      case Kind::Unsubscribe:
      case Kind::Unpassive: {
        const bool passive = e.kind == Kind::Unpassive;
        const int slot = SlotOf(passive ? a.PassiveLinks : a.Links, e.link);
        if (slot < 0) return;  // gone already
        Make(LinkEdits({{LinkEdit::Kind::Remove, area, slot, passive, {}}}, false));
        return;
      }
      case Kind::Readdress: {
        const int slot = SlotOf(a.Links, e.link);
        if (slot < 0) return Miss(e, "no subscription of " + link);
        if (SlotOf(a.Links, e.to) >= 0)
          return Miss(e, AddrFull(e.to, s_.settings.PointZero) + " is subscribed already");
        if (!s_.store.LinkList.Find(e.to)) {
          auto rec = std::make_unique<TLinkRec>();
          rec->Addr = TAreaLink(e.to);
          Make(AddLinkRecord(std::move(rec)));
        }
        // Only the new address is passed, since the step keeps the read-only mark the entry has
        // now.
        Make(LinkEdits({{LinkEdit::Kind::Readdress, area, slot, false, TAreaLink(e.to)}}, false));
        return;
      }
      default:
        return;
    }
  }

  // Builds the full permutation Reorder needs, with each area exactly once. With areas A B C D and
  // tags C, X, A, the unknown X is passed over, C and A come first, then B and D follow, giving 2,
  // 0, 1, 3. `placed` also stops a tag named twice from being added twice.
  void Order(const FileEdit& e) {
    std::vector<int32_t> order;
    std::vector<uint8_t> placed(static_cast<size_t>(s_.store.AreaCount()), 0);
    for (const std::string& tag : e.tags) {
      const int a = AreaIndex(tag);
      if (a < 0 || placed[static_cast<size_t>(a)]) continue;
      placed[static_cast<size_t>(a)] = 1;
      order.push_back(a);
    }
    // Areas the edit does not name (another program added them) follow, in their order.
    for (int a = 0; a < s_.store.AreaCount(); ++a)
      if (!placed[static_cast<size_t>(a)]) order.push_back(a);
    bool same = true;
    for (size_t i = 0; i < order.size(); ++i) same = same && order[i] == static_cast<int32_t>(i);
    // Every area is already in its place, so no step is made.
    if (same) return;
    Make(Reorder(std::move(order)));
    AreasMoved();
  }

  // Only the fields the edit changed are made again: the other program's changes to the rest
  // of the record (a new password, say) stay.
  void EditLink(const FileEdit& e) {
    const TLinkRec* rec = s_.store.LinkList.Find(e.link);
    if (!e.record || !e.was || !rec) return Miss(e, "no such link");
    const LinkFields now = LinkFields::Of(*rec);
    const LinkFields to = LinkFields::Of(*e.record);
    const LinkFields was = LinkFields::Of(*e.was);
    // Starts from the record as it stands and takes over just what differs between `was` and `to`.
    // If the edit changed the name and another program has since changed the password, the result
    // has the edit's name and the new password.
    LinkFields f = now;
    if (to.Name != was.Name) f.Name = to.Name;
    // The password and its source are carried over together, so that one never comes from the edit
    // and the other from the present record. The three group fields below are treated the same
    // way.
    if (to.Password != was.Password || to.PwdSource != was.PwdSource) {
      f.Password = to.Password;
      f.PwdSource = to.PwdSource;
    }
    if (to.AllGroups != was.AllGroups || to.Groups != was.Groups ||
        to.NoGroupString != was.NoGroupString) {
      f.AllGroups = to.AllGroups;
      f.Groups = to.Groups;
      f.NoGroupString = to.NoGroupString;
    }
    if (to.Options != was.Options) f.Options = to.Options;
    if (!(f == now)) Make(EditLinkRecord(e.link, std::move(f)));
  }

  void One(const FileEdit& e) {
    switch (e.kind) {
      case Kind::ReadOnly:
      case Kind::Passthru:
        return;  // in runs, by Flags
      case Kind::Subscribe:
      case Kind::Unsubscribe:
      case Kind::Unpassive:
      case Kind::Readdress: {
        const int a = AreaIndex(e.tag);
        if (a < 0) return Miss(e, "no such area");
        return Links(e, a);
      }
      case Kind::Group: {
        const int a = AreaIndex(e.tag);
        if (a < 0) return Miss(e, "no such area");
        if (s_.store.Area(a).Group != e.group) Make(SetGroups({{a, e.group}}));
        return;
      }
      case Kind::AddArea: {
        if (!e.area || AreaIndex(e.tag) >= 0) return Miss(e, "the area is there already");
        const int after = e.after.empty() ? -1 : AreaIndex(e.after);
        // No `after` tag means the front: -1 + 1 gives 0. A tag found at index 4 gives 5. A tag
        // that is no longer there puts the area at the end.
        const int at = after >= 0 || e.after.empty() ? after + 1 : s_.store.AreaCount();
        std::vector<std::pair<int, std::unique_ptr<TAreaRec>>> areas;
        areas.emplace_back(at, std::make_unique<TAreaRec>(*e.area));
        Make(InsertAreas(std::move(areas)));
        AreasMoved();
        return;
      }
      case Kind::RemoveArea: {
        const int a = AreaIndex(e.tag);
        if (a < 0) return;  // gone already
        Make(RemoveAreas({a}));
        AreasMoved();
        return;
      }
      case Kind::Order:
        return Order(e);
      case Kind::AddLink: {
        if (!e.record || s_.store.LinkList.Find(e.link))
          return Miss(e, "the link is there already");
        auto rec = std::make_unique<TLinkRec>(*e.record);
        rec->AreaIdx.clear();
        rec->AreaRO.clear();
        Make(AddLinkRecord(std::move(rec)));
        return;
      }
      case Kind::RemoveLink:
        if (s_.store.LinkList.Find(e.link)) Make(RemoveLinkRecord(e.link));
        return;
      case Kind::EditLink:
        return EditLink(e);
      case Kind::Description: {
        const int a = AreaIndex(e.tag);
        if (a < 0) return Miss(e, "no such area");
        std::optional<std::string> text;
        // Without `on` the text stays nullopt, meaning no description at all, which differs from
        // an empty one.
        if (e.on) text = e.text;
        if (s_.store.Area(a).Description != text) Make(SetDescriptions({{a, std::move(text)}}));
        return;
      }
      case Kind::Purge: {
        const int a = AreaIndex(e.tag);
        if (a < 0) return Miss(e, "no such area");
        const TAreaRec& area = s_.store.Area(a);
        // The order must match that of `numbers` and `wasNumbers`, which are compared with it by
        // position, and that of the AreaPurge fields filled below.
        std::array<int32_t, 4> v = {area.MaxMsgs, area.SkipMsgs, area.MaxDays, area.SquishBase};
        const std::array<int32_t, 4> now = v;
        for (size_t k = 0; k < v.size(); ++k)
          if (e.numbers[k] != e.wasNumbers[k]) v[k] = e.numbers[k];  // only what the edit changed
        if (v != now) Make(SetPurge({{a, v[0], v[1], v[2], static_cast<uint8_t>(v[3])}}));
        return;
      }
      case Kind::DefaultGroups:
        if (!s_.store.DefaultNodeGroupsSeen) return Miss(e, "no DEFAULTNODEGROUPS statement");
        if (s_.store.DefaultNodeGroups != e.table) Make(SetDefaultNodeGroups(e.table));
        return;
    }
  }

  Session& s_;
  std::vector<std::string>& missed_;
  // Tag to area index; empty means it must be built before use.
  std::unordered_map<std::string, int> byTag_;
};

}  // namespace

Change Replay(Session& s, History& h, std::string name, const FileEdits& edits,
              std::vector<std::string>& missed) {
  Replayer r(s, missed);
  r.Run(edits);
  // Nothing needed doing, so the history gets no empty command; misses are still in `missed`.
  if (r.steps.empty()) return {};
  return h.Record(s, std::make_unique<Composite>(std::move(name), std::move(r.steps)),
                  std::move(r.change));
}

void ReplayCommands(Session& s, History& h, const std::vector<UnsavedCommand>& commands,
                    std::vector<std::string>& missed) {
  for (const UnsavedCommand& c : commands) {
    // Each command collects its own misses, so that its name is added to those alone and not to
    // ones already in `missed`.
    std::vector<std::string> own;
    Replay(s, h, c.name, c.edits, own);
    for (std::string& m : own) missed.push_back(std::move(m) + " (" + c.name + ")");
  }
}

}  // namespace tv::ops
