// A small node loaded as the start-up loads it, for the command tests: both files on disk (so
// that saves work), the store read from them, a log and a history. Bytes() is what "Save all
// configs" would write now.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/readers.h"
#include "config/test_writers_env.h"  // A()
#include "config/writers.h"
#include "core/session.h"
#include "ops/commands.h"
#include "support/scripted_platform.h"
#include "support/testutil.h"

namespace tvtest {

// Areas (squish.cfg order): ZETA (group A; 10, 30 read-only, 50), ALPHA (group B; 10, 20;
// passive 60 by -y and 90 from sqafix.cfg), MID (group B; 10, 20.1, 2:460/5), EMPTY (no links).
// Links: 10 "AB", 20 "Ab", 70 "b" (subscribed nowhere), 80 without a group string.
inline const char kOpsSquish[] =
    "; test node\r\n"
    "Address 2:450/1\r\n"
    "EchoArea ZETA zeta -$ -x2:450/30 2:450/10 30 50\r\n"
    "EchoArea ALPHA alpha -$ -y2:450/60 2:450/10 20\r\n"
    "EchoArea MID mid -$ 2:450/10 20.1 2:460/5\r\n"
    "EchoArea EMPTY empty -$\r\n";
inline const char kOpsSqafix[] =
    "Address 2:450/1\r\n"
    "Node 2:450/10 pw10 AB \"Ten\"\r\n"
    "Node 2:450/20 pw20 Ab \"Twenty\"\r\n"
    "Node 2:450/70 pw70 b \"Seventy\"\r\n"
    "Node 2:450/80 pw80 \"Eighty\"\r\n"
    "EchoArea ZETA A \"Zeta\"\r\n"
    "EchoArea ALPHA B \"Alpha\" 2:450/90\r\n"
    "EchoArea MID B \"Mid\"\r\n"
    "EchoArea EMPTY A \"Empty\"\r\n";

struct OpsEnv {
  TempDir dir;
  tv::ScriptedPlatform platform;
  tv::Session s;
  tv::ops::History h;
  tv::Messages said;

  explicit OpsEnv(size_t steps = tv::ops::History::kDefaultSteps,
                  size_t bytes = tv::ops::History::kDefaultBytes)
      : s(platform, dir / "tallivar.ini"), h(steps, bytes) {
    s.ini.WriteString("COMMON", "Squish", dir / "squish.cfg");
    s.ini.WriteString("COMMON", "Sqafix", dir / "sqafix.cfg");
    s.settings.PointZero = false;
    s.settings.SqafixConfigSave = 2;
    s.log = tv::Log(dir / "tallivar.log", true, false);
    WriteFile(dir / "squish.cfg", kOpsSquish);
    WriteFile(dir / "sqafix.cfg", kOpsSqafix);
    EXPECT_TRUE(tv::ReadSqaFixConfig(s, said).ok());
    EXPECT_TRUE(tv::ReadSquishConfig(s, said).ok());
    s.store.SquishChanged = s.store.SqaChanged = s.store.View.LinksStale = false;
  }

  // Both files as a save would write them now.
  std::string Bytes() {
    tv::Messages unused;
    return tv::GenerateSquishCfg(s, false, unused) + "\n--\n" + tv::GenerateSqaFixCfg(s, unused);
  }

  int Area(const std::string& tag) const {
    for (int i = 0; i < s.store.AreaCount(); ++i)
      if (s.store.Area(i).Tag == tag) return i;
    return -1;
  }
  std::string Links(const std::string& tag) const {
    std::string out;
    for (const tv::TAreaLink& l : s.store.Area(Area(tag)).Links)
      out += (out.empty() ? "" : " ") + tv::AddrFull(l, false) + (l.ReadOnly ? "R" : "");
    return out;
  }
  std::string Tags() const {
    std::string out;
    for (int i = 0; i < s.store.AreaCount(); ++i) out += (i ? " " : "") + s.store.Area(i).Tag;
    return out;
  }
  std::vector<std::string> LogLines() const { return LogMessages(dir / "tallivar.log"); }
};

}  // namespace tvtest
