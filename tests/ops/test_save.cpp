// The saves as a whole: backup names and rotation, what "Save all configs" writes, Save as,
// failed saves that must leave everything as it was, the group corrections, and the area lists.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <tuple>

#include "config/pair_env.h"
#include "config/test_writers_env.h"
#include "config/writers.h"
#include "ops/save.h"
#include "support/ops_env.h"

using namespace tv;
using tvtest::A;
using tvtest::Exists;
using tvtest::ReadFile;
using tvtest::savebothconfig;
using tvtest::savesqaClick;
using tvtest::SaveSquishCfg;
using tvtest::WriteFile;
using tvtest::WriterEnv;

namespace {

TEST(BackupNameTest, Rules) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"c:\\net\\sqafix.cfg", "c:\\net\\sqafix.bak"},
      {"c:\\net.d\\sqafix", "c:\\net.d\\sqafix.bak"},
      {"/etc/fido.d/sqafix", "/etc/fido.d/sqafix.bak"},
      {"/etc/fido.d/squish.cfg", "/etc/fido.d/squish.bak"},
      {"squish.cfg  ", "squish.bak"},
      {"noext", "noext.bak"},
      {"\"c:\\a b\\sq.cfg\"", "\"c:\\a b\\sq.bak\""},
      {"\"c:\\x.y\\sqafix\"", "\"c:\\x.y\\sqafix.bak\""},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(BackupName(in), want) << in;
}

// One area and one link, enough to give both files a regenerated line.
void Populate(WriterEnv& e) {
  TAreaRec& a = e.AddArea("FOO", "p");
  a.Links = {TAreaLink(A(2, 10, 1))};
  a.Description = "d";
  a.Group = 'A';
  e.s.store.SquishLines = {{RawLine::Text, "; squish"}, {RawLine::AreaSlot, {}}};
  e.s.store.SqaLines = {{RawLine::Text, "; sqafix"}, {RawLine::AreaSlot, {}}};
  e.s.store.NodeTailLine = 1;
  e.AddLink(A(2, 10, 1), "pw");
}

TEST(SaveTest, BackupRotationAndLog) {
  WriterEnv e;
  e.EnableLog(false);
  Populate(e);
  WriteFile(e.squishPath(), "first\n");
  e.s.store.SquishChanged = true;
  ASSERT_TRUE(SaveSquishCfg(e.s, e.said).ok());
  EXPECT_FALSE(e.s.store.SquishChanged);
  EXPECT_EQ(ReadFile(e.dir / "squish.bak"), "first\n");
  const std::string saved = ReadFile(e.squishPath());
  EXPECT_EQ(saved, "; squish\nEchoArea FOO p \t2:10/1.0 \n");

  e.s.store.Area(0).Links.clear();
  ASSERT_TRUE(SaveSquishCfg(e.s, e.said).ok());
  EXPECT_EQ(ReadFile(e.dir / "squish.bak"), saved);  // only the latest previous file is kept
  EXPECT_NE(e.LogText().find("Save squish config " + e.squishPath()), std::string::npos);

  ASSERT_TRUE(savesqaClick(e.s, e.said).ok());
  EXPECT_FALSE(Exists(e.dir / "sqafix.bak"));  // nothing was there to keep
  EXPECT_NE(e.LogText().find("Save sqafix config " + e.sqafixPath()), std::string::npos);

  // A save that finds the file holding its text writes nothing, and says so.
  ASSERT_TRUE(SaveSquishCfg(e.s, e.said).ok());
  ASSERT_TRUE(savesqaClick(e.s, e.said).ok());
  for (const std::string& path : {e.squishPath(), e.sqafixPath()})
    EXPECT_NE(e.LogText().find(path + " holds this text already: nothing written"),
              std::string::npos)
        << path;
}

