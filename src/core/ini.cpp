// The INI file is parsed afresh for every call; it is small and read rarely, and this keeps
// the file the one source of truth (another program may edit it while we run).
#include "core/ini.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "sys/ascii.h"
#include "sys/safefile.h"

namespace tv {

namespace {

// Names compare without the case of their ASCII letters only. The C library's locale, which the
// program takes from the environment, would lower a Turkish 'I' to a dotless i (or leave it as
// it is) and fold the letters of a Latin code page.
bool SameName(std::string_view a, std::string_view b) { return SameAsciiIgnoringCase(a, b); }

// One line of the file: its text without the line end, and the line end as it was.
struct Line {
  std::string text;
  std::string eol;
};

enum class Kind { Other, Section, Key };

struct Parsed {
  Kind kind = Kind::Other;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, trimmed and unquoted
};

Parsed ParseLine(std::string_view text) {
  Parsed p;
  std::string_view t = TrimBlanksAndLineEnds(text);
  if (t.empty() || t.front() == ';' || t.front() == '#') return p;
  if (t.front() == '[') {
    size_t close = t.find(']');
    p.kind = Kind::Section;
    p.name = TrimBlanksAndLineEnds(
        t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return p;
  }
  p.kind = Kind::Key;
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) {
    p.name = t;  // a bare name is a key with an empty value
    return p;
  }
  p.name = TrimBlanksAndLineEnds(t.substr(0, eq));
  std::string_view v = TrimBlanksAndLineEnds(t.substr(eq + 1));
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  p.value = v;
  return p;
}

std::vector<Line> SplitLines(const std::string& bytes) {
  std::vector<Line> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t nl = bytes.find('\n', pos);
    Line l;
    if (nl == std::string::npos) {
      l.text = bytes.substr(pos);
      pos = bytes.size();
    } else {
      size_t end = nl;
      if (end > pos && bytes[end - 1] == '\r') --end;
      l.text = bytes.substr(pos, end - pos);
      l.eol = bytes.substr(end, nl + 1 - end);
      pos = nl + 1;
    }
    lines.push_back(std::move(l));
  }
  return lines;
}

// Index range [begin, end) of the lines inside the first section named `section` (after its
// header), or begin = npos when there is no such section.
struct Range {
  size_t header = std::string::npos;
  size_t end = 0;
};

Range FindSection(const std::vector<Line>& lines, const std::string& section) {
  Range r;
  for (size_t i = 0; i < lines.size(); ++i) {
    Parsed p = ParseLine(lines[i].text);
    if (p.kind != Kind::Section) continue;
    if (r.header != std::string::npos) {
      r.end = i;
      return r;
    }
    if (SameName(p.name, section)) r.header = i;
  }
  r.end = lines.size();
  return r;
}

}  // namespace

std::optional<bool> ParseBool(const std::string& value) {
  const char* s = value.c_str();
  char* end = nullptr;
  const long n = std::strtol(s, &end, 10);
  if (end != s) return n != 0;
  for (const char* word : {"yes", "on", "true"})
    if (SameName(value, word)) return true;
  for (const char* word : {"no", "off", "false"})
    if (SameName(value, word)) return false;
  return std::nullopt;
}

std::optional<std::string> IniFile::Read(const std::string& section, const std::string& key) const {
  std::string bytes;
  if (!ReadWholeFile(path_, bytes)) return std::nullopt;
  std::vector<Line> lines = SplitLines(bytes);
  Range r = FindSection(lines, section);
  if (r.header == std::string::npos) return std::nullopt;
  for (size_t i = r.header + 1; i < r.end; ++i) {
    Parsed p = ParseLine(lines[i].text);
    if (p.kind == Kind::Key && SameName(p.name, key)) return std::string(p.value);
  }
  return std::nullopt;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& def) const {
  std::optional<std::string> v = Read(section, key);
  return v ? *v : def;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
  std::optional<std::string> v = Read(section, key);
  if (!v || v->empty()) return def;
  // Like the profile's own reader: a leading decimal number, the rest ignored.
  const char* s = v->c_str();
  char* end = nullptr;
  errno = 0;
  long n = std::strtol(s, &end, 10);
  if (end == s || errno == ERANGE) return def;
  return static_cast<int>(n);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  const std::optional<std::string> v = Read(section, key);
  return v ? ParseBool(*v).value_or(def) : def;
}

Status IniFile::WriteString(const std::string& section, const std::string& key,
                            const std::string& value) {
  std::string bytes;
  bool existed = ReadWholeFile(path_, bytes);
  // A file that is there but cannot be read must not be replaced by the one new key.
  if (!existed && errno != ENOENT) {
    return Status::Error("Cannot read " + path_ + ": " + std::strerror(errno));
  }
  std::vector<Line> lines = existed ? SplitLines(bytes) : std::vector<Line>{};
  std::string eol = !lines.empty() && lines.front().eol == "\r\n" ? "\r\n" : "\n";
  std::string keyLine = key + "=" + value;

  Range r = FindSection(lines, section);
  bool done = false;
  if (r.header != std::string::npos) {
    size_t lastContent = r.header;
    for (size_t i = r.header + 1; i < r.end && !done; ++i) {
      Parsed p = ParseLine(lines[i].text);
      if (p.kind == Kind::Key && SameName(p.name, key)) {
        // Keep the key as the file spells it, replace everything after it.
        std::string_view t = lines[i].text;
        size_t eq = t.find('=');
        lines[i].text = eq == std::string_view::npos
                            ? std::string(TrimBlanksAndLineEnds(t)) + "=" + value
                            : std::string(t.substr(0, eq + 1)) + value;
        done = true;
      } else if (!TrimBlanksAndLineEnds(lines[i].text).empty()) {
        lastContent = i;
      }
    }
    if (!done) {
      // A new key goes after the section's last non-empty line, before the blank lines that
      // separate it from the next section.
      if (lines[lastContent].eol.empty()) lines[lastContent].eol = eol;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastContent + 1),
                   Line{keyLine, eol});
    }
  } else {
    if (!lines.empty()) {
      if (lines.back().eol.empty()) lines.back().eol = eol;
      if (!TrimBlanksAndLineEnds(lines.back().text).empty()) lines.push_back(Line{"", eol});
    }
    lines.push_back(Line{"[" + section + "]", eol});
    lines.push_back(Line{keyLine, eol});
  }

  std::string out;
  out.reserve(bytes.size() + keyLine.size() + section.size() + 8);
  for (const Line& l : lines) {
    out += l.text;
    out += l.eol;
  }
  // A write that changes no byte (Version and Author at every start) need not touch the disk.
  if (existed && out == bytes) return Status::Ok();
  return SafeWriteFile(path_, out);
}

Status IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  return WriteString(section, key, std::to_string(value));
}

Status IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

std::vector<std::string> IniFile::ReadSectionKeys(const std::string& section) const {
  std::vector<std::string> keys;
  std::string bytes;
  if (!ReadWholeFile(path_, bytes)) return keys;
  std::vector<Line> lines = SplitLines(bytes);
  Range r = FindSection(lines, section);
  if (r.header == std::string::npos) return keys;
  for (size_t i = r.header + 1; i < r.end; ++i) {
    Parsed p = ParseLine(lines[i].text);
    if (p.kind == Kind::Key && !p.name.empty()) keys.emplace_back(p.name);
  }
  return keys;
}

}  // namespace tv
