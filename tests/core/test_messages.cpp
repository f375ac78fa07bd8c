// Messages are values until the caller speaks them: each kind goes where it says, in order.
#include <gtest/gtest.h>

#include "core/session.h"
#include "support/scripted_platform.h"
#include "support/testutil.h"

namespace {

TEST(Speak, EachKindGoesWhereItSaysInOrderAndTheListEmpties) {
  for (bool debug : {false, true}) {
    // A fresh directory for each pass keeps the first pass's log lines out of the second's exact
    // comparison.
    tvtest::TempDir dir;
    tv::ScriptedPlatform platform;
    tv::Session s(platform, dir / "x.ini");
    // The clock always returns 0, so the stamps expected below can be computed with Stamp(0).
    s.log = tv::Log(dir / "x.log", true, debug, [] { return std::time_t{0}; });
    tv::Messages said;
    said.Report("bad address", "squish.cfg", 3);
    said.Notice("notice");
    said.Warning("warning", "squish.cfg");
    said.Log("log only");
    said.Debug("debug line");
    tv::Speak(s, said);
    EXPECT_TRUE(said.empty());
    // Only the report reaches both the screen and the log; the notice and the warning leave no log
    // line.
    EXPECT_EQ(platform.messages, (std::vector<std::string>{"bad address", "notice"}));
    EXPECT_EQ(platform.warnings, std::vector<std::string>{"warning"});
    EXPECT_TRUE(platform.errors.empty());
    const std::string stamp = tv::Log::Stamp(0) + " ";
    std::string log = stamp + "bad address\r\n" + stamp + "log only\r\n";
    if (debug) log += stamp + "debug line\r\n";
    EXPECT_EQ(tvtest::ReadFile(dir / "x.log"), log);
  }
}

TEST(Messages, AppendKeepsTheOrder) {
  tv::Messages a, b;
  a.Log("1");
  b.Log("2");
  b.Report("3", "f", 7);
  a.Append(std::move(b));
  ASSERT_EQ(a.size(), 3u);
  // Append has to leave its source empty, since a caller could otherwise speak the same messages
  // twice.
  EXPECT_TRUE(b.empty());
  // One message from a, then b's two in order, puts the report at index 2.
  EXPECT_EQ(a[2], (tv::Message{tv::MessageKind::Report, "3", "f", 7}));
  EXPECT_EQ(a[1].text, "2");
}

}  // namespace
