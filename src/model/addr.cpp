#include "model/addr.h"

#include <charconv>
#include <cstring>

namespace tv {
namespace {

// A whole decimal number of at most 65535 (digits only, leading zeros allowed).
bool ParseNumber(std::string_view s, uint16_t& out) {
  if (s.empty()) return false;
  uint32_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10u + static_cast<uint32_t>(c - '0');
    if (v > 0xFFFFu) return false;
  }
  out = static_cast<uint16_t>(v);
  return true;
}

int Cmp(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The general reading of an address text, for every shape the fast path below leaves alone.
TFidoAddr ParseAddrGeneral(std::string_view text, const TFidoAddr& base) {
  TFidoAddr r{base.Zone, base.Net, base.Node, 0};
  if (auto at = text.find('@'); at != std::string_view::npos) text = text.substr(0, at);
  if (text.empty()) return kInvalidAddr;
  if (text.find_first_of(":/.") == std::string_view::npos) {
    return ParseNumber(text, r.Node) ? r : kInvalidAddr;
  }
  std::string_view rest = text;
  enum { kNone, kNode, kNet, kZone } upper = kNone;  // field taken by what remains at the left
  if (auto dot = rest.find('.'); dot != std::string_view::npos) {
    if (!ParseNumber(rest.substr(dot + 1), r.Point)) return kInvalidAddr;
    rest = rest.substr(0, dot);
    upper = kNode;
  }
  if (auto slash = rest.find('/'); slash != std::string_view::npos) {
    if (!ParseNumber(rest.substr(slash + 1), r.Node)) return kInvalidAddr;
    rest = rest.substr(0, slash);
    upper = kNet;
  }
  if (auto colon = rest.find(':'); colon != std::string_view::npos) {
    if (!ParseNumber(rest.substr(colon + 1), r.Net)) return kInvalidAddr;
    rest = rest.substr(0, colon);
    upper = kZone;
  }
  if (!rest.empty()) {
    uint16_t* field = upper == kZone ? &r.Zone : upper == kNet ? &r.Net : &r.Node;
    if (!ParseNumber(rest, *field)) return kInvalidAddr;
  }
  return r;
}

// A run of decimal digits from `p`; `v` stops growing past 65535 (the caller refuses it).
inline const char* Digits(const char* p, const char* end, uint32_t& v) {
  v = 0;
  for (; p != end; ++p) {
    const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(*p)) - unsigned{'0'};
    if (d > 9) break;
    v = v * 10u + d;
    if (v > 0xFFFFu) v = 0x10000u;
  }
  return p;
}

}  // namespace

const char* ParsePlainAddr(const char* p, const char* end, const TFidoAddr& base, TFidoAddr& out) {
  uint32_t lead = 0, net = 0, node = 0, point = 0;
  const char* q = Digits(p, end, lead);
  const bool hasLead = q != p;
  p = q;
  const bool colon = p != end && *p == ':';
  if (colon) {
    q = Digits(++p, end, net);
    if (q == p) return nullptr;
    p = q;
  }
  const bool slash = p != end && *p == '/';
  if (slash) {
    q = Digits(++p, end, node);
    if (q == p) return nullptr;
    p = q;
  }
  const bool dot = p != end && *p == '.';
  if (dot) {
    q = Digits(++p, end, point);
    if (q == p) return nullptr;
    p = q;
  }
  if (!colon && !slash && !dot && !hasLead) return nullptr;
  if ((lead | net | node | point) > 0xFFFFu) return nullptr;
  TFidoAddr r{base.Zone, base.Net, base.Node, 0};
  if (dot) r.Point = static_cast<uint16_t>(point);
  if (slash) r.Node = static_cast<uint16_t>(node);
  if (colon) r.Net = static_cast<uint16_t>(net);
  // The number before the first separator fills the field above the highest one given.
  if (hasLead) (colon ? r.Zone : slash ? r.Net : r.Node) = static_cast<uint16_t>(lead);
  out = r;
  return p;
}

// A hub's squish.cfg holds a million addresses, nearly all of the plain shape: those are read
// in one pass, with the result the general reading gives them. Any other text (signs,
// separators repeated or out of order or not followed by a number, numbers above 65535, other
// characters, no number at all) goes to ParseAddrGeneral.
TFidoAddr ParseAddr(std::string_view text, const TFidoAddr& base) {
  const char* const end = text.data() + text.size();
  TFidoAddr r;
  const char* p = ParsePlainAddr(text.data(), end, base, r);
  if (p && (p == end || *p == '@')) return r;
  return ParseAddrGeneral(text, base);
}

TAreaLink ParseLink(std::string_view text, const TFidoAddr& base) {
  return TAreaLink(ParseAddr(text, base));
}

namespace {

// Length of the decimal text of an address field (16 bits, so at most five digits).
int FieldLen(unsigned u) { return 1 + (u >= 10) + (u >= 100) + (u >= 1000) + (u >= 10000); }

// "00" to "99", for writing two digits at a time.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

template <typename Put>
std::string Text(Put put) {
  char buf[kAddrTextMax];
  return std::string(buf, put(buf));
}

}  // namespace

