// Link records added to, removed from and edited in LinkList. A record with a password is a
// NODE line of sqafix.cfg; one without is a link known from subscriptions only, which no file
// holds a line of.
#include "ops/primitives.h"

namespace tv::ops {

LinkFields LinkFields::Of(const TLinkRec& l) {
  return {l.Name, l.Password, l.PwdSource, l.AllGroups, l.Groups, l.NoGroupString, l.Options};
}

void LinkFields::Into(TLinkRec& l) const {
  l.Name = Name;
  l.Password = Password;
  l.PwdSource = PwdSource;
  l.AllGroups = AllGroups;
  l.Groups = Groups;
  l.NoGroupString = NoGroupString;
  l.Options = Options;
}

namespace {

void Touch(const TLinkRec& l, Change& c) {
  if (!l.Password.empty()) c.TouchSqa();
  c.linkRecords = true;
}

// Adds or (`adds` false) removes one record; the record is held by the step while it is out of
// the store.
class LinkRecordStep final : public Step {
 public:
  LinkRecordStep(std::unique_ptr<TLinkRec> held, TFidoAddr addr, bool adds)
      : held_(std::move(held)), addr_(addr), adds_(adds) {}

  void Redo(Session& s, Change& c) override { Run(s, c, adds_); }
  void Undo(Session& s, Change& c) override { Run(s, c, !adds_); }

  std::optional<FileEdits> InFileTerms(Session& s) override {
    if (idle_) return FileEdits{};
    FileEdit e;
    e.link = addr_;
    if (adds_) {
      e.kind = FileEdit::Kind::AddLink;
      if (const TLinkRec* rec = s.store.LinkList.Find(addr_))
        e.record = std::make_shared<TLinkRec>(*rec);
    } else {
      e.kind = FileEdit::Kind::RemoveLink;
    }
    return FileEdits{std::move(e)};
  }

 private:
  // The first run decides whether there is anything to do: a record for an address LinkList
  // has already, or none to remove.
  void Run(Session& s, Change& c, bool putIn) {
    Store& st = s.store;
    if (!decided_) {
      decided_ = true;
      idle_ = adds_ ? st.LinkList.Find(addr_) != nullptr : st.LinkList.IndexOf(addr_) < 0;
    }
    if (idle_) return;
    if (putIn) {
      // An added record widens the NODE lines' address column; a removal never narrows it, so
      // its undo leaves it too.
      if (adds_) {
        nodeAddrLen_ = st.MaxNodeAddrLen;
        st.RaiseNodeAddrLen(addr_, s.settings.PointZero);
        c.addedLinks.push_back(addr_);
      }
      Touch(*held_, c);
      if (!adds_ && !held_->Password.empty()) c.passwordsSpared.push_back(addr_);
      st.LinkList.Add(std::move(held_));
      return;
    }
    const int i = st.LinkList.IndexOf(addr_);
    Touch(st.LinkList[i], c);
    held_ = st.LinkList.Take(i);
    if (adds_) st.MaxNodeAddrLen = nodeAddrLen_;
    // A removed link leaves no password behind in the list either, once a save has dropped
    // its NODE line.
    if (!adds_ && !held_->Password.empty()) c.passwordsDoomed.push_back(addr_);
  }

  std::unique_ptr<TLinkRec> held_;
  TFidoAddr addr_;
  bool adds_;
  bool decided_ = false;
  bool idle_ = false;
  int nodeAddrLen_ = 0;
};

class EditLinkStep final : public Step {
 public:
  EditLinkStep(const TFidoAddr& addr, LinkFields fields) : addr_(addr), other_(std::move(fields)) {}

  // The record and the step swap their fields: redo and undo are the same exchange.
  void Redo(Session& s, Change& c) override { Swap(s, c); }
  void Undo(Session& s, Change& c) override { Swap(s, c); }

  size_t Bytes() const override { return sizeof(*this) + other_.Options.size() * 16; }

  std::optional<FileEdits> InFileTerms(Session& s) override {
    const TLinkRec* rec = s.store.LinkList.Find(addr_);
    if (!rec) return FileEdits{};
    FileEdit e;
    e.kind = FileEdit::Kind::EditLink;
    e.link = addr_;
    e.record = std::make_shared<TLinkRec>(*rec);
    auto was = std::make_shared<TLinkRec>(*rec);
    other_.Into(*was);
    e.was = std::move(was);
    return FileEdits{std::move(e)};
  }

 private:
  void Swap(Session& s, Change& c) {
    TLinkRec* rec = s.store.LinkList.Find(addr_);
    if (!rec) return;
    const bool hadPassword = !rec->Password.empty();
    LinkFields now = LinkFields::Of(*rec);
    other_.Into(*rec);
    other_ = std::move(now);
    if (hadPassword) c.TouchSqa();
    Touch(*rec, c);
  }

  TFidoAddr addr_;
  LinkFields other_;  // what the record does not hold now
};

}  // namespace

std::unique_ptr<Step> AddLinkRecord(std::unique_ptr<TLinkRec> record) {
  const TFidoAddr addr = record->Addr.Addr();
  return std::make_unique<LinkRecordStep>(std::move(record), addr, true);
}

std::unique_ptr<Step> RemoveLinkRecord(const TFidoAddr& link) {
  return std::make_unique<LinkRecordStep>(nullptr, link, false);
}

std::unique_ptr<Step> EditLinkRecord(const TFidoAddr& link, LinkFields fields) {
  return std::make_unique<EditLinkStep>(link, std::move(fields));
}

}  // namespace tv::ops
