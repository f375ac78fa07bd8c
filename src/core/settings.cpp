// Start-up reading of the settings file. The order of the reads and writes below is the order
// in which a first run fills a fresh file, so it is kept exactly.
#include "core/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "sys/file_read.h"

namespace tv {

namespace {

constexpr const char* kAuthorText =
    "Tallivar: an echomail configuration editor for Squish and SqaFix nodes";
constexpr const char* kCommon = "COMMON";
constexpr const char* kInterface = "Interface";

// A text key is missing when absent or exactly "-".
std::optional<std::string> ReadText(const IniFile& ini, const char* section, const char* key) {
  std::optional<std::string> v = ini.Read(section, key);
  if (v && *v == "-") return std::nullopt;
  return v;
}

// A number key is missing when absent, exactly -1, or not a number at all (empty, "yes"): an
// empty AddressLengthS would empty every link cell, a LogEnabled=yes would stop the log. A
// value that begins with a number is that number, like the profile reader; out-of-range values
// are used as read.
std::optional<int> ReadNumber(const IniFile& ini, const char* section, const char* key) {
  std::optional<std::string> v = ini.Read(section, key);
  if (!v) return std::nullopt;
  const char* text = v->c_str();
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(text, &end, 10);
  if (end == text || errno == ERANGE || n < INT_MIN || n > INT_MAX || n == -1) return std::nullopt;
  return static_cast<int>(n);
}

// Text key written back when missing; the value in force afterwards.
std::string FillText(IniFile& ini, const char* section, const char* key, const std::string& def) {
  std::optional<std::string> v = ReadText(ini, section, key);
  if (v) return *v;
  ini.WriteString(section, key, def);
  return def;
}

int FillNumber(IniFile& ini, const char* section, const char* key, int def) {
  std::optional<int> v = ReadNumber(ini, section, key);
  if (v) return *v;
  ini.WriteInteger(section, key, def);
  return def;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// An empty value is used as it stands: it names no file, so opening it fails with a message,
// rather than quietly editing a file of the bare name in whatever directory this runs in.
std::string ConfigPath(const IniFile& ini, const char* key, const char* bareName) {
  std::optional<std::string> v = ini.Read(kCommon, key);
  if (!v || *v == "-") return bareName;
  return TrimRight(*v);
}

}  // namespace

std::string SettingsPathFor(const std::string& executablePath, std::string* baseName,
                            std::string* exeDir) {
  size_t slash = executablePath.rfind('/');
  std::string dir =
      slash == std::string::npos ? std::string() : executablePath.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? executablePath : executablePath.substr(slash + 1);
  std::string base = file.substr(0, file.find('.'));
  if (baseName) *baseName = base;
  if (exeDir) *exeDir = dir;
  return dir + base + ".ini";
}

std::string ExecutablePath(const char* argv0) {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) return std::string(buf, static_cast<size_t>(n));
  if (argv0 == nullptr) return std::string();
  if (realpath(argv0, buf) != nullptr) return buf;
  return argv0;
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
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Status::Error("Error open file " + path + ": " + std::strerror(errno));
  ::close(fd);
  return Status::Ok();
}

Settings LoadSettings(IniFile& ini, const std::string& exeDir, const std::string& baseName) {
  Settings s;
  // The switches, in this order.
  s.Debug = ini.ReadBool(kCommon, "Debug", false);
  s.Parma = ini.ReadBool(kCommon, "Parma", false);
  s.PasswordlistTouch = ini.ReadBool(kCommon, "PasswordlistTouch", true);
  s.PasswordsPolicy = ReadNumber(ini, kCommon, "PasswordsPolicy").value_or(0);
  s.Use9 = ini.ReadBool(kCommon, "use#9", true);
  s.KeepDollar = ini.ReadBool(kCommon, "Keep$", false);
  s.ShowNote = ini.ReadBool(kInterface, "ShowNote", false);
  s.RecodeNote = ini.ReadBool(kCommon, "RecodeNote", false);
  s.NoteFile = ReadText(ini, kCommon, "NoteFile").value_or("-");
  if (s.NoteFile == "-" || !FileExists(s.NoteFile)) s.ShowNote = false;
  s.AutoWidth = ini.ReadBool(kInterface, "AutoWidth", false);
  s.PointZero = ini.ReadBool(kInterface, "PointZero", true);
  s.Maximize = ini.ReadBool(kInterface, "Maximize", true);

  // The signature, then the keys a first run fills in.
  ini.WriteString(kCommon, "Version", kVersionText);
  ini.WriteString(kCommon, "Author", kAuthorText);
  s.Tosser = FillText(ini, kCommon, "Tosser", "c:\\t-mail\\tossl.bat");
  FillText(ini, kCommon, "Squish", exeDir + "squish.cfg");
  FillText(ini, kCommon, "Sqafix", exeDir + "sqafix.cfg");
  s.AddressLength = FillNumber(ini, kCommon, "AddressLength", 1);
  s.AddressLengthS = FillNumber(ini, kCommon, "AddressLengthS", 1);
  s.ShowPassiveLinks = FillNumber(ini, kInterface, "ShowPassiveLinks", 1) != 0;
  s.LogEnabled = FillNumber(ini, kCommon, "LogEnabled", 1) != 0;
  s.SqafixConfigSave = FillNumber(ini, kCommon, "SqafixConfigSave", 1);
  FillText(ini, "NewLinkAreas", "NewAreasPlace", "");
  FillText(ini, "NewLink", "Groups", "");

  // The log path, only when logging is on at start-up.
  if (s.LogEnabled) s.Log = FillText(ini, kCommon, "Log", exeDir + baseName + ".log");

  // Our own: the OEM page of the configuration files; read, never written.
  std::string page = TrimRight(ReadText(ini, kCommon, "OemCodePage").value_or("CP866"));
  s.OemCodePage = page.empty() ? "CP866" : page;
  return s;
}

std::string SquishCfgPath(const IniFile& ini) { return ConfigPath(ini, "Squish", "squish.cfg"); }

std::string SqafixCfgPath(const IniFile& ini) { return ConfigPath(ini, "Sqafix", "sqafix.cfg"); }

}  // namespace tv
