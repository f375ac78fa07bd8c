// The window's save commands. A save that finds its file changed by another program since it
// was read writes nothing and asks the sysop: overwrite it all the same (the other program's
// version becomes the .bak, so it stays at hand), reload the files (after a confirmation that
// the window's unsaved changes are dropped), or cancel (the changes stay in the window).
// Nothing is lost without the sysop choosing it.
#pragma once

#include <functional>
#include <string>

#include "ops/save.h"

namespace tv {

enum class SaveOutcome { Saved, Failed, Cancelled, Reloaded };

// Runs the save command; a failure is shown through the platform (and the command stops
// there). `reload` reads both files again and refills the window, giving the Status of the read
// (shown when it failed). Saved: the files on disk now hold the window's state.
SaveOutcome RunWindowSave(Session& s, ops::History& h, ops::SaveWhat what,
                          const std::function<Status()>& reload);

// The question asked about `path`, whose backup is `backup`.
std::string FileChangedQuestion(const std::string& path, const std::string& backup);
// The confirmation asked before a reload drops the window's unsaved changes.
extern const char kReloadDropsChanges[];

}  // namespace tv
