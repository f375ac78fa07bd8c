// The commands of the Group and Substring menus as the window starts them, with the area
// flags editing and the area lists: each asks through the platform for its areas (a group
// chooser or a substring box, with the operation's buttons), for its links where it needs them,
// runs the bulk command of ops/bulk_commands.h as one step of the history and brings the grids
// up to date. A choice that is empty is told ("No groups selected!", "No Links selected!",
// "you must enter substring!") and changes nothing; Cancel in any dialog ends a command silently.
#pragma once

#include <string>

#include "ui/main_grids.h"

namespace tv {

void Passthru3Click(MainGrids& g);            // Group › "Passthru..."
void Passthru4Click(MainGrids& g);            // Substring › "Passthru..."
void ReadOnly3Click(MainGrids& g);            // Group › "ReadOnly..."
void ReadOnly4Click(MainGrids& g);            // Substring › "ReadOnly..."
void AddRemove1Click(MainGrids& g);           // Group › "Add/Delete link..."
void AddDeletelink1Click(MainGrids& g);       // Substring › "Add/Delete link..."
void deleteentiregroupClick(MainGrids& g);    // Group › "Delete entire group(s)...", confirmed
void Deleteentiregroups1Click(MainGrids& g);  // Substring › "Delete echoareas...", confirmed
void EditAreaFlags1Click(MainGrids& g);       // Areas › "Edit Area Flags": the selected areas
void EditAreaFlags2Click(MainGrids& g);       // Group › "Edit Area Flags"
void EditAreaFlags3Click(MainGrids& g);       // Substring › "Edit Area Flags"
void CreateAreasLst1Click(MainGrids& g);      // Misc › "Create Areas.Lst"
void CreateList1Click(MainGrids& g);          // Substring › "Create List"
void CreateList2Click(MainGrids& g);          // Group › "Create List"

// The link chooser's dialog for the store's links: every link's address and SysOp name in
// LinkList order, Ok and Cancel.
LinkDialog LinkChooser(const Session& s);

}  // namespace tv
