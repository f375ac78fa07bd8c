// The commands of the command-line interface (cli/command_line.h) run on a loaded session: each
// makes the change of the window's command of the same name (the same code of the command
// layer, the same log lines), saves the files it touched with the same safe save, and reports
// what it changed, one line per area.
#pragma once

#include "cli/command_line.h"
#include "core/session.h"

namespace tv {

// Runs `cl`'s command (not Command::None) and gives the exit code: 0 done or nothing to do,
// 1 a link that does not parse, a configuration the command cannot work on, or a failed save,
// 2 an operand the command refuses (said on standard error).
int RunCommand(Session& s, const CommandLine& cl);

}  // namespace tv
