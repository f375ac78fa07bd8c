#include "ui/options.h"

namespace tv {
namespace {

// What OK takes from the dialog, in the dialog's order: the three radio groups every time...
constexpr const Setting* kRadioGroups[] = {
    &SettingOf(&Settings::AddressLength),
    &SettingOf(&Settings::SqafixConfigSave),
    &SettingOf(&Settings::AddressLengthS),
};
// ... then "Show passive link" (which refills the grid) ...
constexpr const Setting& kShowPassive = SettingOf(&Settings::ShowPassiveLinks);
// ... then the other check boxes and the passwords policy, each only when it changed.
constexpr const Setting* kWhenChanged[] = {
    &SettingOf(&Settings::LogEnabled),        &SettingOf(&Settings::PointZero),
    &SettingOf(&Settings::Maximize),          &SettingOf(&Settings::AutoWidth),
    &SettingOf(&Settings::PasswordlistTouch), &SettingOf(&Settings::ShowNote),
    &SettingOf(&Settings::KeepDollar),        &SettingOf(&Settings::PasswordsPolicy),
};

// Remembers the first failed write, which is the one worth showing.
class Writes {
 public:
  explicit Writes(IniFile& ini) : ini_(ini) {}
  void Write(const Setting& e, const Settings& from) {
    const Status st = WriteSetting(ini_, e, from);
    if (first_.ok() && !st.ok()) first_ = st;
  }
  const Status& first() const { return first_; }

 private:
  IniFile& ini_;
  Status first_;
};

}  // namespace

bool Options1Click(Session& s, MainGrids& grids) {
  const std::optional<Settings> chosen = s.platform.OptionsDialog(s.settings, s.ini.path());
  if (!chosen) return false;
  Settings& held = s.settings;
  Writes w(s.ini);

  for (const Setting* e : kRadioGroups) {
    TakeSetting(*e, *chosen, held);
    w.Write(*e, held);
  }

  // The passive columns come and go at once. The refill may switch the setting off again in
  // memory (no area has passive links); the file keeps the sysop's choice.
  if (TakeSetting(kShowPassive, *chosen, held)) {
    grids.StringGrid1.WritetoGrid();
    w.Write(kShowPassive, *chosen);
  }

  if (chosen->LogEnabled != held.LogEnabled) s.log.set_enabled(chosen->LogEnabled);
  for (const Setting* e : kWhenChanged)
    if (TakeSetting(*e, *chosen, held)) w.Write(*e, held);

  if (!w.first().ok()) s.platform.ShowError(w.first().message());
  return true;
}

}  // namespace tv
