/*
 * Answers the program's dialogs in tests without showing any of them. A dialog call first records
 * what it was given, then takes the front entry of the matching queue, so a test queues its
 * answers before the call and reads the records afterwards. The two file dialogs share one queue
 * and one record, so their entries must be queued in the order the dialogs open. Entries left over
 * stay queued and raise no error here.
 */
#include "support/scripted_platform.h"

namespace tv {

namespace {

// T is deduced from the queue alone and the default is converted to it on return, which lets a
// caller pass std::nullopt for a queue of optionals. The entry is moved out before pop_front
// destroys it.
template <typename T, typename D>
T Pop(std::deque<T>& q, D def) {
  if (q.empty()) return def;
  T v = std::move(q.front());
  q.pop_front();
  return v;
}

}  // namespace

Answer ScriptedPlatform::Confirm(const std::string& text, bool) {
  confirmations.push_back(text);
  return Pop(answers, Answer::No);
}

ChangedAnswer ScriptedPlatform::AskFileChanged(const std::string& text) {
  changeQuestions.push_back(text);
  return Pop(changeAnswers, ChangedAnswer::Cancel);
}

std::optional<std::string> ScriptedPlatform::InputBox(const std::string&, const std::string& prompt,
                                                      const std::string&, bool) {
  prompts.push_back(prompt);
  return Pop(inputs, std::nullopt);
}

std::optional<std::string> ScriptedPlatform::SaveFileDialog(const std::string& title,
                                                            const std::string&,
                                                            const std::string&) {
  dialogs.push_back(title);
  return Pop(files, std::nullopt);
}

std::optional<std::string> ScriptedPlatform::OpenFileDialog(const std::string& title,
                                                            const std::string&) {
  dialogs.push_back(title);
  return Pop(files, std::nullopt);
}

std::optional<Settings> ScriptedPlatform::OptionsDialog(const Settings& shown,
                                                        const std::string& settingsPath) {
  optionsShown.push_back(shown);
  optionsFiles.push_back(settingsPath);
  if (optionAnswers.empty()) return std::nullopt;
  const std::function<bool(Settings&)> answer = std::move(optionAnswers.front());
  optionAnswers.pop_front();
  // The entry edits a copy, so a false result discards its changes and the values recorded above
  // stay as they were shown.
  Settings v = shown;
  if (!answer(v)) return std::nullopt;
  return v;
}

GroupAnswer ScriptedPlatform::ChooseGroups(const GroupDialog& dialog) {
  groupDialogs.push_back(dialog);
  GroupAnswer a;
  a.boxes = dialog.preset;
  if (groupAnswers.empty()) return a;
  const std::function<int(GroupBoxes&)> answer = std::move(groupAnswers.front());
  groupAnswers.pop_front();
  a.result = answer(a.boxes);
  // Texts are taken only along with a queued answer; a call that finds groupAnswers empty has
  // returned above and leaves groupTexts untouched.
  if (!groupTexts.empty()) {
    a.texts = std::move(groupTexts.front());
    groupTexts.pop_front();
  }
  return a;
}

LinkDialogAnswer ScriptedPlatform::ChooseLinks(const LinkDialog& dialog) {
  linkDialogs.push_back(dialog);
  return Pop(linkAnswers, LinkDialogAnswer{});
}

TextAnswer ScriptedPlatform::AskTexts(const TextDialog& dialog) {
  textDialogs.push_back(dialog);
  return Pop(textAnswers, TextAnswer{});
}

std::optional<FlagRows> ScriptedPlatform::EditFlags(const std::string&, const FlagRows& rows) {
  flagDialogs.push_back(rows);
  return Pop(flagAnswers, std::optional<FlagRows>{});
}

int ScriptedPlatform::TextWidth(std::string_view text, FontKind) { return FixedTextWidth(text); }

}  // namespace tv
