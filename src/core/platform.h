// Every platform service that a test must control: message boxes, questions, input, file
// dialogs, clipboard, launching a command, opening a URL and measuring text. Three
// implementations: the Qt window, the console (batch mode) and the scripted one for tests.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/settings.h"

namespace tv {

enum class Answer { Yes, No, Cancel };
// The answers to "this file was changed by another program since it was read".
enum class ChangedAnswer { Overwrite, Reload, Merge, Cancel };
enum class FontKind { Window, Grid, GridBold };

// The boxes of a group dialog: each letter's box 0 unticked, 1 ticked, 2 greyed (read-only
// access), and the "All Groups" box. Letters without a box stay 0.
struct GroupBoxes {
  std::array<uint8_t, 26> boxes{};
  uint8_t all = 0;
  friend bool operator==(const GroupBoxes&, const GroupBoxes&) = default;
};

// A group dialog: one box "Group <letter>" per offered letter and the box "All Groups", preset
// as given, three-state (greyed as the third) when `threeState`; the buttons' captions and the
// result each gives (2 is Cancel, also for the close box).
struct GroupDialog {
  std::string caption;
  std::array<uint8_t, 26> offered{};
  GroupBoxes preset;
  bool threeState = false;
  std::vector<std::pair<std::string, int>> buttons;
  std::vector<std::string> textPrompts;  // text boxes under the boxes (the list dialog's)
};
struct GroupAnswer {
  int result = 2;
  GroupBoxes boxes;                // as the operator left them
  std::vector<std::string> texts;  // the dialog's text boxes (GroupDialog::textPrompts)
};

// A link dialog: one box per link (its address, and its SysOp name beside it) and "All Links"
// last, a filter that narrows the boxes to the links whose address or name holds the typed
// text, and the buttons (2 is Cancel).
struct LinkDialog {
  std::string caption;
  std::vector<std::pair<std::string, std::string>> links;  // address, name
  std::vector<std::pair<std::string, int>> buttons;
};
struct LinkDialogAnswer {
  int result = 2;
  bool all = false;             // "All Links" ticked
  std::vector<size_t> ticked;   // the ticked links, by their place in LinkDialog::links
};

// A dialog of text boxes (a substring box; the texts before and after a tag) and buttons.
struct TextDialog {
  std::string caption;
  std::vector<std::string> prompts;  // one box each; an empty prompt shows no label
  std::vector<std::pair<std::string, int>> buttons;
};
struct TextAnswer {
  int result = 2;
  std::vector<std::string> texts;
};

// One row of the area flags dialog: its three-state box (0 clear, 1 ticked, 2 grey) and text.
struct FlagRow {
  uint8_t state = 2;
  std::string text;
};
using FlagRows = std::array<FlagRow, 3>;  // -$s, -$m, -$d

class Platform {
 public:
  virtual ~Platform() = default;

  // An information box. A CR in the text starts a new line.
  virtual void ShowMessage(const std::string& text) = 0;
  // An error box (the platform's error text for a failed input/output operation and the like).
  virtual void ShowError(const std::string& text) = 0;
  // A warning box: the command was done, with something the operator should know. On the
  // console it goes where the errors go.
  virtual void ShowWarning(const std::string& text) { ShowError(text); }
  // A question with Yes and No, and Cancel when `withCancel`.
  virtual Answer Confirm(const std::string& text, bool withCancel) = 0;
  // The question of a save that found its file changed by another program since it was read:
  // Overwrite it all the same, Reload the files (dropping the window's changes), Merge (read
  // the files and make the window's unsaved changes again on them) or Cancel.
  virtual ChangedAnswer AskFileChanged(const std::string& text) = 0;
  // A single-line input box; nullopt on Cancel. `masked` hides what is typed.
  virtual std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                              const std::string& initial, bool masked) = 0;
  // A save or open dialog; `filter` in the form "Name (*.x)|*.x|Other|*.*". nullopt on Cancel.
  virtual std::optional<std::string> SaveFileDialog(const std::string& title,
                                                    const std::string& defaultExt,
                                                    const std::string& filter) = 0;
  virtual std::optional<std::string> OpenFileDialog(const std::string& title,
                                                    const std::string& filter) = 0;
  virtual void SetClipboard(const std::string& text) = 0;
  // Starts a command line without waiting for it: 0 when it was started, else the number of
  // the failure (LaunchErrorNumber: 2 file not found, 3 path not found, 5 access denied, ...).
  virtual int Launch(const std::string& commandLine) = 0;
  virtual bool OpenUrl(const std::string& url) = 0;
  // The application title, once the configuration is read; boxes shown after it carry it.
  virtual void SetTitle(const std::string& title) { (void)title; }
  // Width in pixels of a UTF-8 text in the given font.
  virtual int TextWidth(std::string_view text, FontKind font) = 0;
  // The advance of one character (UTF-8) in sixteenths of a pixel: the width of sixteen of it in
  // a row, which a platform may know without laying the text out.
  virtual int CharAdvance16(std::string_view character, FontKind font) {
    std::string run;
    for (int i = 0; i < 16; ++i) run += character;
    return TextWidth(run, font);
  }
  // A group dialog (the choosers of the commands on links and groups). Cancel everywhere but
  // in a window.
  virtual GroupAnswer ChooseGroups(const GroupDialog& dialog) {
    GroupAnswer a;
    a.boxes = dialog.preset;
    return a;
  }
  // The link dialog of the bulk commands. Cancel everywhere but in a window.
  virtual LinkDialogAnswer ChooseLinks(const LinkDialog& dialog) {
    (void)dialog;
    return {};
  }
  // A dialog of text boxes. Cancel everywhere but in a window.
  virtual TextAnswer AskTexts(const TextDialog& dialog) {
    (void)dialog;
    return {};
  }
  // The area flags dialog with the rows as given; nullopt on Cancel.
  virtual std::optional<FlagRows> EditFlags(const std::string& caption, const FlagRows& rows) {
    (void)caption;
    (void)rows;
    return std::nullopt;
  }
  // A short note in the window's status bar (where a file went); nowhere else.
  virtual void ShowStatus(const std::string& text) { (void)text; }
  // An information box whose text may run to hundreds of lines (a list of tags): scrolled where
  // it would not fit on the screen.
  virtual void ShowLongMessage(const std::string& text) { ShowMessage(text); }
  // A window that says how far a long piece of work has come ("Deleting echoareas 3 of 10"),
  // shown or updated by each call until EndProgress; it takes no input.
  virtual void ShowProgress(const std::string& caption, const std::string& text) {
    (void)caption;
    (void)text;
  }
  virtual void EndProgress() {}
  // The Options dialog filled with `shown`; `settingsPath` is shown too, read-only, so the sysop
  // knows which file it edits. `shown` with the dialog's values as confirmed with OK, or nullopt
  // (Cancel, Escape).
  virtual std::optional<Settings> OptionsDialog(const Settings& shown,
                                                const std::string& settingsPath) {
    (void)shown;
    (void)settingsPath;
    return std::nullopt;
  }
};

// The width of a text on a platform without fonts (the console, the tests): 7 pixels per UTF-8
// code point.
inline int FixedTextWidth(std::string_view text) {
  int points = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++points;
  return points * 7;
}

}  // namespace tv
