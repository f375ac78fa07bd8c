/*
 * Turns the command-line words into one CommandLine value, with the first usage error as text in
 * its error field, and supplies the help and version texts. A single table, Forms(), says what
 * operands and options each command takes; both the getopt_long option list and the later checks
 * are built from it. Parsing goes in two stages: getopt_long sorts the words into operands,
 * values, flags and a command, then the result is checked against that command's row. Nothing is
 * printed or carried out here.
 */
#include "cli/command_line.h"

#include <getopt.h>

#include <array>
#include <set>

#include "core/settings.h"
#include "sys/ascii.h"

namespace tv {
namespace {

// One row of the command table, the shape that ParseCommandLine checks a command against. A new
// command needs a row here and its text in InterfaceHelp, which is written by hand.
struct CommandForm {
  Command command;
  const char* name;
  int fixed;                     // the operands it takes first
  bool mask;                     // then MASK... words, unless --group chooses the areas
  // Each name here must also stand in kValues of ParseCommandLine, or getopt_long rejects the
  // option before this set is looked at.
  std::set<std::string> values;  // the options it takes besides the global ones
  // The one option that must be given, or null when the command can do without any.
  const char* required = nullptr;
};

// Built on the first call and kept for the rest of the run, so the pointers FormOf gives into it
// stay valid.
const std::vector<CommandForm>& Forms() {
  static const std::vector<CommandForm> forms = {
      {Command::CreateArea, "create-area", 2, false, {"group", "description"}},
      {Command::DeleteAreas, "delete-areas", 0, true, {"group"}},
      {Command::KillLink, "kill-link", 1, false, {}},
      {Command::JoinLink, "join-link", 1, false, {"password", "name", "groups"}, "password"},
      {Command::LinkName, "link-name", 2, false, {}},
      {Command::LinkGroups, "link-groups", 2, false, {}},
      {Command::DefaultGroups, "default-groups", 1, false, {}},
      {Command::AddLink, "add-link", 1, true, {"group"}},
      {Command::DeleteLink, "delete-link", 1, true, {"group"}},
      {Command::Passthru, "passthru", 1, true, {"group"}},
      {Command::ReadOnly, "readonly", 2, true, {"group"}},
      {Command::Purge, "purge", 0, true, {"group", "days", "msgs", "skip"}},
      {Command::List, "list", 0, true, {"group", "before", "after", "output"}},
  };
  return forms;
}

// Null for a command without a row. Command::None has none, and ParseCommandLine relies on that to
// tell a line without a command.
const CommandForm* FormOf(Command c) {
  for (const CommandForm& f : Forms())
    if (f.command == c) return &f;
  return nullptr;
}

// A word that begins with a single '-' is an operand of this program: getopt_long, which would
// read it as short options, sees it behind this byte, which no typed parameter begins with.
constexpr char kShield = '\x01';

// Takes off one leading shield byte if there is one; an empty word comes back empty.
std::string Unshield(const char* w) { return w[0] == kShield ? std::string(w + 1) : w; }

// The codes start at 1000 to stay clear of what getopt_long returns itself: 1 for an operand, ':'
// and '?' for errors. Value options count up from kValue by their place in kValues, so "days" at
// index 5 is 1003 + 5 = 1008; commands count up from 2000.
enum Code : int { kHelp = 1000, kVersion, kConfig, kValue, kCommand = 2000 };

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& params) {
  CommandLine cl;
  // getopt_long skips the first word as the program's name, so one is put in front of the
  // parameters.
  std::vector<std::string> words = {"tallivar"};
  for (const std::string& p : params)
    words.push_back(p.size() > 1 && p[0] == '-' && p[1] != '-' ? kShield + p : p);
  // These pointers lead into the strings of words, which must not grow or change from here on: a
  // reallocation would leave them dangling.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  static const char* const kValues[] = {"group",  "description", "password", "name",
                                        "groups", "days",        "msgs",     "skip",
                                        "before", "after",       "output"};
  std::vector<option> options = {{"help", no_argument, nullptr, kHelp},
                                 {"version", no_argument, nullptr, kVersion},
                                 {"config", required_argument, nullptr, kConfig}};
  for (size_t i = 0; i < std::size(kValues); ++i)
    options.push_back({kValues[i], required_argument, nullptr, kValue + static_cast<int>(i)});
  for (const CommandForm& f : Forms())
    options.push_back({f.name, no_argument, nullptr, kCommand + static_cast<int>(f.command)});
  // getopt_long finds the end of the table by this row of zeros.
  options.push_back({nullptr, 0, nullptr, 0});

