#include "config/load.h"

#include <system_error>
#include <thread>

#include "config/readers.h"
#include "model/link_index.h"

namespace tv {

Status ReadConfigs(Session& s, Messages& out) { return ReadConfigs(s, out, false).status; }

ConfigsRead ReadConfigs(Session& s, Messages& out, bool linkIndex) {
  out.Debug("parsing SQAFIX.CFG");
  s.store.MainAddr = TFidoAddr{2, 0, 0, 0};
  // A hub's squish.cfg is read on other threads meanwhile.
  SquishReadAhead squish(s);
  if (Status st = ReadSqaFixConfig(s, out); !st.ok()) return {st};
  out.Debug("parsing SQUISH.CFG");
  if (Status st = squish.Finish(out, false); !st.ok()) return {st};
  ConfigsRead r;
  r.linkIndexBuilt = linkIndex && !s.log.debug();
  if (!r.linkIndexBuilt) {
    ReconcileDescriptions(s, out);
    return r;
  }
  // The index reads the areas' links and writes the links' records; the reconciliation touches
  // neither.
  auto index = [&s] { RebuildLinkIndex(s.store, s.settings.PointZero); };
  std::thread beside;
  try {
    beside = std::thread(index);
  } catch (const std::system_error&) {
    index();
  }
  ReconcileDescriptions(s, out);
  if (beside.joinable()) beside.join();
  return r;
}

Status ReloadConfigs(Session& s, Messages& out) {
  // Read in a session of its own, so that the store stays whole until the read has succeeded.
  Session fresh(s.platform, s.ini.path(), s.oem.OemName());
  fresh.settings = s.settings;
  fresh.log = s.log;
  fresh.exeDir = s.exeDir;
  fresh.baseName = s.baseName;
  if (Status st = ReadConfigs(fresh, out); !st.ok()) return st;
  s.store = std::move(fresh.store);
  return Status::Ok();
}

void ReadSideFiles(Session& s, Messages& out) {
  if (s.store.PwdListSet)
    ApplyPasswordList(s, out);  // says "parsing passwordlist" itself
  else
    out.Debug("parsing passwordlist");
  if (s.settings.ShowNote) ReadNotes(s, out);  // says "parsing notes" itself
}

}  // namespace tv
