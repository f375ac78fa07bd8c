// The commands on whole links and the default node groups as the window starts them: each finds
// the current link (a subscription cell of the areas page, a link's own cell of the links
// page), asks through the platform, runs the command and brings the grids up to date.
#pragma once

#include <optional>

#include "ui/main_grids.h"

namespace tv {

// The current link: on the areas page the link of the subscription cell the cursor is on; on
// the links page the link of the row when the cursor is in its address column. Only a link
// LinkList holds counts.
std::optional<TFidoAddr> CurrentLink(const MainGrids& g);

void joinnewpointClick(MainGrids& g);  // "Join new link"
void killlinkClick(MainGrids& g);      // "Kill link"
void EditNameClick(MainGrids& g);      // "Edit Name"
void EditgroupsClick(MainGrids& g);    // "Edit groups"
void EditDefGroup(MainGrids& g);       // "Edit DefaultNodeGroups"

}  // namespace tv