  // getopt_long keeps its place in globals: it starts afresh at optind 0, and says nothing
  // itself (opterr 0) so that this function alone reports.
  optind = 0;
  opterr = 0;
  const int argc = static_cast<int>(argv.size()) - 1;
  int c = 0;
  // "-": operands come back in their place, as code 1; ":": a missing value as ':'.
  while ((c = getopt_long(argc, argv.data(), "-:", options.data(), nullptr)) != -1) {
    if (c == 1) {
      cl.operands.push_back(Unshield(optarg));
    } else if (c == kHelp) {
      cl.help = true;
    } else if (c == kVersion) {
      cl.version = true;
    } else if (c == kConfig) {
      cl.config = optarg;
    } else if (c >= kValue && c < kValue + static_cast<int>(std::size(kValues))) {
      // An option given twice keeps its last value.
      cl.values[kValues[c - kValue]] = Unshield(optarg);
    } else if (c >= kCommand) {
      const Command command = static_cast<Command>(c - kCommand);
      // The same command given twice passes; two different ones are an error. Only the first error
      // is kept, here and below.
      if (cl.command != Command::None && cl.command != command && cl.error.empty())
        cl.error = "one command at a time: --" + std::string(FormOf(cl.command)->name) + " and --" +
                   FormOf(command)->name;
      cl.command = command;
    } else if (cl.error.empty()) {
      // By now optind has moved past the faulty word, so that word is the one before it.
      const std::string word = Unshield(argv[static_cast<size_t>(optind - 1)]);
      cl.error = c == ':' ? "option " + word + " needs a value" : "unknown option " + word;
    }
  }
  // A bare "--" ends the option scan; what follows it is taken as operands, even words that begin
  // with "--".
  for (int i = optind; i < argc; ++i) cl.operands.push_back(Unshield(argv[static_cast<size_t>(i)]));
  // Help and version requests skip the checks below, so they work beside an incomplete command.
  if (!cl.error.empty() || cl.help || cl.version) return cl;

  const CommandForm* form = FormOf(cl.command);
  // Refuses options foreign to the command: --list with --days gives "option --days does not go
  // with --list".
  for (const auto& [key, value] : cl.values) {
    if (!form || !form->values.count(key)) {
      cl.error = "option --" + key +
                 (form ? std::string(" does not go with --") + form->name
                       : std::string(" needs a command"));
      return cl;
    }
  }
  if (!form) return cl;  // the window or the batch mode: their parameters as they are
  // -v and -va, anywhere among a command's operands, as in the batch mode.
  std::vector<std::string> operands;
  for (const std::string& w : cl.operands) {
    const std::string u = UpperAscii(w);
    if (u == "-V")
      cl.quiet = std::max(cl.quiet, 1);
    else if (u == "-VA")
      cl.quiet = 2;
    else
      operands.push_back(w);
  }
  cl.operands = std::move(operands);
  const int n = static_cast<int>(cl.operands.size());
  // The mask test matters for --create-area, which also takes --group but selects no areas with
  // it.
  const bool byGroup = form->mask && cl.values.count("group");
  const std::string name = "--" + std::string(form->name);
  // Example for --readonly, with two fixed operands: "set all" alone fails, as a mask needs a
  // third word (2 < 3), while "set all" with --group passes because exactly two are then wanted.
  if (!form->mask && n != form->fixed) {
    cl.error = name + " takes " + std::to_string(form->fixed) + " operand" +
               (form->fixed == 1 ? "" : "s") + ", not " + std::to_string(n);
  } else if (byGroup && n != form->fixed) {
    cl.error = name + " with --group takes " + std::to_string(form->fixed) + " operand" +
               (form->fixed == 1 ? "" : "s") + " and no mask, not " + std::to_string(n);
  } else if (form->mask && !byGroup && n < form->fixed + 1) {
    cl.error = name + " takes " +
               (form->fixed ? std::to_string(form->fixed) + " operand" +
                                  (form->fixed == 1 ? "" : "s") + " and "
                            : std::string()) +
               "a mask or --group, not " + std::to_string(n) + " operand" + (n == 1 ? "" : "s");
  } else if (form->required && !cl.values.count(form->required)) {
    cl.error = name + " needs --" + form->required;
  }
  // The count checks above guarantee at least the fixed operands, so the range is valid. With
  // --group it is empty. The mask words also stay in operands.
  if (cl.error.empty() && form->mask)
    cl.mask.assign(cl.operands.begin() + form->fixed, cl.operands.end());
  return cl;
}

