#include <gtest/gtest.h>

#include "model/substr.h"

namespace tv {
namespace {

TEST(Substr, Matching) {
  struct Case {
    const char* expr;
    std::vector<std::string> match, noMatch;
  };
  const Case cases[] = {
      {"*", {"ANY", "TEST.AREA", ""}, {}},
      {"* -TEST", {"FIDO", "TES"}, {"TEST", "MYTEST.AREA"}},
      {"-TEST", {}, {"FIDO", "TEST"}},
      {"FIDO NET", {"RU.FIDO", "NETMAIL", "FIDONET"}, {"FID", "N.E.T"}},
      {"FIDO\tNET", {"RU.FIDO", "NETMAIL"}, {"FID"}},
      {"   ", {}, {"ANY", ""}},
      {"", {}, {"ANY"}},
      {"* -", {"ANY"}, {}},      // a lone minus excludes nothing
      {"*X", {"ANY", "Y"}, {}},  // the rest of a word after '*' plays no part
      {"A*", {"A*B"}, {"AB"}},   // '*' elsewhere is an ordinary character
      {"A?", {"A?"}, {"AB"}},
      {"fido", {"fido"}, {"FIDO"}},  // exact on characters; callers upper-case
      {"FIDO -FIDO.NET -LOCAL", {"FIDO", "RU.FIDO"}, {"FIDO.NET.X", "FIDO.LOCAL"}},
  };
  for (const Case& c : cases) {
    SubstrMatcher m;
    m.ParseSubstrExpr("OLD WORDS -GONE");  // a parse replaces what was there
    m.ParseSubstrExpr(c.expr);
    for (const auto& t : c.match) EXPECT_TRUE(m.possubstr(t)) << c.expr << " / " << t;
    for (const auto& t : c.noMatch) EXPECT_FALSE(m.possubstr(t)) << c.expr << " / " << t;
  }
}

TEST(Substr, WordLists) {
  SubstrMatcher m;
  m.ParseSubstrExpr("  A\t-B  -  *C ");
  EXPECT_EQ(m.SubstrIncludes(), (std::vector<std::string>{"A", "*C"}));
  EXPECT_EQ(m.SubstrExcludes(), (std::vector<std::string>{"B", ""}));
}

}  // namespace
}  // namespace tv
