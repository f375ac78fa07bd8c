// Changes described in the terms of the files made again on the store as it stands now: the
// steps not yet saved, replayed on the files read afresh after another program wrote them.
#pragma once

#include <string>
#include <vector>

#include "ops/history.h"

namespace tv::ops {

// Makes `edits` on the session's store, in order, as one command named `name` (logging nothing:
// the lines were written when the edits were first made). An edit that no longer fits the
// store (its area or link is gone, the link is there already) is skipped and named in `missed`.
Change Replay(Session& s, History& h, std::string name, const FileEdits& edits,
              std::vector<std::string>& missed);
// Makes each command again, in order, as a command of its own under its name (so that Undo
// takes them back one at a time, the last undo reaching the store as it was before them). What
// no longer fits is named in `missed`, each followed by its command's name in brackets.
void ReplayCommands(Session& s, History& h, const std::vector<UnsavedCommand>& commands,
                    std::vector<std::string>& missed);

}  // namespace tv::ops