// The name comes without its leading dashes, and is empty for Command::None.
std::string CommandName(Command c) {
  const CommandForm* f = FormOf(c);
  return f ? f->name : "";
}

std::string InterfaceHelp() {
  return "Usage: tallivar [--config FILE]                      the window\n"
         "       tallivar [--config FILE] +RO|-RO LINK MASK... [-v|-va]\n"
         "       tallivar [--config FILE] COMMAND OPERANDS... [-v|-va]\n"
         "\n"
         "Edits the echomail configuration of a Squish and SqaFix node: squish.cfg and\n"
         "sqafix.cfg, each saved with its .bak copy. Each command changes the configuration as\n"
         "the window's command of the same name does, saves it (under its lock, reading it\n"
         "again and making the change again when another program has changed it meanwhile)\n"
         "and reports what it changed, one line per area.\n"
         "\n"
         "Commands:\n"
         "  --create-area TAG PATH [--group G] [--description TEXT]\n"
         "                         create an area (group A and no description by default)\n"
         "  --delete-areas MASK... delete the areas MASK selects; their message bases are\n"
         "                         deleted once the configuration no longer names them\n"
         "  --kill-link LINK       remove the link from every area and from sqafix.cfg\n"
         "  --join-link LINK --password P [--name NAME] [--groups LETTERS]\n"
         "                         join a new link, with the settings' defaults for what is\n"
         "                         not given, subscribed to the areas of [NewLinkAreas]\n"
         "  --link-name LINK NAME  give the link another SysOp name\n"
         "  --link-groups LINK LETTERS\n"
         "                         give the link the group access LETTERS (upper case full,\n"
         "                         lower case read-only)\n"
         "  --default-groups LETTERS\n"
         "                         the DEFAULTNODEGROUPS statement of sqafix.cfg\n"
         "\n"
         "On the areas MASK selects, or those of the groups of --group LETTERS:\n"
         "  --add-link LINK[,LINK...] AREAS, --delete-link LINK[,LINK...] AREAS\n"
         "                         subscribe or unsubscribe the links (a new subscription is\n"
         "                         read-only where the link may only read the area's group)\n"
         "  --passthru set|clear|change AREAS\n"
         "  --readonly set|clear|change LINK[,LINK...]|all AREAS\n"
         "                         the links' read-only marks (with --group also their access\n"
         "                         to those groups in sqafix.cfg)\n"
         "  --purge [--days N] [--msgs N] [--skip N] AREAS\n"
         "                         purge values: a number sets one, - removes it\n"
         "  --list AREAS [--before TEXT] [--after TEXT] [--output FILE]\n"
         "                         the tags, between the two texts, to FILE or standard output\n"
         "  --delete-areas --group LETTERS\n"
         "                         as with a mask; the bases without their .sqp files\n"
         "AREAS is MASK... or --group LETTERS.\n"
         "\n"
         "Options:\n"
         "  --config FILE          the settings file to use, before any other lookup\n"
         "  --help                 this help\n"
         "  --version              the program's version\n"
         "  -v                     do not report the changes; -va not even that nothing changed\n"
         "\n"
         "MASK: words that select the areas whose tag contains them, in any case; * selects\n"
         "every area; a word beginning with - excludes the areas whose tag contains the rest.\n"
         "LINK: a FidoNet address; a short form is read against the node's main address.\n"
         "Texts are given in UTF-8 and written in the configuration's code page.\n"
         "\n"
         "Exit status: 0 done (or nothing to do), 1 a configuration, address or save error,\n"
         "2 a usage error or an operand the command refuses.\n";
}

std::string VersionText() { return std::string(kVersionText) + "\n"; }

}  // namespace tv
