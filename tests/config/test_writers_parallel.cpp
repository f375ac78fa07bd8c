// squish.cfg generated on several threads gives the bytes of the one-thread generator: areas
// spilling onto continuation lines across block boundaries, more or fewer areas than the file
// had slots, raw lines between the slots, both line-end styles, no final line end, a Ctrl-Z
// tail, no areas at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "config/readers.h"
#include "config/squish_blocks.h"
#include "config/writers.h"
#include "support/testutil.h"
#include "test_writers_env.h"

using namespace tv;
using tvtest::A;
using tvtest::ReadFile;
using tvtest::WriterEnv;

namespace {

// An area line with `n` links on net `net`, the first `ro` of them read-only.
std::string AreaLine(const std::string& tag, int net, int n, int ro = 0) {
  std::string line = "EchoArea " + tag + " c:\\msg\\" + tag + " -$";
  for (int i = 0; i < ro; ++i) line += " -x2:" + std::to_string(net) + "/" + std::to_string(i);
  for (int i = 0; i < n; ++i) line += " 2:" + std::to_string(net) + "/" + std::to_string(i);
  return line;
}

// Lines joined with `eol`, each followed by it.
std::string Lines(const std::vector<std::string>& lines, const std::string& eol) {
  std::string out;
  for (const std::string& l : lines) out += l + eol;
  return out;
}

// Lines ending in turn in LF, CR LF and CR CR LF (a CR kept in the line).
std::string MixedEnds(const std::vector<std::string>& lines) {
  static const char* const kEnds[] = {"\n", "\r\n", "\r\r\n"};
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += lines[i] + kEnds[i % 3];
  return out;
}

void AddAreas(WriterEnv& e, int count, int links) {
  for (int i = 0; i < count; ++i) {
    TAreaRec& a = e.AddArea("NEW" + std::to_string(i));
    for (int k = 0; k < links; ++k) a.Links.push_back(TAreaLink(A(2, 7000 + i, k)));
  }
}

void RemoveAreas(WriterEnv& e, std::vector<int> indices) {  // indices in descending order
  auto& list = e.s.store.AreaList;
  for (int i : indices) list.erase(list.begin() + i);
}

TEST(SquishWriterParallel, SameBytesAsOneThread) {
  struct Case {
    const char* name;
    std::string text;
    std::function<void(WriterEnv&)> edit;
  };
  // 300 links pass the length limit (several continuation lines), 130 short ones the word
  // limit; read-only links begin the read-only part.
  const std::vector<std::string> areas = {
      AreaLine("ONE", 5020, 3),
      AreaLine("BIG", 5020, 300, 40),
      AreaLine("WORDS", 1, 130),
      AreaLine("TWO", 5030, 1, 1),
      "LocalArea LOC c:\\msg\\loc -$m200 ; kept comment",
      AreaLine("THREE", 5040, 60, 5),
      AreaLine("FOUR", 5050, 2),
  };
  const std::vector<std::string> head = {"; squish.cfg", "Address 2:5020/1", ""};
  std::vector<std::string> mixed = head;  // raw lines between the slots
  for (const std::string& a : areas) {
    mixed.push_back(a);
    mixed.push_back("; after " + a.substr(9, 4));
  }
  std::vector<std::string> plain = head;
  plain.insert(plain.end(), areas.begin(), areas.end());
  const std::string lf = Lines(plain, "\n");
  const auto none = [](WriterEnv&) {};

  const std::vector<Case> cases = {
      {"LF, slots in a row", lf, none},
      {"CR LF, text between slots", Lines(mixed, "\r\n"), none},
      {"LF, text between slots", Lines(mixed, "\n"), none},
      {"no final line end", lf.substr(0, lf.size() - 1), none},
      {"no final line end after a raw line", Lines(mixed, "\n") + "; last", none},
      {"Ctrl-Z tail", Lines(mixed, "\r\n") + "\x1A junk\r\n", none},
      {"more areas than slots", Lines(mixed, "\r\n"), [](WriterEnv& e) { AddAreas(e, 9, 140); }},
      {"more areas, no final line end", lf.substr(0, lf.size() - 1),
       [](WriterEnv& e) { AddAreas(e, 5, 3); }},
      {"fewer areas than slots", Lines(mixed, "\n"),
       [](WriterEnv& e) {
         RemoveAreas(e, {6, 3, 1});
       }},
      {"every area removed", Lines(mixed, "\r\n"),
       [](WriterEnv& e) { e.s.store.AreaList.clear(); }},
      {"no areas at all", Lines(head, "\n"), none},
      {"only areas added", "", [](WriterEnv& e) { AddAreas(e, 8, 70); }},
      {"empty file", "", none},
      {"mixed line ends", MixedEnds(mixed) + "; last", [](WriterEnv& e) { AddAreas(e, 3, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriterEnv e;
    ReadSquishText(e.s, c.text, "squish.cfg", e.said);
    c.edit(e);
    const std::string serial = GenerateSquishCfg(e.s, false, e.said);  // a small store: one thread
    for (int threads = 1; threads <= 4; ++threads) {
      for (int block : {1, 2, 3, 7}) {
        SCOPED_TRACE("threads " + std::to_string(threads) + ", areas per block " +
                     std::to_string(block));
        EXPECT_EQ(GenerateSquishCfg(e.s, false, e.said, {threads, block}), serial);
      }
    }
  }
}

// A store large enough for a save to take the threads on its own.
void LoadLargeStore(WriterEnv& e) {
  std::string text = "Address 2:5020/1\r\n";
  for (int i = 0; i < 3000; ++i) {
    if (i % 250 == 0) text += "; block " + std::to_string(i) + "\r\n";
    text += AreaLine("A" + std::to_string(i), 100 + i % 50, 1 + i % 4, i % 3) + "\r\n";
  }
  ReadSquishText(e.s, text, "squish.cfg", e.said);
  RemoveAreas(e, {2999, 1500, 7});
  AddAreas(e, 20, 200);
}

TEST(SquishWriterParallel, SaveOfALargeStore) {
  const tvtest::ForcedCpus cpus(4);
  WriterEnv e;
  LoadLargeStore(e);
  ASSERT_GE(e.s.store.AreaCount(), 1000);
  // The debug log forces the one-thread generator for the text to compare with.
  e.EnableLog(true);
  const std::string serial = GenerateSquishCfg(e.s, false, e.said);
  e.s.log = Log();

  e.s.store.SquishChanged = true;
  ASSERT_TRUE(tvtest::SaveSquishCfg(e.s, e.said).ok());
  EXPECT_FALSE(e.s.store.SquishChanged);
  EXPECT_EQ(ReadFile(e.squishPath()), serial);
}

// A worker of the generator that fails (out of memory) fails the save: the file and its backup
// stay as they were, the change stays marked, and no temporary file or descriptor is left.
TEST(SquishWriterParallel, AWorkerThatFailsFailsTheSave) {
  const tvtest::ForcedCpus cpus(4);
  WriterEnv e;
  LoadLargeStore(e);
  tvtest::WriteFile(e.squishPath(), "the file\n");
  tvtest::WriteFile(e.dir / "squish.bak", "its backup\n");
  const size_t open = tvtest::OpenDescriptors();
  SetBlockFaultHook([](size_t block) {
    if (block == 1) throw std::bad_alloc();  // the second block: the first is written
  });
  e.s.store.SquishChanged = true;
  const Status st = tvtest::SaveSquishCfg(e.s, e.said);
  SetBlockFaultHook({});
  EXPECT_EQ(st.message(), "Cannot write " + e.squishPath() + ": std::bad_alloc");
  EXPECT_TRUE(e.s.store.SquishChanged);
  EXPECT_EQ(ReadFile(e.squishPath()), "the file\n");
  EXPECT_EQ(ReadFile(e.dir / "squish.bak"), "its backup\n");
  size_t entries = 0;
  for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(e.dir.path()))
    ++entries;
  EXPECT_EQ(entries, 4u);  // the files, the INI and the lock: no temporary file
  EXPECT_EQ(tvtest::OpenDescriptors(), open);
}

}  // namespace
