// FidoNet 4D addresses: parsing with the usual shorthand, the text forms, the screen and file
// shortening rules and the numeric order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// The four numbers are unsigned 16-bit, as the tosser holds them: 0 to 65535. Every value of
// them is an address, so the parser's marker for a text that is not one is a flag of its own
// (it lies in what would be padding: a TAreaLink stays ten bytes).
struct TFidoAddr {
  uint16_t Zone = 0;
  uint16_t Net = 0;
  uint16_t Node = 0;
  uint16_t Point = 0;
  uint8_t Invalid = 0;  // 1 only in kInvalidAddr

  // The marker that the parser gives for a text that is not an address.
  bool IsInvalid() const { return Invalid != 0; }
  friend bool operator==(const TFidoAddr&, const TFidoAddr&) = default;
};

inline constexpr TFidoAddr kInvalidAddr{0, 0, 0, 0, 1};

// One link's subscription to one area: the address and its read-only mark.
struct TAreaLink : TFidoAddr {
  uint8_t ReadOnly = 0;

  TAreaLink() = default;
  explicit TAreaLink(const TFidoAddr& a, uint8_t ro = 0) : TFidoAddr(a), ReadOnly(ro) {}
  const TFidoAddr& Addr() const { return *this; }
};
// Areas hold a hub's million links: the read-only mark shares the address's last word.
static_assert(sizeof(TAreaLink) == 10);

// Reads `text` against `base` (the address written before it, or the main address). Never
// fails: a text that is not an address gives kInvalidAddr; so does a number above 65535 or one
// with a sign, which the tosser would take for another node. The base's point is never
// inherited.
TFidoAddr ParseAddr(std::string_view text, const TFidoAddr& base);
TAreaLink ParseLink(std::string_view text, const TFidoAddr& base);

// The one-pass reading that ParseAddr uses for the plain shape [zone:][net/][node][.point] in
// digits, for a scanner that finds the end of the word as it reads it. Reads from `p` while
// that shape goes on and gives where it stopped, with the address in `out`; nullptr when a
// separator is not followed by a number, a number is above 65535 or no number was read. Where
// it stops at `end` or at '@', `out` is what ParseAddr gives for the text; elsewhere only
// ParseAddr knows.
const char* ParsePlainAddr(const char* p, const char* end, const TFidoAddr& base, TFidoAddr& out);

// The four text forms. With pointZero off a node (Point 0) is written without ".0", except in
// AddrPoint, which always gives "." + point.
std::string AddrFull(const TFidoAddr& a, bool pointZero);
std::string AddrNet(const TFidoAddr& a, bool pointZero);
std::string AddrNode(const TFidoAddr& a, bool pointZero);
std::string AddrPoint(const TFidoAddr& a);

// The same forms written in place at `p` (at least kAddrTextMax bytes of room), giving the end:
// for writers that put a million addresses into one buffer. The std::string forms above are
// made from these, so every text form has one definition.
inline constexpr size_t kAddrTextMax = 32;
char* PutAddrField(char* p, unsigned v);
char* PutAddrNode(char* p, const TFidoAddr& a, bool pointZero);
char* PutAddrNet(char* p, const TFidoAddr& a, bool pointZero);
char* PutAddrFull(char* p, const TFidoAddr& a, bool pointZero);
char* PutAddrPoint(char* p, const TFidoAddr& a);
char* PutAddrFile(char* p, int level, const TFidoAddr* reference, const TFidoAddr& a,
                  bool pointZero);
// Length of the AddrFull text, without making it.
int AddrFullLen(const TFidoAddr& a, bool pointZero);

// Screen form of kind 1..4 against an optional reference (only Net and Node are compared).
// Any other kind gives no text.
std::optional<std::string> AddrScreen(int kind, const TFidoAddr* reference, const TFidoAddr& a,
                                      bool pointZero);
// The same written in place, as the Put forms above; nullptr for a kind outside 1..4.
char* PutAddrScreen(char* p, int kind, const TFidoAddr* reference, const TFidoAddr& a,
                    bool pointZero);

// The screen form of kind 1..4 in pieces, for what is made of them other than the text (its
// width): `out.Field(v)` for each number and `out.Sep(c)` for each separator, in the text's
// order. False, with nothing given, for a kind outside 1..4. PutAddrScreen writes these pieces.
template <typename Out>
bool AddrScreenPieces(Out& out, int kind, const TFidoAddr* reference, const TFidoAddr& a,
                      bool pointZero);

// Configuration-file form at `level` (AddressLength) against the address written just before
// (none for the first of a chain). Reads back to `a` when parsed against `reference`.
std::string AddrFile(int level, const TFidoAddr* reference, const TFidoAddr& a, bool pointZero);

// -1, 0 or 1 by Zone, Net, Node, Point, each as an unsigned number.
int CompareAddr(const TFidoAddr& a, const TFidoAddr& b);
inline bool AddrLess(const TFidoAddr& a, const TFidoAddr& b) { return CompareAddr(a, b) < 0; }

// The order of the link list: the AddrFull texts compared with the separators sorting before
// digits, so 2:10/100.0 comes before 2:10/20.0. It does not depend on PointZero.
bool LinkKeyLess(const TFidoAddr& a, const TFidoAddr& b);

// The four numbers packed into one value, for hashing; packed values sort as CompareAddr does.
inline uint64_t AddrPack(const TFidoAddr& a) {
  return (uint64_t{a.Zone} << 48) | (uint64_t{a.Net} << 32) | (uint64_t{a.Node} << 16) |
         uint64_t{a.Point};
}
inline TFidoAddr AddrUnpack(uint64_t v) {
  return TFidoAddr{static_cast<uint16_t>(v >> 48), static_cast<uint16_t>(v >> 32),
                   static_cast<uint16_t>(v >> 16), static_cast<uint16_t>(v)};
}

// The pieces of the four forms, in the order the texts hold them.
namespace addr_pieces {

template <typename Out>
void Node(Out& out, const TFidoAddr& a, bool pointZero) {
  out.Field(a.Node);
  if (pointZero || a.Point != 0) {
    out.Sep('.');
    out.Field(a.Point);
  }
}

template <typename Out>
void Net(Out& out, const TFidoAddr& a, bool pointZero) {
  out.Field(a.Net);
  out.Sep('/');
  Node(out, a, pointZero);
}

template <typename Out>
void Full(Out& out, const TFidoAddr& a, bool pointZero) {
  out.Field(a.Zone);
  out.Sep(':');
  Net(out, a, pointZero);
}

template <typename Out>
void Point(Out& out, const TFidoAddr& a) {
  out.Sep('.');
  out.Field(a.Point);
}

}  // namespace addr_pieces

template <typename Out>
bool AddrScreenPieces(Out& out, int kind, const TFidoAddr* ref, const TFidoAddr& a,
                      bool pointZero) {
  const bool sameNet = ref && ref->Net == a.Net;
  switch (kind) {
    case 1:
      addr_pieces::Full(out, a, pointZero);
      return true;
    case 2:
      addr_pieces::Net(out, a, pointZero);
      return true;
    case 3:
      if (sameNet)
        addr_pieces::Node(out, a, pointZero);
      else
        addr_pieces::Net(out, a, pointZero);
      return true;
    case 4:
      if (!sameNet)
        addr_pieces::Net(out, a, pointZero);
      else if (ref->Node != a.Node)
        addr_pieces::Node(out, a, pointZero);
      else if (!pointZero && a.Point == 0)
        addr_pieces::Node(out, a, false);
      else
        addr_pieces::Point(out, a);
      return true;
    default:
      return false;
  }
}

}  // namespace tv
