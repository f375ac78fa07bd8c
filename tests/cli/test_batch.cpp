// The batch read-only mode, run as a sysop's script would run it: the real executable copied
// into a scratch directory with its settings and configuration files beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "build_info.h"
#include "cli/batch.h"
#include "config/load.h"
#include "support/scripted_platform.h"
#include "support/testutil.h"
#include "sys/safefile.h"

namespace {

using tvtest::ReadFile;
using tvtest::TempDir;
using tvtest::WriteFile;

const char kSquish[] =
    "; test node\r\n"
    "Address 2:10/20\r\n"
    "EchoArea FIDO.ONE path1\t-$\t2:10/5 6\r\n"
    "EchoArea FIDO.LOCAL path2 -$ 2:10/5\r\n"
    "EchoArea OTHER.AREA path3 -$ -x2:10/5 2:10/5\r\n"
    "EchoArea PASSIVE.ONLY path4 -$ -y2:10/5 2:10/6\r\n";

const char kSqafix[] =
    "Address 2:10/20\r\n"
    "Node 2:10/5 PWD A \"Test Link\"\r\n"
    "EchoArea FIDO.ONE A \"One\"\r\n";

// A node directory with the executable, its settings file and both configuration files.
struct Node {
  TempDir dir;
  std::string exe;
  Node() {
    exe = dir / "tallivar";
    std::filesystem::copy_file(TALLIVAR_BINARY, exe);
    WriteFile(dir / "squish.cfg", kSquish);
    WriteFile(dir / "sqafix.cfg", kSqafix);
    WriteFile(dir / "tallivar.ini", "[COMMON]\r\nLogEnabled=1\r\n");
  }
  tvtest::ProcessResult Run(std::vector<std::string> args,
                            const std::vector<std::string>* env = nullptr) {
    args.insert(args.begin(), exe);
    return tvtest::Run(args, dir.path(), env);
  }
  std::string Squish() { return ReadFile(dir / "squish.cfg"); }
  // The generated line of an area, found by its tag.
  std::string AreaLine(const std::string& tag) {
    const std::string text = Squish();
    const size_t at = text.find("EchoArea " + tag + " ");
    if (at == std::string::npos) return {};
    return text.substr(at, text.find('\n', at) - at);
  }
};

// On a hub the links are looked through side by side: the report still names the areas in
// file order, and every one of them is marked.
TEST(BatchMode, HubReportsTheAreasInFileOrder) {
  Node node;
  std::string squish = "Address 2:10/20\n";
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    const std::string tag = "AREA." + std::to_string(i);
    squish += "EchoArea " + tag + " p" + std::to_string(i) + " -$ 2:10/6" +
              (i % 7 == 0 ? " 2:10/5" : "") + "\n";
    if (i % 7 == 0 && tag.rfind("AREA.1", 0) != 0) expected += tag + "  ";
  }
  WriteFile(node.dir / "squish.cfg", squish);
  auto r = node.Run({"+RO", "2:10/5", "AREA", "-AREA.1"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("на эхи\n" + expected + "\nна линк 2:10/5.0 установлено R/O"),
            std::string::npos);
  const std::string text = node.Squish();
  EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), 'x')),
            static_cast<size_t>(std::count(expected.begin(), expected.end(), ' ') / 2));
}

