// ShowInfo: the information message for the current area or link. The text uses a lone CR as
// its line break (the platform shows it as a line break). A link's password is never part of
// it: "Psw: " carries eight asterisks when the link has one.
#pragma once

#include <string>

#include "core/session.h"
#include "ui/main_grids.h"

namespace tv {

// The information text for the current cell of the active grid; empty for the header row and
// the empty last row.
std::string InfoText(const Session& s, const MainGrids& grids);

// Shows InfoText in a message box, or "No Information" when it is empty.
void ShowInfo(Session& s, const MainGrids& grids);

}  // namespace tv
