// Loads squish.cfg and sqafix.cfg as the start-up does and saves both without an edit, as
// "Save all configs" does: the floor of every command that ends in a save.
//
//   load_save INI [--phases]   (the INI names both files, as gen_config writes it)
//
// Prints the time of the load and of the save and the resident memory after each on standard
// error; with --phases it then also times the generator alone, building squish.cfg in memory
// (after the measured run, so that the extra copy does not count in its peak).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/readers.h"
#include "config/writers.h"
#include "core/session.h"
#include "ops/save.h"
#include "support/scripted_platform.h"

namespace {

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// "VmRSS" (now) or "VmHWM" (peak so far) of this process in MiB, from /proc.
double StatusMiB(const char* key) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  const size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, key, n) == 0 && line[n] == ':') {
      kb = std::atof(line + n + 1);
      break;
    }
  }
  std::fclose(f);
  return kb / 1024;
}

}  // namespace

int main(int argc, char** argv) {
  const bool phases = argc == 3 && std::strcmp(argv[2], "--phases") == 0;
  if (argc != 2 && !phases) {
    std::fprintf(stderr, "usage: load_save INI [--phases]\n");
    return 2;
  }
  tv::ScriptedPlatform platform;
  tv::Session s(platform, argv[1]);
  s.settings = tv::LoadSettings(s.ini, "", "tallivar");
  s.settings.SqafixConfigSave = 2;

  // What the readers and writers say is not shown: the benchmark times the work alone.
  tv::Messages said;
  auto t0 = std::chrono::steady_clock::now();
  tv::Status st = tv::ReadSqaFixConfig(s, said);
  if (st.ok()) st = tv::ReadSquishConfig(s, said);
  if (!st.ok()) {
    std::fprintf(stderr, "%s\n", st.message().c_str());
    return 1;
  }
  const double load = Since(t0);
  const double rssLoad = StatusMiB("VmRSS"), peakLoad = StatusMiB("VmHWM");

  t0 = std::chrono::steady_clock::now();
  tv::ops::History history;
  st = tv::ops::Save(s, history, tv::ops::SaveWhat::Both, said);
  const double save = Since(t0);
  if (!st.ok()) {
    std::fprintf(stderr, "%s\n", st.message().c_str());
    return 1;
  }
  const double peakSave = StatusMiB("VmHWM");
  std::fprintf(stderr,
               "load %.3f s, save both %.3f s; %d areas, %d links; memory: %.1f MiB held after "
               "load (peak %.1f), peak %.1f after saving\n",
               load, save, s.store.AreaCount(), s.store.LinkList.Count(), rssLoad, peakLoad,
               peakSave);
  if (phases) {
    // The text of squish.cfg built whole in memory, as "Save as" did: the generator alone.
    t0 = std::chrono::steady_clock::now();
    const std::string squish = tv::GenerateSquishCfg(s, s.settings.Parma, said);
    std::fprintf(stderr, "generate squish.cfg in memory %.3f s (%zu bytes)\n", Since(t0),
                 squish.size());
  }
  return 0;
}
