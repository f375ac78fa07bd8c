#include "cli/batch.h"

#include "config/writers.h"
#include "ops/commands.h"

namespace tv {
namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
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

int RunBatch(Session& s, const std::vector<std::string>& params) {
  s.log.Line("command-line parameters mode");

  int quiet = 0;
  std::string mask;
  for (size_t i = 2; i < params.size(); ++i) {
    const std::string word = Upper(params[i]);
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

  const TAreaLink link = ParseLink(params[1], s.store.MainAddr);
  if (link.IsInvalid()) {
    s.log.Line("Error link " + params[1]);
    s.platform.ShowError("Error link " + params[1]);
    return 1;
  }

  const std::string command = Upper(params[0]);
  const bool set = command == "+RO";
  std::string changed;
  if (set || command == "-RO") {
    ops::History none(0);  // a batch run keeps no history
    ops::SetReadOnlyWhere(
        s, none, link, set, [&](const TAreaRec& area) { return s.substr.possubstr(area.Tag); },
        changed);
  }

  int exitCode = 0;
  if (!changed.empty()) {
    if (Status st = SaveSquishCfg(s); !st.ok()) {
      // A save that failed must not look like success to the script that ran us.
      s.log.Line(st.message());
      s.platform.ShowError(st.message());
      exitCode = 1;
    } else if (quiet == 0) {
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
