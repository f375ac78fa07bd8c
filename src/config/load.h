// Reading the configuration as a whole: both files into an empty store (with the
// reconciliation), the same again into a fresh store when another program changed them, and the
// password list and notes that complete the links and areas.
#pragma once

#include "core/message.h"
#include "core/session.h"
#include "sys/status.h"

namespace tv {

// sqafix.cfg and squish.cfg read into the store (which is empty), with the reconciliation; what
// the readers have to say goes to `out`, in the order of the start-up. An error Status ("Error
// open file ...") when one cannot be read. With `linkIndex` (the window needs it) the link
// index is built too, beside the reconciliation, unless the Debug lines are on (they follow the
// start-up's steps in order): the result says whether it was.
struct ConfigsRead {
  Status status;
  bool linkIndexBuilt = false;
};
Status ReadConfigs(Session& s, Messages& out);
ConfigsRead ReadConfigs(Session& s, Messages& out, bool linkIndex);
// Both files read again into a fresh store that replaces the session's; on failure the store is
// left as it was. Used when the files were changed by another program since they were read.
Status ReloadConfigs(Session& s, Messages& out);

// The password list (when sqafix.cfg names one) and, when ShowNote is on, the notes.
void ReadSideFiles(Session& s, Messages& out);

}  // namespace tv
