/*
 * Carries out the save and reload commands and keeps store, history and files on disk in step. A
 * save turns into an ordered list of sides, and each side goes through the caller's callback or
 * the checked single-file save. That one applies pending group corrections, writes, and only after
 * a good write moves the stamp, records the corrections and marks the side saved. Message bases
 * and password lines of removed areas and links go last, because until then the file on disk may
 * still name them.
 */
#include "ops/save.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

#include "config/load.h"
#include "config/readers.h"
#include "core/settings.h"
#include "sys/safefile.h"

namespace tv::ops {

bool SqaFixSaveDue(const Session& s) {
  const int mode = s.settings.SqafixConfigSave;
  return mode == 2 || (mode == 1 && s.store.SqaChanged);
}

// An explicit request for one file ignores SqafixConfigSave; only Both consults it. With mode 1
// and SqaChanged false, Both yields squish.cfg alone.
std::vector<FileSide> FilesToSave(const Session& s, SaveWhat what) {
  switch (what) {
    case SaveWhat::Squish:
      return {FileSide::Squish};
    case SaveWhat::SqaFix:
      return {FileSide::SqaFix};
    case SaveWhat::Both:
      break;
  }
  if (SqaFixSaveDue(s)) return {FileSide::Squish, FileSide::SqaFix};
  return {FileSide::Squish};
}

std::string SavePath(const Session& s, FileSide side) {
  return side == FileSide::Squish ? SquishSavePath(s) : SqafixCfgPath(s.ini);
}

// Only collects the differences; the store changes when the caller runs the step. Areas without a
// Description are passed over, and nullptr spares the history an empty step.
std::unique_ptr<Composite> GroupCorrections(const Store& st) {
  std::vector<std::pair<int, char>> groups;
  for (int i = 0; i < st.AreaCount(); ++i) {
    const TAreaRec& a = st.Area(i);
    if (a.Description && SqaGroup(a) != a.Group) groups.emplace_back(i, SqaGroup(a));
  }
  if (groups.empty()) return nullptr;
  return std::make_unique<Composite>("Group correction", SetGroups(std::move(groups)));
}

namespace {

// A message-base file's area path: the file without its extension.
std::string BasePath(const std::string& file) {
  const size_t dot = file.rfind('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

// The message-base files of the areas the steps done removed, now that squish.cfg no longer
// names those areas; the files of an area created again with the same path stay.
void DeleteDoomedBases(Session& s, History& h, Messages& said) {
  // The list is taken from the history before anything is deleted, so the loop works on its own
  // copy.
  const std::vector<std::string> files = h.TakeDoomedBases();
  if (files.empty()) return;
  std::unordered_set<std::string> inUse;
  for (const auto& a : s.store.AreaList) inUse.insert(a->Path);
  // The files come sorted, an area's together: the window counts areas, a few times a second.
  size_t areas = 0;
  // An area begins where the base path differs from the one before: a.sqd, a.sqi, b.sqd count as
  // two areas. This relies on the sorted order.
  for (size_t i = 0; i < files.size(); ++i)
    if (i == 0 || BasePath(files[i]) != BasePath(files[i - 1])) ++areas;
  std::string failed;
  size_t failures = 0, area = 0;
  // Starting a second in the past lets the first area pass the 100 ms test, so progress appears at
  // once.
  auto shown = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    if (i == 0 || BasePath(file) != BasePath(files[i - 1])) {
      ++area;
      const auto now = std::chrono::steady_clock::now();
      if (now - shown >= std::chrono::milliseconds(100) || area == areas) {
        s.platform.ShowProgress("Delete Echoarea(s)", "Deleting echoareas " + std::to_string(area) +
                                                          " of " + std::to_string(areas));
        shown = now;
      }
    }
    // Tested after the progress step, so an area whose files stay is still counted and the numbers
    // reach the total.
    if (inUse.count(BasePath(file))) continue;
    if (Status st = RemoveFileIfThere(file); !st.ok()) {
      said.Log(st.message());
      // Counts each failure but names only the first ten: 13 failures give ten paths and "... and
      // 3 more". One failure does not stop the rest.
      if (failures++ < 10) failed += "\r" + file;
    }
  }
  s.platform.EndProgress();
  if (failures > 10) failed += "\r... and " + std::to_string(failures - 10) + " more (see the log)";
  if (failures > 0)
    said.Warning(
        "The configuration was saved, but these message-base files of deleted areas "
        "could not be deleted:" +
        failed);
}

// The password-list lines of the links the steps done removed, now that sqafix.cfg no longer
// holds them; a link joined again since keeps its line.
void DropDoomedPasswords(Session& s, History& h, Messages& said) {
  std::vector<TFidoAddr> links = h.TakeDoomedPasswords();
  std::erase_if(links, [&](const TFidoAddr& a) { return s.store.LinkList.Find(a) != nullptr; });
  if (links.empty()) return;
  // The config is already written here, so a failure is logged and shown but does not fail the
  // save. The history hears of dropped passwords only when the lines are really gone.
  if (Status st = RemovePasswordLines(s, links, said); !st.ok()) {
    said.Log(st.message());
    said.Warning(st.message());
    return;
  }
  h.DroppedPasswords(links);
}

}  // namespace

Status SaveFile(Session& s, History& h, FileSide side, SaveMode mode, bool correctGroups,
                Messages& said) {
  const bool squish = side == FileSide::Squish;
  said.Debug(squish ? "save squish begin" : "save sqa begin");
  const std::string path = SavePath(s, side);
  // Run directly on the store, not through the history, so a failed write can take them back
  // without leaving a step behind.
  std::unique_ptr<Composite> corrections = correctGroups ? GroupCorrections(s.store) : nullptr;
  Change corrected;
  if (corrections) corrections->Redo(s, corrected);

  // A reference into the store, while the new stamp is collected in a separate variable. The old
  // stamp thus survives a failed write, and the next attempt compares against what was last read
  // or saved.
  FileStamp& stamp = squish ? s.store.SquishStamp : s.store.SqaStamp;
  FileStamp saved;
  const SaveOptions options = ConfigSaveOptions(s, path, mode, stamp, saved);
  Status st;
  if (squish) {
    st = WriteSquishCfg(s, path, s.settings.Parma, options, said);
  } else {
    said.Debug("save sqa proc");
    st = WriteSqaFixConfig(s, path, options, said);
  }
  if (!st.ok()) {
    if (corrections) {
      Change back;
      corrections->Undo(s, back);
    }
    return st;
  }
  // Must precede MarkSaved: the file was written with the corrections in it, so the state marked
  // as saved has to include their step.
  if (corrections) h.Record(s, std::move(corrections), std::move(corrected));
  stamp = saved;
  h.MarkSaved(s, side);
  if (squish)
    DeleteDoomedBases(s, h, said);
  else
    DropDoomedPasswords(s, h, said);
  said.Debug(squish ? "save squish end" : "save sqa end");
  return st;
}

Status Save(Session& s, History& h, SaveWhat what, Messages& said, const FileSave& save) {
  const bool both = what == SaveWhat::Both;
  if (both) said.Debug("saveboth begin");
  // Fixed before the first write, so nothing that write changes can alter which files follow.
  const std::vector<FileSide> files = FilesToSave(s, what);
  // The group corrections come before the first file is written when sqafix.cfg is among the
  // files, so that one save leaves both agreeing.
  const bool correct = std::find(files.begin(), files.end(), FileSide::SqaFix) != files.end();
  Status st;
  for (FileSide side : files) {
    st = save ? save(side, correct) : SaveFile(s, h, side, SaveMode::Checked, correct, said);
    // A failure on the second file leaves the first written and marked saved; there is no rollback
    // across files.
    if (!st.ok()) return st;
  }
  if (both) said.Debug("save both end");
  return st;
}

Status SaveSquishCfgAs(const Session& s, const std::string& path, Messages& said) {
  SaveOptions options;
  options.lock = true;
  return WriteSquishCfg(s, path, false, options, said);
}

Status Reload(Session& s, History& h, Messages& said) {
  // The history is reset only after a successful read. Its steps hold positions in the old store,
  // which a failed reload leaves in place, so undo still works then.
  if (Status st = ReloadConfigs(s, said); !st.ok()) return st;
  h.Reset(s);
  return Status::Ok();
}

}  // namespace tv::ops
