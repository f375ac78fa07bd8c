// Readers of sqafix.cfg, squish.cfg, the password list and the notes file. They fill the
// store, report what does not parse through the platform and the log, and keep for every file
// what its writer needs to put it back byte for byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "core/status.h"

namespace tv {

// Splits file bytes into lines: CR LF, a lone LF and a lone CR each end one line. With
// `stopAtCtrlZ` reading stops at the first Ctrl-Z, whose bytes on go to shape.tail. Records
// the line-end style (CR LF when the first line end is CR LF) and whether the last line ended.
std::vector<std::string> SplitLines(std::string_view bytes, bool stopAtCtrlZ, FileShape& shape);

// Reads sqafix.cfg from COMMON/Sqafix. An error Status ("Error open file " + path) when the
// file cannot be opened; the caller reports it and ends the process.
Status ReadSqaFixConfig(Session& s);
// The same on bytes already in memory (tests, fuzzing); `path` is used in messages.
void ReadSqaFixText(Session& s, std::string_view bytes, const std::string& path);

// Reads squish.cfg from COMMON/Squish, then reconciles the areas with DescList.
Status ReadSquishConfig(Session& s);
void ReadSquishText(Session& s, std::string_view bytes, const std::string& path);
void ReconcileDescriptions(Session& s);

void ApplyPasswordList(Session& s);
void ReadNotes(Session& s);
// Adds the link's password to the password list (Join new link).
Status AppendPassword(Session& s, TLinkRec& link);

}  // namespace tv
