// The generator of squish.cfg's area lines, as the writers use it.
#pragma once

#include <vector>

#include "core/message.h"
#include "core/session.h"
#include "sys/safefile.h"

namespace tv {

// The whole squish.cfg text on this thread, handed to `write` in pieces ending at line ends:
// the raw lines as they were read, the generated lines in the area slots and after the last
// line. `longWords`, when given, receives the areas with a word the tosser cannot take; the
// Parma dialect's message and the Debug lines go to `said`.
void ProduceSquishCfgSerial(const Session& s, bool parma, const PieceWriter& write,
                            std::vector<int>* longWords, Messages& said);

}  // namespace tv
