// Whole sets of links added to or taken out of many areas' Links, each area's list made in one
// pass: inserting 500 links one at a time into each of 20,000 lists would move the lists' tails
// billions of times.
#include <algorithm>
#include <array>

#include "ops/primitives.h"

namespace tv::ops {
namespace {

bool Less(const TFidoAddr& a, const TFidoAddr& b) { return AddrLess(a, b); }

class LinkSetsStep final : public Step {
 public:
  enum class Kind : uint8_t { Add, Remove, Clear };
  LinkSetsStep(Kind kind, std::vector<AreaLinkSet> sets) : kind_(kind), sets_(std::move(sets)) {}

  // The first run works from the sets and keeps what it did; a redo makes the same again from
  // that, and the sets are let go.
  void Redo(Session& s, Change& c) override {
    Store& st = s.store;
    before_ = {st.MaxLinks, st.MaxPassive, st.MaxTagLen};
    if (!made_) {
      made_ = true;
      for (AreaLinkSet& set : sets_) {
        if (set.area < 0 || set.area >= st.AreaCount()) continue;
        Done d{set.area, {}, {}};
        if (kind_ == Kind::Add)
          Merge(st.Area(set.area).Links, set.entries, d);
        else
          Take(st.Area(set.area).Links, set.entries, d);
        if (!d.entries.empty()) done_.push_back(std::move(d));
      }
      sets_ = {};
    } else {
      for (const Done& d : done_) {
        TListLink& links = st.Area(d.area).Links;
        if (kind_ == Kind::Add)
          PutAt(links, d);
        else
          TakeAt(links, d.at);
      }
    }
    if (kind_ == Kind::Add)
      for (const Done& d : done_)
        if (st.RaiseMaxima(st.Area(d.area))) c.columns = true;
    Describe(c, false);
  }

  void Undo(Session& s, Change& c) override {
    Store& st = s.store;
    for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
      TListLink& links = st.Area(it->area).Links;
      if (kind_ == Kind::Add)
        TakeAt(links, it->at);
      else
        PutAt(links, *it);
    }
    if (kind_ == Kind::Add) {
      if (st.MaxLinks != before_[0] || st.MaxPassive != before_[1]) c.columns = true;
      st.MaxLinks = before_[0];
      st.MaxPassive = before_[1];
      st.MaxTagLen = before_[2];
    }
    Describe(c, true);
  }

  size_t Bytes() const override {
    size_t n = sizeof(*this);
    for (const AreaLinkSet& set : sets_)
      n += sizeof(set) + set.entries.capacity() * sizeof(TAreaLink);
    for (const Done& d : done_)
      n +=
          sizeof(d) + d.at.capacity() * sizeof(uint32_t) + d.entries.capacity() * sizeof(TAreaLink);
    return n;
  }

  std::optional<FileEdits> InFileTerms(Session& s) override {
    FileEdits out;
    for (const Done& d : done_) {
      const std::string& tag = s.store.Area(d.area).Tag;
      for (const TAreaLink& e : d.entries) {
        FileEdit f;
        f.kind = kind_ == Kind::Add ? FileEdit::Kind::Subscribe : FileEdit::Kind::Unsubscribe;
        f.tag = tag;
        f.link = e.Addr();
        f.on = e.ReadOnly != 0;
        out.push_back(std::move(f));
      }
    }
    return out;
  }

 private:
  // What the step did in one area: the entries it put in or took out, and their places in the
  // list that holds them (after putting in, before taking out), ascending.
  struct Done {
    int area;
    std::vector<uint32_t> at;
    TListLink entries;
  };

  // Merges the sorted `add` into the sorted `links`, passing over the addresses it holds.
  static void Merge(TListLink& links, const TListLink& add, Done& d) {
    TListLink out;
    out.reserve(links.size() + add.size());
    size_t i = 0;
    for (const TAreaLink& e : add) {
      while (i < links.size() && !Less(e, links[i])) {
        if (links[i].Addr() == e.Addr()) break;
        out.push_back(links[i++]);
      }
      if (i < links.size() && links[i].Addr() == e.Addr()) continue;  // the area has it
      if (!d.entries.empty() && d.entries.back().Addr() == e.Addr()) continue;
      d.at.push_back(static_cast<uint32_t>(out.size()));
      d.entries.push_back(e);
      out.push_back(e);
    }
    out.insert(out.end(), links.begin() + static_cast<long>(i), links.end());
    if (!d.entries.empty()) links = std::move(out);
  }

  // Takes every entry of the set's addresses (all of them for Clear) out of `links`.
  void Take(TListLink& links, const TListLink& take, Done& d) const {
    std::vector<uint64_t> keys;
    if (kind_ == Kind::Remove) {
      keys.reserve(take.size());
      for (const TAreaLink& e : take) keys.push_back(AddrPack(e));
      std::sort(keys.begin(), keys.end());
    }
    size_t kept = 0;
    for (size_t i = 0; i < links.size(); ++i) {
      const bool out =
          kind_ == Kind::Clear || std::binary_search(keys.begin(), keys.end(), AddrPack(links[i]));
      if (out) {
        d.at.push_back(static_cast<uint32_t>(i));
        d.entries.push_back(links[i]);
      } else {
        links[kept++] = links[i];
      }
    }
    links.resize(kept);
  }

  static void TakeAt(TListLink& links, const std::vector<uint32_t>& at) {
    size_t kept = 0, k = 0;
    for (size_t i = 0; i < links.size(); ++i) {
      if (k < at.size() && at[k] == i) {
        ++k;
        continue;
      }
      links[kept++] = links[i];
    }
    links.resize(kept);
  }

  static void PutAt(TListLink& links, const Done& d) {
    TListLink out;
    out.reserve(links.size() + d.entries.size());
    size_t i = 0;
    for (size_t k = 0; k < d.entries.size(); ++k) {
      while (out.size() < d.at[k] && i < links.size()) out.push_back(links[i++]);
      out.push_back(d.entries[k]);
    }
    out.insert(out.end(), links.begin() + static_cast<long>(i), links.end());
    links = std::move(out);
  }

  void Describe(Change& c, bool undo) const {
    const bool added = (kind_ == Kind::Add) != undo;
    for (const Done& d : done_)
      c.NoteLinks(d.area, added ? LinksEdit::Added : LinksEdit::Removed, false);
    if (!done_.empty()) c.TouchSquish();
  }

  Kind kind_;
  std::vector<AreaLinkSet> sets_;
  bool made_ = false;
  std::vector<Done> done_;
  std::array<int, 3> before_{};
};

}  // namespace

std::unique_ptr<Step> AddLinkSets(std::vector<AreaLinkSet> sets) {
  for (AreaLinkSet& set : sets)
    std::stable_sort(set.entries.begin(), set.entries.end(),
                     [](const TAreaLink& a, const TAreaLink& b) { return Less(a, b); });
  return std::make_unique<LinkSetsStep>(LinkSetsStep::Kind::Add, std::move(sets));
}

std::unique_ptr<Step> RemoveLinkSets(std::vector<AreaLinkSet> sets) {
  return std::make_unique<LinkSetsStep>(LinkSetsStep::Kind::Remove, std::move(sets));
}

std::unique_ptr<Step> ClearLinks(std::vector<int> areas) {
  std::vector<AreaLinkSet> sets;
  sets.reserve(areas.size());
  for (int a : areas) sets.push_back({a, {}});
  return std::make_unique<LinkSetsStep>(LinkSetsStep::Kind::Clear, std::move(sets));
}

}  // namespace tv::ops
