// ASCII case and blanks for the keywords, tags and commands of the files and the command line:
// only 'a' to 'z' and 'A' to 'Z' change case, and only the ASCII blanks and controls are trimmed;
// the OEM letters of a tag (bytes from 128 on) stay as they are, whatever the locale.
#pragma once

#include <string>
#include <string_view>

namespace tv {

constexpr char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
inline std::string UpperAscii(std::string_view t) {
  std::string r(t);
  for (char& c : r) c = UpperAscii(c);
  return r;
}
// `a` and `b` are the same text but for the case of their ASCII letters.
constexpr bool SameAsciiIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}
// The first `kw.size()` characters of `t`, upper-cased, equal `kw` (given in upper case).
constexpr bool HasKeyword(std::string_view t, std::string_view kw) {
  return t.size() >= kw.size() && SameAsciiIgnoringCase(t.substr(0, kw.size()), kw);
}

// `t` without the characters at either end for which `drop` is true.
template <typename Drop>
constexpr std::string_view TrimIf(std::string_view t, Drop drop) {
  while (!t.empty() && drop(t.front())) t.remove_prefix(1);
  while (!t.empty() && drop(t.back())) t.remove_suffix(1);
  return t;
}
constexpr bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }
// Without blanks and TABs at either end: a word or an address as typed.
constexpr std::string_view TrimBlanks(std::string_view t) { return TrimIf(t, IsBlankOrTab); }
// Without blanks, TABs, CRs and LFs at either end: a name or value of the settings file.
constexpr std::string_view TrimBlanksAndLineEnds(std::string_view t) {
  return TrimIf(t, [](char c) { return IsBlankOrTab(c) || c == '\r' || c == '\n'; });
}
// Without blanks and control characters (bytes 0 to 32) at either end: a configuration line.
constexpr std::string_view TrimControlsAndBlanks(std::string_view t) {
  return TrimIf(t, [](char c) { return static_cast<unsigned char>(c) <= 32; });
}
// Without blanks and TABs at its end: a path or name whose leading blanks are its own.
constexpr std::string_view TrimTrailingBlanks(std::string_view t) {
  while (!t.empty() && IsBlankOrTab(t.back())) t.remove_suffix(1);
  return t;
}

}  // namespace tv
