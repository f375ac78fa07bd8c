// Options1Click: the Options dialog filled from the settings in memory and shown through the
// platform, and the confirmed values put into memory and the settings file by the dialog's rules.
#pragma once

#include "core/session.h"
#include "ui/main_grids.h"

namespace tv {

// Shows the dialog. On OK: the three radio groups are taken and written every time; "Show
// passive link" is taken and, when it changed, written and the areas grid refilled at once;
// every other value is taken and written only when it changed. Cancel changes nothing. A write
// that fails is shown (the values are in force for this run all the same). Returns true on OK.
bool Options1Click(Session& s, MainGrids& grids);

}  // namespace tv
