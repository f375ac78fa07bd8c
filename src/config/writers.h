// Writers of squish.cfg, sqafix.cfg and the area lists. Every save goes through SafeWriteFile:
// a failed save leaves the file and its .bak as they were and the change flag set. What a
// writer has to say (its log lines, the Debug lines, warnings) goes to a list of messages for
// the caller to show and log.
#pragma once

#include <functional>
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
std::string GenerateSquishCfg(Session& s, bool parma, Messages& said,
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
// "Save Squish.Cfg": the .bak rotation and the write to COMMON/Squish; clears SquishChanged.
// The log line of the save and the warning about words the tosser cannot take go to `said`.
Status SaveSquishCfg(Session& s, Messages& said, SaveMode mode = SaveMode::Checked);
// "Save Squish config as ...": the write to `path` with Parma off, no backup; SquishChanged
// stays as it was (COMMON/Squish still holds the old text).
Status SaveSquishCfgAs(Session& s, const std::string& path, Messages& said);

std::string EchoAreaLine(const Session& s, const TAreaRec& area);
// A NODE line; a new line (one the file had no NODE line for, written at NodeTailLine) ends
// with the quoted name even when the name is empty.
std::string NodeLine(const Session& s, const TLinkRec& link, bool newLine);
std::string BackupName(const std::string& name);
std::string GenerateSqaFixCfg(Session& s, Messages& said);
// "Save SqaFix.cfg": always writes; clears SqaChanged.
Status savesqaClick(Session& s, Messages& said, SaveMode mode = SaveMode::Checked);
// Whether "Save all configs" writes sqafix.cfg after squish.cfg (SqafixConfigSave).
bool SqaFixSaveDue(const Session& s);
// One file's save inside "Save all configs" (`squish`: squish.cfg, else sqafix.cfg).
using SaveStep = std::function<Status(bool squish)>;
// "Save all configs": squish.cfg always, sqafix.cfg by SqafixConfigSave. Stops at the first save
// that fails (or finds its file changed by another program). Each file is saved by `step` when
// given (the window answers foreign changes there; the step is given what the command has said
// so far, in `said`), else by the checked save.
Status savebothconfig(Session& s, Messages& said, const SaveStep& step = {});

// Areas.Lst (every tag) and some.lst (before + tag + after for the given areas).
Status WriteAreasLst(Session& s, Messages& said, const std::string& path = "Areas.Lst");
Status WriteSomeLst(Session& s, const std::vector<int>& areas, const std::string& before,
                    const std::string& after, const std::string& path = "some.lst");

}  // namespace tv
