// Link subscription in one area: insert a link, remove links and passive links, change a
// link's address. An address the store has no link record for gets one at once (as the link
// index would give it), in the same command, so that undoing it takes the record back too and
// the files come out as before.
#include "ops/commands.h"

namespace tv::ops {
namespace {

// The record a subscription to `addr` needs, when LinkList lacks it, then the link edit.
std::unique_ptr<Composite> WithRecord(const Store& st, const char* name, const TFidoAddr& addr,
                                      LinkEdit edit) {
  std::vector<std::unique_ptr<Step>> steps;
  if (!st.LinkList.Find(addr)) {
    auto rec = std::make_unique<TLinkRec>();
    rec->Addr = TAreaLink(addr);
    steps.push_back(AddLinkRecord(std::move(rec)));
  }
  steps.push_back(LinkEdits({edit}));
  return std::make_unique<Composite>(name, std::move(steps));
}

bool ValidSlot(const Store& st, SlotRef sub) {
  return sub.area >= 0 && sub.area < st.AreaCount() && sub.slot >= 0 &&
         sub.slot < static_cast<int>(st.Area(sub.area).Links.size());
}

}  // namespace

Outcome InsertLink(Session& s, History& h, int area, const std::string& answer) {
  if (area < 0 || area >= s.store.AreaCount()) return {};
  const TAreaRec& a = s.store.Area(area);
  LinkAnswer ans = ReadLinkAnswer(s, answer, &a);
  if (!ans.refused.empty()) return Outcome::Refuse(std::move(ans.refused));
  // A link that may only read the area's group gets a read-only subscription.
  if (JoinsReadOnly(s.store, a, ans.link)) ans.link.ReadOnly = 1;
  return h.Do(s, WithRecord(s.store, "Insert link", ans.link,
                            {LinkEdit::Kind::Insert, area, 0, false, ans.link}));
}

Change DeleteLinks(Session& s, History& h, const std::vector<Removal>& removals) {
  std::vector<LinkEdit> edits;
  edits.reserve(removals.size());
  for (const Removal& r : removals)
    edits.push_back({LinkEdit::Kind::Remove, r.area, r.slot, r.passive, {}});
  if (edits.empty()) return {};
  return h.Do(s, std::make_unique<Composite>("Delete links", LinkEdits(std::move(edits))));
}

Outcome ChangeLinkAddress(Session& s, History& h, SlotRef sub, const std::string& answer) {
  if (!ValidSlot(s.store, sub)) return {};
  const TAreaRec& a = s.store.Area(sub.area);
  const TAreaLink& old = a.Links[static_cast<size_t>(sub.slot)];
  LinkAnswer ans = ReadLinkAnswer(s, answer);
  if (ans.refused.empty() && ans.link.Addr() == old.Addr()) return {};  // the same address again
  ans = ReadLinkAnswer(s, answer, &a);
  if (!ans.refused.empty()) return Outcome::Refuse(std::move(ans.refused));
  return h.Do(s, WithRecord(s.store, "Change address", ans.link,
                            {LinkEdit::Kind::Readdress, sub.area, sub.slot, false, ans.link}));
}

}  // namespace tv::ops
