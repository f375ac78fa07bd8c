// The platform of the batch mode: no window, so messages go to standard output and errors to
// standard error. Questions are never asked in batch mode: Confirm answers No, a file changed by
// another program is neither overwritten nor read here (Cancel: the console runs read it again
// and make their own change again themselves), and every input or file dialog is cancelled.
#pragma once

#include <cstdio>

#include "core/platform.h"

namespace tv {

class ConsolePlatform : public Platform {
 public:
  ConsolePlatform(std::FILE* out = stdout, std::FILE* err = stderr) : out_(out), err_(err) {}

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  Answer Confirm(const std::string& text, bool withCancel) override;
  ChangedAnswer AskFileChanged(const std::string& text) override;
  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& initial, bool masked) override;
  std::optional<std::string> SaveFileDialog(const std::string& title, const std::string& defaultExt,
                                            const std::string& filter) override;
  std::optional<std::string> OpenFileDialog(const std::string& title,
                                            const std::string& filter) override;
  void SetClipboard(const std::string& text) override;
  // Starts the command line without a shell and without waiting for it (LaunchCommandLine).
  int Launch(const std::string& commandLine) override;
  bool OpenUrl(const std::string& url) override;
  // 7 pixels per character (UTF-8 code point), whatever the font.
  int TextWidth(std::string_view text, FontKind font) override;

  // A message's text as a console line: CR and CR LF become LF, and a final LF is added.
  static std::string ConsoleText(const std::string& text);

 private:
  std::FILE* out_;
  std::FILE* err_;
};

}  // namespace tv
