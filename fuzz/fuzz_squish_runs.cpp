// libFuzzer target, differential: squish.cfg read in runs side by side and generated in blocks
// on several threads must give exactly what one reader and one generator give.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "config/readers.h"
#include "config/squish_parts.h"
#include "config/writers.h"
#include "core/session.h"
#include "support/scripted_platform.h"

namespace {

// The store as the reader left it, and what was said on the way.
std::string Snapshot(tv::Session& s, const tv::Messages& said) {
  std::string r;
  for (const tv::RawLine& l : s.store.SquishLines)
    r += std::to_string(l.kind) + std::to_string(static_cast<int>(l.eol)) + l.text + "\n";
  for (const auto& a : s.store.AreaList) r += a->Tag + " " + std::to_string(a->LineNo) + "\n";
  for (const tv::Message& m : said)
    r += std::to_string(static_cast<int>(m.kind)) + " " + std::to_string(m.line) + " " + m.text +
         "\n";
  r += tv::AddrFull(s.store.MainAddr, true) + " " + std::to_string(s.store.MaxTagLen) + " " +
       std::to_string(s.store.MaxLinks) + " " +
       std::to_string(static_cast<int>(s.store.SquishShape.eol)) +
       std::to_string(s.store.SquishShape.finalEol) + s.store.SquishShape.tail + "\n";
  tv::Messages generated;
  r += tv::GenerateSquishCfg(s, s.settings.Parma, generated);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int runs = 1 + data[0] % 8;
  const bool parma = (data[0] & 0x80) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  tv::ScriptedPlatform p1;
  tv::Session one(p1, "/nonexistent/fuzz.ini");
  one.settings.Parma = parma;
  tv::Messages said1;
  tv::ReadSquishText(one, bytes, "squish.cfg", said1);
  const std::string want = Snapshot(one, said1);

  tv::ScriptedPlatform p2;
  tv::Session many(p2, "/nonexistent/fuzz.ini");
  many.settings.Parma = parma;
  // In pages of their own, as a hub's file is read: the runs give them back as they go.
  tv::FileBytes pages;
  if (!pages.Allocate(bytes.size())) return 0;
  std::memcpy(pages.data(), bytes.data(), bytes.size());
  const std::string_view copy = pages.view();
  const size_t z = std::min(copy.find('\x1A'), copy.size());
  std::vector<tv::SquishPart> parts =
      tv::ParseSquishRuns(many, "squish.cfg", copy.substr(0, z), runs, many.store.MainAddr, &pages);
  tv::Messages said2;
  tv::JoinSquishRuns(many, parts, copy.substr(z), said2);
  if (Snapshot(many, said2) != want) std::abort();

  if (!parma) {
    tv::GenerateOptions o;
    o.threads = 1 + data[0] % 3;
    o.areasPerBlock = 1 + (size % 3);
    tv::Messages unused;
    if (tv::GenerateSquishCfg(one, false, unused, o) != tv::GenerateSquishCfg(one, false, unused))
      std::abort();
  }
  return 0;
}
