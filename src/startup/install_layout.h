// Where the program finds its own parts: the window module, the settings file and the installed
// documentation. Everything is found from the executable's own place (an installed tree is
// bin/ beside lib/.../tallivar/ and share/doc/tallivar/), never from where it was built.
#pragma once

#include <string>

namespace tv {

// The settings file of an executable: its directory, its file name cut at the first '.', then
// ".ini" ("/opt/x.y" gives "/opt/x.ini"). `baseName` receives the cut name.
std::string SettingsPathFor(const std::string& executablePath, std::string* baseName = nullptr,
                            std::string* exeDir = nullptr);

// The full path of the running executable (/proc/self/exe, else argv[0]).
std::string ExecutablePath(const char* argv0);

// The directory part of `path` with its trailing '/' ("" when it has none).
std::string DirectoryOf(const std::string& path);

// Why code must not be loaded from `path`, or empty when it may. It may when the file and every
// directory above it belong to the user or to root and no other user can change them: neither
// the file nor a directory is writable by the group or by others, except a directory with the
// sticky bit (such as /tmp), where nobody can rename or remove another user's entries.
std::string UntrustedReason(const std::string& path);

struct ModuleLookup {
  std::string path;   // the module to load; empty when there is none to load
  std::string error;  // why not, when `path` is empty (one line, no trailing newline)
};

// The window module beside the executable, else in the install's private library directory.
// A module that is there but lies in a place others can change is refused, and not replaced by
// the other one. `exeDir` ends with '/'.
ModuleLookup FindWindowModule(const std::string& exeDir);

// The README of the install the executable belongs to, or empty when there is none.
std::string InstalledReadme(const std::string& exeDir);

// True when the executable is part of an installed tree (its private library directory or its
// documentation directory is there), as opposed to an unpacked or portable copy.
bool IsInstalledCopy(const std::string& exeDir);

// What the settings file's place depends on besides the executable.
struct SettingsEnv {
  std::string tallivarIni;    // TALLIVAR_INI
  std::string xdgConfigHome;  // XDG_CONFIG_HOME
  std::string home;           // HOME, else the user's home directory from the password file
  static SettingsEnv FromProcess();
};

// The settings file of a run:
// 1. TALLIVAR_INI, when set, names it outright (a relative name from the current directory);
// 2. beside the executable (SettingsPathFor) when such a file exists there, or when the
//    executable's directory is writable and is no installed tree (an unpacked or portable copy);
// 3. otherwise <base name>.ini in the directory "tallivar" of the user's configuration directory
//    ($XDG_CONFIG_HOME, by default ~/.config), which is created (mode 0700) when missing.
// The default log file and the default configuration paths follow the settings file's directory.
std::string LocateSettingsFile(const std::string& executablePath, const SettingsEnv& env);

}  // namespace tv