// (The branches are on the number of digits, which the fields of a hub's file repeat, so they
// are well predicted.)
char* PutAddrField(char* p, unsigned u) {
  if (u >= 10000) {
    *p++ = static_cast<char>('0' + u / 10000);
    u %= 10000;
    std::memcpy(p, kPairs + 2 * (u / 100), 2);
    std::memcpy(p + 2, kPairs + 2 * (u % 100), 2);
    return p + 4;
  }
  if (u >= 1000) {
    std::memcpy(p, kPairs + 2 * (u / 100), 2);
    std::memcpy(p + 2, kPairs + 2 * (u % 100), 2);
    return p + 4;
  }
  if (u >= 100) {
    *p++ = static_cast<char>('0' + u / 100);
    std::memcpy(p, kPairs + 2 * (u % 100), 2);
    return p + 2;
  }
  if (u >= 10) {
    std::memcpy(p, kPairs + 2 * u, 2);
    return p + 2;
  }
  *p = static_cast<char>('0' + u);
  return p + 1;
}

namespace {

// Writes the pieces of a form as its text.
struct AddrWriter {
  char* p;
  void Field(unsigned v) { p = PutAddrField(p, v); }
  void Sep(char c) { *p++ = c; }
};

}  // namespace

char* PutAddrNode(char* p, const TFidoAddr& a, bool pointZero) {
  AddrWriter w{p};
  addr_pieces::Node(w, a, pointZero);
  return w.p;
}

char* PutAddrNet(char* p, const TFidoAddr& a, bool pointZero) {
  AddrWriter w{p};
  addr_pieces::Net(w, a, pointZero);
  return w.p;
}

char* PutAddrFull(char* p, const TFidoAddr& a, bool pointZero) {
  AddrWriter w{p};
  addr_pieces::Full(w, a, pointZero);
  return w.p;
}

char* PutAddrPoint(char* p, const TFidoAddr& a) {
  AddrWriter w{p};
  addr_pieces::Point(w, a);
  return w.p;
}

char* PutAddrFile(char* p, int level, const TFidoAddr* ref, const TFidoAddr& a, bool pointZero) {
  if (ref && ref->Zone == a.Zone) {
    if (level >= 4 && ref->Net == a.Net && ref->Node == a.Node) return PutAddrPoint(p, a);
    if (level >= 3 && ref->Net == a.Net) return PutAddrNode(p, a, pointZero);
    if (level >= 2) return PutAddrNet(p, a, pointZero);
  }
  return PutAddrFull(p, a, pointZero);
}

int AddrFullLen(const TFidoAddr& a, bool pointZero) {
  int n = FieldLen(a.Zone) + 1 + FieldLen(a.Net) + 1 + FieldLen(a.Node);
  if (pointZero || a.Point != 0) n += 1 + FieldLen(a.Point);
  return n;
}

std::string AddrNode(const TFidoAddr& a, bool pointZero) {
  return Text([&](char* p) { return PutAddrNode(p, a, pointZero); });
}

std::string AddrNet(const TFidoAddr& a, bool pointZero) {
  return Text([&](char* p) { return PutAddrNet(p, a, pointZero); });
}

std::string AddrFull(const TFidoAddr& a, bool pointZero) {
  return Text([&](char* p) { return PutAddrFull(p, a, pointZero); });
}

std::string AddrPoint(const TFidoAddr& a) {
  return Text([&](char* p) { return PutAddrPoint(p, a); });
}

char* PutAddrScreen(char* p, int kind, const TFidoAddr* ref, const TFidoAddr& a, bool pointZero) {
  AddrWriter w{p};
  return AddrScreenPieces(w, kind, ref, a, pointZero) ? w.p : nullptr;
}

std::optional<std::string> AddrScreen(int kind, const TFidoAddr* ref, const TFidoAddr& a,
                                      bool pointZero) {
  if (kind < 1 || kind > 4) return std::nullopt;
  return Text([&](char* p) { return PutAddrScreen(p, kind, ref, a, pointZero); });
}

std::string AddrFile(int level, const TFidoAddr* ref, const TFidoAddr& a, bool pointZero) {
  return Text([&](char* p) { return PutAddrFile(p, level, ref, a, pointZero); });
}

int CompareAddr(const TFidoAddr& a, const TFidoAddr& b) {
  if (int c = Cmp(a.Zone, b.Zone)) return c;
  if (int c = Cmp(a.Net, b.Net)) return c;
  if (int c = Cmp(a.Node, b.Node)) return c;
  return Cmp(a.Point, b.Point);
}

bool LinkKeyLess(const TFidoAddr& a, const TFidoAddr& b) {
  // Every key has the same shape (zone:net/node.point), so at the first difference either both
  // texts hold digits of the same field or one field has ended, and an ended field (a
  // separator) sorts first: compare field by field as decimal strings.
  const uint16_t fa[4] = {a.Zone, a.Net, a.Node, a.Point};
  const uint16_t fb[4] = {b.Zone, b.Net, b.Node, b.Point};
  for (int i = 0; i < 4; ++i) {
    if (fa[i] == fb[i]) continue;
    char ba[8], bb[8];
    auto ea = std::to_chars(ba, ba + sizeof ba, fa[i]).ptr;
    auto eb = std::to_chars(bb, bb + sizeof bb, fb[i]).ptr;
    return std::string_view(ba, static_cast<size_t>(ea - ba)) <
           std::string_view(bb, static_cast<size_t>(eb - bb));
  }
  return false;
}

}  // namespace tv
