// ToolButton6Click without its question: the tossing job named by COMMON/Tosser is started
// and not waited for, with a log line for either outcome.
#pragma once

#include "core/session.h"

namespace tv {

// The Tosser command line as the settings file holds it now (read each time, so an edit takes
// effect without a restart); "c:\t-mail\tossl.bat" when the key is missing.
std::string TosserCommandLine(const Session& s);

// Starts the job through the platform. Started: the log line "Exec <line> done successful".
// Not started: the message "Can't run <line>  Error #<n>" and the log line
// "Exec <line> :Error #<n>". Returns true when it was started.
bool RunTosser(Session& s);

}  // namespace tv
