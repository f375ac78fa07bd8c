// The start-up and shut-down sequence of a run, over the store and the platform. The window's
// own steps (caption, grids, tool bar) are done by the window between Startup and
// FinishStartup; the window's close runs Shutdown.
#pragma once

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "core/message.h"
#include "core/session.h"
#include "sys/status.h"

namespace tv {

// What a run does, chosen from its parameters (without the program name) before anything is
// read. The executable chooses once and runs the window or the console; the start-up follows
// the choice.
enum class RunMode {
  Window,   // two parameters or fewer: the window (with the command-line help for one or two)
  Batch,    // more than two, led by +RO or -RO: the batch mode on the console
  Command,  // a command of the interface of "--" options (cli/command_line.h) on the console
  Help,     // --help or --version: said on standard output, nothing read
  Usage,    // a command line this program does not take: help on standard error, exit code 2
};
// The parameters of the window and the batch mode are what is left once the "--" options are
// taken out (CommandLine::operands).
RunMode ChooseMode(const CommandLine& cl);
RunMode ChooseMode(const std::vector<std::string>& params);

struct StartupResult {
  bool runWindow = false;  // false: the process ends now with exitCode
  int exitCode = 0;
  // The configuration files were chosen by the sysop and read again (a first start): the store
  // is not the one the reading left.
  bool filesChosen = false;
};

// The start-up's words for configuration files that are not where the settings say: which
// settings file and key name them, and how to name others. Empty when both files are there.
std::string MissingConfigHint(const Session& s);

// The part of the start-up that needs no display: the settings (steps 1 to 4, the log's file
// made) and both configuration files (steps 6 and 7). It says nothing: what there is to say
// waits here for Startup, so that it may run on another thread while the window's toolkit
// starts. Nothing is read after a command line this program does not take.
struct StartupReading {
  RunMode mode = RunMode::Window;
  Status settings;         // the settings file could not be used
  std::string oemProblem;  // the OEM code page named is unknown
  Status files;            // a configuration file could not be read
  Messages said;           // what the readers said, in their order
  bool linkIndexBuilt = false;
};
// With `linkIndex` the link index is built with the reading (ReadConfigs).
StartupReading ReadForStartup(Session& s, RunMode mode, bool linkIndex = false);

// Steps 1 to 7 and 9 to 11: settings, log, both readers with the reconciliation, the matcher's
// word lists, and the run of the mode chosen, with what they have to say said in their order;
// `reading` is ReadForStartup's (done here, in the mode ChooseMode gives, when not given).
// `params` are the command-line parameters without the program name. The batch mode runs here
// and the result says to exit. A command line this program does not take gives exit code 2 with
// the help shown as an error, before anything is read; a settings or configuration file that
// cannot be opened gives exit code 1.
StartupResult Startup(Session& s, const std::vector<std::string>& params);
StartupResult Startup(Session& s, const std::vector<std::string>& params, StartupReading reading);

// Steps 15 and 16: the password list and, when ShowNote is on, the notes.
void FinishStartup(Session& s);

// The closing log lines of a windowed run.
void Shutdown(Session& s);

}  // namespace tv
