// The program's settings as read at start-up from the INI file beside the executable.
#pragma once

#include <string>

#include "core/ini.h"
#include "sys/status.h"

namespace tv {

inline constexpr const char* kVersionText = "Tallivar version 0.30_5 alpha";

// The settings file of an executable: its directory, its file name cut at the first '.', then
// ".ini" ("/opt/x.y" gives "/opt/x.ini"). `baseName` receives the cut name.
std::string SettingsPathFor(const std::string& executablePath, std::string* baseName = nullptr,
                            std::string* exeDir = nullptr);

// The full path of the running executable (/proc/self/exe, else argv[0]).
std::string ExecutablePath(const char* argv0);

struct Settings {
  bool Debug = false;
  bool Parma = false;
  bool PasswordlistTouch = true;
  int PasswordsPolicy = 0;
  bool Use9 = true;         // INI key "use#9": TAB as the separator of the writers
  bool KeepDollar = false;  // INI key "Keep$"
  bool ShowNote = false;
  bool RecodeNote = false;
  std::string NoteFile = "-";
  bool AutoWidth = false;
  bool PointZero = true;
  bool Maximize = true;
  std::string Tosser;
  int AddressLength = 1;
  int AddressLengthS = 1;
  bool LogEnabled = true;
  int SqafixConfigSave = 1;
  std::string Log;  // path of the log file; empty when logging is off at start-up
  bool ShowPassiveLinks = true;
  std::string OemCodePage = "CP866";  // COMMON/OemCodePage, not written back
};

// The settings file before anything is read from it: Ok when it is a readable regular file or
// does not exist yet (a first run creates it); otherwise an error ("Error open file <path>:
// <reason>") for the caller to report and end the run with, rather than run on defaults that
// point at files in the current directory.
Status CheckSettingsFile(const IniFile& ini);

// Start-up steps 2 and 3: reads every setting in order, writes Version and Author, and fills in
// the missing keys that are written back; ShowNote is turned off when NoteFile names no existing
// file. Also the Log path of step 4 (written back when missing and LogEnabled is on; empty when
// logging is off) and COMMON/OemCodePage (not written back). A failed write of the settings file
// is not an error here: the values in force are returned all the same.
Settings LoadSettings(IniFile& ini, const std::string& exeDir, const std::string& baseName);

// The configuration paths are read from the INI file each time a file is opened or saved.
std::string SquishCfgPath(const IniFile& ini);
std::string SqafixCfgPath(const IniFile& ini);

}  // namespace tv
