// The password list (real passwords of links written as "*" in sqafix.cfg) and the operator's
// notes file. Both are read at the end of start-up; the list also takes the password of a
// newly joined link.
#include <algorithm>
#include <unordered_map>

#include "config/line_ends.h"
#include "config/readers.h"
#include "sys/safefile.h"

namespace tv {
namespace {

// The meaningful lines of a list or notes file: trimmed, without empty and ';' lines.
template <typename Fn>
void ForEachEntry(std::string_view bytes, Fn&& fn) {
  FileShape shape;
  for (const std::string& line : SplitLines(bytes, false, shape)) {
    const std::string_view t = TrimLine(line);
    if (t.empty() || t[0] == ';') continue;
    fn(t);
  }
}

}  // namespace

void ApplyPasswordText(Session& s, std::string_view bytes) {
  Store& st = s.store;
  ForEachEntry(bytes, [&](std::string_view t) {
    size_t pos = 0;
    const TAreaLink addr = ParseLink(NextWord(t, pos), st.MainAddr);
    std::string_view pwd = NextWord(t, pos);
    if (size_t comma = pwd.find(','); comma != std::string_view::npos) pwd = pwd.substr(0, comma);
    // A line without a password would blank a "*" password and lose the link's NODE line.
    if (addr.IsInvalid() || pwd.empty()) return;
    TLinkRec* link = st.LinkList.Find(addr);
    if (!link) return;
    if (link->Password == "*") {
      link->Password = std::string(pwd);
      link->PwdSource = 1;
    } else if (link->Password == pwd) {
      link->PwdSource = 2;
    }
  });
}

void ApplyPasswordList(Session& s, Messages& out) {
  out.Debug("parsing passwordlist");
  std::string bytes;
  std::string why;
  if (!ReadWholeFile(s.store.PwdListFile, bytes, nullptr, &why)) {
    out.Log("Error open passwordlist file " + s.store.PwdListFile + ": " + why,
            s.store.PwdListFile);
    return;
  }
  ApplyPasswordText(s, bytes);
}

void ReadNotesText(Session& s, std::string_view bytes, Messages& out) {
  Store& st = s.store;
  std::unordered_map<std::string, int> areaByTag;  // upper-case tag -> first area
  bool areasIndexed = false;
  ForEachEntry(bytes, [&](std::string_view t) {
    size_t pos = 0;
    const std::string_view key = NextWord(t, pos);
    while (pos < t.size() && (t[pos] == ' ' || t[pos] == '\t')) ++pos;
    const std::string_view raw = t.substr(pos);
    std::string note = s.settings.RecodeNote ? s.oem.OemToUtf8(raw) : std::string(raw);

    const TAreaLink addr = ParseLink(key, st.MainAddr);
    if (!addr.IsInvalid()) {
      if (TLinkRec* link = st.LinkList.Find(addr)) {
        if (s.log.debug())
          out.Debug("parsing notes: " + note + " " + std::to_string(st.LinkList.IndexOf(addr)));
        link->Notes.push_back(std::move(note));
        return;
      }
    }
    if (s.log.debug()) out.Debug("parsing other notes: " + note + " " + std::string(key));
    if (!areasIndexed) {
      areasIndexed = true;
      for (int i = st.AreaCount() - 1; i >= 0; --i) areaByTag[UpperAscii(st.Area(i).Tag)] = i;
    }
    auto it = areaByTag.find(UpperAscii(key));
    if (it == areaByTag.end()) return;
    TAreaRec& area = st.Area(it->second);
    if (!area.Notes) area.Notes.emplace();
    area.Notes->push_back(std::move(note));
  });
}

void ReadNotes(Session& s, Messages& out) {
  out.Debug("parsing notes");
  std::string bytes;
  std::string why;
  if (!ReadWholeFile(s.settings.NoteFile, bytes, nullptr, &why)) {
    out.Log("Error open notes file " + s.settings.NoteFile + ": " + why, s.settings.NoteFile);
    return;
  }
  ReadNotesText(s, bytes, out);
}

namespace {

// One try of AppendPassword, under the list's lock: a foreign change between the read and the
// write stops the write.
Status AppendPasswordOnce(Session& s, TLinkRec& link, const std::string& path, Messages& said) {
  std::string bytes;
  std::string why;
  FileStamp read;
  if (!ReadWholeFile(path, bytes, &read, &why)) {
    said.Log("Error open passwordlist file " + path + ": " + why, path);
    return Status::Ok();
  }
  // Every line goes back with its own line end; the new one takes the style of the file's
  // lines, CR LF in a file without any.
  std::vector<RawLine> lines;
  FileShape shape;
  ForEachLine(bytes, false, shape, [&](std::string_view l, LineEnd eol) {
    lines.push_back(RawLine(RawLine::Text, std::string(l), eol));
  });
  const std::string_view style =
      shape.crlfEnds + shape.lfEnds == 0 ? std::string_view("\r\n") : EolText(shape.eol);

  size_t after = 0;  // the last real entry; the first line when there is none
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view t = TrimLine(lines[i].text);
    if (!t.empty() && t[0] != ';') after = i;
  }
  const std::string entry = AddrFull(link.Addr, s.settings.PointZero) + " " + link.Password;

