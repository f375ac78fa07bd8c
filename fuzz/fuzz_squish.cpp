// libFuzzer target: the same bytes as sqafix.cfg and as squish.cfg (both know EchoArea lines,
// so tags meet in the reconciliation), in either dialect, then the reconciliation.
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
  s.log = tv::Log("", true, true);
  s.settings.Parma = size > 0 && (data[0] & 1) != 0;
  tv::Messages said;
  tv::ReadSqaFixText(s, bytes, "sqafix.cfg", said);
  const size_t descs = s.store.Startup.DescList.size();
  tv::ReadSquishText(s, bytes, "squish.cfg", said);
  tv::ReconcileDescriptions(s, said);

  tv::FileShape shape;
  if (s.store.SquishLines.size() != tv::SplitLines(bytes, true, shape).size()) std::abort();
  if (!s.store.Startup.DescList.empty() || s.store.LeftDescs.size() > descs) std::abort();
  for (const auto& a : s.store.AreaList) {
    if (a->Tag.empty()) std::abort();
    for (size_t i = 0; i + 1 < a->Links.size(); ++i) {
      if (tv::CompareAddr(a->Links[i], a->Links[i + 1]) > 0) std::abort();
    }
    for (const tv::TAreaLink& l : a->Links) {
      if (l.IsInvalid()) std::abort();
    }
    if (s.settings.Parma && !a->OrphanRO.empty()) std::abort();
  }
  return 0;
}
