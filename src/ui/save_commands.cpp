#include "ui/save_commands.h"

namespace tv {
namespace {

// One file's save; `said` holds what the command has said before it, said here before anything
// of this save's own.
SaveOutcome SaveOne(Session& s, ops::History& h, ops::FileSide side, bool correctGroups,
                    const std::function<Status()>& reload, Messages& said) {
  auto save = [&](SaveMode mode) {
    Status st = ops::SaveFile(s, h, side, mode, correctGroups, said);
    Speak(s, said);
    return st;
  };
  Status st = save(SaveMode::Checked);
  while (st.foreignChange()) {
    s.log.Line(st.message());
    const std::string path = ops::SavePath(s, side);
    switch (s.platform.AskFileChanged(FileChangedQuestion(path, BackupName(path)))) {
      case ChangedAnswer::Overwrite:
        s.log.Line("Overwrite " + path + " changed by another program");
        st = save(SaveMode::Overwrite);
        break;
      case ChangedAnswer::Reload:
        if ((s.store.SquishChanged || s.store.SqaChanged) &&
            s.platform.Confirm(kReloadDropsChanges, false) != Answer::Yes)
          continue;  // back to the question
        s.log.Line("Reload the configuration files");
        if (Status read = reload(); !read.ok()) {
          s.log.Line(read.message());
          s.platform.ShowError(read.message());
          return SaveOutcome::Failed;
        }
        return SaveOutcome::Reloaded;
      case ChangedAnswer::Cancel:
        return SaveOutcome::Cancelled;
    }
  }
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

std::string FileChangedQuestion(const std::string& path, const std::string& backup) {
  return path + " was changed by another program since it was read.\r\r" +
         "Overwrite: save this window's version; the other program's version becomes " + backup +
         ".\rReload: read the configuration files again; the changes made in this window are "
         "dropped.\rCancel: save nothing now; the changes stay in the window.";
}

SaveOutcome RunWindowSave(Session& s, ops::History& h, ops::SaveWhat what,
                          const std::function<Status()>& reload) {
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
