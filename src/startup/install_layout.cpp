/*
 * Works out, from the executable's path and the environment, where the settings file, window
 * module and readme are. Directories are passed as strings that keep their trailing slash, so
 * names are simply appended, and an empty string means the current directory. The settings file
 * stays beside the executable for a writable, uninstalled copy and otherwise moves to the user's
 * configuration directory. The window module is accepted only after ownership and write
 * permissions are checked on the file and each directory above it.
 */
#include "startup/install_layout.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "build_info.h"
#include "core/settings.h"

namespace tv {

// The name is cut at its first dot: "/opt/tv/app.bin.1" gives directory "/opt/tv/", base "app" and
// "/opt/tv/app.ini". Either output pointer may be null.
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
  // readlink adds no terminating zero, so the string is built from the returned length. The
  // fallbacks are argv0 resolved, then argv0 as given, and an empty string when it is null.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) return std::string(buf, static_cast<size_t>(n));
  if (argv0 == nullptr) return std::string();
  if (realpath(argv0, buf) != nullptr) return buf;
  return argv0;
}
namespace {

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Owned by the user or by root, and writable by nobody else (`stickyOk`: a sticky directory
// may be writable by everyone). Write access for root's own group (gid 0) counts as root's: a
// checkout made under a umask of 002 by root stays loadable.
std::string OwnerReason(const std::string& path, const struct stat& st, bool stickyOk) {
  if (st.st_uid != ::geteuid() && st.st_uid != 0) return path + " belongs to another user";
  // With mode 0775, group 0 passes while group 1000 is reported, since only the latter keeps the
  // group bit in the mask.
  const mode_t groupWrite = st.st_gid == 0 ? 0 : S_IWGRP;
  const bool othersWrite = (st.st_mode & (groupWrite | S_IWOTH)) != 0;
  // In a sticky directory such as one of mode 1777, users cannot rename or remove each other's
  // files, so the caller may allow it for directories.
  if (othersWrite && !(stickyOk && (st.st_mode & S_ISVTX)))
    return path + " is writable by other users";
  return {};
}

// mkdir -p with mode 0700 for the directories it makes.
void MakeDirectories(const std::string& dir) {
  // Starts at 1 so that a leading slash does not produce an empty name: "/a/b" makes "/a", then
  // "/a/b". Results are ignored; a directory that exists keeps its mode.
  for (size_t at = 1; at <= dir.size(); ++at) {
    if (at == dir.size() || dir[at] == '/') ::mkdir(dir.substr(0, at).c_str(), 0700);
  }
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// An empty result means no objection. Symbolic links are resolved first, so the directories
// examined are those that really hold the file.
std::string UntrustedReason(const std::string& path) {
  char real[PATH_MAX];
  if (::realpath(path.c_str(), real) == nullptr) return path + ": " + std::strerror(errno);
  std::string at = real;
  struct stat st {};
  if (::stat(at.c_str(), &st) != 0) return at + ": " + std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return at + " is not a regular file";
  if (std::string why = OwnerReason(at, st, false); !why.empty()) return why;
  // Every directory above it, up to the root.
  while (at.size() > 1) {
    const size_t slash = at.rfind('/');
    // "/opt/tv/m.so" shrinks to "/opt/tv", "/opt", then "/". Keeping one character for the root
    // gets it checked too, and its length of 1 ends the loop.
    at.resize(slash == 0 ? 1 : slash);
    if (::stat(at.c_str(), &st) != 0) return at + ": " + std::strerror(errno);
    if (std::string why = OwnerReason(at, st, true); !why.empty()) return why;
  }
  return {};
}

ModuleLookup FindWindowModule(const std::string& exeDir) {
  const std::string candidates[] = {
      exeDir + TALLIVAR_WINDOW_MODULE,
      exeDir + TALLIVAR_PRIVATE_LIBDIR "/" TALLIVAR_WINDOW_MODULE,
  };
  for (const std::string& path : candidates) {
    if (::access(path.c_str(), F_OK) != 0) continue;
    // The first candidate that exists decides: if it is refused, the search stops with the reason
    // instead of trying the next place.
    if (std::string why = UntrustedReason(path); !why.empty())
      return {{}, "Tallivar: refusing to load the window module " + path + ": " + why};
    return {path, {}};
  }
  return {{},
          "Tallivar: the window module " TALLIVAR_WINDOW_MODULE
          " is neither beside the "
          "executable nor in " +
              std::filesystem::path(exeDir + TALLIVAR_PRIVATE_LIBDIR).lexically_normal().string()};
}

std::string InstalledReadme(const std::string& exeDir) {
  const std::string path = exeDir + TALLIVAR_DOCDIR "/README.md";
  return IsFile(path) ? std::filesystem::path(path).lexically_normal().string() : std::string();
}

// Either sign is enough, the private library directory or the readme.
bool IsInstalledCopy(const std::string& exeDir) {
  return IsDirectory(exeDir + TALLIVAR_PRIVATE_LIBDIR) || !InstalledReadme(exeDir).empty();
}

SettingsEnv SettingsEnv::FromProcess() {
  SettingsEnv e{Env("TALLIVAR_INI"), Env("XDG_CONFIG_HOME"), Env("HOME")};
  // An empty HOME counts as unset and is filled from the password database; it can still end up
  // empty, which LocateSettingsFile handles.
  if (e.home.empty()) {
    if (const struct passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) e.home = pw->pw_dir;
  }
  return e;
}

std::string LocateSettingsFile(const std::string& executablePath, const SettingsEnv& env) {
  // Wins over everything else, whether or not the file exists; a relative value is taken from the
  // current directory.
  if (!env.tallivarIni.empty()) return std::filesystem::absolute(env.tallivarIni).string();

  std::string base, dir;
  const std::string beside = SettingsPathFor(executablePath, &base, &dir);
  if (::access(beside.c_str(), F_OK) == 0) return beside;
  // No settings file exists yet here, so this picks where a new one belongs. An empty directory is
  // tested as ".".
  if (!IsInstalledCopy(dir) && ::access(dir.empty() ? "." : dir.c_str(), W_OK) == 0) return beside;

  // A relative XDG_CONFIG_HOME is to be ignored.
  std::string config = env.xdgConfigHome;
  if (config.empty() || config[0] != '/') {
    // Without a home directory there is nowhere else to go, so the path beside the executable is
    // returned even if it cannot be written.
    if (env.home.empty()) return beside;
    config = env.home + "/.config";
  }
  const std::string own = config + "/tallivar";
  MakeDirectories(own);
  return own + "/" + base + ".ini";
}

}  // namespace tv
