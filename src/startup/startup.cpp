/*
 * Turns a command line into either an exit code or a session ready for the window. The parameters
 * give a mode; the reading step then fills the shared Session with settings, log and
 * configuration, and keeps its messages and failures in a StartupReading instead of showing them.
 * Startup takes that record, reports it in order, and runs the batch or the command itself or lets
 * the window go on. The session must therefore be read before Startup judges it, and FinishStartup
 * and Shutdown work on the same session later.
 */
#include "startup/startup.h"

#include <optional>
#include <string>
#include <utility>

#include "cli/batch.h"
#include "cli/commands.h"
#include "config/load.h"
#include "core/settings.h"
#include "sys/file_read.h"

namespace tv {
namespace {

// The directory (with its trailing '/') and the base name of the settings file's path.
void SplitIniPath(const std::string& iniPath, std::string& dir, std::string& base) {
  // "/opt/x.ini" gives the directory "/opt/" and the base "x". The length test leaves a file
  // called just ".ini" its name, and the match is case-sensitive, so "x.INI" stays whole.
  const size_t slash = iniPath.rfind('/');
  dir = slash == std::string::npos ? std::string() : iniPath.substr(0, slash + 1);
  base = slash == std::string::npos ? iniPath : iniPath.substr(slash + 1);
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".ini") == 0)
    base.resize(base.size() - 4);
}

// A first start: the configuration files the settings name are not there. The window asks for
// both with a file dialog, writes the chosen paths into the settings file and reads them; false
// when the sysop cancels or they cannot be read (said then).
bool ChooseConfigs(Session& s) {
  if (s.platform.Confirm("Choose the node's squish.cfg and sqafix.cfg now?\rTheir paths are "
                         "written into " +
                             s.ini.path() + ".",
                         false) != Answer::Yes)
    return false;
  const char* const filter = "Config files (*.cfg)|*.cfg|All files (*.*)|*.*";
  // Both dialogs are answered before anything is written, so cancelling the second one leaves the
  // settings file as it was.
  const std::optional<std::string> squish = s.platform.OpenFileDialog("Choose squish.cfg", filter);
  if (!squish) return false;
  const std::optional<std::string> sqafix = s.platform.OpenFileDialog("Choose sqafix.cfg", filter);
  if (!sqafix) return false;
  for (const auto& [key, path] : {std::pair{kSquishCfg.key, *squish}, {kSqafixCfg.key, *sqafix}}) {
    if (Status st = s.ini.WriteString("COMMON", std::string(key), path); !st.ok()) {
      s.platform.ShowError(st.message());
      return false;
    }
  }
  s.log.Line("Configuration files chosen: " + *squish + " and " + *sqafix);
  // What the readers collected is said before the status is looked at, so it is heard on failure
  // too.
  Messages said;
  const Status read = ReloadConfigs(s, said);
  Speak(s, said);
  if (!read.ok()) {
    s.log.Line(read.message());
    s.platform.ShowError(read.message());
    return false;
  }
  return true;
}

}  // namespace

// FileExists refuses an empty path and a directory, so a key without a value counts as missing as
// well. With both files absent the keys are joined by " and ". An empty result also covers files
// that exist but could not be read.
std::string MissingConfigHint(const Session& s) {
  std::string keys;
  for (const Setting* e : {&kSquishCfg, &kSqafixCfg}) {
    const std::string path = ReadSettingText(s.ini, *e);
    if (FileExists(path)) continue;
    keys += (keys.empty() ? "" : " and ") + std::string(e->key);
  }
  if (keys.empty()) return {};
  return "The settings file " + s.ini.path() + " names the configuration files in [COMMON]: set " +
         keys + " to the files' paths, or name another settings file with --config.";
}

// The order decides between mixed options: a parse error beats --help, and --help beats a command.
// Operands count last: three that pass IsUsageError mean Batch, two mean Window.
RunMode ChooseMode(const CommandLine& cl) {
  if (!cl.error.empty()) return RunMode::Usage;
  if (cl.help || cl.version) return RunMode::Help;
  if (cl.command != Command::None) return RunMode::Command;
  if (IsUsageError(cl.operands)) return RunMode::Usage;
  return cl.operands.size() > 2 ? RunMode::Batch : RunMode::Window;
}

RunMode ChooseMode(const std::vector<std::string>& params) {
  return ChooseMode(ParseCommandLine(params));
}

