#include "cli/batch.h"

#include "config/load.h"
#include "config/writers.h"
#include "ops/commands.h"
#include "ops/save.h"
#include "sys/ascii.h"
#include "sys/safefile.h"

namespace tv {
namespace {

// Sets (`set`) or clears the read-only mark of `link` in every area the matcher selects; the
// tags of the areas changed, each followed by two blanks, in area order.
std::string MarkReadOnly(Session& s, ops::History& h, const TAreaLink& link, bool set) {
  std::string changed;
  ops::SetReadOnlyWhere(
      s, h, link, set, [&](const TAreaRec& area) { return s.substr.possubstr(area.Tag); }, changed);
  return changed;
}

// Saves squish.cfg with the change made. When another program has changed the file since it was
// read, it is read again (the lock keeps other Tallivars out meanwhile) and the change made again
// on what it holds now: the change is a pure function of the file, so neither is lost. `link`
// and `changed` follow the file read last; an error Status when a save or a read fails.
Status SaveMarked(Session& s, ops::History& h, const std::string& address, bool set,
                  TAreaLink& link, std::string& changed) {
  SaveLock lock(SquishSavePath(s));
  if (!lock.status().ok()) return lock.status();
  s.laterSaves = false;  // the run ends after this save
  Messages said;
  for (int attempt = 0;; ++attempt) {
    Status st = ops::Save(s, h, ops::SaveWhat::Squish, said);
    Speak(s, said);
    if (!st.foreignChange() || attempt == 10) return st;
    const Status read = ops::Reload(s, h, said);
    Speak(s, said);
    if (!read.ok()) return read;
    link = ParseLink(address, s.store.MainAddr);  // the main address may have changed too
    changed = link.IsInvalid() ? std::string() : MarkReadOnly(s, h, link, set);
    if (changed.empty()) return Status::Ok();  // the other program made the change already
  }
}

}  // namespace

std::string CommandLineHelp() {
  static const char* const kLines[] = {
      "Tallivar может работать из командной строки, хотя немного извратнуто.",
      " команды:",
      "   +RO <link> <areasmask> [-v[a]]",
      "    -RO <link> <areasmask> [-v[a]]",
      "где <link> -- фидо адрес,",
      "а  <areasmask> -- полное название эх",
      "или подстроки для поиска в каждом ареатаге",
      "( *  -- для всех эх)",
      "-v -- не показывать на экране отчет.",
      "-va -- не показывать на экране даже табличку \"без изменений\"",
  };
  std::string text;
  for (const char* line : kLines) {
    if (!text.empty()) text += '\r';
    text += line;
  }
  return text;
}

bool IsUsageError(const std::vector<std::string>& params) {
  for (const std::string& p : params)
    if (p.rfind("--", 0) == 0) return true;
  if (params.size() <= 2) return false;
  const std::string command = UpperAscii(params[0]);
  return command != "+RO" && command != "-RO";
}

int RunBatch(Session& s, const std::vector<std::string>& params) {
  s.log.Line("command-line parameters mode");

  int quiet = 0;
  std::string mask;
  for (size_t i = 2; i < params.size(); ++i) {
    const std::string word = UpperAscii(params[i]);
    if (word == "-V") {
      if (quiet != 2) quiet = 1;
    } else if (word == "-VA") {
      quiet = 2;
    } else {
      mask += ' ';
      mask += word;
    }
  }
  s.substr.ParseSubstrExpr(mask);

  TAreaLink link = ParseLink(params[1], s.store.MainAddr);
  if (link.IsInvalid()) {
    s.log.Line("Error link " + params[1]);
    s.platform.ShowError("Error link " + params[1]);
    return 1;
  }

  const std::string command = UpperAscii(params[0]);
  const bool set = command == "+RO";
  ops::History none(0);  // a batch run keeps no history
  std::string changed;
  if (set || command == "-RO") changed = MarkReadOnly(s, none, link, set);

  int exitCode = 0;
  Status saved;
  if (!changed.empty()) saved = SaveMarked(s, none, params[1], set, link, changed);
  if (!saved.ok()) {
    // A save that failed must not look like success to the script that ran us.
    s.log.Line(saved.message());
    s.platform.ShowError(saved.message());
    exitCode = 1;
  } else if (!changed.empty()) {
    if (quiet == 0) {
      const std::string addr = AddrFull(link, s.settings.PointZero);
      if (set)
        s.platform.ShowMessage("на эхи\r" + changed + "\rна линк " + addr + " установлено R/O");
      else
        s.platform.ShowMessage("с эхоконференций\r" + changed + "\rс линка " + addr + " снято R/O");
    }
  } else if (quiet <= 1) {
    s.platform.ShowMessage("никаких изменений не произведено!");
  }

  s.log.Line("Shutdown RUK");
  s.log.Line("");
  return exitCode;
}

}  // namespace tv
