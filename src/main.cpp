// Chooses the mode from the parameters: more than two run the batch mode on the console and
// never create a window (it needs no display); otherwise the window opens.
#include <clocale>
#include <string>
#include <vector>

#include "core/console_platform.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/startup.h"
#ifdef TALLIVAR_WITH_GUI
#include "ui/qt/app.h"
#endif

namespace {

int RunConsole(int argc, char** argv) {
  std::vector<std::string> params(argv + 1, argv + argc);
  tv::ConsolePlatform platform;
  tv::Session session(platform, tv::SettingsPathFor(tv::ExecutablePath(argv[0])));
  tv::StartupResult r = tv::Startup(session, params);
  return r.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
#ifdef TALLIVAR_WITH_GUI
  if (argc - 1 <= 2) return tv::RunGui(argc, argv);
#endif
  return RunConsole(argc, argv);
}
