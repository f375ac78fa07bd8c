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

}  // namespace tv::ops
