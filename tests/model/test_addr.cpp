/*
 * Checks the round trip between FidoNet addresses and their text. ParseAddr reads shorthand
 * against a base address, the formatting functions write full, shortened, on-screen and in-file
 * forms, and CompareAddr orders addresses by number. Writing and reading are also tested together,
 * because an entry shortened against the one before it is only readable with that same entry as
 * the base.
 */
#include <gtest/gtest.h>

#include "model/addr.h"

namespace tv {
namespace {

// The casts are needed because braces refuse to narrow an int variable. A value outside 0 to 65535
// would wrap silently, so the tables must stay within that range.
TFidoAddr A(int z, int n, int f, int p) {
  return TFidoAddr{static_cast<uint16_t>(z), static_cast<uint16_t>(n), static_cast<uint16_t>(f),
                   static_cast<uint16_t>(p)};
}

// Always writes the point, so two addresses that differ only in a zero and a nonzero point never
// look alike in a failure message.
std::string Show(const TFidoAddr& a) { return AddrFull(a, true); }

TEST(ParseAddr, ShorthandAgainstBase) {
  struct Case {
    const char* text;
    TFidoAddr base;
    TFidoAddr want;
  };
  // Zone, net and node are all different and nonzero, so a field inherited from the wrong place
  // shows up in the result.
  const TFidoAddr b = A(2, 10, 20, 0);
  // Parts missing on the left come from the base, while a missing point becomes 0: "33.1" takes
  // zone 2 and net 10 and gives 2:10/33.1.
  const Case cases[] = {
      {"5", b, A(2, 10, 5, 0)},
      {".7", b, A(2, 10, 20, 7)},
      {"33.1", b, A(2, 10, 33, 1)},
      {"1:5/3", b, A(1, 5, 3, 0)},
      {"46/1", b, A(2, 46, 1, 0)},
      {"2:30", b, A(2, 30, 20, 0)},  // the node is inherited
      {"2:10/3@fidonet", b, A(2, 10, 3, 0)},
      {"2:10/3.4@fido.net", b, A(2, 10, 3, 4)},  // a '.' in the domain plays no part
      {".0", A(2, 10, 20, 5), A(2, 10, 20, 0)},  // the base's point is not kept
      {"7", A(2, 10, 20, 5), A(2, 10, 7, 0)},
      {"1:2/3.4", b, A(1, 2, 3, 4)},
      {"/5", b, A(2, 10, 5, 0)},              // empty net part keeps the base's net
      {":7/1", b, A(2, 7, 1, 0)},             // empty zone part keeps the base's zone
      {"2:10/40000", b, A(2, 10, 40000, 0)},  // unsigned 16-bit numbers
      {"65535:65535/65535.65535", b, A(65535, 65535, 65535, 65535)},
      {"2:10/0000065535", b, A(2, 10, 65535, 0)},
      {"65436:0/0", b, A(65436, 0, 0, 0)},  // what was once the marker's zone is a zone
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(ParseAddr(c.text, c.base)), Show(c.want)) << c.text;
  }
}

TEST(ParseAddr, InvalidTextsGiveTheMarker) {
  const char* bad[] = {"", "@fidonet", "10/x", "x", "2:", "2:10/", "2:10/20.", ".", "2::10/1",
                       "2:/1", "1.2.3", "a:b", "2:10 /1", " 5", "2:10/1.x", "+", "-",
                       // Above 65535 or signed: the tosser would read another node.
                       "70000", "1:70000/1", "2:5020/65536", "2:10/1.99999999999", "-1", "+5",
                       "2:-10/1"};
  for (const char* t : bad) {
    TFidoAddr r = ParseAddr(t, A(2, 10, 20, 0));
    EXPECT_TRUE(r.IsInvalid()) << '"' << t << "\" gave " << Show(r);
    // The result must be the marker itself, with no number left over from the text or the base.
    EXPECT_EQ(r, kInvalidAddr) << t;
  }
  // The all-zero address is an ordinary value, so zero cannot stand in for the marker.
  EXPECT_FALSE(A(0, 0, 0, 0).IsInvalid());
  EXPECT_NE(kInvalidAddr, A(0, 0, 0, 0));
}

TEST(ParseLink, CopiesTheNumbersWithReadOnlyClear) {
  TAreaLink l = ParseLink("3.1", A(2, 10, 20, 0));
  EXPECT_EQ(l.Addr(), A(2, 10, 3, 1));
  EXPECT_EQ(l.ReadOnly, 0);
}

// The flag only decides whether a zero point is written; a nonzero point appears either way.
// AddrPoint takes no flag and writes ".0" even for a node.
TEST(AddrForms, PointZeroOnAndOff) {
  struct Case {
    TFidoAddr a;
    bool pointZero;
    const char *full, *net, *node, *point;
  };
  const Case cases[] = {
      {A(2, 10, 20, 0), true, "2:10/20.0", "10/20.0", "20.0", ".0"},
      {A(2, 10, 20, 0), false, "2:10/20", "10/20", "20", ".0"},
      {A(2, 10, 20, 3), false, "2:10/20.3", "10/20.3", "20.3", ".3"},
      {A(65535, 40000, 40001, 65535), false, "65535:40000/40001.65535", "40000/40001.65535",
       "40001.65535", ".65535"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddrFull(c.a, c.pointZero), c.full);
    EXPECT_EQ(AddrNet(c.a, c.pointZero), c.net);
    EXPECT_EQ(AddrNode(c.a, c.pointZero), c.node);
    EXPECT_EQ(AddrPoint(c.a), c.point);
  }
}

// Kinds 1 and 2 ignore the reference. Kind 3 drops the net when it equals the reference's, and
// kind 4 also drops the node when net and node both match. Without a reference, 3 and 4 fall back
// to the net form, and a kind outside 1 to 4 gives no text.
TEST(AddrScreen, KindsAndReference) {
  struct Case {
    int kind;
    std::optional<TFidoAddr> ref;
    TFidoAddr a;
    bool pointZero;
    std::optional<std::string> want;
  };
  const TFidoAddr r = A(2, 10, 20, 0);
  const Case cases[] = {
      {1, r, A(2, 10, 20, 3), true, "2:10/20.3"},
      {2, r, A(2, 10, 20, 3), true, "10/20.3"},
      {3, r, A(2, 10, 7, 0), true, "7.0"},
      {3, std::nullopt, A(2, 10, 7, 0), true, "10/7.0"},
      {3, r, A(2, 11, 7, 0), true, "11/7.0"},
      {4, r, A(2, 10, 20, 3), true, ".3"},
      {4, r, A(3, 10, 7, 0), true, "7.0"},  // the zone is not compared
      {4, r, A(3, 10, 20, 0), true, ".0"},
      {4, r, A(2, 10, 20, 0), false, "20"},  // a node alone with PointZero off
      {4, r, A(2, 10, 7, 0), false, "7"},
      {4, std::nullopt, A(2, 10, 20, 3), true, "10/20.3"},
      {4, r, A(2, 11, 20, 3), true, "11/20.3"},
      {0, r, A(2, 10, 20, 3), true, std::nullopt},
      {5, r, A(2, 10, 20, 3), true, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddrScreen(c.kind, c.ref ? &*c.ref : nullptr, c.a, c.pointZero), c.want)
        << "kind " << c.kind << " " << Show(c.a);
  }
}

// Unlike the screen form, the file form compares the zone at level 4: 1:10/20.0 after 2:10/20.0 is
// written in full, since a bare ".0" would read back in zone 2. Level 9 behaves as level 4 here.
TEST(AddrFile, LevelsAndReadBack) {
  struct Case {
    int level;
    TFidoAddr ref, a;
    const char* want;
  };
  const Case cases[] = {
      {4, A(2, 10, 20, 0), A(2, 10, 20, 3), ".3"},
      {4, A(2, 10, 20, 0), A(2, 10, 21, 0), "21.0"},
      {4, A(2, 10, 20, 0), A(2, 11, 20, 0), "11/20.0"},
      {4, A(2, 10, 20, 0), A(1, 10, 20, 0), "1:10/20.0"},
      {3, A(2, 10, 20, 0), A(2, 10, 20, 3), "20.3"},
      {2, A(2, 10, 20, 0), A(2, 10, 20, 3), "10/20.3"},
      {1, A(2, 10, 20, 0), A(2, 10, 20, 3), "2:10/20.3"},
      {9, A(2, 10, 20, 0), A(2, 10, 20, 3), ".3"},
  };
  for (const Case& c : cases) {
    std::string text = AddrFile(c.level, &c.ref, c.a, true);
    EXPECT_EQ(text, c.want);
    EXPECT_EQ(ParseAddr(text, c.ref), c.a) << text;
  }
  // The first of a chain has no reference and is written in full.
  EXPECT_EQ(AddrFile(4, nullptr, A(2, 10, 20, 0), false), "2:10/20");

  // A whole list written under every level and PointZero reads back entry by entry.
  const TFidoAddr list[] = {A(2, 10, 20, 0), A(2, 10, 20, 1), A(2, 10, 20, 0), A(2, 10, 5, 0),
                            A(2, 11, 5, 7),  A(1, 11, 5, 7),  A(1, 11, 5, 0)};
  // At level 4 with the zero point written, the list becomes 2:10/20.0, .1, .0, 5.0, 11/5.7,
  // 1:11/5.7, .0.
  for (int level = 1; level <= 4; ++level) {
    for (bool pz : {true, false}) {
      const TFidoAddr* prev = nullptr;
      // Shares no field with the first entry, so anything left out of that entry would read back
      // as a 9.
      TFidoAddr readBase = A(9, 9, 9, 9);
      for (const TFidoAddr& a : list) {
        std::string t = AddrFile(level, prev, a, pz);
        TFidoAddr back = ParseAddr(t, readBase);
        EXPECT_EQ(back, a) << "level " << level << " text " << t;
        // The base moves on to the address just read, as it would for a reader who has only the
        // text.
        readBase = back;
        prev = &a;
      }
    }
  }
}

// The results are exactly -1, 0 and 1. The first differing field decides, so 1:99/99.99 comes
// before 2:0/0.0.
TEST(CompareAddr, NumericFieldOrder) {
  struct Case {
    TFidoAddr a, b;
    int want;
  };
  const Case cases[] = {
      {A(2, 10, 9, 0), A(2, 10, 10, 0), -1},  // numbers, not text
      {A(2, 10, 10, 0), A(2, 10, 9, 0), 1},  {A(1, 99, 99, 99), A(2, 0, 0, 0), -1},
      {A(2, 10, 20, 1), A(2, 10, 20, 0), 1}, {A(2, 40000, 0, 0), A(2, 39999, 0, 0), 1},  // unsigned
      {A(2, 10, 20, 3), A(2, 10, 20, 3), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareAddr(c.a, c.b), c.want) << Show(c.a) << Show(c.b);
}

}  // namespace
}  // namespace tv
