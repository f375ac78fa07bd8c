// Times the review of a save on a generated configuration:
//
//   review_bench INI [--runs N]
//
// Reported, as the median of N runs (default 5): the review of both files as read (a file not
// written by this program differs in every line it manages: the diff's worst case, aim: about a
// second); then, with both files written once by the program into a scratch directory, the
// review when nothing changed and after one read-only mark.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "config/readers.h"
#include "config/writers.h"
#include "core/session.h"
#include "core/settings.h"
#include "ops/commands.h"
#include "ops/review.h"
#include "support/scripted_platform.h"
#include "sys/safefile.h"

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: review_bench INI [--runs N]\n");
    return 2;
  }
  int runs = 5;
  for (int i = 2; i < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
  // The session works on a copy of the settings in a scratch directory: the files written below
  // are named there, and the settings given stay as they are.
  char scratch[] = "/tmp/review_bench-XXXXXX";
  if (!::mkdtemp(scratch)) return 1;
  const std::string ini = std::string(scratch) + "/tallivar.ini";
  std::filesystem::copy_file(argv[1], ini);
  tv::ScriptedPlatform platform;
  tv::Session s(platform, ini);
  s.settings = tv::LoadSettings(s.ini, "", "tallivar");
  s.log = tv::Log();
  tv::Messages said;
  tv::Status st = tv::ReadSqaFixConfig(s, said);
  if (st.ok()) st = tv::ReadSquishConfig(s, said);
  if (!st.ok()) {
    std::fprintf(stderr, "%s\n", st.message().c_str());
    return 1;
  }
  tv::ops::History h;
  auto time = [&](const char* name, double limit) {
    std::vector<double> ms;
    size_t lines = 0;
    for (int i = 0; i < runs; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      const std::vector<tv::ops::FileReview> r = tv::ops::ReviewSave(s, tv::ops::SaveWhat::Both);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                       .count());
      lines = 0;
      for (const auto& f : r) lines += static_cast<size_t>(std::count(f.diff.begin(), f.diff.end(), '\n'));
    }
    const double m = Median(ms);
    std::printf("review of both files, %-34s %8.1f ms  (%zu diff lines; target %4.0f ms)%s\n", name,
                m, lines, limit, m > limit ? "  OVER" : "");
  };
  std::printf("%d areas, %d links\n", s.store.AreaCount(), s.store.LinkList.Count());
  time("as read", 1000);

  const std::string squish = std::string(scratch) + "/squish.cfg";
  const std::string sqafix = std::string(scratch) + "/sqafix.cfg";
  if (!tv::SafeWriteFile(squish, tv::GenerateSquishCfg(s, s.settings.Parma, said)).ok() ||
      !tv::SafeWriteFile(sqafix, tv::GenerateSqaFixCfg(s, said)).ok())
    return 1;
  s.ini.WriteString("COMMON", "Squish", squish);
  s.ini.WriteString("COMMON", "Sqafix", sqafix);
  time("written by the program, unchanged", 1000);
  tv::ops::ToggleReadOnly(s, h, {s.store.AreaCount() / 2, 0});
  time("then one read-only mark", 1000);
  std::filesystem::remove_all(scratch);
  return 0;
}
