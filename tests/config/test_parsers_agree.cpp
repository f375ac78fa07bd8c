// Files that the tosser and the area manager read as this program meant them: each case is a
// small pair of files taken through load and "Save all configs" (and load and save again where
// the fault was a save that is no fixed point).
#include <gtest/gtest.h>

#include <functional>

#include "pair_env.h"

using namespace tv;
using tvtest::Files;
using tvtest::LoadAndSave;
using tvtest::Loaded;
using tvtest::ReadFile;
using tvtest::SplitLf;
using tvtest::WriterEnv;

namespace {

// The line of `text` that begins with `head`; empty when there is none.
std::string LineOf(const std::string& text, const std::string& head) {
  for (const std::string& l : SplitLf(text)) {
    if (l.rfind(head, 0) == 0) return l;
  }
  return {};
}

// Loads what `first` saved and saves again: the same bytes, and the same store (but for the
// place of new NODE lines, which follows the lines the first save appended).
void ExpectFixedPoint(const Loaded& first, const std::function<void(Settings&)>& configure = {}) {
  Loaded second;
  LoadAndSave(second, {first.squishOut, first.sqafixOut, ""}, configure);
  EXPECT_EQ(second.squishOut, first.squishOut);
  EXPECT_EQ(second.sqafixOut, first.sqafixOut);
  EXPECT_EQ(tvtest::Dump(second.env.s, false), tvtest::Dump(first.env.s, false));
}

TEST(ParsersAgree, SemicolonAndQuoteInADescriptionNeverCutTheSquishLine) {
  Loaded first;
  LoadAndSave(first, {"EchoArea FOO p -$n\"x\" 2:10/1\n",
                      "Address 2:10/20\nEchoArea FOO A \"news; talk\" 2:10/9\n", ""});
  EXPECT_EQ(LineOf(first.squishOut, "EchoArea FOO"),
            "EchoArea FOO p  -$n\"news, talk\"\t2:10/1.0 ");
  EXPECT_EQ(LineOf(first.sqafixOut, "EchoArea FOO"), "EchoArea FOO A\t \"news; talk\" 2:10/9.0");
  ExpectFixedPoint(first);

  // A quote (typed into a description) would end the quoted word early.
  WriterEnv e;
  TAreaRec& a = e.AddArea("BAR", "p");
  a.HasDescFlag = 1;
  a.Description = "say \"hi\"; bye";
  a.Links = {TAreaLink(tvtest::A(2, 10, 1))};
  const std::string text = GenerateSquishCfg(e.s, false, e.said);
  EXPECT_EQ(text, "EchoArea BAR p  -$n\"say 'hi', bye\"\t2:10/1.0 \n");
  WriterEnv back;
  ReadSquishText(back.s, text, "squish.cfg", back.said);
  ASSERT_EQ(back.s.store.AreaCount(), 1);
  EXPECT_EQ(back.s.store.Area(0).Description, "say 'hi', bye");
  EXPECT_EQ(back.s.store.Area(0).Links.size(), 1u);
  EXPECT_TRUE(back.s.store.Area(0).Comment.empty());
}

TEST(ParsersAgree, EveryMarkOfEqualLinksMarksOneOfThem) {
  struct Case {
    const char* words;
    const char* links;  // "!" after a read-only one
    size_t orphans;
  };
  const Case cases[] = {
      {"-x5 -x5 5 5", "2:10/5.0! 2:10/5.0!", 0},
      {"-x5 5 5", "2:10/5.0! 2:10/5.0", 0},
      {"5 -x5 -x5 -x5 5", "2:10/5.0! 2:10/5.0!", 0},  // a third mark marks nothing more
      {"-x5 -x6 5", "2:10/5.0!", 1},
  };
  for (const Case& c : cases) {
    WriterEnv e;
    e.s.store.MainAddr = tvtest::A(2, 10, 20);
    ReadSquishText(e.s, std::string("EchoArea DUP p ") + c.words + "\n", "squish.cfg", e.said);
    const TAreaRec& a = e.s.store.Area(0);
    std::string links;
    for (const TAreaLink& l : a.Links)
      links += (links.empty() ? "" : " ") + AddrFull(l, true) + (l.ReadOnly ? "!" : "");
    EXPECT_EQ(links, c.links) << c.words;
    EXPECT_EQ(a.OrphanRO.size(), c.orphans) << c.words;
  }
}

TEST(ParsersAgree, BlankSqaFixGroupKeepsTheSquishLetter) {
  Loaded first;
  LoadAndSave(first, {"EchoArea FOO p -$gB 2:10/1\n", "Address 2:10/20\nEchoArea FOO\n", ""});
  EXPECT_EQ(first.env.s.store.Area(0).Group, 'B');
  EXPECT_EQ(LineOf(first.squishOut, "EchoArea FOO"), "EchoArea FOO p  -$gB\t2:10/1.0 ");
  EXPECT_EQ(LineOf(first.sqafixOut, "EchoArea FOO"), "EchoArea FOO B\t");
  ExpectFixedPoint(first);

  // No "-$g" followed by a blank, whatever an edit left in the store.
  WriterEnv e;
  TAreaRec& a = e.AddArea("BAR", "p");
  a.HasGroupFlag = 1;
  EXPECT_EQ(GenerateSquishCfg(e.s, false, e.said), "EchoArea BAR p \t\n");
}

TEST(ParsersAgree, AddressNumbersAreUnsigned16Bit) {
  Loaded first;
  const Files f{"Address 2:5020/1\nEchoArea BIG p 2:5020/40000 2:5020/40001 2:5020/70000\n",
                "Address 2:5020/1\nNode 2:5020/70000 pw A\nNode 2:5020/65535 pw B\n", ""};
  LoadAndSave(first, f, [](Settings& set) { set.AddressLength = 3; });
  const TAreaRec& a = first.env.s.store.Area(0);
  ASSERT_EQ(a.Links.size(), 2u);
  EXPECT_EQ(a.Links[1].Node, 40001);
  // A number above 65535 is not an address: reported and kept as it stood.
  EXPECT_EQ(a.BadWords, TextList{"2:5020/70000"});
  const std::string sqafix = first.env.sqafixPath(), squish = first.env.squishPath();
  EXPECT_EQ(first.env.Said(MessageKind::Report),
            (std::vector<std::string>{
                "\"2:5020/70000\" is not valid FIDO-address (" + sqafix + "; NODE )",
                "\"2:5020/70000\" is not valid FIDO-address (" + squish + "; line 2)"}));
  EXPECT_EQ(LineOf(first.squishOut, "EchoArea BIG"),
            "EchoArea BIG p  2:5020/70000\t2:5020/40000.0 40001.0 ");
  EXPECT_EQ(first.env.s.store.LinkList.Count(), 1);
  EXPECT_NE(first.sqafixOut.find("Node 2:5020/70000 pw A\n"), std::string::npos);
  EXPECT_NE(first.sqafixOut.find("Node    2:5020/65535.0"), std::string::npos);
  ExpectFixedPoint(first, [](Settings& set) { set.AddressLength = 3; });
}

TEST(ParsersAgree, QuotedNameRightAfterThePasswordMeansNoGroupString) {
  Loaded first;
  LoadAndSave(first, {"", "Node 2:10/3 pw3 \"Two Words\"\nNode 2:10/4 pw4\n", ""});
  const TLinkRec* l = first.env.s.store.LinkList.Find(tvtest::A(2, 10, 3));
  ASSERT_TRUE(l);
  EXPECT_EQ(l->Name, "Two Words");
  EXPECT_EQ(l->Groups, (std::array<uint8_t, 26>{}));
  EXPECT_TRUE(HasAllGroups(*l));  // the link has the default node groups
  const auto lines = SplitLf(first.sqafixOut);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Node    2:10/3.0    pw3           \"Two Words\"");
  EXPECT_EQ(lines[1], "Node    2:10/4.0    pw4           ");
  ExpectFixedPoint(first);

