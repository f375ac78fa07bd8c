// The batch read-only mode: sets or clears one link's read-only mark in every area whose tag
// matches a mask, saves squish.cfg when something changed, and says what it did.
#pragma once

#include <string>
#include <vector>

#include "core/session.h"

namespace tv {

// The help text shown for one or two command-line parameters (lines separated by CR).
std::string CommandLineHelp();

// A command line this program does not take: more than two parameters whose first is neither
// +RO nor -RO (in any case), or any parameter beginning with "--" (kept for a command-line
// interface to come). Decided before anything is read: the caller prints the help on standard
// error and ends the run with exit code 2, so that a misspelt cron line does not look like a
// run that found nothing to change.
bool IsUsageError(const std::vector<std::string>& params);

// Runs the mode on a loaded session; `params` without the program name (at least three).
// Returns the exit code.
int RunBatch(Session& s, const std::vector<std::string>& params);

}  // namespace tv
