// Conversion between the OEM code page of the configuration files (CP866 by default) and the
// display text, which is UTF-8 everywhere on this platform. A character that the target page
// lacks becomes '?'.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

class CodePage {
 public:
  explicit CodePage(std::string oemName = "CP866");
  ~CodePage();
  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;

  // Switches to another OEM page; false (keeping the old one) when iconv does not know it.
  bool Reopen(const std::string& oemName);
  const std::string& OemName() const { return oemName_; }
  std::string OemToUtf8(std::string_view oem) const;
  std::string Utf8ToOem(std::string_view utf8) const;
  // The text in the OEM page when the page has every one of its characters; otherwise nullopt,
  // and `missing` receives the first character it lacks (or the bytes that are no UTF-8).
  std::optional<std::string> Utf8ToOemExactly(std::string_view utf8,
                                              std::string* missing = nullptr) const;

 private:
  // A page of one byte per character is converted through a table made when it is opened
  // (descriptions and names of a hub run to tens of thousands of texts).
  struct Utf8Char {
    char bytes[4];
    uint8_t len;
  };
  void BuildTable();

  std::string oemName_;
  std::array<Utf8Char, 256> table_{};
  bool hasTable_ = false;
  void* toUtf8_;  // iconv_t
  void* toOem_;   // iconv_t
};

}  // namespace tv
