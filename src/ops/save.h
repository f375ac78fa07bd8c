// Saving and reading the files again, as commands of their own: they are what brings the store
// and the files in line, so they tell the history which state of the store each file holds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/writers.h"
#include "ops/history.h"
#include "ops/primitives.h"

namespace tv::ops {

enum class SaveWhat {
  Squish,  // "Save Squish.Cfg"
  SqaFix,  // "Save SqaFix.cfg"
  Both,    // "Save all configs": squish.cfg, then sqafix.cfg as SqafixConfigSave says
};

// Whether "Save all configs" writes sqafix.cfg after squish.cfg (SqafixConfigSave: 2 always,
// 1 when SqaChanged).
bool SqaFixSaveDue(const Session& s);
// The files a save command writes, in order.
std::vector<FileSide> FilesToSave(const Session& s, SaveWhat what);
// The path a save of that side writes.
std::string SavePath(const Session& s, FileSide side);

// The groups a save of sqafix.cfg gives first: SqaFix needs a group letter, so every area it
// manages that has none gets A. A step of its own; nullptr when every area has a letter.
std::unique_ptr<Composite> GroupCorrections(const Store& st);

// One file of a save command: the .bak rotation, the file's lock and the check against what was
// read of it (by `mode`), then its stamp and its saved state. With `correctGroups` (a save that
// writes sqafix.cfg) the group corrections are made first, so that both files agree; they stay,
// a step of the history, once the file is written, and are taken back when it is not. A save
// that fails changes nothing.
Status SaveFile(Session& s, History& h, FileSide side, SaveMode mode, bool correctGroups,
                Messages& said);

// How a save command saves one file: `side`, with or without the group corrections first. The
// window's answers the question of a file changed by another program here.
using FileSave = std::function<Status(FileSide side, bool correctGroups)>;
// The save command: each file of FilesToSave in order, by `save` (the checked SaveFile when not
// given), stopping at the first that does not succeed.
Status Save(Session& s, History& h, SaveWhat what, Messages& said, const FileSave& save = {});

// "Save Squish config as ...": squish.cfg written to `path` with the Parma dialect off and no
// backup. The store and its saved state stay as they are: the file the tosser reads still lacks
// the changes.
Status SaveSquishCfgAs(const Session& s, const std::string& path, Messages& said);

// Both files read again into a fresh store that replaces the session's (on failure the store is
// left as it was); the history starts afresh, both files holding the store.
Status Reload(Session& s, History& h, Messages& said);

}  // namespace tv::ops
