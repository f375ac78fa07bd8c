/*
 * Moves the option values between memory, the dialog and the settings file. The dialog gets a
 * copy, so cancelling leaves nothing to undo. After OK, values go into memory and through Writes,
 * which lets later writes go on after a failure and keeps one error for a single message at the
 * end.
 */
#include "ui/options.h"

namespace tv {
namespace {

constexpr const char* kCommon = "COMMON";
constexpr const char* kInterface = "Interface";

// Remembers the first failed write, which is the one worth showing.
class Writes {
 public:
  explicit Writes(IniFile& ini) : ini_(ini) {}
  void Integer(const char* section, const char* key, int v) {
    Keep(ini_.WriteInteger(section, key, v));
  }
  void Bool(const char* section, const char* key, bool v) { Keep(ini_.WriteBool(section, key, v)); }
  const Status& first() const { return first_; }

 private:
  void Keep(const Status& st) {
    // Once a failure is held nothing replaces it: if the second and fourth writes fail, the second
    // one's message is kept.
    if (first_.ok() && !st.ok()) first_ = st;
  }
  IniFile& ini_;
  Status first_;
};

// `held` takes `chosen` and its key is written when they differ.
void TakeChanged(Writes& w, const char* section, const char* key, bool& held, bool chosen) {
  // An unchanged value returns before the write, so a key absent from the file stays absent.
  if (held == chosen) return;
  held = chosen;
  w.Bool(section, key, chosen);
}

}  // namespace

// A new option has to be copied here and taken over in Options1Click; without this copy the dialog
// would open with the default of OptionValues.
OptionValues OptionsFromSettings(const Settings& s) {
  OptionValues v;
  v.AddressLength = s.AddressLength;
  v.SqafixConfigSave = s.SqafixConfigSave;
  v.AddressLengthS = s.AddressLengthS;
  v.ShowPassiveLinks = s.ShowPassiveLinks;
  v.LogEnabled = s.LogEnabled;
  v.PointZero = s.PointZero;
  v.Maximize = s.Maximize;
  v.AutoWidth = s.AutoWidth;
  v.PasswordlistTouch = s.PasswordlistTouch;
  v.ShowNote = s.ShowNote;
  v.KeepDollar = s.KeepDollar;
  v.PasswordsPolicy = s.PasswordsPolicy;
  return v;
}

bool Options1Click(Session& s, MainGrids& grids) {
  const std::optional<OptionValues> chosen =
      s.platform.OptionsDialog(OptionsFromSettings(s.settings), s.ini.path());
  if (!chosen) return false;
  Settings& m = s.settings;
  Writes w(s.ini);

  m.AddressLength = chosen->AddressLength;
  m.SqafixConfigSave = chosen->SqafixConfigSave;
  m.AddressLengthS = chosen->AddressLengthS;
  w.Integer(kCommon, "AddressLength", m.AddressLength);
  w.Integer(kCommon, "SqafixConfigSave", m.SqafixConfigSave);
  w.Integer(kCommon, "AddressLengthS", m.AddressLengthS);

  // The passive columns come and go at once. The refill may switch the setting off again in
  // memory (no area has passive links); the file keeps the sysop's choice.
  if (chosen->ShowPassiveLinks != m.ShowPassiveLinks) {
    // The setting must be in memory before the refill that acts on it.
    m.ShowPassiveLinks = chosen->ShowPassiveLinks;
    grids.StringGrid1.WritetoGrid();
    // Writes the chosen value, not m's: with no passive links the refill can leave m false while
    // the file gets 1.
    w.Integer(kInterface, "ShowPassiveLinks", chosen->ShowPassiveLinks ? 1 : 0);
  }

  // Must come before TakeChanged, which makes both values equal; after it this test would never
  // hold and the log would not be switched.
  if (chosen->LogEnabled != m.LogEnabled) s.log.set_enabled(chosen->LogEnabled);
  TakeChanged(w, kCommon, "LogEnabled", m.LogEnabled, chosen->LogEnabled);
  // Nothing here refills the links grid for PointZero or AutoWidth; it reads both at its next
  // WritetoGrid.
  TakeChanged(w, kInterface, "PointZero", m.PointZero, chosen->PointZero);
  TakeChanged(w, kInterface, "Maximize", m.Maximize, chosen->Maximize);
  TakeChanged(w, kInterface, "AutoWidth", m.AutoWidth, chosen->AutoWidth);
  TakeChanged(w, kCommon, "PasswordlistTouch", m.PasswordlistTouch, chosen->PasswordlistTouch);
  TakeChanged(w, kInterface, "ShowNote", m.ShowNote, chosen->ShowNote);
  TakeChanged(w, kCommon, "Keep$", m.KeepDollar, chosen->KeepDollar);
  // Spelled out because this value is written as an integer and TakeChanged handles only bools.
  if (chosen->PasswordsPolicy != m.PasswordsPolicy) {
    m.PasswordsPolicy = chosen->PasswordsPolicy;
    w.Integer(kCommon, "PasswordsPolicy", m.PasswordsPolicy);
  }

  if (!w.first().ok()) s.platform.ShowError(w.first().message());
  return true;
}

}  // namespace tv
