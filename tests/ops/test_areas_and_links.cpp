// The commands on areas and links as wholes: what each changes, its log lines and flags, that its
// undo gives back the bytes a save wrote before it and its redo those after; the refusals of
// what would break a file; and the message bases that go only with the save that drops their
// areas.
#include <functional>
#include <string>
#include <vector>

#include "model/link_index.h"
#include "ops/area_commands.h"
#include "ops/link_commands.h"
#include "ops/save.h"
#include "support/ops_env.h"

namespace {

using namespace tv::ops;
using tvtest::A;
using tvtest::OpsEnv;

GroupBoxes Boxes(std::string_view letters, uint8_t all = 0) { return {GroupsOfText(letters), all}; }

std::string NodeLineOf(OpsEnv& e, const std::string& addr) {
  const std::string bytes = e.Bytes();
  const size_t at = bytes.find("Node    " + addr + " ");
  return at == std::string::npos ? std::string() : bytes.substr(at, bytes.find('\r', at) - at);
}

struct Case {
  const char* name;
  std::function<Outcome(OpsEnv&)> run;
  std::vector<std::string> log;
  bool squish, sqa, links;
  std::function<void(OpsEnv&)> check;
};

const Case kCases[] = {
    {"create area",
     [](OpsEnv& e) {
       return CreateArea(e.s, e.h, {" new.area ", " c:\\msg\\new ", "b", " Новая "});
     },
     {},
     true,
     true,
     true,
     [](OpsEnv& e) {
       const tv::TAreaRec& a = e.s.store.Area(4);
       EXPECT_EQ(a.Tag, "NEW.AREA");
       EXPECT_EQ(a.Path, "c:\\msg\\new");
       EXPECT_EQ(a.Group, 'B');
       EXPECT_EQ(a.ExtraFlags, (tv::TextList{"-$"}));  // no NEWAREAFLAGS
       EXPECT_EQ(e.s.oem.OemToUtf8(*a.Description), "Новая");
       EXPECT_NE(e.Bytes().find("EchoArea NEW.AREA c:\\msg\\new  -$\t"), std::string::npos);
       EXPECT_NE(e.Bytes().find("EchoArea NEW.AREA B"), std::string::npos);
     }},
    {"delete areas",
     [](OpsEnv& e) {
       return DeleteAreas(e.s, e.h, {1, 2});
     },
     {"Delete echoarea(a) MID ALPHA "},
     true,
     true,
     true,
     [](OpsEnv& e) { EXPECT_EQ(e.Tags(), "ZETA EMPTY"); }},
    {"delete by list",
     [](OpsEnv& e) {
       std::vector<std::string> removed;
       Change c =
           DeleteAreasByList(e.s, e.h, "-ZETA the first\r\nALPHA\r\n  -mid\r\n-GONE\n", removed);
       EXPECT_EQ(DeletedByListText(removed), "ZETA MID \rwas deleted");
       return c;
     },
     {"Delete area ZETA by list", "Delete area MID by list"},
     true,
     true,
     true,
     [](OpsEnv& e) { EXPECT_EQ(e.Tags(), "ALPHA EMPTY"); }},
    {"move one",
     [](OpsEnv& e) {
       return MoveAreas(e.s, e.h, {3, 3}, "1");
     },
     {"Move area EMPTY from 3 to 0 position"},
     true,
     true,
     true,
     [](OpsEnv& e) { EXPECT_EQ(e.Tags(), "EMPTY ZETA ALPHA MID"); }},
    {"move a block past the end",
     [](OpsEnv& e) {
       return MoveAreas(e.s, e.h, {0, 1}, " 9 ");
     },
     {},
     true,
     true,
     true,
     [](OpsEnv& e) { EXPECT_EQ(e.Tags(), "MID EMPTY ZETA ALPHA"); }},
    {"move a block up",
     [](OpsEnv& e) {
       return MoveAreas(e.s, e.h, {2, 3}, "1");
     },
     {},
     true,
     true,
     true,
     [](OpsEnv& e) { EXPECT_EQ(e.Tags(), "MID EMPTY ZETA ALPHA"); }},
    {"edit description",
     [](OpsEnv& e) { return EditDescription(e.s, e.h, 2, "Средний  "); },
     {"Change description to Средний   in area MID"},
     false,
     true,
     false,
     [](OpsEnv& e) { EXPECT_EQ(e.s.oem.OemToUtf8(*e.s.store.Area(2).Description), "Средний  "); }},
    {"edit group",
     [](OpsEnv& e) { return EditGroup(e.s, e.h, 0, "c"); },
     {"Change group to C in area ZETA"},
     false,
     true,
     false,
     [](OpsEnv& e) { EXPECT_EQ(e.s.store.Area(0).Group, 'C'); }},
    // The new link's areas: ZETA in its full group A, ALPHA in its read-only group b; the key
    // that names no area adds nothing.
    {"join link",
     [](OpsEnv& e) {
       e.s.ini.WriteString("NewLinkAreas", "zeta", "");
       e.s.ini.WriteString("NewLinkAreas", "alpha", "");
       return JoinLink(e.s, e.h, {" 15 ", " pw15 ", " Fifteen ", Boxes("Ab"), "-x junk +y"},
                       e.said);
     },
     {"Join new link 2:450/15", "2:450/15 was added in ZETA", "2:450/15 was added in ALPHA"},
     true,
     true,
     true,
     [](OpsEnv& e) {
       EXPECT_EQ(e.Links("ZETA"), "2:450/10 2:450/15 2:450/30R 2:450/50");
       EXPECT_EQ(e.Links("ALPHA"), "2:450/10 2:450/15R 2:450/20");
       EXPECT_EQ(NodeLineOf(e, "2:450/15"),
                 "Node    2:450/15    pw15        Ab  -x +y \"Fifteen\"");
     }},
    {"kill link",
     [](OpsEnv& e) { return KillLink(e.s, e.h, A(2, 450, 10)); },
     {"Kill link 2:450/10 in configs"},
     true,
     true,
     true,
     [](OpsEnv& e) {
       EXPECT_EQ(e.Links("ZETA"), "2:450/30R 2:450/50");
       EXPECT_EQ(e.Links("MID"), "2:450/20.1 2:460/5");
       EXPECT_EQ(e.s.store.LinkList.Find(A(2, 450, 10)), nullptr);
       EXPECT_EQ(NodeLineOf(e, "2:450/10"), "");
     }},
    {"edit name",
     [](OpsEnv& e) { return EditLinkName(e.s, e.h, A(2, 450, 20), " Двадцать"); },
     {"Change link 2:450/20 name to  Двадцать"},
     false,
     true,
     true,
     [](OpsEnv& e) { EXPECT_EQ(e.s.store.LinkList.Find(A(2, 450, 20))->Name, " Двадцать"); }},
    {"edit groups",
     [](OpsEnv& e) { return EditLinkGroups(e.s, e.h, A(2, 450, 80), Boxes("ABc")); },
     {"Edit link 2:450/80 groups"},
     false,
     true,
     true,
     [](OpsEnv& e) {
       EXPECT_EQ(NodeLineOf(e, "2:450/80"), "Node    2:450/80    pw80        ABc \"Eighty\"");
     }},
    // "All Groups" greyed acts as ticked: the read-only group b becomes B, A stays.
    {"edit groups, all greyed",
     [](OpsEnv& e) { return EditLinkGroups(e.s, e.h, A(2, 450, 20), Boxes("", 2)); },
     {"Edit link 2:450/20 groups"},
     false,
     true,
     true,
     [](OpsEnv& e) { EXPECT_EQ(tv::GroupText(*e.s.store.LinkList.Find(A(2, 450, 20))), "AB"); }},
};

TEST(AreasAndLinks, DoUndoRedo) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    OpsEnv e;
    const std::string before = e.Bytes();
    const Outcome o = c.run(e);
    ASSERT_FALSE(o.Refused()) << o.Why();
    EXPECT_EQ(o.change().log.List(), c.log);
    EXPECT_EQ(e.s.store.SquishChanged, c.squish);
    EXPECT_EQ(e.s.store.SqaChanged, c.sqa);
    EXPECT_EQ(e.s.store.View.LinksStale, c.links);
    if (c.check) c.check(e);
    const std::string after = e.Bytes();
    EXPECT_NE(after, before);
    e.h.Undo(e.s);
    EXPECT_EQ(e.Bytes(), before);
    EXPECT_FALSE(e.s.store.SquishChanged || e.s.store.SqaChanged);
    e.h.Redo(e.s);
    EXPECT_EQ(e.Bytes(), after);
    if (c.check) c.check(e);
  }
}

