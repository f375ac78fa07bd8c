// The password list (applied at start-up, appended to by Join new link) and the notes file.
#include <gtest/gtest.h>

#include "test_readers_fixture.h"

namespace tv::testing {
namespace {

using PasswordList = ReaderTest;
using Notes = ReaderTest;

// Runs password list text and note text against links and areas held in the session store, and
// checks the list file after a password is appended. The tests that apply a list or notes read the
// configuration first, since a line for an unknown address or tag changes nothing. Results are
// read back from the store, from the file on disk and from the log. The append tests need no
// configuration: they set the list path and the settings by hand and pass in a link of their own.
const char* kSqa =
    "Address 2:5020/100\n"
    "Node 2:5020/1 * A \"Star\"\n"
    "Node 2:5020/2 secret A\n"
    "Node 2:5020/3 mine A\n"
    "Node 2:5020/4 * A\n"
    "Node 2:5020/5 * A\n"
    "Node 2:5020/6 * A\n";

TEST_F(PasswordList, AppliesToTheLinksItNames) {
  // The Address line supplies the missing zone, so "5020/2" in the list finds 2:5020/2.
  ReadSqa(kSqa);
  // A link known only from a subscription has no password: a list line changes nothing.
  auto extra = std::make_unique<TLinkRec>();
  extra->Addr = TAreaLink(A(2, 5020, 9));
  // Add takes over the record and leaves extra empty, so the link is looked up again through Find
  // below.
  st().LinkList.Add(std::move(extra));
  // A line is an address and a password split by blanks. Leading blanks and further words are
  // dropped, and a comma ends the password, so "first,second" gives "first".
  ApplyPasswordText(*s,
                    "; passwords\r\n"
                    "\r\n"
                    "  2:5020/1   real1   trailing words\r\n"
                    "5020/2 secret\r\n"
                    "2:5020/3 other\r\n"
                    "2:5020/4 first,second\r\n"
                    "2:5020/5\r\n"                  // no password: ignored, the "*" stays
                    "2:5020/6 a\r\n2:5020/6 a\r\n"  // the second line sees the first one's
                    "2:5020/9 nine\r\n"
                    "2:5020/77 unknown\r\n"
                    "garbage here\r\n");
  struct Want {
    int node;
    const char* password;
    int source;
  };
  // Source 1 means the list replaced a "*", 2 that the list repeats the password already held, 0
  // that the list had no effect. Node 6 passes through both: its first line turns "*" into "a"
  // with source 1, its second finds "a" and makes it 2. Node 3 keeps "mine" because a differing
  // list password never overrides a real one.
  for (const Want& w : std::vector<Want>{{1, "real1", 1},
                                         {2, "secret", 2},
                                         {3, "mine", 0},
                                         {4, "first", 1},
                                         {5, "*", 0},
                                         {6, "a", 2},
                                         {9, "", 0}}) {
    const TLinkRec* l = st().LinkList.Find(A(2, 5020, w.node));
    ASSERT_TRUE(l) << w.node;
    EXPECT_EQ(l->Password, w.password) << w.node;
    EXPECT_EQ(l->PwdSource, w.source) << w.node;
  }
}

TEST_F(PasswordList, MissingFileIsOnlyLogged) {
  NewSession(true);
  ReadSqa("PasswordList " + Path("none.lst") + "\n");
  // The path comes from the PasswordList line just read, and a file that cannot be opened leaves a
  // log entry but no message on screen.
  ApplyPasswordList(*s, said);
  EXPECT_TRUE(Logged("parsing passwordlist"));
  EXPECT_TRUE(Logged("Error open passwordlist file"));
  EXPECT_TRUE(Shown().empty());

  WriteFile("pw.lst", "2:5020/1 fromfile\n");
  ReadSqa(std::string(kSqa) + "PasswordList " + Path("pw.lst") + "\n");
  ApplyPasswordList(*s, said);
  EXPECT_EQ(st().LinkList.Find(A(2, 5020, 1))->Password, "fromfile");
}

struct AppendCase {
  const char* name;
  std::string before;
  std::string after;
};

TEST_F(PasswordList, AppendGoesAfterTheLastRealEntry) {
  // The new line follows the last line that is neither blank nor a comment. Its line end is the
  // file's most frequent one: the mixed case has three LF against one CR LF and one CR CR LF, so
  // LF wins. With no line end to count, CR LF is used, and an unfinished last entry is closed
  // first.
  const std::vector<AppendCase> cases = {
      {"comments at the end stay last", "; list\r\n1:1/1 a\r\n\r\n; old\r\n",
       "; list\r\n1:1/1 a\r\n2:5020/50.0 newpw\r\n\r\n; old\r\n"},
      {"empty file", "", "2:5020/50.0 newpw\r\n"},
      {"only comments: after the first line", "; a\n; b\n", "; a\n2:5020/50.0 newpw\n; b\n"},
      {"no line end at all: CR LF", "1:1/1 a", "1:1/1 a\r\n2:5020/50.0 newpw\r\n"},
      {"lf style", "1:1/1 a\n2:2/2 b\n", "1:1/1 a\n2:2/2 b\n2:5020/50.0 newpw\n"},
      {"mixed: each line keeps its own, the new one takes the most frequent",
       "1:1/1 a\r\n; c\n2:2/2 b\n; d\r\r\n; x\n; e",
       "1:1/1 a\r\n; c\n2:2/2 b\n2:5020/50.0 newpw\n; d\r\r\n; x\n; e"},
  };
  for (const AppendCase& c : cases) {
    NewSession(false);
    WriteFile("pw.lst", c.before);
    st().PwdListFile = Path("pw.lst");
    st().PwdListSet = true;
    s->settings.PasswordsPolicy = 1;
    TLinkRec link;
    link.Addr = TAreaLink(A(2, 5020, 50));
    link.Password = "newpw";
    ASSERT_TRUE(AppendPassword(*s, link, said).ok()) << c.name;
    EXPECT_EQ(ReadFile("pw.lst"), c.after) << c.name;
    // The caller's record is updated too: its password now counts as coming from the list.
    EXPECT_EQ(link.PwdSource, 1) << c.name;
  }
}

TEST_F(PasswordList, AppendDoesNothingUnlessAllowed) {
  WriteFile("pw.lst", "1:1/1 a\n");
  st().PwdListFile = Path("pw.lst");
  TLinkRec link;
  link.Addr = TAreaLink(A(2, 5020, 50));
  link.Password = "p";
  // Either switch turned off is enough to skip the append, and skipping still returns ok. The file
  // is compared once, after both calls.
  st().PwdListSet = false;
  EXPECT_TRUE(AppendPassword(*s, link, said).ok());
  st().PwdListSet = true;
  s->settings.PasswordlistTouch = false;
  EXPECT_TRUE(AppendPassword(*s, link, said).ok());
  EXPECT_EQ(ReadFile("pw.lst"), "1:1/1 a\n");

  s->settings.PasswordlistTouch = true;
  s->settings.PasswordsPolicy = 0;
  // With both switches on, the file is really opened. Failure is logged, the call still returns
  // ok, and the source stays 0.
  st().PwdListFile = Path("missing.lst");
  EXPECT_TRUE(AppendPassword(*s, link, said).ok());
  EXPECT_TRUE(Logged("Error open passwordlist file"));
  EXPECT_EQ(link.PwdSource, 0);
}

TEST_F(Notes, AttachToLinksAndAreas) {
  ReadBoth("Address 2:5020/100\nNode 2:5020/1 pw A\nNode 2:5020/2020 pw A\n",
           "EchoArea RU.TALK p\nEchoArea 2020 p\nEchoArea RU.TALK p2\n");
  // The tag match ignores case, a TAB separates as well as a blank, and notes for one target pile
  // up in file order. Outer blanks are trimmed while inner runs are kept.
  ReadNotesText(*s,
                "; my notes\n"
                "2:5020/1   calls at night\n"
                "5020/1\tsecond note\n"
                "ru.talk  moderated  by   me \n"
                "2020 a tag of digits is a link\n"
                "RU.TALK\n"
                "NO.SUCH thing\n",
                said);
  EXPECT_EQ(st().LinkList.Find(A(2, 5020, 1))->Notes, (TextList{"calls at night", "second note"}));
  // "2020" reads as node 2020 of the main net: that link takes it, not the area.
  EXPECT_EQ(st().LinkList.Find(A(2, 5020, 2020))->Notes, TextList{"a tag of digits is a link"});
  EXPECT_FALSE(st().Area(1).Notes);
  ASSERT_TRUE(st().Area(0).Notes);
  // The bare "RU.TALK" line adds an empty note instead of being skipped, hence the second element.
  EXPECT_EQ(*st().Area(0).Notes, (TextList{"moderated  by   me", ""}));
  EXPECT_FALSE(st().Area(2).Notes);  // the first area of the tag takes the notes
}

TEST_F(Notes, RecodeAndFile) {
  NewSession(true);
  ReadBoth("", "EchoArea A p\n");
  s->settings.RecodeNote = true;
  s->settings.NoteFile = Path("notes.txt");
  // This call has to come before the file is written, as it checks the missing-file path.
  ReadNotes(*s, said);
  EXPECT_TRUE(Logged("Error open notes file"));
  WriteFile("notes.txt", "a \x8F\xE0\xA8\xA2\xA5\xE2\r\n");
  // The note bytes are CP866. RecodeNote turns them into UTF-8 on reading, so both the stored note
  // and the log can be compared with plain literals.
  ReadNotes(*s, said);
  ASSERT_TRUE(st().Area(0).Notes);
  EXPECT_EQ(*st().Area(0).Notes, TextList{"Привет"});
  EXPECT_TRUE(Logged("parsing notes"));
  EXPECT_TRUE(Logged("parsing other notes: Привет a"));
}

}  // namespace
}  // namespace tv::testing
