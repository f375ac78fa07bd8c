// Chooses the mode from the parameters: more than two run the batch mode on the console and
// never create a window (it needs no display); otherwise the window opens. The window lives in
// a module loaded only then, so a batch run (often from cron, on a hub's files) never loads Qt.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "core/console_platform.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/startup.h"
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

[[noreturn]] void RunConsole(int argc, char** argv) {
  std::vector<std::string> params(argv + 1, argv + argc);
  tv::ConsolePlatform platform;
  tv::Session session(platform, tv::SettingsPathFor(tv::ExecutablePath(argv[0])));
  const tv::StartupResult r = tv::Startup(session, params);
  ExitNow(r.exitCode);
}

#ifdef TALLIVAR_WITH_GUI
// Loads the window module and runs the window. The module is looked for beside the executable,
// then in the build tree it was made in. A module that is there but does not load is reported,
// not replaced by the other one: it is the one the operator installed.
int RunWindow(int argc, char** argv) {
  using Entry = int (*)(int, char**);
  std::string exeDir;
  tv::SettingsPathFor(tv::ExecutablePath(argv[0]), nullptr, &exeDir);
  std::string path = exeDir + TALLIVAR_WINDOW_MODULE;
  if (::access(path.c_str(), F_OK) != 0)
    path = TALLIVAR_WINDOW_MODULE_DIR "/" TALLIVAR_WINDOW_MODULE;

  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* symbol = module ? ::dlsym(module, "tallivar_run_window") : nullptr;
  if (symbol == nullptr) {
    const char* why = ::dlerror();
    std::fprintf(stderr, "Tallivar: cannot load the window module %s: %s\n", path.c_str(),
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
#ifdef TALLIVAR_WITH_GUI
  // A command line it does not take gets its answer on the console, with no window.
  if (argc - 1 <= 2 && !tv::IsUsageError(std::vector<std::string>(argv + 1, argv + argc)))
    return RunWindow(argc, argv);
#endif
  RunConsole(argc, argv);
}
