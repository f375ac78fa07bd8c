// Starting an outside command (the tosser's job) from a command line, the way the sysop would
// type it in a shell, but without a shell: nothing in the line is expanded, redirected or
// piped, so a setting can never make the program run more than the one command it names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The words of a command line as a POSIX shell splits them: blanks, TABs and newlines separate
// words; 'single quotes' keep everything; "double quotes" keep everything but a backslash
// before $ ` " \ or a newline; outside quotes a backslash keeps the next character (and a
// backslash-newline is removed). nullopt for a quote left open.
std::optional<std::vector<std::string>> SplitCommandLine(std::string_view line);

// The number an error of the system (errno) is reported with, in the numbering of the old
// launch service that sysops know from the tosser's messages: 2 file not found, 3 path not
// found, 5 access denied, 8 not enough memory, 11 not an executable format, 31 any other
// failure. ENOENT counts as a missing path when `program` names a directory that is not there.
int LaunchErrorNumber(int err, const std::string& program);

// The files `program` may name: itself when it holds a '/', else the same name in every
// directory of `path` (PATH's form; an empty entry is the current directory), in its order.
std::vector<std::string> ProgramCandidates(const std::string& program, const std::string& path);

// Starts `words` (words[0] is looked up in PATH when it holds no '/'; a file that is no program
// and has no "#!" line is not handed to a shell but fails with ENOEXEC) in a session of its own,
// with standard input from /dev/null and no other descriptor of ours, and returns without
// waiting for it. The job is no child of ours, so that it never lingers as a zombie. Returns 0
// when the program was started, else the errno of the failure (the exec's own error included).
int SpawnDetached(const std::vector<std::string>& words);

// Splits `commandLine` and starts it as above: 0 when started, else LaunchErrorNumber (an empty
// line or an open quote counts as a file not found).
int LaunchCommandLine(const std::string& commandLine);

}  // namespace tv
