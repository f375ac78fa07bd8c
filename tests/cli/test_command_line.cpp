// The command-line interface of "--" options: how the parameters are read, and each command run
// as the real executable on a node in a scratch directory, as a sysop's script runs it.
#include <gtest/gtest.h>

#include <filesystem>

#include "build_info.h"
#include "cli/command_line.h"
#include "support/testutil.h"

namespace {

using tv::Command;
using tv::CommandLine;
using tv::ParseCommandLine;
using tvtest::ReadFile;
using tvtest::TempDir;
using tvtest::WriteFile;

TEST(CommandLine, OptionsAreTakenOutOperandsStay) {
  struct Case {
    std::vector<std::string> params;
    Command command;
    std::vector<std::string> operands;
    std::string config;
    int quiet;
  };
  const std::vector<Case> cases = {
      // The window's and the batch mode's parameters, with the settings file taken out.
      {{"--config", "x.ini"}, Command::None, {}, "x.ini", 0},
      {{"+RO", "--config=y.ini", "5", "RU.", "-RU.LOCAL", "-v"},
       Command::None,
       {"+RO", "5", "RU.", "-RU.LOCAL", "-v"},
       "y.ini",
       0},
      // A mask's excluded words are operands; -v and -va are the report's switches.
      {{"--delete-areas", "RU.", "-RU.LOCAL", "-VA"},
       Command::DeleteAreas,
       {"RU.", "-RU.LOCAL"},
       "",
       2},
      {{"--create-area", "A.B", "--group", "-", "c:\\a b"},
       Command::CreateArea,
       {"A.B", "c:\\a b"},
       "",
       0},
      {{"--kill-link", "--", "-5"}, Command::KillLink, {"-5"}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params[0]);
    const CommandLine cl = ParseCommandLine(c.params);
    EXPECT_EQ(cl.error, "");
    EXPECT_EQ(cl.command, c.command);
    EXPECT_EQ(cl.operands, c.operands);
    EXPECT_EQ(cl.config, c.config);
    EXPECT_EQ(cl.quiet, c.quiet);
  }
  EXPECT_EQ(ParseCommandLine({"--create-area", "A", "p", "--group", "-x"}).values.at("group"),
            "-x");
  EXPECT_EQ(ParseCommandLine({"--config"}).error, "option --config needs a value");
  EXPECT_EQ(ParseCommandLine({"--description", "d"}).error, "option --description needs a command");
  EXPECT_TRUE(ParseCommandLine({"--kill-link", "5", "--help"}).help);
}

// The sqafix.cfg of a node whose point 2:10/20.7 has a NODE line with '*' and its password in
// the list, and three areas of groups A and B.
const char kSquish[] =
    "Address 2:10/20\r\n"
    "EchoArea RU.ONE ru1 -$ 2:10/5 20.7\r\n"
    "EchoArea RU.TWO ru2 -$ -x2:10/20.7 2:10/5 20.7\r\n"
    "EchoArea FIDO.ONE fido1 -$ 2:10/5\r\n";
const char kSqafix[] =
    "Address 2:10/20\r\n"
    "PasswordList passwords.lst\r\n"
    "DefaultNodeGroups AB\r\n"
    "Node 2:10/5 PWD5 AB \"Five\"\r\n"
    "Node 2:10/20.7 * A \"Point Seven\"\r\n"
    "EchoArea RU.ONE A \"One\"\r\n"
    "EchoArea RU.TWO A \"Two\" 2:10/20.7\r\n"
    "EchoArea FIDO.ONE B \"Fido\"\r\n";

struct Node {
  TempDir dir;
  std::string exe = dir / "tallivar";
  Node() {
    std::filesystem::copy_file(TALLIVAR_BINARY, exe);
    WriteFile(dir / "squish.cfg", kSquish);
    WriteFile(dir / "sqafix.cfg", kSqafix);
    WriteFile(dir / "passwords.lst", "2:10/5 PWD5\r\n2:10/20.7 SEVEN\r\n");
    WriteFile(dir / "tallivar.ini", "[COMMON]\r\nLogEnabled=1\r\n");
  }
  tvtest::ProcessResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), exe);
    return tvtest::Run(args, dir.path());
  }
  std::string File(const char* name) { return ReadFile(dir / name); }
};

