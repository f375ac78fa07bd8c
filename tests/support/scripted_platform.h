// The platform of the tests: every answer is queued in advance and everything shown is
// recorded. An empty queue answers No to a question and Cancel to an input or file dialog, and
// to the question about a file changed by another program.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/platform.h"

namespace tv {

class ScriptedPlatform : public Platform {
 public:
  // Recorded output.
  std::vector<std::string> messages;         // ShowMessage texts
  std::vector<std::string> titlesAtMessage;  // the title in force at each ShowMessage
  std::string shownTitle;                    // the last SetTitle
  std::vector<std::string> errors;           // ShowError texts
  std::vector<std::string> warnings;         // ShowWarning texts
  std::vector<std::string> confirmations;    // Confirm texts, in the order asked
  std::vector<std::string> changeQuestions;  // AskFileChanged texts, in the order asked
  std::vector<std::string> prompts;          // InputBox prompts, in the order asked
  std::vector<std::string> dialogs;          // titles of the file dialogs, in the order shown
  std::vector<std::string> clipboard;        // every text put on the clipboard
  std::vector<std::string> launched;         // command lines started
  std::vector<std::string> urls;             // URLs opened
  std::vector<GroupDialog> groupDialogs;     // every group dialog shown
  std::vector<std::string> longMessages;     // ShowLongMessage texts
  std::vector<std::string> progress;         // every ShowProgress text, "" for EndProgress
  std::vector<LinkDialog> linkDialogs;       // every link dialog shown
  std::vector<TextDialog> textDialogs;       // every text dialog shown
  std::vector<FlagRows> flagDialogs;         // the rows every flags dialog started with
  std::vector<std::string> statuses;         // ShowStatus texts

  // Queued input.
  std::deque<Answer> answers;                     // for Confirm
  std::deque<ChangedAnswer> changeAnswers;        // for AskFileChanged
  std::deque<std::optional<std::string>> inputs;  // for InputBox; nullopt = Cancel
  std::deque<std::optional<std::string>> files;   // for both file dialogs; nullopt = Cancel
  // For ChooseGroups: each entry changes the boxes shown and gives the result (the button);
  // an empty queue cancels.
  std::deque<std::function<int(GroupBoxes&)>> groupAnswers;
  // Texts for the group dialog's text boxes, taken with its next answer.
  std::deque<std::vector<std::string>> groupTexts;
  std::deque<LinkDialogAnswer> linkAnswers;  // an empty queue cancels
  std::deque<TextAnswer> textAnswers;        // an empty queue cancels
  std::deque<std::optional<FlagRows>> flagAnswers;  // an empty queue cancels
  int launchResult = 0;  // what every Launch returns (0: started)
  // For OptionsDialog: each entry changes the values shown and says whether OK was pressed;
  // an empty queue cancels.
  std::deque<std::function<bool(Settings&)>> optionAnswers;
  std::vector<Settings> optionsShown;     // the values each Options dialog was filled with
  std::vector<std::string> optionsFiles;  // the settings path each one showed

  void ShowMessage(const std::string& text) override {
    messages.push_back(text);
    titlesAtMessage.push_back(shownTitle);
  }
  void SetTitle(const std::string& t) override { shownTitle = t; }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShowWarning(const std::string& text) override { warnings.push_back(text); }
  Answer Confirm(const std::string& text, bool withCancel) override;
  ChangedAnswer AskFileChanged(const std::string& text) override;
  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& initial, bool masked) override;
  std::optional<std::string> SaveFileDialog(const std::string& title, const std::string& defaultExt,
                                            const std::string& filter) override;
  std::optional<std::string> OpenFileDialog(const std::string& title,
                                            const std::string& filter) override;
  void SetClipboard(const std::string& text) override { clipboard.push_back(text); }
  int Launch(const std::string& commandLine) override {
    launched.push_back(commandLine);
    return launchResult;
  }
  bool OpenUrl(const std::string& url) override {
    urls.push_back(url);
    return true;
  }
  GroupAnswer ChooseGroups(const GroupDialog& dialog) override;
  void ShowLongMessage(const std::string& text) override { longMessages.push_back(text); }
  void ShowProgress(const std::string&, const std::string& text) override {
    progress.push_back(text);
  }
  void EndProgress() override { progress.emplace_back(); }
  LinkDialogAnswer ChooseLinks(const LinkDialog& dialog) override;
  TextAnswer AskTexts(const TextDialog& dialog) override;
  std::optional<FlagRows> EditFlags(const std::string& caption, const FlagRows& rows) override;
  void ShowStatus(const std::string& text) override { statuses.push_back(text); }
  // 7 pixels per UTF-8 code point, whatever the font.
  int TextWidth(std::string_view text, FontKind font) override;
  std::optional<Settings> OptionsDialog(const Settings& shown,
                                        const std::string& settingsPath) override;
};

}  // namespace tv
