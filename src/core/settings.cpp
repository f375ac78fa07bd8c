// Reading and writing the settings file by the table of its keys (settings.h). The start-up goes
// through the table in its order, which is the order in which a first run fills a fresh file.
#include "core/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "sys/ascii.h"
#include "sys/file_read.h"

namespace tv {

namespace {

// Each kind's value is held in a member of its type; only a text may go without one.
constexpr bool FitsItsMember(const Setting& e) {
  switch (e.kind) {
    case SettingKind::YesNo:
    case SettingKind::Switch:
      return std::holds_alternative<bool Settings::*>(e.member);
    case SettingKind::Number:
      return std::holds_alternative<int Settings::*>(e.member);
    case SettingKind::Text:
      return std::holds_alternative<std::string Settings::*>(e.member) ||
             std::holds_alternative<std::monostate>(e.member);
    case SettingKind::Name:
      return std::holds_alternative<std::string Settings::*>(e.member);
  }
  return false;
}
static_assert(std::ranges::all_of(kSettings, FitsItsMember));

// The file names each key once (names compare without case).
constexpr bool KeysAreUnique() {
  for (const Setting& a : kSettings)
    for (const Setting& b : kSettings)
      if (&a != &b && SameAsciiIgnoringCase(a.section, b.section) &&
          SameAsciiIgnoringCase(a.key, b.key))
        return false;
  return true;
}
static_assert(KeysAreUnique());

// A number key holds no number when it is empty or not a number at all ("yes"), or exactly -1:
// an empty AddressLengthS would empty every link cell, a LogEnabled=yes would stop the log. A
// value that begins with a number is that number, like the profile reader; out-of-range values
// are used as read.
std::optional<int> ParseNumber(const std::string& v) {
  const char* text = v.c_str();
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(text, &end, 10);
  if (end == text || errno == ERANGE || n < INT_MIN || n > INT_MAX || n == -1) return std::nullopt;
  return static_cast<int>(n);
}

// Whether `v` is a value of its kind; otherwise the key counts as missing.
bool Holds(SettingKind kind, const std::string& v) {
  switch (kind) {
    case SettingKind::YesNo:
      return ParseBool(v).has_value();
    case SettingKind::Number:
    case SettingKind::Switch:
      return ParseNumber(v).has_value();
    case SettingKind::Text:
      return v != "-";
    case SettingKind::Name:
      return v != "-" && !TrimTrailingBlanks(v).empty();
  }
  return false;
}

// Puts `v` (a value of its kind, or the default) into the member of `e`, if it has one.
void Store(const Setting& e, const std::string& v, Settings& s) {
  if (std::holds_alternative<std::monostate>(e.member)) return;
  switch (e.kind) {
    case SettingKind::YesNo:
      s.*std::get<bool Settings::*>(e.member) = ParseBool(v).value_or(false);
      break;
    case SettingKind::Switch:
      s.*std::get<bool Settings::*>(e.member) = ParseNumber(v).value_or(0) != 0;
      break;
    case SettingKind::Number:
      s.*std::get<int Settings::*>(e.member) = ParseNumber(v).value_or(0);
      break;
    case SettingKind::Text:
      s.*std::get<std::string Settings::*>(e.member) = v;
      break;
    case SettingKind::Name:
      s.*std::get<std::string Settings::*>(e.member) = TrimTrailingBlanks(v);
      break;
  }
}

std::string DefaultText(const Setting& e, const std::string& exeDir, const std::string& baseName) {
  switch (e.after) {
    case DefaultAfter::Nothing:
      break;
    case DefaultAfter::ExeDir:
      return exeDir + std::string(e.def);
    case DefaultAfter::ExeDirAndBaseName:
      return exeDir + baseName + std::string(e.def);
  }
  return std::string(e.def);
}

// An empty value is used as it stands: it names no file, so opening it fails with a message,
// rather than quietly editing a file of the bare name in whatever directory this runs in.
std::string ConfigPath(const IniFile& ini, const Setting& e) {
  return std::string(TrimTrailingBlanks(ReadSettingText(ini, e)));
}

}  // namespace

Settings::Settings() {
  // The default paths are the run's own: Log stays empty until logging is set up.
  for (const Setting& e : kSettings)
    if (e.after == DefaultAfter::Nothing) Store(e, std::string(e.def), *this);
}

std::string ReadSettingText(const IniFile& ini, const Setting& e) {
  std::optional<std::string> v = ini.Read(std::string(e.section), std::string(e.key));
  if (v && Holds(e.kind, *v)) return std::move(*v);
  return std::string(e.def);
}

Status WriteSetting(IniFile& ini, const Setting& e, const Settings& s) {
  std::string text;
  switch (e.kind) {
    case SettingKind::YesNo:
    case SettingKind::Switch:
      text = s.*std::get<bool Settings::*>(e.member) ? "1" : "0";
      break;
    case SettingKind::Number:
      text = std::to_string(s.*std::get<int Settings::*>(e.member));
      break;
    case SettingKind::Text:
    case SettingKind::Name:
      text = s.*std::get<std::string Settings::*>(e.member);
      break;
  }
  return ini.WriteString(std::string(e.section), std::string(e.key), text);
}

bool TakeSetting(const Setting& e, const Settings& from, Settings& to) {
  return std::visit(
      [&](auto member) {
        if constexpr (std::is_same_v<decltype(member), std::monostate>) {
          return false;
        } else {
          if (to.*member == from.*member) return false;
          to.*member = from.*member;
          return true;
        }
      },
      e.member);
}

Status CheckSettingsFile(const IniFile& ini) {
  const std::string& path = ini.path();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return Status::Ok();  // a first run creates it
    return Status::Error("Error open file " + path + ": " + std::strerror(errno));
  }
  // Checked before anything is read: a FIFO would block the first read, a device never end.
  if (!S_ISREG(st.st_mode))
    return Status::Error("Error open file " + path + ": " +
                         (S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file"));
  // One too large to read would be taken as empty settings, and the run would go on with the
  // default files of the current directory: another node's, maybe.
  if (static_cast<uint64_t>(st.st_size) > kMaxReadSize)
    return Status::Error("Error open file " + path + ": " + kTooLarge);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Status::Error("Error open file " + path + ": " + std::strerror(errno));
  ::close(fd);
  return Status::Ok();
}

Settings LoadSettings(IniFile& ini, const std::string& exeDir, const std::string& baseName) {
  Settings s;
  for (const Setting& e : kSettings) {
    const std::string section(e.section), key(e.key);
    if (e.fill == SettingFill::EveryStart) {
      ini.WriteString(section, key, std::string(e.def));
      continue;
    }
    if (e.fill == SettingFill::WhenLogging && !s.LogEnabled) continue;
    const std::optional<std::string> v = ini.Read(section, key);
    if (v && Holds(e.kind, *v)) {
      Store(e, *v, s);
      continue;
    }
    const std::string def = DefaultText(e, exeDir, baseName);
    if (e.fill != SettingFill::Never) ini.WriteString(section, key, def);
    Store(e, def, s);
  }
  // Notes are shown only from a file that is there.
  if (s.NoteFile == "-" || !FileExists(s.NoteFile)) s.ShowNote = false;
  return s;
}

std::string SquishCfgPath(const IniFile& ini) { return ConfigPath(ini, kSquishCfg); }

std::string SqafixCfgPath(const IniFile& ini) { return ConfigPath(ini, kSqafixCfg); }

}  // namespace tv