StartupReading ReadForStartup(Session& s, RunMode mode, bool linkIndex) {
  StartupReading r;
  r.mode = mode;
  if (mode == RunMode::Usage || mode == RunMode::Help) return r;
  // LoadSettings below takes this directory and base name, so they are set first.
  SplitIniPath(s.ini.path(), s.exeDir, s.baseName);
  // There is no log yet: its path is a setting.
  r.settings = CheckSettingsFile(s.ini);
  if (!r.settings.ok()) return r;
  s.settings = LoadSettings(s.ini, s.exeDir, s.baseName);
  // Reopen is tried when the name differs from the page in use. Its failure does not end the
  // start: the message names the page still in use.
  if (s.settings.OemCodePage != s.oem.OemName() && !s.oem.Reopen(s.settings.OemCodePage)) {
    r.oemProblem = "Unknown OEM code page " + s.settings.OemCodePage + " (" + s.ini.path() +
                   "); using " + s.oem.OemName();
  }
  if (s.settings.LogEnabled) {
    s.log = Log(s.settings.Log, true, s.settings.Debug);
    s.log.Touch();
  } else {
    s.log = Log(std::string(), false, s.settings.Debug);
  }
  // Comes after the settings, the code page and the log are in place in the session it works on.
  const ConfigsRead read = ReadConfigs(s, r.said, linkIndex);
  r.files = read.status;
  r.linkIndexBuilt = read.linkIndexBuilt;
  return r;
}

StartupResult Startup(Session& s, const std::vector<std::string>& params) {
  return Startup(s, params, ReadForStartup(s, ChooseMode(params)));
}

StartupResult Startup(Session& s, const std::vector<std::string>& params, StartupReading reading) {
  // Parsed again because the reading carries the mode but not the operands; `reading.mode` must
  // come from these same parameters.
  const CommandLine cl = ParseCommandLine(params);
  if (reading.mode == RunMode::Usage) {
    // The interface's own errors get its help; a command line of the batch mode's form the
    // batch mode's.
    s.platform.ShowError(cl.error.empty() ? CommandLineHelp()
                                          : "tallivar: " + cl.error + "\n\n" + InterfaceHelp());
    return {false, 2};
  }
  if (reading.mode == RunMode::Help) {
    s.platform.ShowMessage(cl.help ? InterfaceHelp() : VersionText());
    return {false, 0};
  }
  if (!reading.settings.ok()) {
    s.platform.ShowError(reading.settings.message());
    return {false, 1};
  }
  if (!reading.oemProblem.empty()) s.platform.ShowError(reading.oemProblem);
  // Written before the stored messages are replayed, so the run's start line precedes them in the
  // log.
  s.log.Line(std::string("Start ") + kVersionText);
  Speak(s, reading.said);
  bool chosen = false;
  if (!reading.files.ok()) {
    s.log.Line(reading.files.message());
    const std::string hint = MissingConfigHint(s);
    // The window offers to choose the files that are not there; the console says how to name
    // them.
    if (reading.mode == RunMode::Window && !hint.empty()) {
      s.platform.ShowError(reading.files.message());
      chosen = ChooseConfigs(s);
      if (!chosen) return {false, 1};
    } else {
      s.platform.ShowError(reading.files.message() + (hint.empty() ? "" : "\r" + hint));
      return {false, 1};
    }
  }

  s.platform.SetTitle(ApplicationTitle(s));

  s.log.Debug("param zone");
  if (reading.mode == RunMode::Batch) return {false, RunBatch(s, cl.operands)};
  if (reading.mode == RunMode::Command) return {false, RunCommand(s, cl)};
  // Batch and Command have returned by now, so these are the one or two operands of a Window run;
  // the help is shown and the window still opens.
  if (!cl.operands.empty()) {
    s.log.Line("Show command-line help");
    s.platform.ShowMessage(CommandLineHelp());
  }
  return {true, 0, chosen};
}

void FinishStartup(Session& s) {
  Messages said;
  ReadSideFiles(s, said);
  Speak(s, said);
  s.log.Debug("formcreate close");
}

void Shutdown(Session& s) {
  s.log.Debug("formclose begin");
  s.store.SquishLines.clear();
  s.store.SqaLines.clear();
  s.log.Debug("configs was closed");
  s.store.AreaList.clear();
  s.log.Debug("areas was closed");
  s.store.LinkList.Clear();
  s.log.Debug("links was closed");
  s.log.Line("Shutdown Tallivar");
  s.log.Line("");
  s.log.Debug("form close end");
  // With debugging on, one more empty line follows the "form close end" message, so the log ends
  // on an empty line again.
  if (s.log.debug()) s.log.Line("");
}

}  // namespace tv
