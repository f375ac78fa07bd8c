// The twelve settings the Options dialog shows, as values: what the dialog is filled with and
// what it gives back on OK. The key names are those of the settings file.
#pragma once

namespace tv {

struct OptionValues {
  int AddressLength = 1;     // 1..4: full, net/node.point, node.point, .point (in squish.cfg)
  int SqafixConfigSave = 1;  // 0 never, 1 only if changed, 2 always
  int AddressLengthS = 1;    // 1..4, on screen
  bool ShowPassiveLinks = true;
  bool LogEnabled = true;
  bool PointZero = true;
  bool Maximize = true;
  bool AutoWidth = false;
  bool PasswordlistTouch = true;  // shown inverted, as "Don't touch passwordlist"
  bool ShowNote = false;
  bool KeepDollar = false;  // Keep$
  int PasswordsPolicy = 0;  // 0..2

  friend bool operator==(const OptionValues&, const OptionValues&) = default;
};

}  // namespace tv
