// Loads squish.cfg and sqafix.cfg as the start-up does and saves both without an edit, as
// "Save all configs" does: the floor of every command that ends in a save.
//
//   load_save INI      (the INI names both files, as gen_config writes it)
//
// Prints the time of each phase on standard error.
#include <chrono>
#include <cstdio>
#include <string>

#include "config/readers.h"
#include "config/writers.h"
#include "core/scripted_platform.h"
#include "core/session.h"

namespace {

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: load_save INI\n");
    return 2;
  }
  tv::ScriptedPlatform platform;
  tv::Session s(platform, argv[1]);
  s.settings = tv::LoadSettings(s.ini, "", "tallivar");
  s.settings.SqafixConfigSave = 2;

  auto t0 = std::chrono::steady_clock::now();
  tv::Status st = tv::ReadSqaFixConfig(s);
  if (st.ok()) st = tv::ReadSquishConfig(s);
  if (!st.ok()) {
    std::fprintf(stderr, "%s\n", st.message().c_str());
    return 1;
  }
  const double load = Since(t0);

  t0 = std::chrono::steady_clock::now();
  const std::string squish = tv::GenerateSquishCfg(s, s.settings.Parma);
  const double genSquish = Since(t0);
  t0 = std::chrono::steady_clock::now();
  st = tv::savebothconfig(s);
  const double save = Since(t0);
  if (!st.ok()) {
    std::fprintf(stderr, "%s\n", st.message().c_str());
    return 1;
  }
  std::fprintf(stderr,
               "load %.3f s, generate squish.cfg %.3f s (%zu bytes), save both %.3f s; "
               "%d areas, %d links\n",
               load, genSquish, squish.size(), save, s.store.AreaCount(), s.store.LinkList.Count());
  return 0;
}
