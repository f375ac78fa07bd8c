/*
 * Sends messages and errors to the two streams given to the constructor and answers every question
 * at once without asking, so a run cannot stop to wait for a user. Both kinds of text pass through
 * ConsoleText first; launching and text width are handed to the sys helpers.
 */
#include "cli/console_platform.h"

#include "sys/launch.h"

namespace tv {

std::string ConsolePlatform::ConsoleText(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // Skips the LF of a CR LF pair so that it gives one line end: "a\r\nb\rc" becomes
      // "a\nb\nc\n". An LF without a CR is copied as it is.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  out += '\n';
  return out;
}

void ConsolePlatform::ShowMessage(const std::string& text) {
  std::string s = ConsoleText(text);
  std::fwrite(s.data(), 1, s.size(), out_);
  // Flushed after each message, so output and errors keep their order when both streams lead to
  // one terminal.
  std::fflush(out_);
}

void ConsolePlatform::ShowError(const std::string& text) {
  std::string s = ConsoleText(text);
  std::fwrite(s.data(), 1, s.size(), err_);
  std::fflush(err_);
}

Answer ConsolePlatform::Confirm(const std::string&, bool) { return Answer::No; }

ChangedAnswer ConsolePlatform::AskFileChanged(const std::string&) { return ChangedAnswer::Cancel; }

std::optional<std::string> ConsolePlatform::InputBox(const std::string&, const std::string&,
                                                     const std::string&, bool) {
  return std::nullopt;
}

std::optional<std::string> ConsolePlatform::SaveFileDialog(const std::string&, const std::string&,
                                                           const std::string&) {
  return std::nullopt;
}

std::optional<std::string> ConsolePlatform::OpenFileDialog(const std::string&, const std::string&) {
  return std::nullopt;
}

void ConsolePlatform::SetClipboard(const std::string&) {}

int ConsolePlatform::Launch(const std::string& commandLine) {
  return LaunchCommandLine(commandLine);
}

bool ConsolePlatform::OpenUrl(const std::string&) { return false; }

int ConsolePlatform::TextWidth(std::string_view text, FontKind) { return FixedTextWidth(text); }

}  // namespace tv
