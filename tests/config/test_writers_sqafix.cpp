// sqafix.cfg generation: the ECHOAREA and NODE line layouts, the password policy, and how the
// slots of the file are refilled from the store.
#include <gtest/gtest.h>

#include "config/writers.h"
#include "test_writers_env.h"

using namespace tv;
using tvtest::A;
using tvtest::WriterEnv;

namespace {

TEST(SqaFixWriter, NodeLineLayout) {
  struct Case {
    const char* name;
    std::string password;
    uint8_t source;
    int policy;
    TextList options;
    std::string nameUtf8;
    bool atTail;
    std::string want;
  };
  const std::string pre = "Node    2:10/100.0      ";  // address and its fill for width 12
  // The address and password columns are both MaxNodeAddrLen + 4 wide, here 16: ten address
  // characters and six blanks, then the star and 15 blanks. The group column is MaxGroupsLen + 2,
  // so "ABc" gets two blanks.
  const std::string star = "*" + std::string(15, ' ');
  const std::vector<Case> cases = {
      {"the example: * from the password list",
       "secret",
       1,
       0,
       {},
       "",
       false,
       pre + star + "ABc  "},
      {"own password, options and a name",
       "pw",
       0,
       0,
       {"-x", "+r"},
       "Иван",
       false,
       pre + "pw" + std::string(14, ' ') + "ABc  -x +r \"\x88\xa2\xa0\xad\""},
      {"at the tail an empty name still gets its quotes",
       "pw",
       0,
       0,
       {},
       "",
       true,
       pre + "pw" + std::string(14, ' ') + "ABc  \"\""},
      {"a password wider than the column",
       "averyverylongpassword",
       0,
       0,
       {},
       "",
       false,
       pre + "averyverylongpassword ABc  "},
  };
  for (const Case& c : cases) {
    WriterEnv e;
    e.s.store.MaxNodeAddrLen = 12;
    e.s.store.MaxGroupsLen = 3;
    e.s.settings.PasswordsPolicy = c.policy;
    TLinkRec& l = e.AddLink(A(2, 10, 100), c.password);
    l.PwdSource = c.source;
    // A 1 writes the group's letter as a capital and a 2 in lower case, hence "ABc".
    l.Groups[0] = 1;
    l.Groups[1] = 1;
    l.Groups[2] = 2;
    l.Options = c.options;
    // The store holds UTF-8; the line carries code page 866, one byte for each of these Cyrillic
    // letters.
    l.Name = c.nameUtf8;
    EXPECT_EQ(NodeLine(e.s, l, c.atTail), c.want) << c.name;
  }
}

TEST(SqaFixWriter, PasswordPolicy) {
  // Rows: PasswordsPolicy; columns: PwdSource 0, 1, 2. true = the password, false = "*".
  struct Row {
    int policy;
    bool written[3];
  };
  // Policy 0 hides only source 1, policy 1 writes only source 0, and 2 writes all three; 7 shows
  // that a larger value acts as 2 does.
  const std::vector<Row> rows = {{0, {true, false, true}},
                                 {1, {true, false, false}},
                                 {2, {true, true, true}},
                                 {7, {true, true, true}}};
  for (const Row& r : rows) {
    for (uint8_t src = 0; src < 3; ++src) {
      WriterEnv e;
      e.s.store.MaxNodeAddrLen = 10;
      e.s.settings.PasswordsPolicy = r.policy;
      TLinkRec& l = e.AddLink(A(2, 10, 1), "pw");
      l.PwdSource = src;
      l.AllGroups = 1;
      const std::string line = NodeLine(e.s, l, false);
      const std::string pw =
          r.written[src] ? "pw" + std::string(11, ' ') : "*" + std::string(12, ' ');
      // The password column is 10 + 4 = 14 wide: the 13 characters of `pw` and the blank before
      // the second star, which stands for AllGroups.
      EXPECT_EQ(line, "Node    2:10/1.0" + std::string(6, ' ') + pw + " * ")
          << r.policy << "/" << int(src);
    }
  }
}

TEST(SqaFixWriter, EchoAreaLineLayout) {
  WriterEnv e;
  e.s.store.MaxTagLen = 12;
  TAreaRec& a = e.AddArea("TEST.AREA");
  a.Group = 'B';
  a.Description = "General talk";
  a.SqaOptions = {"-r", "+h"};
  a.SqaBadWords = {"10/x"};
  a.PassiveLinks = {TAreaLink(A(2, 10, 1)), TAreaLink(A(2, 10, 1, 3))};
  // The tag column is MaxTagLen + 1: nine characters and four blanks. Passive links are not
  // shortened against each other, so the second repeats 2:10/1.
  EXPECT_EQ(EchoAreaLine(e.s, a),
            "EchoArea TEST.AREA    B\t \"General talk\" -r +h 10/x 2:10/1.0 2:10/1.3");
  e.s.settings.Use9 = false;
  e.s.settings.PointZero = false;
  a.Description = "";
  a.SqaOptions.clear();
  a.SqaBadWords.clear();
  // Use9 off turns the TAB into a blank, the empty description loses its quotes too, and PointZero
  // off drops ".0" but keeps ".3".
  EXPECT_EQ(EchoAreaLine(e.s, a), "EchoArea TEST.AREA    B  2:10/1 2:10/1.3");
}

// A file skeleton: two NODE slots, then the tail place, two ECHOAREA slots and trailing text.
void Skeleton(WriterEnv& e) {
  Store& st = e.s.store;
  st.SqaLines = {{RawLine::Text, "Address 2:10/20"},
                 {RawLine::Text, "DefaultNodeGroups ABx ; old"},
                 {RawLine::Text, "  DefaultNodeGroups X"},
                 {RawLine::NodeSlot, {}},
                 {RawLine::NodeSlot, {}},
                 {RawLine::Text, ""},
                 {RawLine::AreaSlot, {}},
                 {RawLine::AreaSlot, {}},
                 {RawLine::Text, "; end"}};
  // An index into SqaLines: NODE lines beyond the slots go in before this line, the empty one.
  st.NodeTailLine = 5;
  st.DefaultNodeGroupsSeen = true;
  st.DefaultNodeGroups[0] = 1;
  st.DefaultNodeGroups[2] = 2;
  st.MaxNodeAddrLen = 8;
  st.MaxGroupsLen = 1;
  st.MaxTagLen = 2;
}

TEST(SqaFixWriter, SlotsAndTail) {
  WriterEnv e;
  Skeleton(e);
  e.AddLink(A(2, 10, 3), "c");
  e.AddLink(A(2, 10, 1), "a");
  e.AddLink(A(2, 10, 2), "");    // known only from subscriptions: no NODE line
  e.AddLink(A(2, 10, 20), "b");  // sorts between 2:10/2 and 2:10/3: spills over to the tail
  TAreaRec& a0 = e.AddArea("A0");
  // With a group and an empty description set, A0 still takes a slot; A1 sets neither and is
  // passed over, so A2 gets the second slot.
  a0.Group = 'C';
  a0.Description = "";
  e.AddArea("A1");  // no description: takes no slot
  TAreaRec& a2 = e.AddArea("A2");
  a2.Group = '?';
  a2.Description = "d";
  TAreaRec& a3 = e.AddArea("A3");  // more areas than slots: after the last line
  a3.Group = 'B';
  a3.Description = "e";
  TDescRec left;
  left.Tag = "GONE";
  left.RawLine = "ECHOAREA gone Z \"kept as it stood\"";
  e.s.store.LeftDescs.push_back(left);

  const std::string fill(14, ' ');  // password column and empty group column
  // In list order 2:10/1 and 2:10/20 fill the two slots and 2:10/3 goes to the tail, so it alone
  // ends in empty quotes. The first DefaultNodeGroups line is rewritten from the store with its
  // comment kept; the second stays as it was.
  EXPECT_EQ(GenerateSqaFixCfg(e.s, e.said),
            "Address 2:10/20\n"
            "DefaultNodeGroups Ac ; old\n"
            "  DefaultNodeGroups X\n"
            "Node    2:10/1.0    a" +
                fill +
                "\n"
                "Node    2:10/20.0   b" +
                fill +
                "\n"
                "Node    2:10/3.0    c" +
                fill +
                "\"\"\n"
                "\n"
                "EchoArea A0 C\t\n"
                "EchoArea A2 A\t \"d\"\n"
                "; end\n"
                "EchoArea A3 B\t \"e\"\n"
                "ECHOAREA gone Z \"kept as it stood\"\n");
  // The text only: the store keeps its group (a save corrects it, as a step of its own).
  EXPECT_EQ(a2.Group, '?');
  // Writing 'A' in place of '?' must not mark group A as used either.
  EXPECT_EQ(e.s.store.GroupsUsed[0], 0);
}

TEST(SqaFixWriter, KilledLinkEmptiesTheLastSlot) {
  WriterEnv e;
  Skeleton(e);
  e.s.store.SqaShape.eol = LineEnd::CRLF;
  for (RawLine& l : e.s.store.SqaLines) l.eol = LineEnd::CRLF;
  // Without this flag the old "ABx" stays, although the store's groups would give "Ac".
  e.s.store.DefaultNodeGroupsSeen = false;
  e.AddLink(A(2, 10, 1), "a");
  // One NODE slot and both ECHOAREA slots stay unfilled and leave no line: the single empty line
  // is the skeleton's own text line.
  EXPECT_EQ(GenerateSqaFixCfg(e.s, e.said),
            "Address 2:10/20\r\nDefaultNodeGroups ABx ; old\r\n  DefaultNodeGroups X\r\n"
            "Node    2:10/1.0    a" +
                std::string(14, ' ') + "\r\n\r\n; end\r\n");
}

TEST(SqaFixWriter, EmptyFileGetsJoinedLinks) {
  WriterEnv e;
  e.AddLink(A(2, 10, 1), "a");
  TAreaRec& a = e.AddArea("A0");
  a.Description = "x";
  a.Group = 'B';
  // With no slots the link counts as a tail line and gets its quotes, and NODE lines come before
  // ECHOAREA lines. The widths are left unset, so the address overruns its column and is followed
  // by one blank.
  EXPECT_EQ(GenerateSqaFixCfg(e.s, e.said), "Node    2:10/1.0 a     \"\"\nEchoArea A0 B\t \"x\"\n");
}

}  // namespace
