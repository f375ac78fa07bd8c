// Options1Click: the Options dialog's settings taken from memory, shown through the platform,
// and the confirmed values put into memory and the settings file by the dialog's rules.
#pragma once

#include "core/option_values.h"
#include "core/session.h"
#include "ui/main_grids.h"

namespace tv {

// The dialog's twelve values as the run holds them now.
OptionValues OptionsFromSettings(const Settings& s);

// Shows the dialog. On OK: the three radio groups are taken and written every time; "Show
// passive link" is taken and, when it changed, written and the areas grid refilled at once;
// every other value is taken and written only when it changed. Cancel changes nothing. A write
// that fails is shown (the values are in force for this run all the same). Returns true on OK.
bool Options1Click(Session& s, MainGrids& grids);

}  // namespace tv
