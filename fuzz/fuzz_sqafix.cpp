// libFuzzer target: any bytes as sqafix.cfg, then as a password list and a notes file.
// Checks the invariants the writer relies on, besides not crashing.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/readers.h"
#include "core/session.h"
#include "support/scripted_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tv::ScriptedPlatform platform;
  tv::Session s(platform, "/nonexistent/fuzz.ini");
  s.log = tv::Log("", true, true);  // Debug texts are built, nothing is written
  s.settings.RecodeNote = (size & 1) != 0;
  tv::Messages said;
  tv::ReadSqaFixText(s, bytes, "sqafix.cfg", said);

  tv::FileShape shape;
  const size_t lines = tv::SplitLines(bytes, false, shape).size();
  if (s.store.SqaLines.size() != lines) std::abort();
  if (s.store.NodeTailLine < 0 ||
      (lines > 0 && static_cast<size_t>(s.store.NodeTailLine) >= lines)) {
    std::abort();
  }
  for (const tv::TDescRec& d : s.store.Startup.DescList) {
    if (d.SqaLineIdx < 0 ||
        s.store.SqaLines[static_cast<size_t>(d.SqaLineIdx)].kind != tv::RawLine::AreaSlot) {
      std::abort();
    }
  }
  for (int i = 0; i < s.store.LinkList.Count(); ++i) {
    if (s.store.LinkList[i].Addr.IsInvalid()) std::abort();
  }
  tv::ApplyPasswordText(s, bytes);
  tv::ReadNotesText(s, bytes, said);
  return 0;
}
