// The program's own command-line interface: the parameters that begin with "--". They are read
// (with getopt_long) and taken out before the parameters are counted for the window, the help
// box and the +RO/-RO batch mode, which stay as they always were. A word that begins with a
// single '-' (a mask's excluded word, -v, -va) is an operand, never an option.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tv {

// The commands of this interface; Command::None when the command line gives none.
enum class Command {
  None,
  CreateArea,     // --create-area TAG PATH [--group G] [--description TEXT]
  DeleteAreas,    // --delete-areas (MASK... | --group LETTERS)
  KillLink,       // --kill-link LINK
  JoinLink,       // --join-link LINK --password P [--name NAME] [--groups LETTERS]
  LinkName,       // --link-name LINK NAME
  LinkGroups,     // --link-groups LINK LETTERS
  DefaultGroups,  // --default-groups LETTERS
  // The bulk commands: on the areas MASK selects, or those of the groups --group names.
  AddLink,     // --add-link LINK[,LINK...] (MASK... | --group LETTERS)
  DeleteLink,  // --delete-link LINK[,LINK...] (MASK... | --group LETTERS)
  Passthru,    // --passthru set|clear|change (MASK... | --group LETTERS)
  ReadOnly,    // --readonly set|clear|change LINK[,LINK...]|all (MASK... | --group LETTERS)
  Purge,       // --purge [--days N] [--msgs N] [--skip N] (MASK... | --group LETTERS)
  List,        // --list (MASK... | --group LETTERS) [--before T] [--after T] [--output FILE]
};

struct CommandLine {
  bool help = false;     // --help
  bool version = false;  // --version
  std::string config;    // --config FILE: the settings file, before any other lookup
  Command command = Command::None;
  std::map<std::string, std::string> values;  // --group, --description, --password, ...
  // What is left, in order: the command's operands, or the parameters of the window and the
  // batch mode when there is no command.
  std::vector<std::string> operands;
  // A bulk command's mask words (the operands after its fixed ones), empty with --group.
  std::vector<std::string> mask;
  int quiet = 0;      // with a command: 1 for -v (no report), 2 for -va (nothing at all)
  std::string error;  // not empty: a usage error, said in this text
};

// Reads the parameters (without the program name). Unknown options, a second command, an
// option of another command, a missing or surplus operand are usage errors.
CommandLine ParseCommandLine(const std::vector<std::string>& params);

// The command's option without its dashes ("create-area"); empty for Command::None.
std::string CommandName(Command c);

// The help of the interface (--help), in English, lines ended by '\n'.
std::string InterfaceHelp();
// The version line (--version).
std::string VersionText();

}  // namespace tv
