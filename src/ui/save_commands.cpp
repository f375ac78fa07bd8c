/*
 * Saves the window's configuration files and, when one was changed on disk meanwhile, settles the
 * conflict by asking. RunWindowSave hands ops::Save a callback that runs SaveOne for a file.
 * SaveOne tries a checked save and repeats its question until an answer settles it. The result
 * travels back through the captured `outcome`, because the Status given to ops::Save only tells it
 * whether to go on.
 */
#include "ui/save_commands.h"

#include <optional>

#include "ops/replay.h"

namespace tv {
namespace {

// One file's save; `said` holds what the command has said before it, said here before anything
// of this save's own.
SaveOutcome SaveOne(Session& s, ops::History& h, ops::FileSide side, bool correctGroups,
                    const ReadAgain& reload, Messages& said) {
  auto save = [&](SaveMode mode) {
    // Spoken after each attempt, so the messages come before the question or error that follows.
    Status st = ops::SaveFile(s, h, side, mode, correctGroups, said);
    Speak(s, said);
    return st;
  };
  // Reload and Merge: false when the files could not be read (said; the window keeps its state).
  auto readAgain = [&](const std::function<void()>& onRead) {
    if (Status read = reload(onRead); !read.ok()) {
      s.log.Line(read.message());
      s.platform.ShowError(read.message());
      return false;
    }
    return true;
  };
  Status st = save(SaveMode::Checked);
  // Only Overwrite assigns `st` anew. A `continue` below leaves it a foreign change, so the same
  // question comes again.
  while (st.foreignChange()) {
    s.log.Line(st.message());
    const std::string path = ops::SavePath(s, side);
    switch (s.platform.AskFileChanged(FileChangedQuestion(path, BackupName(path)))) {
      case ChangedAnswer::Overwrite:
        s.log.Line("Overwrite " + path + " changed by another program");
        st = save(SaveMode::Overwrite);
        break;
      case ChangedAnswer::Reload:
        // Both flags count, since a reload replaces both files' data. With neither set there is
        // nothing to lose and no confirmation is asked.
        if ((s.store.SquishChanged || s.store.SqaChanged) &&
            s.platform.Confirm(kReloadDropsChanges, false) != Answer::Yes)
          continue;  // back to the question
        s.log.Line("Reload the configuration files");
        return readAgain({}) ? SaveOutcome::Reloaded : SaveOutcome::Failed;
      case ChangedAnswer::Merge: {
        // Described while the store still holds them; made again once the files are read.
        const std::optional<std::vector<ops::UnsavedCommand>> unsaved = h.UnsavedCommands(s);
        // No value means the changes can't be told; an empty list is a valid answer and goes on to
        // the merge.
        if (!unsaved) {
          s.platform.ShowMessage(kCannotMerge);
          continue;  // back to the question
        }
        s.log.Line("Merge the changes of this window with " + path + " changed by another program");
        std::vector<std::string> missed;
        // The replay runs inside the reload, after the read and before the window is refilled, and
        // fills `missed` for the lines below.
        if (!readAgain([&] { ops::ReplayCommands(s, h, *unsaved, missed); }))
          return SaveOutcome::Failed;
        for (const std::string& m : missed) s.log.Line("Not made again: " + m);
        s.platform.ShowStatus("Merged with " + path + " as another program left it; not saved");
        if (!missed.empty()) s.platform.ShowLongMessage(MergeMissedText(path, missed));
        return SaveOutcome::Merged;
      }
      case ChangedAnswer::Cancel:
        return SaveOutcome::Cancelled;
    }
  }
  // Reached once the last attempt, checked or overwriting, met no foreign change; other errors are
  // shown here.
  if (!st.ok()) {
    s.platform.ShowError(st.message());
    return SaveOutcome::Failed;
  }
  return SaveOutcome::Saved;
}

}  // namespace

const char kReloadDropsChanges[] =
    "Reload the configuration files from disk?\rThe changes made in this window since the last "
    "save will be lost.";

const char kCannotMerge[] =
    "The changes made in this window since the last save can no longer be picked out (the "
    "undo history no longer reaches back to that save, or a saved change was undone since), so "
    "they cannot be merged. Choose Overwrite, Reload or Cancel.";

std::string FileChangedQuestion(const std::string& path, const std::string& backup) {
  return path + " was changed by another program since it was read.\r\r" +
         "Overwrite: save this window's version; the other program's version becomes " + backup +
         ".\rReload: read the configuration files again; the changes made in this window are "
         "dropped.\rMerge: read the configuration files again and make this window's unsaved "
         "changes again on them; nothing is saved until you save again.\rCancel: save nothing "
         "now; the changes stay in the window.";
}

std::string MergeMissedText(const std::string& path, const std::vector<std::string>& missed) {
  std::string text = "The configuration files were read again with the changes of " + path +
                     ", and the changes of this window made again on them (not saved yet). These "
                     "no longer fit and were not made:\r";
  // The text already ends in a break and each entry puts one before itself: two entries give a
  // blank line, then two lines, with no break at the end.
  for (const std::string& m : missed) text += "\r" + m;
  return text;
}

SaveOutcome RunWindowSave(Session& s, ops::History& h, ops::SaveWhat what,
                          const ReadAgain& reload) {
  // Stays Saved if no file is handed to the callback. Otherwise the last file handled decides:
  // Saved, then Merged, returns Merged.
  SaveOutcome outcome = SaveOutcome::Saved;
  Messages said;
  ops::Save(s, h, what, said, [&](ops::FileSide side, bool correctGroups) {
    outcome = SaveOne(s, h, side, correctGroups, reload, said);
    // Anything but a save stops "Save all configs"; what happened is in `outcome`.
    return outcome == SaveOutcome::Saved ? Status::Ok() : Status::Error(std::string());
  });
  Speak(s, said);
  return outcome;
}

}  // namespace tv
