// The session bus, seen to before the start-up's threads begin.
#pragma once

#include <string>

namespace tv {

// The window's first texts start Qt's accessibility bridge, which connects to the session bus.
// With no address set, D-Bus looks for the user's bus socket and then forks the process to run
// dbus-launch, and a fork in the middle of the reading makes every page the readers have
// written copy-on-write: each next write of theirs is a fault that flushes the address
// translations of every CPU they run on (a tenth of a hub's start-up).
enum class SessionBusStep {
  kNothing,     // an address is set, or the user's bus socket is there: no fork
  kConnectNow,  // dbus-launch will be forked: connect now, while this is the only thread
  kNoBus,       // neither a socket nor a dbus-launch to fork: there is no bus to be had
};

// What the process's environment calls for: the DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR
// values (empty when unset) and the directories, in PATH's form, that D-Bus would look for
// dbus-launch in (its own installation's first, then PATH's).
SessionBusStep SessionBusStepFor(const std::string& address, const std::string& runtimeDir,
                                 const std::string& launchDirs);

// Takes that step for this process; called before any thread is started. With no bus to be
// had the address is set to "disabled:", which D-Bus refuses at once, for this process and for
// the programs it starts (which could not find a bus either, on the same PATH).
void SeeToSessionBus();

}  // namespace tv
