// The program's settings as read at start-up from the INI file beside the executable, and the
// one table of that file's keys: section, key as the file spells it, kind, default, when the
// start-up writes it and the member it fills. Reading, the first run's filling in and the
// Options dialog's writes all go by it.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "core/ini.h"
#include "sys/status.h"

namespace tv {

inline constexpr const char* kVersionText = "Tallivar version 0.30_5 alpha";

// The settings in force for this run, each filled from its key of the table below.
struct Settings {
  // Every member at its key's default (the table below); LoadSettings fills one from the file.
  Settings();

  bool Debug{};
  bool Parma{};
  bool PasswordlistTouch{};  // shown inverted in Options, as "Don't touch passwordlist"
  int PasswordsPolicy{};     // 0..2
  bool Use9{};               // TAB as the separator of the writers, else one blank
  bool KeepDollar{};         // keep the -$ flag even when purge flags are written
  bool ShowNote{};
  bool RecodeNote{};
  std::string NoteFile;
  bool AutoWidth{};
  bool PointZero{};
  bool Maximize{};
  std::string Tosser;
  int AddressLength{};   // 1..4: full, net/node.point, node.point, .point (in squish.cfg)
  int AddressLengthS{};  // 1..4, on screen
  bool LogEnabled{};
  int SqafixConfigSave{};  // 0 never, 1 only if changed, 2 always
  std::string Log;         // path of the log file; empty when logging is off at start-up
  bool ShowPassiveLinks{};
  std::string OemCodePage;  // the OEM code page of the configuration files

