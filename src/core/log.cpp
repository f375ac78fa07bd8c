// The log is opened for every line so that a crash never loses what was written and another
// program may rotate the file while we run.
#include "core/log.h"

#include <cstdio>
#include <vector>

namespace tv {

Log::Log(std::string path, bool enabled, bool debug, Clock clock)
    : path_(std::move(path)), enabled_(enabled), debug_(debug), clock_(std::move(clock)) {}

std::string Log::Stamp(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  std::vector<char> buf(64);
  for (;;) {
    // %x is the user's own short date form, two-digit year included where the locale says so.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-y2k"
#endif
    size_t n = std::strftime(buf.data(), buf.size(), "%x %X", &tm);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    if (n > 0 || buf.size() > 4096) return std::string(buf.data(), n);
    buf.resize(buf.size() * 2);
  }
}

void Log::Touch() const {
  if (!enabled()) return;
  if (std::FILE* f = std::fopen(path_.c_str(), "ab")) std::fclose(f);
}

namespace {

constexpr std::string_view kEol = "\r\n";

void Append(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) return;  // a log that cannot be written loses the line; the program goes on
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

}  // namespace

void Log::Line(const std::string& message) const {
  if (!enabled()) return;
  std::string line;
  if (!message.empty()) {
    std::time_t now = clock_ ? clock_() : std::time(nullptr);
    line = Stamp(now) + " " + message;
  }
  line += kEol;
  Append(path_, line);
}

void Log::Lines(std::string_view messages, std::string_view prefix) const {
  if (!enabled() || messages.empty()) return;
  std::FILE* f = std::fopen(path_.c_str(), "ab");
  if (!f) return;
  const std::string stamp = Stamp(clock_ ? clock_() : std::time(nullptr)) + " ";
  // Written a megabyte at a time: a million lines never stand in memory twice.
  constexpr size_t kPiece = size_t{1} << 20;
  std::string text;
  text.reserve(kPiece + 4096);
  for (size_t at = 0; at < messages.size();) {
    size_t end = messages.find('\n', at);
    if (end == std::string_view::npos) end = messages.size();
    text += stamp;
    text += prefix;
    text.append(messages, at, end - at);
    text += kEol;
    at = end + 1;
    if (text.size() >= kPiece) {
      std::fwrite(text.data(), 1, text.size(), f);
      text.clear();
    }
  }
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

}  // namespace tv
