// ASCII case for the keywords, tags and commands of the files and the command line: only 'a'
// to 'z' and 'A' to 'Z' change; the OEM letters of a tag (bytes from 128 on) stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace tv {

inline char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
inline char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
inline std::string UpperAscii(std::string_view t) {
  std::string r(t);
  for (char& c : r) c = UpperAscii(c);
  return r;
}
// `a` and `b` are the same text but for the case of their ASCII letters.
inline bool SameAsciiIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}
// The first `kw.size()` characters of `t`, upper-cased, equal `kw` (given in upper case).
inline bool HasKeyword(std::string_view t, std::string_view kw) {
  return t.size() >= kw.size() && SameAsciiIgnoringCase(t.substr(0, kw.size()), kw);
}

}  // namespace tv
