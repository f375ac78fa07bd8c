/*
 * Launches the command line read from the ini file, not the copy in the loaded settings, and
 * reports how it went.
 */
#include "ui/tosser.h"

namespace tv {

std::string TosserCommandLine(const Session& s) {
  return ReadSettingText(s.ini, SettingOf(&Settings::Tosser));
}

bool RunTosser(Session& s) {
  const std::string line = TosserCommandLine(s);
  const int error = s.platform.Launch(line);
  // Zero alone means started; any other number goes into both texts below.
  if (error == 0) {
    s.log.Line("Exec " + line + " done successful");
    return true;
  }
  s.platform.ShowMessage("Can't run " + line + "  Error #" + std::to_string(error));
  s.log.Line("Exec " + line + " :Error #" + std::to_string(error));
  return false;
}

}  // namespace tv