  // With options but no group string, '*' (the same default groups) keeps them options.
  WriterEnv e;
  TLinkRec& k = e.AddLink(tvtest::A(2, 10, 5), "pw");
  k.NoGroupString = 1;
  k.Options = {"-x"};
  EXPECT_EQ(NodeLine(e.s, k, false), "Node    2:10/5.0 pw  * -x ");
}

TEST(ParsersAgree, DefaultNodeGroupsEndAtTheComment) {
  Loaded first;
  LoadAndSave(first, {"", "DefaultNodeGroups AB ; comment x\nDefaultNodeGroups;cd\n", ""});
  std::array<uint8_t, 26> want{};
  want[0] = want[1] = 1;
  EXPECT_EQ(first.env.s.store.DefaultNodeGroups, want);
  EXPECT_EQ(first.sqafixOut, "DefaultNodeGroups AB ; comment x\nDefaultNodeGroups AB;cd\n");
  ExpectFixedPoint(first);
}

TEST(ParsersAgree, ALastNodeLineGetsNoQuotesThatComeAndGo) {
  Loaded first;
  LoadAndSave(first, {"EchoArea FOO p 2:10/1\nEchoArea BAR p -$n\"new\" 2:10/1\n",
                      "Address 2:10/20\nEchoArea FOO A \"d\"\nNode 2:10/1 pw A", ""});
  EXPECT_EQ(first.sqafixOut,
            "Address 2:10/20\nEchoArea FOO A\t \"d\"\nNode    2:10/1.0    pw          A  \n"
            "EchoArea BAR A\t \"new\"");
  ExpectFixedPoint(first);
}

}  // namespace