TEST(SaveTest, PermissionsOfTheReplacedFileStay) {
  WriterEnv e;
  Populate(e);
  WriteFile(e.sqafixPath(), "old\n");
  ASSERT_EQ(::chmod(e.sqafixPath().c_str(), 0600), 0);
  ASSERT_TRUE(savesqaClick(e.s, e.said).ok());
  struct stat st {};
  ASSERT_EQ(::stat(e.sqafixPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SaveTest, DebugLinesOnlyWithDebug) {
  for (bool debug : {false, true}) {
    WriterEnv e;
    e.EnableLog(debug);
    Populate(e);
    e.s.settings.SqafixConfigSave = 2;
    ASSERT_TRUE(savebothconfig(e.s, e.said).ok());
    const std::string log = e.LogText();
    for (const char* line :
         {"saveboth begin", "save squish begin", "Save squish: FOO", "Save squish: FOO 3",
          "save squish end", "save sqa begin", "save sqa proc", "save sqa in 1",
          "save all sqa lines", "save sqa end", "save both end"})
      EXPECT_EQ(log.find(line) != std::string::npos, debug) << line;
  }
}

TEST(SaveTest, SqafixConfigSave) {
  struct Case {
    int mode;
    bool sqaChanged;
    bool written;
  };
  const std::vector<Case> cases = {
      {0, true, false}, {1, false, false}, {1, true, true}, {2, false, true}, {3, true, false}};
  for (const Case& c : cases) {
    WriterEnv e;
    Populate(e);
    WriteFile(e.sqafixPath(), "untouched\n");
    e.s.settings.SqafixConfigSave = c.mode;
    e.s.store.SqaChanged = c.sqaChanged;
    ASSERT_TRUE(savebothconfig(e.s, e.said).ok());
    EXPECT_TRUE(Exists(e.dir / "squish.cfg"));
    EXPECT_EQ(ReadFile(e.sqafixPath()) != "untouched\n", c.written) << c.mode << c.sqaChanged;
    EXPECT_EQ(e.s.store.SqaChanged, c.sqaChanged && !c.written);
  }
  // The menu item writes whatever the setting says.
  WriterEnv e;
  Populate(e);
  e.s.settings.SqafixConfigSave = 0;
  ASSERT_TRUE(savesqaClick(e.s, e.said).ok());
  EXPECT_EQ(ReadFile(e.sqafixPath()),
            "; sqafix\nNode    2:10/1.0 pw    \"\"\nEchoArea FOO A\t \"d\"\n");
}

TEST(SaveTest, SaveAsWritesWithParmaOff) {
  WriterEnv e;
  e.s.settings.Parma = true;
  TAreaRec& a = e.AddArea("FOO", "p");
  for (int i = 0; i < 400; ++i) a.Links.push_back(TAreaLink(A(2, 5000 + i, 1000), i == 0));
  e.s.store.SquishChanged = true;
  const std::string other = e.dir / "copy.cfg";
  ASSERT_TRUE(ops::SaveSquishCfgAs(e.s, other, e.said).ok());
  EXPECT_TRUE(e.Said(MessageKind::Notice).empty());
  EXPECT_TRUE(e.s.settings.Parma);
  EXPECT_TRUE(e.s.store.SquishChanged);  // the configuration itself still lacks the change
  EXPECT_FALSE(Exists(e.dir / "copy.bak"));
  const auto lines = tvtest::SplitLf(ReadFile(other));
  ASSERT_GT(lines.size(), 4u);
  for (const auto& l : lines) EXPECT_LT(l.size(), 1024u);
  EXPECT_EQ(lines[0].rfind("EchoArea FOO p  -x2:5000/1000.0\t2:5000/1000.0 ", 0), 0u);
}

TEST(SaveTest, MissingDirectoryFailsCleanly) {
  WriterEnv e;
  Populate(e);
  const std::string path = e.dir / "gone/squish.cfg";
  e.s.ini.WriteString("COMMON", "Squish", path);
  e.s.store.SquishChanged = true;
  Status st = SaveSquishCfg(e.s, e.said);
  ASSERT_FALSE(st.ok());
  EXPECT_NE(st.message().find(path), std::string::npos);
  EXPECT_NE(st.message().find("No such file or directory"), std::string::npos);
  EXPECT_TRUE(e.s.store.SquishChanged);
  // Save all stops there: sqafix.cfg is not touched either.
  e.s.settings.SqafixConfigSave = 2;
  EXPECT_FALSE(savebothconfig(e.s, e.said).ok());
  EXPECT_FALSE(Exists(e.sqafixPath()));
}

// A write that fails part-way (the file-size limit) in a child process: the configuration
// file and its backup are exactly as they were and the change flag stays set.
TEST(SaveTest, WriteFailingPartWayLeavesFileAndBackup) {
  struct Case {
    const char* name;
    bool sqafix;
  };
  for (const Case& c : std::vector<Case>{{"squish.cfg", false}, {"sqafix.cfg", true}}) {
    WriterEnv e;
    Populate(e);
    for (int i = 0; i < 2000; ++i) {
      e.AddArea("AREA" + std::to_string(i), "p").Description = "a description";
      e.s.store.SquishLines.push_back({RawLine::AreaSlot, {}});
    }
    const std::string cfg = c.sqafix ? e.sqafixPath() : e.squishPath();
    const std::string bak = e.dir / (c.sqafix ? "sqafix.bak" : "squish.bak");
    WriteFile(cfg, "current\n");
    WriteFile(bak, "previous\n");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      struct rlimit lim {
        4096, 4096
      };
      setrlimit(RLIMIT_FSIZE, &lim);
      e.s.store.SquishChanged = e.s.store.SqaChanged = true;
      Status st = c.sqafix ? savesqaClick(e.s, e.said) : SaveSquishCfg(e.s, e.said);
      const bool flag = c.sqafix ? e.s.store.SqaChanged : e.s.store.SquishChanged;
      _exit(!st.ok() && flag && st.message().find(cfg) != std::string::npos ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << c.name;
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
    EXPECT_EQ(ReadFile(cfg), "current\n") << c.name;
    EXPECT_EQ(ReadFile(bak), "previous\n") << c.name;
  }
}

TEST(SaveTest, LineEndsOfANewFile) {
  WriterEnv e;
  Populate(e);  // the store's shapes are the defaults of a file never read
  ASSERT_TRUE(SaveSquishCfg(e.s, e.said).ok());
  EXPECT_EQ(ReadFile(e.squishPath()).find('\r'), std::string::npos);
}

// The line of `text` that starts with `head`.
std::string LineOf(const std::string& text, const std::string& head) {
  for (const std::string& l : tvtest::SplitLf(text))
    if (l.rfind(head, 0) == 0) return l;
  return {};
}

TEST(ParsersAgree, GroupCorrectionReachesBothFilesOrNeither) {
  const tvtest::Files f{"EchoArea FOO p -$g? 2:10/1\n", "Address 2:10/20\nEchoArea FOO ? \"d\"\n",
                        ""};
  {
    WriterEnv e;
    tvtest::LoadPair(e, f);
    e.s.store.SqaChanged = true;  // an edit: "Save all configs" writes sqafix.cfg too
    ASSERT_TRUE(savebothconfig(e.s, e.said).ok());
    EXPECT_EQ(LineOf(ReadFile(e.squishPath()), "EchoArea FOO"), "EchoArea FOO p  -$gA\t2:10/1.0 ");
    EXPECT_EQ(LineOf(ReadFile(e.sqafixPath()), "EchoArea FOO"), "EchoArea FOO A\t \"d\"");
    EXPECT_FALSE(e.s.store.SquishChanged);
    EXPECT_FALSE(e.s.store.SqaChanged);
  }
  {
    // "Save SqaFix.cfg" alone: squish.cfg still says '?', so its side is changed now.
    WriterEnv e;
    tvtest::LoadPair(e, f);
    ASSERT_TRUE(savesqaClick(e.s, e.said).ok());
    EXPECT_EQ(e.s.store.Area(0).Group, 'A');
    EXPECT_TRUE(e.s.store.SquishChanged);
  }
  // A failed save changes nothing in the store: squish.cfg cannot be written.
  {
    WriterEnv e;
    tvtest::LoadPair(e, f);
    e.s.store.SqaChanged = true;
    e.s.ini.WriteString("COMMON", "Squish", e.dir / "gone/squish.cfg");
    EXPECT_FALSE(savebothconfig(e.s, e.said).ok());
    EXPECT_EQ(e.s.store.Area(0).Group, '?');
    EXPECT_EQ(e.s.store.GroupsUsed[0], 0);
  }
  // sqafix.cfg cannot be written, alone or after squish.cfg was (which keeps the correction).
  for (bool both : {false, true}) {
    WriterEnv e;
    tvtest::LoadPair(e, f);
    e.s.settings.SqafixConfigSave = 2;
    e.s.ini.WriteString("COMMON", "Sqafix", e.dir / "gone/sqafix.cfg");
    EXPECT_FALSE((both ? savebothconfig(e.s, e.said) : savesqaClick(e.s, e.said)).ok());
    EXPECT_EQ(e.s.store.Area(0).Group, both ? 'A' : '?') << both;
    EXPECT_EQ(e.s.store.SqaChanged, both) << "sqafix.cfg still lacks the correction";
    EXPECT_FALSE(e.s.store.SquishChanged);
  }
}

// Making the text of both files changes nothing, and neither does a save that fails; the group
// corrections of a save that succeeds are a step of the history like any other.
TEST(SaveTest, GeneratingAndFailingChangeNothing) {
  tvtest::OpsEnv e;
  const int mid = e.Area("MID");
  e.s.store.Area(mid).Group = '?';  // SqaFix needs a letter
  ops::ToggleReadOnly(e.s, e.h, {0, 0});
  e.h.Undo(e.s);  // a step to redo
  auto state = [&] {
    return std::make_tuple(e.h.Index(), e.h.Count(), e.h.RedoText(), e.s.store.SquishChanged,
                           e.s.store.SqaChanged, e.s.store.Area(mid).Group, e.s.store.GroupsUsed);
  };
  const auto before = state();
  const std::string bytes = e.Bytes();
  EXPECT_NE(bytes.find("EchoArea MID   A\t \"Mid\""), std::string::npos);  // written with A
  EXPECT_EQ(e.Bytes(), bytes);
  EXPECT_EQ(state(), before);

  // sqafix.cfg alone, and both when squish.cfg (the first) cannot be written.
  const std::string sqafix = ReadFile(e.dir / "sqafix.cfg");
  for (auto [what, key] :
       {std::pair{ops::SaveWhat::SqaFix, "Sqafix"}, std::pair{ops::SaveWhat::Both, "Squish"}}) {
    const std::string path = e.s.ini.ReadString("COMMON", key, "");
    e.s.ini.WriteString("COMMON", key, e.dir / "gone/file.cfg");
    EXPECT_FALSE(ops::Save(e.s, e.h, what, e.said).ok()) << key;
    EXPECT_EQ(state(), before) << key;
    e.s.ini.WriteString("COMMON", key, path);
  }

  ASSERT_TRUE(ops::Save(e.s, e.h, ops::SaveWhat::SqaFix, e.said).ok());
  EXPECT_NE(ReadFile(e.dir / "sqafix.cfg"), sqafix);
  EXPECT_EQ(e.s.store.Area(mid).Group, 'A');
  EXPECT_EQ(e.h.UndoText(), "Undo Group correction");
  EXPECT_FALSE(e.h.CanRedo());
  EXPECT_FALSE(e.s.store.SqaChanged);
  EXPECT_FALSE(e.s.store.SquishChanged);  // MID's squish.cfg line names no group
  e.h.Undo(e.s);
  EXPECT_EQ(e.s.store.Area(mid).Group, '?');
  EXPECT_TRUE(e.s.store.SqaChanged);  // the file holds the corrected group
  EXPECT_EQ(e.LogLines().back(), "Undo Group correction");
}

TEST(AreaListsTest, AreasLstAndSomeLst) {
  WriterEnv e;
  e.EnableLog(false);
  const std::string lst = e.dir / "Areas.Lst";
  ASSERT_TRUE(WriteAreasLst(e.s, e.said, lst).ok());
  EXPECT_EQ(ReadFile(lst), "");
  EXPECT_NE(e.LogText().find("Create Areas.lst"), std::string::npos);

  e.AddArea("TEST.AREA");
  e.AddArea("OTHER");
  ASSERT_TRUE(WriteAreasLst(e.s, e.said, lst).ok());
  EXPECT_EQ(ReadFile(lst), "TEST.AREA\nOTHER\n");

  const std::string some = e.dir / "some.lst";
  ASSERT_TRUE(WriteSomeLst(e.s, {0, 1}, "[", "]", some).ok());
  EXPECT_EQ(ReadFile(some), "[TEST.AREA]\n[OTHER]\n");
  ASSERT_TRUE(WriteSomeLst(e.s, {1}, "", "", some).ok());  // replaces the previous list
  EXPECT_EQ(ReadFile(some), "OTHER\n");
  EXPECT_FALSE(WriteSomeLst(e.s, {1}, "", "", e.dir / "gone/some.lst").ok());
}

}  // namespace
