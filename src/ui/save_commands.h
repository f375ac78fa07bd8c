// The window's save commands. A save that finds its file changed by another program since it
// was read writes nothing and asks the sysop: overwrite it all the same (the other program's
// version becomes the .bak, so it stays at hand), reload the files (after a confirmation that
// the window's unsaved changes are dropped), merge (read the files and make the window's unsaved
// commands again on them, each a step of the fresh history, the ones that no longer fit listed;
// nothing is written until the sysop saves again), or cancel (the changes stay in the window).
// Nothing is lost without the sysop choosing it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ops/save.h"

namespace tv {

enum class SaveOutcome { Saved, Failed, Cancelled, Reloaded, Merged };

// Reads both files again and refills the window, giving the Status of the read; `onRead` runs
// on the store read (with the password list and notes) before the window shows it.
using ReadAgain = std::function<Status(const std::function<void()>& onRead)>;

// Runs the save command; a failure is shown through the platform (and the command stops
// there). `reload` is used for Reload and Merge; a read that failed is shown. Saved: the files
// on disk now hold the window's state; Merged: the window shows the merge, not saved yet.
SaveOutcome RunWindowSave(Session& s, ops::History& h, ops::SaveWhat what, const ReadAgain& reload);

// The question asked about `path`, whose backup is `backup`.
std::string FileChangedQuestion(const std::string& path, const std::string& backup);
// The confirmation asked before a reload drops the window's unsaved changes.
extern const char kReloadDropsChanges[];
// Said when the history cannot tell which of the window's changes the files lack (it was cut
// short, or a change saved was undone since): the question comes again.
extern const char kCannotMerge[];
// The message after a merge that could not make every change again: `missed` one a line.
std::string MergeMissedText(const std::string& path, const std::vector<std::string>& missed);

}  // namespace tv
