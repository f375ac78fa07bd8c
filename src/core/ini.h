// A small INI file service with the semantics of a Windows profile: section and key names
// compare without case, values are trimmed and one pair of surrounding double quotes removed,
// every read goes to the file and every write reaches the file at once (written safely: a
// temporary file renamed over the old one). Lines a write does not touch stay as they are.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sys/status.h"

namespace tv {

// A value in the profile's boolean form: "1"/"0" (any number other than 0 is true), or
// yes/on/true and no/off/false in any case; nullopt for anything else.
std::optional<bool> ParseBool(const std::string& value);

class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }

  // The value, or nullopt when the section or key is absent (or the file is missing).
  std::optional<std::string> Read(const std::string& section, const std::string& key) const;
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def) const;
  // A decimal integer; `def` when absent or not a number.
  int ReadInteger(const std::string& section, const std::string& key, int def) const;
  // The boolean form (ParseBool); `def` when absent or anything else.
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;

  // Sets the key (adding section and key where missing) and rewrites the file at once.
  Status WriteString(const std::string& section, const std::string& key, const std::string& value);
  Status WriteInteger(const std::string& section, const std::string& key, int value);
  Status WriteBool(const std::string& section, const std::string& key, bool value);

  // The key names of a section, in file order.
  std::vector<std::string> ReadSectionKeys(const std::string& section) const;

 private:
  std::string path_;
};

}  // namespace tv
