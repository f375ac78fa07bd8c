// The start-up and shut-down sequence of a run, over the store and the platform. The window's
// own steps (caption, grids, tool bar) are done by the window between Startup and
// FinishStartup; the window's close runs Shutdown.
#pragma once

#include <string>
#include <vector>

#include "core/session.h"

namespace tv {

struct StartupResult {
  bool runWindow = false;  // false: the process ends now with exitCode
  int exitCode = 0;
};

// Steps 1 to 7 and 9 to 11: settings, log, both readers with the reconciliation, the matcher's
// word lists, and the choice of mode. `params` are the command-line parameters without the
// program name. With more than two parameters the batch mode runs here and the result says to
// exit. A command line this program does not take (IsUsageError) gives exit code 2 with the
// help shown as an error, before anything is read; a settings or configuration file that
// cannot be opened gives exit code 1.
StartupResult Startup(Session& s, const std::vector<std::string>& params);

// Steps 15 and 16: the password list and, when ShowNote is on, the notes.
void FinishStartup(Session& s);

// The closing log lines of a windowed run.
void Shutdown(Session& s);

}  // namespace tv
