// Chooses the mode from the parameters: more than two run the batch mode on the console and
// never create a window (it needs no display); otherwise the window opens. The window lives in
// a module loaded only then, so a batch run (often from cron, on a hub's files) never loads Qt.
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/command_line.h"
#include "cli/console_platform.h"
#include "core/session.h"
#include "core/settings.h"
#include "startup/install_layout.h"
#include "startup/startup.h"
#include "sys/file_read.h"
#ifdef TALLIVAR_WITH_GUI
#include <dlfcn.h>
#endif

namespace {

// Ends the process at once, without destructors. Called with the session still alive, once
// everything the run produced is out: the log opens and closes its file for every line, the
// settings file and both configurations are written (and synced) when they change, and the
// console platform flushes every message. What remains is freeing the store, a hub's million
// small objects, which costs more than the run's own work and gives the kernel nothing it
// would not take back anyway. Only the C streams may still hold bytes.
[[noreturn]] void ExitNow(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(code);
}

[[noreturn]] void RunConsole(const std::string& settings, tv::RunMode mode,
                             const std::vector<std::string>& params) {
  tv::ConsolePlatform platform;
  tv::Session session(platform, settings);
  const tv::StartupResult r = tv::Startup(session, params, tv::ReadForStartup(session, mode));
  ExitNow(r.exitCode);
}

// The settings file of the run: the one --config names, else the one the lookup finds.
std::string SettingsFile(const char* argv0, const tv::CommandLine& cl) {
  if (!cl.config.empty()) return cl.config;
  return tv::LocateSettingsFile(tv::ExecutablePath(argv0), tv::SettingsEnv::FromProcess());
}

#ifdef TALLIVAR_WITH_GUI
// Qt aborts the process when it finds no display to open a window on.
bool DisplayAvailable() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

// Without a display the window cannot open: the command-line help goes to standard output, as
// the window would have shown it, and the reason to standard error.
int NoDisplay(const char* argv0) {
  tv::ConsolePlatform(stdout, stderr).ShowMessage(tv::CommandLineHelp());
  std::fprintf(stderr,
               "%s: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
               "set). Start it from the desktop, or for tests and screenshots under a virtual "
               "X server: xvfb-run -a %s\n",
               argv0, argv0);
  return 1;
}

// Loads the window module and runs the window. The module is found beside the executable or in
// the install's private library directory, and only in a place no other user can change.
int RunWindow(int argc, char** argv) {
  if (!DisplayAvailable()) return NoDisplay(argv[0]);
  using Entry = int (*)(int, char**);
  const tv::ModuleLookup found = tv::FindWindowModule(tv::DirectoryOf(tv::ExecutablePath(argv[0])));
  if (found.path.empty()) {
    std::fprintf(stderr, "%s\n", found.error.c_str());
    return 1;
  }
  void* module = ::dlopen(found.path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* symbol = module ? ::dlsym(module, "tallivar_run_window") : nullptr;
  if (symbol == nullptr) {
    const char* why = ::dlerror();
    std::fprintf(stderr, "Tallivar: cannot load the window module %s: %s\n", found.path.c_str(),
                 why ? why : "no entry tallivar_run_window");
    return 1;
  }
  // POSIX guarantees that dlsym's void* converts to the function pointer it points at.
  const Entry entry = reinterpret_cast<Entry>(symbol);
  // The module stays loaded: its static objects are destroyed at exit like our own.
  return entry(argc, argv);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // A file size limit (ulimit -f) then makes a write fail with a message instead of killing the
  // process without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> params(argv + 1, argv + argc);
  const tv::CommandLine cl = tv::ParseCommandLine(params);
  const tv::RunMode mode = tv::ChooseMode(cl);
  if (mode == tv::RunMode::Help) {
    std::fputs((cl.help ? tv::InterfaceHelp() : tv::VersionText()).c_str(), stdout);
    return 0;
  }
  // A settings file named outright must be there: a new one would name configuration files of
  // its own directory, another node's or none.
  if (mode != tv::RunMode::Usage && !cl.config.empty() && !tv::FileExists(cl.config)) {
    std::fprintf(stderr, "Error open file %s: %s\n", cl.config.c_str(), std::strerror(ENOENT));
    return 1;
  }
#ifdef TALLIVAR_WITH_GUI
  // A command line it does not take gets its answer on the console, with no window.
  if (mode == tv::RunMode::Window) return RunWindow(argc, argv);
#endif
  RunConsole(SettingsFile(argv[0], cl), mode, params);
}