TEST(BatchMode, SetsReadOnlySavesWithBackupAndReports) {
  Node node;
  auto r = node.Run({"+RO", "2:10/5", "*"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("на эхи\nFIDO.ONE  FIDO.LOCAL  \nна линк 2:10/5.0 установлено R/O"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(ReadFile(node.dir / "squish.bak"), kSquish);
  EXPECT_NE(node.AreaLine("FIDO.ONE").find("-x2:10/5.0"), std::string::npos);
  EXPECT_NE(node.AreaLine("FIDO.LOCAL").find("-x2:10/5.0"), std::string::npos);
  // A link that is only passive in an area is not a subscription and stays as it was.
  EXPECT_EQ(node.AreaLine("PASSIVE.ONLY").find("-x"), std::string::npos);
  EXPECT_EQ(ReadFile(node.dir / "sqafix.cfg"), kSqafix);
  EXPECT_NE(ReadFile(node.dir / "tallivar.log").find("command-line parameters mode"),
            std::string::npos);

  // The same command again changes nothing, saves nothing and says so.
  const std::string saved = node.Squish();
  r = node.Run({"+ro", "2:10/5", "*"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("никаких изменений не произведено!"), std::string::npos);
  EXPECT_EQ(node.Squish(), saved);
  EXPECT_EQ(ReadFile(node.dir / "squish.bak"), kSquish);
}

// An area that lists a link twice: both are marked, and a second run finds nothing to do.
TEST(BatchMode, EqualLinksAreMarkedOnceAndForAll) {
  Node node;
  WriteFile(node.dir / "squish.cfg", "Address 2:10/20\nEchoArea DUP p 2:10/5 2:10/5\n");
  auto r = node.Run({"+RO", "5", "*"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(node.AreaLine("DUP"), "EchoArea DUP p  -x2:10/5.0 -x2:10/5.0\t2:10/5.0 2:10/5.0 ");
  const std::string saved = node.Squish(), backup = ReadFile(node.dir / "squish.bak");
  r = node.Run({"+RO", "5", "*"});
  EXPECT_NE(r.out.find("никаких изменений не произведено!"), std::string::npos) << r.out;
  EXPECT_EQ(node.Squish(), saved);
  EXPECT_EQ(ReadFile(node.dir / "squish.bak"), backup);
}

TEST(BatchMode, QuietSwitchesAndMasks) {
  struct Case {
    std::vector<std::string> args;
    bool reported;                     // the report of changes is printed
    bool noneReported;                 // the "nothing changed" line is printed
    std::vector<std::string> roAreas;  // areas where 2:10/5 is read-only afterwards
  };
  const std::vector<Case> cases = {
      {{"+RO", "2:10/5", "*", "-v"}, false, false, {"FIDO.ONE", "FIDO.LOCAL", "OTHER.AREA"}},
      {{"+RO", "2:10/5", "-va", "*"}, false, false, {"FIDO.ONE", "FIDO.LOCAL", "OTHER.AREA"}},
      {{"+RO", "2:10/5", "fido", "-LOCAL"}, true, false, {"FIDO.ONE", "OTHER.AREA"}},
      {{"+RO", "2:10/5", "NOSUCH", "-v"}, false, true, {"OTHER.AREA"}},
      {{"+RO", "2:10/5", "NOSUCH", "-va", "-v"}, false, false, {"OTHER.AREA"}},
      {{"-RO", "2:10/5", "OTHER"}, true, false, {}},
  };
  for (const Case& c : cases) {
    Node node;
    auto r = node.Run(c.args);
    SCOPED_TRACE(c.args[0] + " " + c.args[2] + " " + c.args.back());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find("R/O") != std::string::npos, c.reported) << r.out;
    EXPECT_EQ(r.out.find("никаких") != std::string::npos, c.noneReported) << r.out;
    for (const char* tag : {"FIDO.ONE", "FIDO.LOCAL", "OTHER.AREA"}) {
      const bool ro = node.AreaLine(tag).find("-x2:10/5") != std::string::npos;
      const bool want = std::find(c.roAreas.begin(), c.roAreas.end(), tag) != c.roAreas.end();
      EXPECT_EQ(ro, want) << tag;
    }
  }
}

TEST(BatchMode, FailuresExitWithOneAndSaveNothing) {
  {
    Node node;
    auto r = node.Run({"+RO", "2:10/x", "*"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Error link 2:10/x"), std::string::npos) << r.err;
    EXPECT_EQ(node.Squish(), kSquish);
    EXPECT_FALSE(tvtest::Exists(node.dir / "squish.bak"));
  }
  {
    Node node;
    std::filesystem::remove(node.dir / "sqafix.cfg");
    auto r = node.Run({"+RO", "2:10/5", "*"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Error open file "), std::string::npos) << r.err;
    EXPECT_FALSE(tvtest::Exists(node.dir / "squish.bak"));
  }
  {
    // A save that fails on the way (the backup's name taken by a directory, which no one,
    // root included, can rename the file over) is no success to the script.
    Node node;
    std::filesystem::create_directories(node.dir / "squish.bak/kept");
    auto r = node.Run({"+RO", "2:10/5", "*"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Cannot write " + node.dir / "squish.bak"), std::string::npos) << r.err;
    EXPECT_EQ(node.Squish(), kSquish);
    EXPECT_TRUE(tvtest::Exists(node.dir / "squish.bak/kept"));
  }
}

// A word the tosser cannot take is saved as it is, and said on standard error: the run is done.
TEST(BatchMode, LongWordsAreReportedOnStandardError) {
  Node node;
  const std::string path = "c:\\msg\\" + std::string(60, 'p');
  WriteFile(node.dir / "squish.cfg",
            std::string(kSquish) + "EchoArea LONG " + path + " 2:10/5\r\n");
  const auto r = node.Run({"+RO", "2:10/5", "LONG"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("на эхи\nLONG  \n"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("the tosser cannot read words of 64 characters or more"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("\nLONG: \"c:\\msg\\ppp"), std::string::npos) << r.err;
  EXPECT_NE(node.AreaLine("LONG").find(path), std::string::npos);
}

// A command word it does not know is a usage error, not a run that found nothing to change:
// the help on standard error, exit code 2, and nothing read or written (not even the settings
// file or the log). Parameters beginning with "--" get the same answer.
TEST(BatchMode, MisspeltCommandsExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string help;  // how standard error begins
  };
  const std::string batchHelp = "Tallivar может работать из командной строки";
  const std::vector<Case> cases = {
      {{"+R0", "2:10/5", "*"}, batchHelp},
      {{"RO", "2:10/5", "*"}, batchHelp},
      // Parameters of "--" belong to the program's own interface, which names what it lacks.
      {{"--RO", "2:10/5", "*"}, "tallivar: unknown option --RO\n"},
      {{"+RO", "2:10/5", "*", "--va"}, "tallivar: unknown option --va\n"},
      {{"-RO", "--link=2:10/5"}, "tallivar: unknown option --link=2:10/5\n"},
      {{"--kill-link"}, "tallivar: --kill-link takes 1 operand, not 0\n"},
      {{"--kill-link", "5", "--group", "A"},
       "tallivar: option --group does not go with --kill-link\n"},
      {{"--join-link", "5"}, "tallivar: --join-link needs --password\n"},
      {{"--kill-link", "5", "--delete-areas", "X"},
       "tallivar: one command at a time: --kill-link and --delete-areas\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    Node node;
    const std::string ini = ReadFile(node.dir / "tallivar.ini");
    const auto r = node.Run(c.args);
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with(c.help)) << r.err;
    if (c.help == batchHelp)
      EXPECT_NE(r.err.find("\n   +RO <link> <areasmask> [-v[a]]\n"), std::string::npos) << r.err;
    else
      EXPECT_NE(r.err.find("\nUsage: tallivar [--config FILE]"), std::string::npos) << r.err;
    EXPECT_EQ(node.Squish(), kSquish);
    EXPECT_FALSE(tvtest::Exists(node.dir / "squish.bak"));
    EXPECT_EQ(ReadFile(node.dir / "tallivar.ini"), ini);
    EXPECT_FALSE(tvtest::Exists(node.dir / "tallivar.log"));
  }
}

// Settings that cannot be used end the run with 1 before anything is read or saved; the run
// never falls back to configuration files of the bare names in the current directory (here
// spare copies lie there, as they do on many nodes).
TEST(BatchMode, SettingsThatCannotBeUsedEndTheRunWithOne) {
  struct Case {
    const char* name;
    std::function<void(Node&)> spoil;
    std::string error;  // on standard error, after the node's directory
    bool unreadable = false;
  };
  const bool root = ::geteuid() == 0;
  const std::vector<Case> cases = {
      {"an unreadable settings file",
       [&](Node& n) {
         // Root reads any file: the run then goes as a user who may not read this one.
         std::filesystem::permissions(n.dir.path(), std::filesystem::perms(0755));
         std::filesystem::permissions(n.dir / "tallivar.ini",
                                      std::filesystem::perms(root ? 0600 : 0));
       },
       "/tallivar.ini: Permission denied", true},
      {"a directory",
       [](Node& n) {
         std::filesystem::remove(n.dir / "tallivar.ini");
         std::filesystem::create_directory(n.dir / "tallivar.ini");
       },
       "/tallivar.ini: is a directory"},
      {"a FIFO",
       [](Node& n) {
         std::filesystem::remove(n.dir / "tallivar.ini");
         ASSERT_EQ(::mkfifo((n.dir / "tallivar.ini").c_str(), 0600), 0);
       },
       "/tallivar.ini: not a regular file"},
      {"a settings file too large to read",
       [](Node& n) {
         // Sparse: no disk is used. Taken as empty it would send the run to the files of the
         // current directory.
         ASSERT_EQ(::truncate((n.dir / "tallivar.ini").c_str(), (int64_t{1} << 30) + 1), 0);
       },
       "/tallivar.ini: larger than 1 GiB"},
      {"an empty Squish=",
       [](Node& n) {
         WriteFile(n.dir / "tallivar.ini",
                   "[COMMON]\r\nSquish=\r\nSqafix=" + (n.dir / "cfg/sqafix.cfg") + "\r\n");
       },
       "Error open file "},
      {"an empty Sqafix=",
       [](Node& n) {
         WriteFile(n.dir / "tallivar.ini",
                   "[COMMON]\r\nSquish=" + (n.dir / "cfg/squish.cfg") + "\r\nSqafix=\r\n");
       },
       "Error open file "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node node;
    std::filesystem::create_directory(node.dir / "cfg");
    WriteFile(node.dir / "cfg/squish.cfg", kSquish);
    WriteFile(node.dir / "cfg/sqafix.cfg", kSqafix);
    WriteFile(node.dir / "tallivar.ini", "[COMMON]\r\nSquish=" + (node.dir / "cfg/squish.cfg") +
                                             "\r\nSqafix=" + (node.dir / "cfg/sqafix.cfg") +
                                             "\r\n");
    c.spoil(node);
    std::vector<std::string> args = {node.exe, "+RO", "2:10/5", "*"};
    if (root && c.unreadable)
      args.insert(args.begin(),
                  {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    const auto r = tvtest::Run(args, node.dir.path());
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind("Error open file ", 0), 0u) << r.err;
    for (const char* d : {"", "cfg/"}) {
      EXPECT_EQ(ReadFile(node.dir / (std::string(d) + "squish.cfg")), kSquish) << d;
      EXPECT_FALSE(tvtest::Exists(node.dir / (std::string(d) + "squish.bak"))) << d;
    }
  }
}

// With no display at all, a window (or even the GUI application) would abort the process.
TEST(BatchMode, NeedsNoDisplay) {
  Node node;
  const std::vector<std::string> env = {"PATH=/usr/bin:/bin", "QT_QPA_PLATFORM=xcb",
                                        "HOME=" + node.dir.path()};
  auto r = node.Run({"+RO", "2:10/5", "*", "-v"}, &env);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(node.AreaLine("FIDO.ONE").find("-x2:10/5.0"), std::string::npos);
}

// A batch run must not pay for the window: the loader reports every library it loads.
TEST(BatchMode, LoadsNoQt) {
  Node node;
  const std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + node.dir.path(),
                                        "LD_DEBUG=libs"};
  auto r = node.Run({"+RO", "2:10/5", "*", "-va"}, &env);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  ASSERT_NE(r.err.find("calling init"), std::string::npos) << "the loader reported nothing";
  EXPECT_EQ(r.err.find("libQt6"), std::string::npos) << r.err;
}

// The window is a module found beside the executable or in the install's private library
// directory, from nowhere else, and never from a place other users can change. Every refusal
// is one line on standard error.
TEST(WindowModule, FoundOnlyBesideTheExecutableOrInThePrivateLibraryDirectory) {
  const std::string name = TALLIVAR_WINDOW_MODULE;
  if (!tvtest::Exists((std::filesystem::path(TALLIVAR_BINARY).parent_path() / name).string()))
    GTEST_SKIP() << "built without the window";
  enum class Module { None, Broken, BrokenInstalled, OthersCanWrite };
  struct Case {
    Module module;
    std::string err;  // the start of the one line on standard error
  };
  const std::vector<Case> cases = {
      {Module::None, "Tallivar: the window module " + name + " is neither beside the executable"},
      {Module::Broken, "Tallivar: cannot load the window module "},
      {Module::BrokenInstalled, "Tallivar: cannot load the window module "},
      {Module::OthersCanWrite, "Tallivar: refusing to load the window module "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    TempDir root;
    const std::string bin = root / "bin/";
    std::filesystem::create_directories(bin + TALLIVAR_PRIVATE_LIBDIR);
    std::filesystem::copy_file(TALLIVAR_BINARY, bin + "tallivar");
    const std::string module =
        c.module == Module::BrokenInstalled ? bin + TALLIVAR_PRIVATE_LIBDIR "/" + name : bin + name;
    if (c.module != Module::None) WriteFile(module, "not a module\n");
    if (c.module == Module::OthersCanWrite)
      std::filesystem::permissions(module, std::filesystem::perms(0666));
    const std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + root.path(),
                                          "QT_QPA_PLATFORM=offscreen"};
    auto r = tvtest::Run({bin + "tallivar"}, root.path(), &env);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.find(module) != std::string::npos, c.module != Module::None) << r.err;
  }
}

// With no display the window cannot open: zero to two parameters print the command-line help
// on standard output and the reason on standard error.
TEST(WindowModule, WithoutADisplayPrintsTheHelp) {
  if (!tvtest::Exists(
          (std::filesystem::path(TALLIVAR_BINARY).parent_path() / TALLIVAR_WINDOW_MODULE).string()))
    GTEST_SKIP() << "built without the window";
  std::string help = tv::CommandLineHelp();
  std::replace(help.begin(), help.end(), '\r', '\n');
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"+RO"}, {"+RO", "2:10/5"}}) {
    Node node;
    const std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + node.dir.path()};
    auto r = node.Run(args, &env);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, help + "\n");
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("xvfb-run -a"), std::string::npos) << r.err;
  }
}

// An installed program with no settings beside it keeps them in the user's configuration
// directory, and its default log and configuration files are there too.
TEST(Settings, AnInstalledProgramKeepsThemInTheUsersConfigurationDirectory) {
  TempDir root;
  const std::string bin = root / "bin/", conf = root / "home/.config/tallivar/";
  std::filesystem::create_directories(bin + TALLIVAR_PRIVATE_LIBDIR);
  std::filesystem::copy_file(TALLIVAR_BINARY, bin + "tallivar");
  WriteFile(bin + TALLIVAR_PRIVATE_LIBDIR "/" TALLIVAR_WINDOW_MODULE, "");
  std::filesystem::create_directories(conf);
  WriteFile(conf + "squish.cfg", kSquish);
  WriteFile(conf + "sqafix.cfg", kSqafix);
  const std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + root / "home"};
  auto r = tvtest::Run({bin + "tallivar", "+RO", "2:10/5", "*", "-va"}, root.path(), &env);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(tvtest::Exists(bin + "tallivar.ini"));
  EXPECT_NE(ReadFile(conf + "tallivar.ini").find("Log=" + conf + "tallivar.log"),
            std::string::npos);
  EXPECT_NE(ReadFile(conf + "tallivar.log").find("command-line parameters mode"),
            std::string::npos);
  EXPECT_TRUE(tvtest::Exists(conf + "squish.bak"));
}

// The programs name no directory of the machine they were built on.
TEST(WindowModule, NoBuildTreePathInTheBuiltPrograms) {
  // g++ 12 writes the sanitizers' source locations with the paths as they were, maps or not;
  // a sanitized build is never shipped.
  if (TALLIVAR_SANITIZED) GTEST_SKIP() << "a sanitized build";
  const std::filesystem::path exe(TALLIVAR_BINARY);
  const std::string buildTree = exe.parent_path().parent_path().string();
  for (const std::filesystem::path& file : {exe, exe.parent_path() / TALLIVAR_WINDOW_MODULE}) {
    if (!tvtest::Exists(file.string())) continue;
    EXPECT_EQ(ReadFile(file.string()).find(buildTree), std::string::npos) << file;
  }
}

// Another program changes squish.cfg after the run has read it: the run reads it again and makes
// its change on what the file now holds. A file that can no longer be read ends the run with 1.
TEST(BatchMode, ForeignChangeDuringTheRunIsKept) {
  const std::string added = "EchoArea NEW.AREA path5 -$ 2:10/5\r\n";
  struct Case {
    const char* what;
    bool removed;
  };
  for (const Case c : {Case{"appended", false}, Case{"removed", true}}) {
    SCOPED_TRACE(c.what);
    Node node;
    tv::ScriptedPlatform platform;
    tv::Session s(platform, node.dir / "tallivar.ini");
    s.settings = tv::LoadSettings(s.ini, node.dir.path() + "/", "tallivar");
    tv::Messages said;
    ASSERT_TRUE(tv::ReadConfigs(s, said).ok());
    if (c.removed) {
      std::filesystem::remove(node.dir / "squish.cfg");
    } else {
      WriteFile(node.dir / "squish.cfg", kSquish + added);
    }
    const int code = tv::RunBatch(s, {"+RO", "2:10/5", "*"});
    if (c.removed) {
      EXPECT_EQ(code, 1);
      EXPECT_EQ(platform.errors,
                std::vector<std::string>({"Error open file " + (node.dir / "squish.cfg") +
                                          ": No such file or directory"}));
      EXPECT_FALSE(tvtest::Exists(node.dir / "squish.cfg"));
      continue;
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadFile(node.dir / "squish.bak"), kSquish + added);
    EXPECT_NE(node.AreaLine("FIDO.ONE").find("-x2:10/5.0"), std::string::npos);
    EXPECT_NE(node.AreaLine("NEW.AREA").find("-x2:10/5.0"), std::string::npos);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].find("FIDO.ONE  FIDO.LOCAL  NEW.AREA  "), std::string::npos);
  }
}

// Two runs for different links at once (cron and a sysop's shell): the second waits for the
// first and then works on its result, so both changes are in the file. The test holds the lock
// until both have read the file, so that they really meet.
TEST(BatchMode, ConcurrentRunsKeepBothChanges) {
  Node node;
  std::vector<pid_t> runs;
  {
    tv::SaveLock lock(node.dir / "squish.cfg");
    ASSERT_TRUE(lock.status().ok());
    for (const char* link : {"2:10/5", "2:10/6"}) {
      const pid_t pid = fork();
      if (pid == 0) {
        if (chdir(node.dir.path().c_str()) != 0) _exit(99);
        execl(node.exe.c_str(), node.exe.c_str(), "+RO", link, "FIDO.ONE", "-va",
              static_cast<char*>(nullptr));
        _exit(98);
      }
      runs.push_back(pid);
    }
    usleep(500 * 1000);
  }
  for (pid_t pid : runs) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string line = node.AreaLine("FIDO.ONE");
  EXPECT_NE(line.find("-x2:10/5.0"), std::string::npos) << line;
  EXPECT_NE(line.find("-x2:10/6.0"), std::string::npos) << line;
}

// Paths that name no regular file, and a file that nobody may write, end the run with 1 at once.
TEST(BatchMode, OddFilesAndReadOnlyFilesEndWithOne) {
  struct Case {
    const char* key;   // the INI key pointed elsewhere, or nullptr
    std::string path;  // what it names
    std::string err;   // expected on standard error
  };
  TempDir scratch;
  const std::string fifo = scratch / "fifo.cfg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::vector<Case> cases = {
      {"Squish", "/dev/zero", "Error open file /dev/zero: not a regular file (a character device)"},
      {"Sqafix", fifo, "Error open file " + fifo + ": not a regular file (a FIFO)"},
      {nullptr, "", ": the file is read-only (no one may write it), so it is left as it is"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    Node node;
    if (c.key) {
      WriteFile(node.dir / "tallivar.ini",
                std::string("[COMMON]\r\n") + c.key + "=" + c.path + "\r\n");
    } else {
      chmod((node.dir / "squish.cfg").c_str(), 0444);
    }
    auto r =
        tvtest::Run({"/usr/bin/timeout", "20", node.exe, "+RO", "2:10/5", "*"}, node.dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(node.Squish(), kSquish);
  }
}

TEST(BatchMode, HelpTextLines) {
  const std::string help = tv::CommandLineHelp();
  EXPECT_EQ(std::count(help.begin(), help.end(), '\r'), 9);
  EXPECT_EQ(help.substr(0, help.find('\r')),
            "Tallivar может работать из командной строки, хотя немного извратнуто.");
  EXPECT_TRUE(help.ends_with("-va -- не показывать на экране даже табличку \"без изменений\""));
}

}  // namespace