  std::string out;
  out.reserve(bytes.size() + entry.size() + 4);
  if (lines.empty()) {
    out += entry;
    out += style;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    out += lines[i].text;
    if (lines[i].eol != LineEnd::None)
      out += EolText(lines[i].eol);
    else if (i == after || i + 1 < lines.size())
      out += style;
    if (i == after) {
      out += entry;
      out += style;
    }
  }
  SaveOptions options;
  options.lock = true;
  options.expected = &read;
  if (Status st = SafeWriteFile(path, out, options); !st.ok()) return st;
  if (s.settings.PasswordsPolicy == 1) link.PwdSource = 1;
  return Status::Ok();
}

}  // namespace

Status AppendPassword(Session& s, TLinkRec& link, Messages& out) {
  if (!s.settings.PasswordlistTouch || !s.store.PwdListSet) return Status::Ok();
  const std::string& path = s.store.PwdListFile;
  // The list is read again under its lock and the entry added to what it holds now, so that
  // another program's change to it is kept; should it change between this read and the write,
  // the write stops and the entry is added again.
  SaveLock lock(path);
  if (!lock.status().ok()) return lock.status();
  for (int attempt = 0;; ++attempt) {
    Status st = AppendPasswordOnce(s, link, path, out);
    if (!st.foreignChange() || attempt == 3) return st;
  }
}

namespace {

Status RemovePasswordLinesOnce(const Session& s, const std::vector<TFidoAddr>& links,
                               const std::string& path, bool& removed, Messages& said) {
  std::string bytes, why;
  FileStamp read;
  if (!ReadWholeFile(path, bytes, &read, &why)) {
    said.Log("Error open passwordlist file " + path + ": " + why, path);
    return Status::Ok();
  }
  std::string out;
  out.reserve(bytes.size());
  FileShape shape;
  ForEachLine(bytes, false, shape, [&](std::string_view l, LineEnd eol) {
    const std::string_view t = TrimLine(l);
    size_t pos = 0;
    const TAreaLink addr = t.empty() || t[0] == ';' ? TAreaLink(kInvalidAddr)
                                                    : ParseLink(NextWord(t, pos), s.store.MainAddr);
    if (!addr.IsInvalid() && std::find(links.begin(), links.end(), addr.Addr()) != links.end()) {
      removed = true;
      return;
    }
    out += l;
    out += EolText(eol);
  });
  if (!removed) return Status::Ok();
  SaveOptions options;
  options.lock = true;
  options.expected = &read;
  return SafeWriteFile(path, out, options);
}

}  // namespace

Status RemovePasswordLines(const Session& s, const std::vector<TFidoAddr>& links, Messages& out) {
  if (links.empty() || !s.settings.PasswordlistTouch || !s.store.PwdListSet) return Status::Ok();
  const std::string& path = s.store.PwdListFile;
  SaveLock lock(path);
  if (!lock.status().ok()) return lock.status();
  for (int attempt = 0;; ++attempt) {
    bool removed = false;
    Status st = RemovePasswordLinesOnce(s, links, path, removed, out);
    if (st.ok() && removed) out.Log("Remove the killed links' lines of " + path, path);
    if (!st.foreignChange() || attempt == 3) return st;
  }
}

}  // namespace tv
