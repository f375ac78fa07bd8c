// What the windowed run does about the session bus before its threads start: only where D-Bus
// would fork to run dbus-launch does it connect at once; where no bus can be had it says so.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "gui_run/session_bus.h"
#include "support/testutil.h"

namespace {

using tv::SessionBusStep;

TEST(SessionBus, ConnectsFirstOnlyWhereDBusWouldFork) {
  tvtest::TempDir runtime, launcher, empty;
  // The user's bus socket in the runtime directory.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string socketPath = runtime / "bus";
  ASSERT_LT(socketPath.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // A dbus-launch on one directory of PATH, a file that is no program on another.
  tvtest::WriteFile(launcher / "dbus-launch", "#!/bin/sh\n");
  ::chmod((launcher / "dbus-launch").c_str(), 0755);
  tvtest::WriteFile(empty / "dbus-launch", "");
  const std::string withLauncher = empty.path() + ":" + launcher.path();

  const struct {
    std::string address, runtimeDir, path;
    SessionBusStep step;
  } cases[] = {
      {"unix:path=/run/user/1000/bus", "", withLauncher, SessionBusStep::kNothing},
      {"", runtime.path(), withLauncher, SessionBusStep::kNothing},
      {"", empty.path(), withLauncher, SessionBusStep::kConnectNow},  // no socket there
      {"", "", withLauncher, SessionBusStep::kConnectNow},
      {"", "", empty.path(), SessionBusStep::kNoBus},
      {"", "", "", SessionBusStep::kNoBus},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tv::SessionBusStepFor(c.address, c.runtimeDir, c.path), c.step)
        << c.address << " | " << c.runtimeDir << " | " << c.path;
  ::close(fd);
}

}  // namespace
