// The commands on whole areas as the window starts them: each reads the areas grid's current
// cell and selection, asks through the platform what it must ask (again after an answer that
// cannot be taken, until the operator cancels), runs the command and brings the grids up to date.
#pragma once

#include "ui/main_grids.h"

namespace tv {

void CreateareaClick(MainGrids& g);        // "Create new area"
void Delete2Click(MainGrids& g);           // "Delete area(s)", after a confirmation
void deletearealistClick(MainGrids& g);    // "Delete area(s) by list..."
void MoveAreaClick(MainGrids& g);          // "Move Area(s)...", Ctrl+M
void EditDescription1Click(MainGrids& g);  // "Edit Description"
void EditGroup1Click(MainGrids& g);        // "Edit Group"
void Deleteptbase1Click(MainGrids& g);     // "Delete Passthru areas bases", after a confirmation
// A double click on the areas grid: Edit Group in the group column, Edit Description in the
// description column, nothing elsewhere.
void StringGrid1DblClick(MainGrids& g);

// The questions of the two deletions.
std::string DeleteAreasQuestion(int areas);
std::string DeletePassthruBasesQuestion(int areas);

}  // namespace tv