  friend bool operator==(const Settings&, const Settings&) = default;
};

// How a key's text is read, and when the key counts as missing (its default is used then).
enum class SettingKind {
  YesNo,   // the file's boolean form 1/0 (any number but 0 is yes), or yes/on/true, no/off/false
  Number,  // a leading decimal number; missing when absent, exactly -1 or no number at all
  Switch,  // a Number kept as on (any number but 0) or off, written as 1 or 0
  Text,    // missing when absent or exactly "-"
  Name,    // a Text without its trailing blanks and TABs; missing when that is empty, too
};

// When the start-up writes the key.
enum class SettingFill {
  Never,        // a missing key stays missing; its default holds in memory only
  WhenMissing,  // a missing key is written with its default
  EveryStart,   // written with its default at every start, never read: the program's signature
  WhenLogging,  // read, and written when missing, only when LogEnabled is on at start-up
};

// What a default text is put after when the start-up uses it: the default paths lie in the
// settings file's directory.
enum class DefaultAfter { Nothing, ExeDir, ExeDirAndBaseName };

using SettingMember =
    std::variant<std::monostate, bool Settings::*, int Settings::*, std::string Settings::*>;

// One key of the settings file.
struct Setting {
  std::string_view section;
  std::string_view key;  // as the file spells it
  SettingKind kind;
  std::string_view def;  // the default, in the file's form
  SettingFill fill;
  // The value in memory; none for a key that is read again from the file each time it is used
  // (or written only).
  SettingMember member = {};
  DefaultAfter after = DefaultAfter::Nothing;
};

namespace settings_table {
using enum SettingKind;
using enum SettingFill;
using enum DefaultAfter;

// The paths of the configuration files, read from the file each time a file is opened or saved;
// a key that is missing then names the file in the current directory.
// clang-format off
inline constexpr Setting kSquishCfg{
    "COMMON", "Squish", Text, "squish.cfg", WhenMissing, {}, ExeDir};
inline constexpr Setting kSqafixCfg{
    "COMMON", "Sqafix", Text, "sqafix.cfg", WhenMissing, {}, ExeDir};
// clang-format on
// What Join new link presets: the group letters (upper case full access, lower case read-only)
// and the option tokens of a new link. The tags of the areas it is subscribed to are the key
// names of the section NewLinkAreas.
inline constexpr Setting kNewLinkGroups{"NewLink", "Groups", Text, "", WhenMissing};
inline constexpr Setting kNewLinkFlags{"NewLink", "flags", Text, "", Never};
inline constexpr std::string_view kNewLinkAreasSection = "NewLinkAreas";

// Every key, in the order in which the start-up reads and fills them in: a first run writes a
// fresh file in this order.
inline constexpr Setting kAll[] = {
    // The switches, none written back.
    {"COMMON", "Debug", YesNo, "0", Never, &Settings::Debug},
    {"COMMON", "Parma", YesNo, "0", Never, &Settings::Parma},
    {"COMMON", "PasswordlistTouch", YesNo, "1", Never, &Settings::PasswordlistTouch},
    {"COMMON", "PasswordsPolicy", Number, "0", Never, &Settings::PasswordsPolicy},
    {"COMMON", "use#9", YesNo, "1", Never, &Settings::Use9},
    {"COMMON", "Keep$", YesNo, "0", Never, &Settings::KeepDollar},
    {"Interface", "ShowNote", YesNo, "0", Never, &Settings::ShowNote},
    {"COMMON", "RecodeNote", YesNo, "0", Never, &Settings::RecodeNote},
    {"COMMON", "NoteFile", Text, "-", Never, &Settings::NoteFile},
    {"Interface", "AutoWidth", YesNo, "0", Never, &Settings::AutoWidth},
    {"Interface", "PointZero", YesNo, "1", Never, &Settings::PointZero},
    {"Interface", "Maximize", YesNo, "1", Never, &Settings::Maximize},
    // The signature, then the keys a first run fills in.
    {"COMMON", "Version", Text, kVersionText, EveryStart},
    {"COMMON", "Author", Text,
     "Tallivar: an echomail configuration editor for Squish and SqaFix nodes", EveryStart},
    {"COMMON", "Tosser", Text, "c:\\t-mail\\tossl.bat", WhenMissing, &Settings::Tosser},
    kSquishCfg,
    kSqafixCfg,
    {"COMMON", "AddressLength", Number, "1", WhenMissing, &Settings::AddressLength},
    {"COMMON", "AddressLengthS", Number, "1", WhenMissing, &Settings::AddressLengthS},
    {"Interface", "ShowPassiveLinks", Switch, "1", WhenMissing, &Settings::ShowPassiveLinks},
    {"COMMON", "LogEnabled", Switch, "1", WhenMissing, &Settings::LogEnabled},
    {"COMMON", "SqafixConfigSave", Number, "1", WhenMissing, &Settings::SqafixConfigSave},
    // Made so that the sections exist: the new link's areas and groups (Join new link).
    {"NewLinkAreas", "NewAreasPlace", Text, "", WhenMissing},
    kNewLinkGroups,
    // The log file, when logging is on.
    {"COMMON", "Log", Text, ".log", WhenLogging, &Settings::Log, ExeDirAndBaseName},
    // Our own: the OEM code page of the configuration files.
    {"COMMON", "OemCodePage", Name, "CP866", Never, &Settings::OemCodePage},
};
}  // namespace settings_table

using settings_table::kNewLinkAreasSection;
using settings_table::kNewLinkFlags;
using settings_table::kNewLinkGroups;
using settings_table::kSqafixCfg;
using settings_table::kSquishCfg;
inline constexpr auto& kSettings = settings_table::kAll;

// The table's entry of `member`; a member that no entry fills does not compile.
template <typename T>
consteval const Setting& SettingOf(T Settings::*member) {
  for (const Setting& e : kSettings)
    if (e.member == SettingMember(member)) return e;
  throw "no key of the settings file fills this member";
}

// The text the file holds for `e` now, or its default when the key is missing: for the keys
// that are read again each time they are used.
std::string ReadSettingText(const IniFile& ini, const Setting& e);
// Writes the value `s` holds for `e` (which has a member) in the key's form.
Status WriteSetting(IniFile& ini, const Setting& e, const Settings& s);
// `to` takes the value `from` holds for `e` (which has a member); true when that changed it.
bool TakeSetting(const Setting& e, const Settings& from, Settings& to);

// The settings file before anything is read from it: Ok when it is a readable regular file or
// does not exist yet (a first run creates it); otherwise an error ("Error open file <path>:
// <reason>") for the caller to report and end the run with, rather than run on defaults that
// point at files in the current directory.
Status CheckSettingsFile(const IniFile& ini);

// Start-up steps 2 to 4: reads every key of the table in its order, writes Version and Author,
// and fills in the missing keys that are written back; ShowNote is turned off when NoteFile
// names no existing file, and Log stays empty when logging is off. A failed write of the
// settings file is not an error here: the values in force are returned all the same.
Settings LoadSettings(IniFile& ini, const std::string& exeDir, const std::string& baseName);

// The configuration paths are read from the INI file each time a file is opened or saved.
std::string SquishCfgPath(const IniFile& ini);
std::string SqafixCfgPath(const IniFile& ini);

}  // namespace tv
