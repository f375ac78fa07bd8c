// The main window's commands of the Misc menu and the tool bar that this file's windows carry:
// the information window, the Options dialog and running the tosser.
#include "config/readers.h"
#include "sys/file_read.h"
#include "ui/info.h"
#include "ui/options.h"
#include "ui/qt/main_window.h"
#include "ui/tosser.h"

namespace tv {

void MainWindow::ShowInfo() { tv::ShowInfo(s_, grids_); }

void MainWindow::Options1Click() {
  if (!tv::Options1Click(s_, grids_)) return;
  // The notes are read at start-up only when they are shown; "Show notes" ticked later reads
  // them now, so that the next information window has them.
  if (s_.settings.ShowNote && !notesRead_ && s_.settings.NoteFile != "-" &&
      FileExists(s_.settings.NoteFile)) {
    Messages said;
    ReadNotes(s_, said);
    Speak(s_, said);
    notesRead_ = true;
  }
}

// The tosser reads the files on disk, not the window: unsaved changes are offered for saving
// first.
void MainWindow::ToolButton6Click() {
  if (!SaveLastChanges()) return;
  RunTosser(s_);
}

}  // namespace tv
