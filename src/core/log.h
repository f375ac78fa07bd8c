// The log file: one line per event, "<short date> <long time> <message>", opened for each line.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace tv {

class Log {
 public:
  using Clock = std::function<std::time_t()>;

  Log() = default;
  // `path` empty means no log at all for this run. Lines end with CR LF.
  Log(std::string path, bool enabled, bool debug, Clock clock = {});

  // Start-up: creates the file when missing (opened for appending and closed again).
  void Touch() const;
  // Appends one line; an empty message writes an empty line. Lost silently on failure.
  void Line(const std::string& message) const;
  // Appends several lines at once, the file opened once and one stamp for all: `prefix` and
  // one line of `messages`, each of which ends with '\n'. For a command that logs a line per
  // subscription of a selection.
  void Lines(std::string_view messages, std::string_view prefix = {}) const;
  // A line written only when the Debug setting is on.
  void Debug(const std::string& message) const {
    if (debug_) Line(message);
  }

  bool debug() const { return debug_; }
  void set_enabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_ && !path_.empty(); }
  const std::string& path() const { return path_; }

  // The date and time prefix for `t` in the user's locale (%x and %X), without the trailing blank.
  static std::string Stamp(std::time_t t);

 private:
  std::string path_;
  bool enabled_ = false;
  bool debug_ = false;
  Clock clock_;
};

}  // namespace tv
