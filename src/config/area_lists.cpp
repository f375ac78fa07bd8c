// The area lists for other tools: Areas.Lst (every tag) and some.lst (chosen tags wrapped in
// the texts the user typed). Written anew each time, safely, without a backup; LF line ends
// as every file this program creates.
#include "config/writers.h"
#include "sys/safefile.h"

namespace tv {

Status WriteAreasLst(const Session& s, Messages& said, const std::string& path) {
  std::string out;
  size_t size = 0;
  for (const auto& a : s.store.AreaList) size += a->Tag.size() + 1;
  out.reserve(size);
  for (const auto& a : s.store.AreaList) {
    out += a->Tag;
    out += '\n';
  }
  Status st = SafeWriteFile(path, out);
  if (st.ok()) said.Log("Create Areas.lst", path);
  return st;
}

Status WriteSomeLst(const Session& s, const std::vector<int>& areas, const std::string& before,
                    const std::string& after, const std::string& path) {
  std::string out;
  for (int i : areas) {
    if (i < 0 || i >= s.store.AreaCount()) continue;
    out += before;
    out += s.store.Area(i).Tag;
    out += after;
    out += '\n';
  }
  return SafeWriteFile(path, out);
}

}  // namespace tv
