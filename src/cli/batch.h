// The batch read-only mode: sets or clears one link's read-only mark in every area whose tag
// matches a mask, saves squish.cfg when something changed, and says what it did.
#pragma once

#include <string>
#include <vector>

#include "core/session.h"

namespace tv {

// The help text shown for one or two command-line parameters (lines separated by CR).
std::string CommandLineHelp();

// Runs the mode on a loaded session; `params` without the program name (at least three).
// Returns the exit code.
int RunBatch(Session& s, const std::vector<std::string>& params);

}  // namespace tv