TEST(CommandLine, HelpAndVersionOnStandardOutput) {
  Node node;
  auto r = node.Run({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.out.starts_with("Usage: tallivar [--config FILE]")) << r.out;
  EXPECT_NE(r.out.find("--kill-link LINK"), std::string::npos);
  EXPECT_EQ(r.err, "");
  r = node.Run({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "Tallivar version 0.30_5 alpha\n");
  EXPECT_FALSE(tvtest::Exists(node.dir / "tallivar.log"));  // nothing read, nothing written
}

TEST(CommandLine, KillLinkLeavesNoTraceInTheThreeFiles) {
  Node node;
  auto r = node.Run({"--kill-link", "20.7"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "Link 2:10/20.7 removed from RU.ONE\nLink 2:10/20.7 removed from RU.TWO\n"
            "Link 2:10/20.7 killed\n");
  for (const char* file : {"squish.cfg", "sqafix.cfg", "passwords.lst"})
    EXPECT_EQ(node.File(file).find("20.7"), std::string::npos) << file << ":\n" << node.File(file);
  EXPECT_EQ(node.File("squish.bak"), kSquish);
  EXPECT_EQ(node.File("sqafix.bak"), kSqafix);
  EXPECT_NE(node.File("tallivar.log").find("Kill link 2:10/20.7 in configs"), std::string::npos);
  // Again: there is nothing left to kill.
  r = node.Run({"--kill-link", "2:10/20.7"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "никаких изменений не произведено!\n");
}

TEST(CommandLine, CreateAndDeleteAreas) {
  Node node;
  auto r = node.Run(
      {"--create-area", "ru.new", "runew", "--group", "b", "--description", "Новая", "-v"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");  // -v: no report
  EXPECT_NE(node.File("squish.cfg").find("EchoArea RU.NEW   runew  -$"), std::string::npos)
      << node.File("squish.cfg");
  EXPECT_NE(node.File("sqafix.cfg").find("EchoArea RU.NEW   B\t \"\x8d\xae\xa2\xa0\xef\""),
            std::string::npos)
      << node.File("sqafix.cfg");
  // A tag the node has already is refused: exit 2, nothing written.
  const std::string squish = node.File("squish.cfg");
  r = node.Run({"--create-area", "RU.ONE", "x"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "Echoarea RU.ONE exists already\n");
  EXPECT_EQ(node.File("squish.cfg"), squish);

  // The areas RU. selects but RU.TWO, with their message bases, gone once the file is saved.
  for (const char* base : {"ru1.sqd", "runew.sqd", "ru2.sqd"}) WriteFile(node.dir / base, "x");
  r = node.Run({"--delete-areas", "RU.", "-RU.TWO"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "Echoarea RU.ONE deleted\nEchoarea RU.NEW deleted\n");
  EXPECT_FALSE(tvtest::Exists(node.dir / "ru1.sqd"));
  EXPECT_FALSE(tvtest::Exists(node.dir / "runew.sqd"));
  EXPECT_TRUE(tvtest::Exists(node.dir / "ru2.sqd"));
  EXPECT_EQ(node.File("sqafix.cfg").find("RU.ONE"), std::string::npos);
}

TEST(CommandLine, JoinRenameRegroupAndDefaultGroups) {
  Node node;
  WriteFile(node.dir / "tallivar.ini",
            "[COMMON]\r\nLogEnabled=1\r\n[NewLinkAreas]\r\nfido.one=\r\n[NewLink]\r\nflags=-f\r\n");
  auto r = node.Run({"--join-link", "2:10/6", "--password", "SIX", "--groups", "Ab"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "Join new link 2:10/6.0\n2:10/6.0 was added in FIDO.ONE\n");
  EXPECT_NE(node.File("sqafix.cfg").find("Node    2:10/6.0     SIX          Ab  -f \"SysOp\""),
            std::string::npos)
      << node.File("sqafix.cfg");
  EXPECT_NE(node.File("squish.cfg").find("-x2:10/6.0"), std::string::npos);  // b: read-only
  EXPECT_NE(node.File("passwords.lst").find("2:10/6.0 SIX"), std::string::npos);

  r = node.Run({"--link-name", "6", "Иван Шестой"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(node.File("sqafix.cfg").find("\"\x88\xa2\xa0\xad \x98\xa5\xe1\xe2\xae\xa9\""),
            std::string::npos);
  r = node.Run({"--link-groups", "6", "aB"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "Link 2:10/6.0 groups: aB\n");
  r = node.Run({"--default-groups", "ABc"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(node.File("sqafix.cfg").find("DefaultNodeGroups ABc\r\n"), std::string::npos);

  // Refusals and errors: an invalid link (1), a password that would split the line (2), a link
  // the node does not have (1), no groups at all (2).
  const std::vector<std::pair<std::vector<std::string>, int>> failures = {
      {{"--kill-link", "2:x"}, 1},
      {{"--join-link", "7", "--password", "A B"}, 2},
      {{"--link-name", "2:10/99", "X"}, 1},
      {{"--link-groups", "6", "1"}, 2},
  };
  const std::string sqafix = node.File("sqafix.cfg");
  for (const auto& [args, code] : failures) {
    r = node.Run(args);
    EXPECT_EQ(r.exitCode, code) << args[0] << ": " << r.err;
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(node.File("sqafix.cfg"), sqafix);
  }
}

// The bulk commands on a mask or on --group, each a line per area it changed.
TEST(CommandLine, BulkCommands) {
  Node node;
  struct Step {
    std::vector<std::string> args;
    std::string out;
  };
  const std::vector<Step> steps = {
      {{"--add-link", "2:10/6,5", "--group", "A"},
       "Echoarea RU.ONE: added 2:10/6.0\nEchoarea RU.TWO: added 2:10/6.0\n"},
      {{"--passthru", "set", "RU.", "-TWO"}, "Echoarea RU.ONE: passthru\n"},
      {{"--readonly", "change", "all", "FIDO"}, "Echoarea FIDO.ONE: R/O 2:10/5.0\n"},
      {{"--delete-link", "6", "*"},
       "Echoarea RU.ONE: removed 2:10/6.0\nEchoarea RU.TWO: removed 2:10/6.0\n"},
      {{"--purge", "--msgs", "200", "--days", "-5", "--group", "B"},
       "Echoarea FIDO.ONE: -$m200 -$d0\n"},
      {{"--list", "RU.", "--before", "[", "--after", "]"}, "[RU.ONE]\n[RU.TWO]\n"},
  };
  for (const Step& st : steps) {
    const auto r = node.Run(st.args);
    EXPECT_EQ(r.exitCode, 0) << st.args[0] << ": " << r.err;
    EXPECT_EQ(r.out, st.out) << st.args[0];
  }
  EXPECT_NE(node.File("squish.cfg").find("EchoArea RU.ONE   ru1  -0 -$\t"), std::string::npos)
      << node.File("squish.cfg");
  EXPECT_NE(node.File("squish.cfg").find("EchoArea FIDO.ONE fido1  -$m200 -$d0 -x2:10/5.0"),
            std::string::npos)
      << node.File("squish.cfg");
  EXPECT_EQ(node.File("squish.cfg").find("2:10/6"), std::string::npos);

  // A list written to a file says where it went.
  auto r = node.Run({"--list", "--group", "A", "--output", "list.txt"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(node.File("list.txt"), "RU.ONE\nRU.TWO\n");
  EXPECT_EQ(r.out, "2 areas listed in " + (node.dir / "list.txt") + "\n");

  // Refused operands (2), a link that is no address (1), a mask with --group (2).
  const std::string squish = node.File("squish.cfg");
  for (const auto& [args, code] : std::vector<std::pair<std::vector<std::string>, int>>{
           {{"--passthru", "maybe", "RU."}, 2},
           {{"--readonly", "set", "2:x", "RU."}, 1},
           {{"--add-link", "5", "--group", "1"}, 2},
           {{"--purge", "--msgs", "lots", "RU."}, 2},
           {{"--delete-link", "5", "RU.", "--group", "A"}, 2}}) {
    r = node.Run(args);
    EXPECT_EQ(r.exitCode, code) << args[0] << " " << args[1] << ": " << r.err;
    EXPECT_FALSE(r.err.empty());
  }
  EXPECT_EQ(node.File("squish.cfg"), squish);
}

// --config names the settings file outright; one that is not there ends the run.
TEST(CommandLine, ConfigNamesTheSettingsFile) {
  Node node;
  std::filesystem::create_directory(node.dir / "etc");
  WriteFile(node.dir / "etc/other.ini", "[COMMON]\r\nSquish=" + (node.dir / "squish.cfg") +
                                            "\r\nSqafix=" + (node.dir / "sqafix.cfg") +
                                            "\r\nLogEnabled=0\r\n");
  auto r = node.Run({"--config", node.dir / "etc/other.ini", "--kill-link", "5"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(node.File("squish.cfg").find("2:10/5 "), std::string::npos);
  EXPECT_FALSE(tvtest::Exists(node.dir / "tallivar.log"));  // that file's settings: no log
  r = node.Run({"--config", node.dir / "gone.ini", "--kill-link", "5"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "Error open file " + (node.dir / "gone.ini") + ": No such file or directory\n");
}

}  // namespace
