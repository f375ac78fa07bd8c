/*
 * Checks what the log leaves on disk by reading the whole file back after a few calls. A fixed
 * clock is passed in where text is compared, so every stamp in a run equals the one computed from
 * the same time.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <regex>

#include "core/log.h"
#include "support/testutil.h"

namespace tv {
namespace {

using tvtest::ReadFile;
using tvtest::TempDir;

TEST(Log, LineFormAndSwitches) {
  std::setlocale(LC_ALL, "C");
  TempDir d;
  static const std::time_t t = 1700000000;  // 2023-11-14 22:13:20 UTC
  Log log(d / "t.log", true, false, [] { return t; });
  log.Line("Start");
  log.Line("");
  log.Debug("hidden");
  std::string stamp = Log::Stamp(t);
  EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d)"))) << stamp;
  // The empty line is a bare CRLF without a stamp, and the debug line left nothing.
  EXPECT_EQ(ReadFile(d / "t.log"), stamp + " Start\r\n\r\n");

  // A second log on the same path appends, so the earlier text stays in front.
  Log dbg(d / "t.log", true, true, [] { return t; });
  dbg.Debug("shown");
  dbg.set_enabled(false);
  dbg.Line("off");
  EXPECT_EQ(ReadFile(d / "t.log"), stamp + " Start\r\n\r\n" + stamp + " shown\r\n");

  // An empty path wins over the enabled flag, which is true here.
  Log none("", true, true);  // no log set up for this run
  EXPECT_FALSE(none.enabled());
  none.Line("x");
  // A log that cannot be written loses the line quietly.
  Log broken(d / "no/such/dir.log", true, false);
  broken.Line("lost");
  broken.Touch();
  EXPECT_FALSE(tvtest::Exists(d / "no"));
}

TEST(Log, TouchCreatesTheFileOnlyWhenOn) {
  TempDir d;
  Log(d / "off.log", false, false).Touch();
  EXPECT_FALSE(tvtest::Exists(d / "off.log"));
  Log(d / "on.log", true, false).Touch();
  EXPECT_EQ(ReadFile(d / "on.log"), "");
}

}  // namespace
}  // namespace tv
