/*
 * Checks the order and the derived values of the in-memory store. The link list sorts its records
 * by address text as they are added and keeps one record per address, while areas stay in the
 * order they were appended until a sort or a move. The helpers build small records and flatten a
 * list to strings, so that one expected value states the whole order.
 */
#include <gtest/gtest.h>

#include "model/store.h"

namespace tv {
namespace {

TFidoAddr A(int z, int n, int f, int p) {
  return TFidoAddr{static_cast<uint16_t>(z), static_cast<uint16_t>(n), static_cast<uint16_t>(f),
                   static_cast<uint16_t>(p)};
}

// The caller owns the record until Add takes it. The name tells apart two records with the same
// address.
std::unique_ptr<TLinkRec> Link(const TFidoAddr& a, const std::string& name = {}) {
  auto r = std::make_unique<TLinkRec>();
  r->Addr = TAreaLink(a);
  r->Name = name;
  return r;
}

// Walks the list by index, so the result shows its stored order; pointZero changes only the text
// written here.
std::vector<std::string> Keys(const TLinkList& l, bool pointZero) {
  std::vector<std::string> out;
  for (int i = 0; i < l.Count(); ++i) out.push_back(AddrFull(l[i].Addr, pointZero));
  return out;
}

TEST(LinkList, TextOrderOfKeysWithSeparatorsBeforeDigits) {
  TLinkList l;
  for (const TFidoAddr& a : {A(2, 10, 20, 0), A(10, 1, 1, 0), A(2, 10, 100, 0), A(1, 1, 1, 0),
                             A(2, 10, 20, 1), A(2, 10, 2, 0), A(2, 1, 0, 0)})
    l.Add(Link(a));
  // "10:1/1.0" precedes "2:1/0.0" because '1' sorts before '2'. '/' and '.' have lower codes than
  // the digits, so net 1 comes before net 10 and node 2 before node 20.
  const std::vector<std::string> want = {"1:1/1.0",  "10:1/1.0",  "2:1/0.0",  "2:10/100.0",
                                         "2:10/2.0", "2:10/20.0", "2:10/20.1"};
  EXPECT_EQ(Keys(l, true), want);
  // The order is the same whatever PointZero says.
  const std::vector<std::string> wantOff = {"1:1/1",  "10:1/1",  "2:1/0",    "2:10/100",
                                            "2:10/2", "2:10/20", "2:10/20.1"};
  EXPECT_EQ(Keys(l, false), wantOff);
}

TEST(LinkList, DuplicateIsIgnoredAndLookupsFindByNumbers) {
  TLinkList l;
  l.Add(Link(A(2, 10, 20, 0), "first"));
  l.Add(Link(A(2, 10, 5, 0)));
  // For an address already in the list, Add returns the record that is there, so callers must go
  // on with the returned reference and not with what they passed in.
  TLinkRec& kept = l.Add(Link(A(2, 10, 20, 0), "second"));
  EXPECT_EQ(l.Count(), 2);
  EXPECT_EQ(kept.Name, "first");

  // Lookups go by the four numbers, so they do not depend on how PointZero writes the key.
  ASSERT_NE(l.Find(A(2, 10, 20, 0)), nullptr);
  EXPECT_EQ(l.Find(A(2, 10, 20, 0))->Name, "first");
  EXPECT_EQ(l.IndexOf(A(2, 10, 20, 0)), 0);  // "2:10/20.0" before "2:10/5.0"
  EXPECT_EQ(l.IndexOf(A(2, 10, 5, 0)), 1);
  // The point counts in a lookup: 2:10/20.1 is not found although 2:10/20.0 is listed.
  EXPECT_EQ(l.IndexOf(A(2, 10, 20, 1)), -1);
  EXPECT_EQ(l.Find(A(2, 10, 21, 0)), nullptr);

  // Later records move down by one, so an index taken before a removal no longer holds: 2:10/5.0
  // goes from 1 to 0.
  l.RemoveAt(0);
  EXPECT_EQ(l.IndexOf(A(2, 10, 5, 0)), 0);
  EXPECT_EQ(l.Find(A(2, 10, 20, 0)), nullptr);
}

// Active links are numbered in net 1 and passive ones in net 2, so the two lists share no address.
// Leaving out the description gives an absent one, not an empty string.
std::unique_ptr<TAreaRec> Area(const std::string& tag, char group, int links, int passive = 0,
                               std::optional<std::string> desc = std::nullopt) {
  auto a = std::make_unique<TAreaRec>();
  a->Tag = tag;
  a->Group = group;
  a->Description = std::move(desc);
  for (int i = 0; i < links; ++i) a->Links.push_back(TAreaLink(A(2, 1, i, 0)));
  for (int i = 0; i < passive; ++i) a->PassiveLinks.push_back(TAreaLink(A(2, 2, i, 0)));
  return a;
}

std::string Tags(const Store& s) {
  std::string out;
  for (int i = 0; i < s.AreaCount(); ++i) out += (i ? " " : "") + s.Area(i).Tag;
  return out;
}

TEST(Store, SortOrders) {
  struct Case {
    AreaSortOrder order;
    const char* want;
  };
  const Case cases[] = {
      // Byte order: lower-case and OEM letters (>= 0x80) after the upper-case ones.
      {AreaSortOrder::ByName, "B.AREA BX B_AREA Z \x8F"},
      // Blank group first, then by letter, then by tag.
      {AreaSortOrder::ByGroup, "B_AREA Z BX \x8F B.AREA"},
      // Absent description counts as empty.
      {AreaSortOrder::ByDescription, "BX B_AREA B.AREA \x8F Z"},
      // Most links first; passive links do not count.
      {AreaSortOrder::ByLinkCount, "BX B.AREA \x8F B_AREA Z"},
  };
  for (const Case& c : cases) {
    // Each order starts from a fresh, unsorted store, so no result can lean on an earlier sort.
    Store s;
    s.AreaList.push_back(Area("Z", ' ', 0, 0, "zz"));
    s.AreaList.push_back(Area("B.AREA", 'C', 4, 0, "b"));
    s.AreaList.push_back(Area("\x8F", 'B', 3, 0, "c"));
    s.AreaList.push_back(Area("BX", 'A', 5, 0));
    // Counting the nine passive links would give this area 11 and put it first in the order by
    // link count.
    s.AreaList.push_back(Area("B_AREA", ' ', 2, 9, "a"));
    s.SortAreas(c.order);
    EXPECT_EQ(Tags(s), c.want) << static_cast<int>(c.order);
  }
}

TEST(Store, LinkCountIgnoresPassiveLinks) {
  Store s;
  // Seven links in all, but only three active, so FOUR must come first.
  s.AreaList.push_back(Area("THREE_PLUS_FOUR", ' ', 3, 4));
  s.AreaList.push_back(Area("FOUR", ' ', 4, 0));
  s.SortAreas(AreaSortOrder::ByLinkCount);
  EXPECT_EQ(Tags(s), "FOUR THREE_PLUS_FOUR");
}

// The target is the index the area has after the move: taking A out of A B C D E leaves B C D E,
// and putting it at 3 gives B C D A E. An index outside 0 to 4 on either side changes nothing.
TEST(Store, MoveArea) {
  struct Case {
    int from, to;
    const char* want;
  };
  const Case cases[] = {
      {0, 3, "B C D A E"}, {3, 0, "D A B C E"},  {4, 0, "E A B C D"}, {0, 4, "B C D E A"},
      {2, 2, "A B C D E"}, {-1, 2, "A B C D E"}, {1, 5, "A B C D E"},
  };
  for (const Case& c : cases) {
    Store s;
    for (const char* t : {"A", "B", "C", "D", "E"}) s.AreaList.push_back(Area(t, ' ', 0));
    s.MoveArea(c.from, c.to);
    EXPECT_EQ(Tags(s), c.want) << c.from << "->" << c.to;
  }
}

TEST(Store, DerivedValues) {
  Store s;
  s.AreaList.push_back(Area("A", ' ', 3, 1));
  s.AreaList.push_back(Area("B", ' ', 1, 6));
  // Each maximum is taken on its own: 3 active links come from A, 6 passive ones from B.
  s.DeriveMaxima();
  EXPECT_EQ(s.MaxLinks, 3);
  EXPECT_EQ(s.MaxPassive, 6);
  EXPECT_EQ(s.MaxTagLen, 1);
  // An area that needs more raises them; one that needs less does not lower them.
  auto longer = Area("LONGER", ' ', 4, 0);
  // The area is measured without being in the store. True means at least one maximum rose: here
  // links go from 3 to 4 and tag length from 1 to 6, while passive stays at 6.
  EXPECT_TRUE(s.RaiseMaxima(*longer));
  EXPECT_FALSE(s.RaiseMaxima(*Area("C", ' ', 1, 1)));
  EXPECT_EQ(s.MaxLinks, 4);
  EXPECT_EQ(s.MaxPassive, 6);
  EXPECT_EQ(s.MaxTagLen, 6);
  for (char g : {'A', 'Z', 'a', ' ', '1'}) s.NoteGroupUsed(g);
  EXPECT_EQ(s.GroupsUsed[0], 1);
  EXPECT_EQ(s.GroupsUsed[25], 1);
  int used = 0;
  // The sum over the whole array shows that no entry besides those for A and Z was set.
  for (uint8_t u : s.GroupsUsed) used += u;
  EXPECT_EQ(used, 2);  // only upper-case letters are recorded
}

}  // namespace
}  // namespace tv
