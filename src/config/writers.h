// Writers of squish.cfg, sqafix.cfg and the area lists. Every save goes through SafeWriteFile:
// a failed save leaves the file and its .bak as they were and the change flag set.
#pragma once

#include <string>
#include <vector>

#include "core/session.h"
#include "core/status.h"

namespace tv {

// The whole squish.cfg text from SquishLines and AreaList. `parma` selects the Parma dialect
// (Save as writes with it off). Shows the Parma line-length message through the platform.
std::string GenerateSquishCfg(Session& s, bool parma);
// How squish.cfg is generated: `threads` > 0 forces the multi-threaded generator with that many
// workers even on a small store, `areasPerBlock` > 0 fixes its block size (0: chosen from the
// machine and the store). Parma and the debug log always generate on the calling thread.
struct GenerateOptions {
  int threads = 0;
  int areasPerBlock = 0;
};
std::string GenerateSquishCfg(Session& s, bool parma, const GenerateOptions& options);
// "Save Squish.Cfg": the .bak rotation and the write to COMMON/Squish; clears SquishChanged.
Status SaveSquishCfg(Session& s);
// "Save Squish config as ...": the write to `path` with Parma off, no backup; SquishChanged
// stays as it was (COMMON/Squish still holds the old text).
Status SaveSquishCfgAs(Session& s, const std::string& path);

std::string EchoAreaLine(const Session& s, const TAreaRec& area);
std::string NodeLine(const Session& s, const TLinkRec& link, bool atTail);
std::string BackupName(const std::string& name);
std::string GenerateSqaFixCfg(Session& s);
// "Save SqaFix.cfg": always writes; clears SqaChanged.
Status savesqaClick(Session& s);
// "Save all configs": squish.cfg always, sqafix.cfg by SqafixConfigSave.
Status savebothconfig(Session& s);

// Areas.Lst (every tag) and some.lst (before + tag + after for the given areas).
Status WriteAreasLst(Session& s, const std::string& path = "Areas.Lst");
Status WriteSomeLst(Session& s, const std::vector<int>& areas, const std::string& before,
                    const std::string& after, const std::string& path = "some.lst");

}  // namespace tv
