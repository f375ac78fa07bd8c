// Writers of squish.cfg, sqafix.cfg and the area lists. They take the store as it is and make
// text, and write it through SafeWriteFile: a failed write leaves the file and its .bak as they
// were. What a writer has to say (its log lines, the Debug lines, warnings) goes to a list of
// messages for the caller to show and log.
#pragma once

#include <string>
#include <vector>

#include "core/message.h"
#include "core/session.h"
#include "sys/safefile.h"
#include "sys/status.h"

namespace tv {

// How squish.cfg is generated: `threads` > 0 forces the multi-threaded generator with that many
// workers even on a small store, `areasPerBlock` > 0 fixes its block size (0: chosen from the
// machine and the store). Parma and the debug log always generate on the calling thread.
struct GenerateOptions {
  int threads = 0;
  int areasPerBlock = 0;
};
// The whole squish.cfg text from SquishLines and AreaList. `parma` selects the Parma dialect
// (Save as writes with it off); its line-length message goes to `said`.
std::string GenerateSquishCfg(const Session& s, bool parma, Messages& said,
                              const GenerateOptions& options = {});
// How a save of squish.cfg or sqafix.cfg treats the file on disk. Checked: when another program
// has changed it since this session read (or last saved) it, nothing is written and the Status
// says so (foreignChange()). Overwrite: the sysop has chosen to replace it all the same; the
// other program's version becomes the .bak. Either way the save holds the file's lock, and a
// text equal to the file's writes nothing.
enum class SaveMode { Checked, Overwrite };

// The options of a save of squish.cfg or sqafix.cfg at `path`: with its .bak, under its lock,
// compared with what was `read` of it unless `mode` is Overwrite, and `saved` to receive what the
// next save compares with (unless the session makes no later saves).
SaveOptions ConfigSaveOptions(const Session& s, const std::string& path, SaveMode mode,
                              const FileStamp& read, FileStamp& saved);

// The path "Save Squish.Cfg" writes: COMMON/Squish without trailing blanks.
std::string SquishSavePath(const Session& s);
// squish.cfg written to `path` in the dialect `parma`. The log line of the save and the warning
// about words the tosser cannot take go to `said`. Writers only read the store: what a save
// changes (the stamp, the saved state) is the save command's (ops/save.h).
Status WriteSquishCfg(const Session& s, const std::string& path, bool parma,
                      const SaveOptions& options, Messages& said);

std::string EchoAreaLine(const Session& s, const TAreaRec& area);
// A NODE line; a new line (one the file had no NODE line for, written at NodeTailLine) ends
// with the quoted name even when the name is empty.
std::string NodeLine(const Session& s, const TLinkRec& link, bool newLine);
std::string BackupName(const std::string& name);
// The group letter an area's ECHOAREA line carries: SqaFix needs a letter, so an area without
// one is written with A (the save makes the store agree first, ops/save.h).
char SqaGroup(const TAreaRec& area);
std::string GenerateSqaFixCfg(const Session& s, Messages& said);
// sqafix.cfg written to `path` (COMMON/Sqafix for a save); its log line goes to `said`.
Status WriteSqaFixConfig(const Session& s, const std::string& path, const SaveOptions& options,
                         Messages& said);

// Areas.Lst (every tag) and some.lst (before + tag + after for the given areas).
Status WriteAreasLst(const Session& s, Messages& said, const std::string& path = "Areas.Lst");
Status WriteSomeLst(const Session& s, const std::vector<int>& areas, const std::string& before,
                    const std::string& after, const std::string& path = "some.lst");

}  // namespace tv
