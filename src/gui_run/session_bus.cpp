#include "gui_run/session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDBusConnection>
#include <cstdlib>

#include "sys/launch.h"

namespace tv {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The user's bus socket that D-Bus tries before dbus-launch: $XDG_RUNTIME_DIR/bus, a socket of
// this user's.
bool UserBusSocket(const std::string& runtimeDir) {
  if (runtimeDir.empty()) return false;
  struct stat st {};
  return ::stat((runtimeDir + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode) &&
         st.st_uid == ::getuid();
}

// Whether `name` is a program in one of the directories of `path`.
bool OnPath(const std::string& path, const std::string& name) {
  for (const std::string& file : ProgramCandidates(name, path))
    if (::access(file.c_str(), X_OK) == 0) return true;
  return false;
}

}  // namespace

SessionBusStep SessionBusStepFor(const std::string& address, const std::string& runtimeDir,
                                 const std::string& launchDirs) {
  if (!address.empty() || UserBusSocket(runtimeDir)) return SessionBusStep::kNothing;
  return OnPath(launchDirs, "dbus-launch") ? SessionBusStep::kConnectNow : SessionBusStep::kNoBus;
}

void SeeToSessionBus() {
  // D-Bus runs its own installation's dbus-launch first, then looks along PATH.
  switch (SessionBusStepFor(Env("DBUS_SESSION_BUS_ADDRESS"), Env("XDG_RUNTIME_DIR"),
                            "/usr/bin:" + Env("PATH"))) {
    case SessionBusStep::kNothing:
      return;
    case SessionBusStep::kConnectNow:
      // The bridge takes the connection made here, made or failed.
      QDBusConnection::sessionBus();
      return;
    case SessionBusStep::kNoBus:
      ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
      return;
  }
}

}  // namespace tv
