// One run of the program: the platform, the settings file, the settings, the log, the code
// page and the store. Every command receives it by reference; tests build one in a few lines.
#pragma once

#include <string>

#include "core/codepage.h"
#include "core/ini.h"
#include "core/log.h"
#include "core/message.h"
#include "core/platform.h"
#include "core/settings.h"
#include "model/store.h"
#include "model/substr.h"

namespace tv {

struct Session {
  Session(Platform& p, std::string iniPath, std::string oemPage = "CP866")
      : platform(p), ini(std::move(iniPath)), oem(std::move(oemPage)) {}

  Platform& platform;
  IniFile ini;
  Settings settings;
  Log log;
  CodePage oem;
  Store store;
  SubstrMatcher substr;
  std::string exeDir;    // directory of the executable, with a trailing '/'
  std::string baseName;  // the executable's name cut at its first '.'
  // The README of the install the program belongs to (the about window offers it); empty for a
  // build tree or an unpacked copy without one.
  std::string readme;
  // Whether a save records what it wrote, for a later save to compare the file with (the digest
  // of the new file costs a pass over it). A batch run saves once and ends.
  bool laterSaves = true;
};

// Shows and logs `messages`, in their order, as their kinds say, and empties the list, so that
// a command can say what it has gathered before it asks or says something of its own.
void Speak(Session& s, Messages& messages);

// The caption "[<main address>]   Tallivar" and the title "Tallivar  [<main address>]" of a
// run whose configuration has been read.
std::string WindowCaption(const Session& s);
std::string ApplicationTitle(const Session& s);

}  // namespace tv
