#include "config/load.h"

#include "config/readers.h"

namespace tv {

Status ReadConfigs(Session& s) {
  s.log.Debug("parsing SQAFIX.CFG");
  s.store.MainAddr = TFidoAddr{2, 0, 0, 0};
  // A hub's squish.cfg is read on other threads meanwhile.
  SquishReadAhead squish(s);
  if (Status st = ReadSqaFixConfig(s); !st.ok()) return st;
  s.log.Debug("parsing SQUISH.CFG");
  return squish.Finish();
}

Status ReloadConfigs(Session& s) {
  // Read in a session of its own, so that the store stays whole for the window meanwhile (a
  // message shown on the way lets it repaint).
  Session fresh(s.platform, s.ini.path(), s.oem.OemName());
  fresh.settings = s.settings;
  fresh.log = s.log;
  fresh.exeDir = s.exeDir;
  fresh.baseName = s.baseName;
  if (Status st = ReadConfigs(fresh); !st.ok()) return st;
  s.store = std::move(fresh.store);
  return Status::Ok();
}

void ReadSideFiles(Session& s) {
  if (s.store.PwdListSet)
    ApplyPasswordList(s);  // logs "parsing passwordlist" itself
  else
    s.log.Debug("parsing passwordlist");
  if (s.settings.ShowNote) ReadNotes(s);  // logs "parsing notes" itself
}

}  // namespace tv