TEST(AreasAndLinks, RefusalsChangeNothing) {
  struct Refusal {
    const char* name;
    std::function<Outcome(OpsEnv&)> run;
    const char* text;
  };
  const std::string longTag(64, 'T');
  const Refusal cases[] = {
      {"tag of an area",
       [](OpsEnv& e) {
         return CreateArea(e.s, e.h, {"zeta", "p"});
       },
       "Echoarea ZETA exists already"},
      {"tag with a blank",
       [](OpsEnv& e) {
         return CreateArea(e.s, e.h, {"A B", "p"});
       },
       "The areatag \"A B\" holds a blank, a TAB or \";\": the tosser would read it as more "
       "than one word, or the rest as a comment"},
      {"tag with ;",
       [](OpsEnv& e) {
         return CreateArea(e.s, e.h, {"A;B", "p"});
       },
       "The areatag \"A;B\" holds a blank, a TAB or \";\": the tosser would read it as more "
       "than one word, or the rest as a comment"},
      {"long tag",
       [&](OpsEnv& e) {
         return CreateArea(e.s, e.h, {longTag, "p"});
       },
       "The areatag \"TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT...\" is 64 characters long; the "
       "tosser reads words of at most 63"},
      {"empty path",
       [](OpsEnv& e) {
         return CreateArea(e.s, e.h, {"NEW", "  "});
       },
       "The areabase's path and name cannot be empty"},
      {"path with TAB",
       [](OpsEnv& e) {
         return CreateArea(e.s, e.h, {"NEW", "a\tb"});
       },
       "The path \"a\tb\" holds a blank, a TAB or \";\": the tosser would read it as more than "
       "one word, or the rest as a comment"},
      {"description the page lacks",
       [](OpsEnv& e) {
         return CreateArea(e.s, e.h, {"NEW", "p", "A", "price €"});
       },
       "The character \"€\" has no place in the code page CP866 of the configuration files"},
      {"edit description", [](OpsEnv& e) { return EditDescription(e.s, e.h, 0, "€"); },
       "The character \"€\" has no place in the code page CP866 of the configuration files"},
      {"move to no number",
       [](OpsEnv& e) {
         return MoveAreas(e.s, e.h, {0, 0}, "1x");
       },
       "'1x' is not a valid integer value"},
      {"join no address",
       [](OpsEnv& e) {
         return JoinLink(e.s, e.h, {"2:x", "pw"}, e.said);
       },
       "\"2:x\" is not valid FIDO-address"},
      {"join a link",
       [](OpsEnv& e) {
         return JoinLink(e.s, e.h, {"2:450/10", "pw"}, e.said);
       },
       "Link 2:450/10 is joined already: sqafix.cfg has its NODE line"},
      {"join without password",
       [](OpsEnv& e) {
         return JoinLink(e.s, e.h, {"1:1/1", " "}, e.said);
       },
       "No link was joined: its password is empty"},
      {"password with a blank",
       [](OpsEnv& e) {
         return JoinLink(e.s, e.h, {"1:1/1", "p w"}, e.said);
       },
       "A password cannot hold a blank, a TAB, '\"' or ';': the NODE line would split"},
      {"name with a quote",
       [](OpsEnv& e) {
         return JoinLink(e.s, e.h, {"1:1/1", "pw", "A \"B\""}, e.said);
       },
       "A SysOp name cannot hold '\"': it would end the name on the NODE line"},
      {"edit name", [](OpsEnv& e) { return EditLinkName(e.s, e.h, A(2, 450, 10), "€"); },
       "The character \"€\" has no place in the code page CP866 of the configuration files"},
      {"no groups", [](OpsEnv& e) { return EditLinkGroups(e.s, e.h, A(2, 450, 10), {}); },
       "No groups selected!"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    OpsEnv e;
    const std::string before = e.Bytes();
    const Outcome o = c.run(e);
    EXPECT_EQ(o.Why(), c.text);
    EXPECT_EQ(e.Bytes(), before);
    EXPECT_FALSE(e.s.store.SquishChanged || e.s.store.SqaChanged || e.h.CanUndo());
    EXPECT_TRUE(e.LogLines().empty());
  }
}

// Kill link takes every entry of the link: a hand-edited file lists it twice in an area, and
// as a passive link of another.
TEST(AreasAndLinks, KillTakesEveryEntry) {
  OpsEnv e;
  tvtest::WriteFile(e.dir / "squish.cfg",
                    "EchoArea ZETA zeta -$ 2:450/10 2:450/10 50\r\n"
                    "EchoArea ALPHA alpha -$ -y2:450/10 2:450/20\r\n"
                    "EchoArea MID mid -$ 2:450/10 20\r\n"
                    "EchoArea EMPTY empty -$\r\n");
  // On two ECHOAREA lines of sqafix.cfg as well.
  tvtest::WriteFile(e.dir / "sqafix.cfg",
                    "Address 2:450/1\r\nNode 2:450/10 pw10 AB \"Ten\"\r\n"
                    "EchoArea ZETA A \"Zeta\" 2:450/10\r\nEchoArea EMPTY A \"Empty\" 2:450/10\r\n");
  tv::Messages said;
  ASSERT_TRUE(Reload(e.s, e.h, said).ok());
  const std::string before = e.Bytes();
  KillLink(e.s, e.h, A(2, 450, 10));
  EXPECT_EQ(e.Bytes().find("2:450/10"), std::string::npos) << e.Bytes();
  EXPECT_TRUE(e.s.store.SquishChanged && e.s.store.SqaChanged);
  e.h.Undo(e.s);
  EXPECT_EQ(e.Bytes(), before);
}

// A killed link's password-list line goes with the save of sqafix.cfg that drops its NODE
// line; an undo after that save puts both back.
TEST(AreasAndLinks, KillTakesThePasswordListLineAtTheSave) {
  OpsEnv e;
  const std::string list = e.dir / "passwords.lst";
  tvtest::WriteFile(list, "2:450/10 pw10\r\n2:450/20 pw20\r\n");
  e.s.store.PwdListFile = list;
  e.s.store.PwdListSet = true;
  e.s.settings.PasswordlistTouch = true;
  KillLink(e.s, e.h, A(2, 450, 10));
  EXPECT_EQ(tvtest::ReadFile(list), "2:450/10 pw10\r\n2:450/20 pw20\r\n");  // not yet
  tv::Messages said;
  ASSERT_TRUE(Save(e.s, e.h, SaveWhat::Both, said).ok());
  EXPECT_EQ(tvtest::ReadFile(list), "2:450/20 pw20\r\n");
  EXPECT_EQ(tvtest::ReadFile(e.dir / "sqafix.cfg").find("2:450/10"), std::string::npos);
  e.h.Undo(e.s);
  EXPECT_EQ(tvtest::ReadFile(list), "2:450/20 pw20\r\n2:450/10 pw10\r\n");
  ASSERT_TRUE(Save(e.s, e.h, SaveWhat::Both, said).ok());
  EXPECT_NE(NodeLineOf(e, "2:450/10"), "");
}

// The default node groups, with the file's statement ABc and areas of groups A, B and D: D
// ticked gives ABcD; "All Groups" gives every listed or used group in full.
TEST(AreasAndLinks, DefaultNodeGroups) {
  OpsEnv e;
  EXPECT_FALSE(EditDefaultGroups(e.s, e.h, Boxes("A")).change().Any());  // no statement
  tvtest::WriteFile(e.dir / "sqafix.cfg",
                    std::string(tvtest::kOpsSqafix) + "DefaultNodeGroups ABc\r\n");
  tv::Messages said;
  ASSERT_TRUE(Reload(e.s, e.h, said).ok());
  e.s.store.Area(e.Area("EMPTY")).Group = 'D';
  e.s.store.NoteGroupUsed('D');
  EXPECT_EQ(OfferedGroups(e.s.store, e.s.store.DefaultNodeGroups), GroupsOfText("ABCD"));
  const std::string before = e.Bytes();
  ASSERT_FALSE(EditDefaultGroups(e.s, e.h, Boxes("ABcD")).Refused());
  EXPECT_NE(e.Bytes().find("DefaultNodeGroups ABcD\r\n"), std::string::npos);
  EXPECT_TRUE(e.s.store.SqaChanged);
  e.h.Undo(e.s);
  EXPECT_EQ(e.Bytes(), before);
  ASSERT_FALSE(EditDefaultGroups(e.s, e.h, Boxes("", 1)).Refused());
  EXPECT_NE(e.Bytes().find("DefaultNodeGroups ABCD\r\n"), std::string::npos);
  EXPECT_EQ(EditDefaultGroups(e.s, e.h, {}).Why(), "No groups selected!");
  EXPECT_EQ(e.LogLines(),
            (std::vector<std::string>{"Edit DefaultNodeGroups", "Undo Edit DefaultNodeGroups",
                                      "Edit DefaultNodeGroups"}));
}

// Join new link: the groups dialog cancelled keeps the presets, "All Groups" gives every group
// in use and no '*', and the password list gets the link's line at once.
TEST(AreasAndLinks, JoinGroupsAndThePasswordList) {
  OpsEnv e;
  EXPECT_EQ(JoinGroups(e.s.store, Boxes("C", 1)), GroupsOfText("AB"));
  EXPECT_EQ(JoinGroups(e.s.store, Boxes("Ab")), GroupsOfText("Ab"));

  tvtest::WriteFile(e.dir / "passwords.lst", "2:450/10 pw10\r\n; trailing comment\r\n");
  e.s.store.PwdListFile = e.dir / "passwords.lst";
  e.s.store.PwdListSet = true;
  e.s.settings.PasswordlistTouch = true;
  e.s.settings.PasswordsPolicy = 1;
  ASSERT_FALSE(
      JoinLink(e.s, e.h, {"2:450/15", "pw15", std::nullopt, Boxes("", 1)}, e.said).Refused());
  EXPECT_EQ(tvtest::ReadFile(e.dir / "passwords.lst"),
            "2:450/10 pw10\r\n2:450/15 pw15\r\n; trailing comment\r\n");
  // Under policy 1 the password lives in the list: the NODE line holds '*'.
  EXPECT_EQ(NodeLineOf(e, "2:450/15"), "Node    2:450/15    *           AB  ");
}

// A link known only from subscriptions (no NODE line) can be joined: it gets its NODE line.
TEST(AreasAndLinks, JoinALinkKnownFromSubscriptions) {
  OpsEnv e;
  tv::RebuildLinkIndex(e.s.store, false);
  ASSERT_NE(e.s.store.LinkList.Find(A(2, 460, 5)), nullptr);
  ASSERT_FALSE(JoinLink(e.s, e.h, {"2:460/5", "pw5", "Five", Boxes("B")}, e.said).Refused());
  EXPECT_EQ(NodeLineOf(e, "2:460/5"), "Node    2:460/5       pw5           B   \"Five\"");
  e.h.Undo(e.s);
  EXPECT_EQ(NodeLineOf(e, "2:460/5"), "");
}

// Deleted areas' message bases go with the save of squish.cfg that drops the areas: not before,
// not when the deletion was undone first, not when an area has their path again.
TEST(AreasAndLinks, MessageBasesGoWithTheSave) {
  OpsEnv e;
  auto base = [&](const std::string& area, const char* ext) { return e.dir / (area + ext); };
  std::string squish = "Address 2:450/1\r\n";
  for (const char* tag : {"ONE", "TWO", "THREE", "FOUR"})
    squish += std::string("EchoArea ") + tag + " " + (e.dir / tag) + " -$ 2:450/10\r\n";
  tvtest::WriteFile(e.dir / "squish.cfg", squish);
  tv::Messages said;
  ASSERT_TRUE(Reload(e.s, e.h, said).ok());
  for (const char* tag : {"ONE", "TWO", "THREE", "FOUR"})
    for (const std::string& ext : AreaBaseExtensions())
      tvtest::WriteFile(base(tag, ext.c_str()), "x");

  DeleteAreas(e.s, e.h, {0, 2});                     // ONE, TWO, THREE
  EXPECT_TRUE(tvtest::Exists(base("ONE", ".sqd")));  // nothing goes before the save
  e.h.Undo(e.s);
  ASSERT_TRUE(Save(e.s, e.h, SaveWhat::Squish, said).ok());
  EXPECT_TRUE(tvtest::Exists(base("ONE", ".sqd")));  // undone before the save: kept

  e.h.Redo(e.s);
  ASSERT_FALSE(CreateArea(e.s, e.h, {"TWO.AGAIN", e.dir / "TWO"}).Refused());
  ASSERT_TRUE(Save(e.s, e.h, SaveWhat::Squish, said).ok());
  // The window says how far the deletion has come, by areas.
  EXPECT_EQ(e.platform.progress, (std::vector<std::string>{"Deleting echoareas 1 of 3",
                                                           "Deleting echoareas 3 of 3", ""}));
  for (const std::string& ext : AreaBaseExtensions()) {
    EXPECT_FALSE(tvtest::Exists(base("ONE", ext.c_str()))) << ext;
    EXPECT_FALSE(tvtest::Exists(base("THREE", ext.c_str()))) << ext;
    EXPECT_TRUE(tvtest::Exists(base("TWO", ext.c_str()))) << ext;  // TWO.AGAIN names them
    EXPECT_TRUE(tvtest::Exists(base("FOUR", ext.c_str()))) << ext;
  }
  // "Save as" to another file deletes nothing.
  DeleteAreas(e.s, e.h, {0, 0});
  ASSERT_TRUE(SaveSquishCfgAs(e.s, e.dir / "copy.cfg", said).ok());
  EXPECT_TRUE(tvtest::Exists(base("FOUR", ".sqb")));
}

}  // namespace
