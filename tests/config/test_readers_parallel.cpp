// squish.cfg read in runs side by side must give exactly what one reader gives: the same
// lines, areas, messages (in order, with their line numbers) and file shape, wherever the cuts
// fall. Each text is read once on one thread and then cut into 2 to 9 runs.
#include <filesystem>
#include <string>
#include <vector>

#include "config/squish_parts.h"
#include "config/writers.h"
#include "support/testutil.h"
#include "test_readers_fixture.h"

namespace tv::testing {
namespace {

std::string Opt(const std::optional<TFidoAddr>& a) { return a ? AddrFull(*a, true) : "-"; }

// Everything the reader puts in the store and everything it said.
std::string Snapshot(Session& s, const Messages& said) {
  const Store& st = s.store;
  std::string r;
  for (const RawLine& l : st.SquishLines)
    r += std::to_string(l.kind) + std::to_string(static_cast<int>(l.eol)) + ":" + l.text + "\n";
  for (const auto& ap : st.AreaList) {
    const TAreaRec& a = *ap;
    r += a.Tag + "|" + a.Path + "|" + std::to_string(a.LineNo) + "|" + std::to_string(a.IsLocal) +
         std::to_string(a.Passthru) + std::to_string(a.SquishBase) +
         std::to_string(a.HasGroupFlag) + std::to_string(a.HasDescFlag) +
         std::to_string(a.HasPassiveFlag) + "|" + a.Group + "|" + a.Description.value_or("~") +
         "|" + std::to_string(a.MaxMsgs) + "," + std::to_string(a.SkipMsgs) + "," +
         std::to_string(a.MaxDays) + "|" + Opt(a.PrimaryAddr) + "|" + Addrs(a.Links) + "|" +
         Addrs(a.OrphanRO) + "|" + Addrs(a.PassiveLinks) + "|" + Join(a.ExtraFlags) + "|" +
         Join(a.BadWords) + "|" + a.Comment + "\n";
  }
  r += "main " + AddrFull(st.MainAddr, true) + " tag " + std::to_string(st.MaxTagLen) + " links " +
       std::to_string(st.MaxLinks) + " groups ";
  for (uint8_t g : st.GroupsUsed) r += std::to_string(g);
  r += " eol " + std::to_string(static_cast<int>(st.SquishShape.eol)) +
       std::to_string(st.SquishShape.finalEol) + " " + std::to_string(st.SquishShape.crlfEnds) +
       "/" + std::to_string(st.SquishShape.lfEnds) + " tail " + st.SquishShape.tail + "\n";
  for (const Message& m : said) {
    r += "msg " + std::to_string(static_cast<int>(m.kind)) + " " + m.file + ":" +
         std::to_string(m.line) + " " + m.text + "\n";
  }
  Messages generated;
  r += GenerateSquishCfg(s, s.settings.Parma, generated);
  return r;
}

// A hand-edited-looking file from a seed: continuation lines (also after comments and in
// another case), short address chains, -x, -p, -y, bad addresses and numbers, a tagless area
// line, ADDRESS lines between the areas, blank lines, and the given line end. Without `bad`
// nothing in it is reported.
std::string MessyText(unsigned seed, const std::string& eol, int areas, bool bad = true) {
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  std::string t = "; squish.cfg" + eol;
  for (int i = 0; i < areas; ++i) {
    const std::string tag = "AREA." + std::to_string(i % 7 == 3 ? i - 1 : i);
    const unsigned kind = next(12);
    if (kind == 0) t += "Address 2:50" + std::to_string(next(40)) + "/" + std::to_string(i) + eol;
    if (kind == 1 && bad) t += "Address bad/addr" + eol;
    if (kind == 2) t += eol;
    if (kind == 3) t += "EchoArea" + eol;
    t += (next(9) == 0 ? "LocalArea " : "EchoArea ") + tag + " c:\\msg\\" + tag;
    const unsigned flags = next(8);
    if (flags == 1) t += " -$ -$m100 -$gB";
    if (flags == 2) t += " -0 -$n\"some text\"";
    if (flags == 3) t += " -p2:5020/" + std::to_string(next(9));
    if (flags == 4 && bad) t += " -$m-5 -y2:5020/77";
    const int links = static_cast<int>(next(6));
    for (int k = 0; k < links; ++k) {
      const unsigned f = next(10);
      if (f == 0)
        t += " -x" + std::to_string(next(30));
      else if (f == 1)
        t += " 2:50" + std::to_string(next(20)) + "/" + std::to_string(next(30));
      else if (f == 2)
        t += " ." + std::to_string(next(5));
      else if (f == 3 && bad)
        t += " 12/x";
      else
        t += " " + std::to_string(next(30));
    }
    if (next(6) == 0) t += " ; note " + std::to_string(i);
    t += eol;
  }
  return t;
}

// Empty when the texts are equal; otherwise where they part, with a little of each. (A plain
// comparison of two snapshots of a large file makes the test framework diff them line by line,
// which takes more memory than the machine has.)
std::string Difference(const std::string& got, const std::string& want) {
  if (got == want) return {};
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  const size_t from = at > 80 ? at - 80 : 0;
  return "at byte " + std::to_string(at) + ":\n got: " + got.substr(from, 200) +
         "\nwant: " + want.substr(from, 200);
}

class ParallelReadTest : public ReaderTest {
 protected:
  // The snapshot after reading `text` (with `sqa` read first) in `runs` runs; 0 means the one
  // reader of ReadSquishText.
  std::string ReadIn(const std::string& sqa, const std::string& text, int runs, bool parma) {
    NewSession(false);
    s->settings.Parma = parma;
    ReadSqa(sqa);
    if (runs == 0) {
      ReadSquish(text);
    } else {
      const std::string_view all(text);
      const size_t z = std::min(all.find('\x1A'), all.size());
      ReadSquishRuns(*s, "squish.cfg", all.substr(0, z), all.substr(z), runs, said);
    }
    ReconcileDescriptions(*s, said);
    return Snapshot(*s, said);
  }
};

TEST_F(ParallelReadTest, RunsGiveWhatOneReaderGives) {
  const std::string sqa = "Address 2:5020/1\nEchoArea AREA.4 A \"desc\" 2:5020/9\n";
  struct Case {
    std::string name, text;
    bool parma;
  };
  std::vector<Case> cases = {
      {"lf", MessyText(1, "\n", 60), false},
      {"crlf", MessyText(2, "\r\n", 60), false},
      {"cr", MessyText(3, "\r", 60), false},
      {"mixed", MessyText(7, "\n", 30) + MessyText(8, "\r\n", 30) + MessyText(9, "\r\r\n", 30),
       false},
      {"parma", MessyText(4, "\n", 60), true},
      {"no last line end", MessyText(5, "\n", 40) + "EchoArea LAST p 1", false},
      {"ctrl-z",
       MessyText(6, "\r\n", 40) + "EchoArea Z p 3\r\n\x1A"
                                  "EchoArea X p 4\r\n",
       false},
      {"one area in many lines",
       "Address 2:5020/1\nEchoArea A p 1\nEchoArea A p 2\n; x\nEchoArea a p 3\nEchoArea A p 4\n"
       "EchoArea A p 5\nEchoArea A p 6 -x5\nEchoArea B p 7\n",
       false},
      {"address after the areas",
       "EchoArea A p 1 2\nEchoArea B p 3\nAddress 3:1/1\nEchoArea C p 4\n", false},
      {"no areas", "; nothing\nAddress 2:1/1\n\n", false},
  };
  for (int seed = 10; seed < 16; ++seed)
    cases.push_back({"seed", MessyText(seed, "\n", 30), false});
  for (const Case& c : cases) {
    const std::string one = ReadIn(sqa, c.text, 0, c.parma);
    for (int runs = 1; runs <= 9; ++runs)
      EXPECT_EQ(Difference(ReadIn(sqa, c.text, runs, c.parma), one), "")
          << c.name << ", " << runs << " runs";
  }
}

// The runs are read while this thread reads sqafix.cfg: what each has to say stays with it and
// is joined in file order after what was said before (sqafix.cfg's messages), with the line
// numbers of the whole file.
TEST_F(ParallelReadTest, RunsMessagesJoinInFileOrder) {
  for (int wanted : {1, 3}) {
    NewSession(false);
    const std::string text = "EchoArea A p 1 12/x\nEchoArea B p 2\nEchoArea C p 12/y\n";
    std::vector<SquishPart> parts =
        ParseSquishRuns(*s, "squish.cfg", text, wanted, TFidoAddr{2, 5020, 1, 0});
    said.Report("from sqafix.cfg");
    JoinSquishRuns(*s, parts, "", said);
    EXPECT_EQ(Said(),
              (std::vector<Message>{
                  {MessageKind::Report, "from sqafix.cfg", "", 0},
                  {MessageKind::Report, "\"12/x\" is not valid FIDO-address (squish.cfg; line 1)",
                   "squish.cfg", 1},
                  {MessageKind::Report, "\"12/y\" is not valid FIDO-address (squish.cfg; line 3)",
                   "squish.cfg", 3}}))
        << wanted;
    EXPECT_TRUE(platform->messages.empty());
  }
}

// A last line without a line end reaches the reader as the splitter's own copy, which lies
// anywhere in memory (a short one on this thread's stack): only the file's own pages that have
// been read may be given back, and the bytes after the Ctrl-Z are still there to be kept.
TEST_F(ParallelReadTest, LastLineWithoutLineEndGivesBackOnlyTheFilesPages) {
  std::string text;
  for (int i = 0; text.size() < (600u << 10); ++i)
    text += "EchoArea AREA." + std::to_string(i) + " p 1 2 3 4 5 6 7 8 9 10 11 12 13 14\n";
  text += "EchoArea Z p 1";  // no line end, short enough to be kept on the stack
  const std::string tail =
      "\x1A"
      "tail bytes";
  WriteFile("big.cfg", text + tail);
  FileBytes bytes;
  ASSERT_EQ(ReadLargeFile(Path("big.cfg"), 1, bytes, '\x1A'), LargeRead::Read);
  ASSERT_EQ(bytes.found(), text.size());
  std::vector<SquishPart> parts = ParseSquishRuns(
      *s, "squish.cfg", bytes.view().substr(0, text.size()), 1, s->store.MainAddr, &bytes);
  JoinSquishRuns(*s, parts, bytes.view().substr(text.size()), said);
  EXPECT_EQ(st().SquishShape.tail, tail);
  EXPECT_FALSE(st().SquishShape.finalEol);
  ASSERT_FALSE(st().AreaList.empty());
  EXPECT_EQ(st().AreaList.back()->Tag, "Z");
  EXPECT_EQ(Addrs(st().AreaList.back()->Links), "2:0/1.0");
}

// A file large enough to be read whole and side by side, through the read-ahead that start-up
// uses (the main address taken from sqafix.cfg on the way) and through ReadSquishConfig.
TEST_F(ParallelReadTest, LargeFileThroughTheReadAhead) {
  const tvtest::ForcedCpus cpus(4);
  std::string text;
  while (text.size() < (3u << 20) / 2)
    text += MessyText(static_cast<unsigned>(text.size()), "\n", 200, false);
  text += MessyText(7, "\n", 50);  // and a few messages at the end
  text +=
      "\x1A"
      "EchoArea AFTER.CTRL.Z p 1\n";  // found by the threads that read the file
  const std::string sqa = "; the node\nAddress 2:5020/1.3\nEchoArea AREA.4 A \"desc\" 9\n";
  const std::string one = ReadIn(sqa, text, 0, false);
  WriteFile("squish.cfg", text);
  WriteFile("sqafix.cfg", sqa);
  for (bool ahead : {true, false}) {
    NewSession(false);
    s->ini.WriteString("COMMON", "Squish", Path("squish.cfg"));
    s->ini.WriteString("COMMON", "Sqafix", Path("sqafix.cfg"));
    Status st;
    if (ahead) {
      SquishReadAhead squish(*s);
      ASSERT_TRUE(ReadSqaFixConfig(*s, said).ok());
      st = squish.Finish(said);
    } else {
      ASSERT_TRUE(ReadSqaFixConfig(*s, said).ok());
      st = ReadSquishConfig(*s, said);
    }
    ASSERT_TRUE(st.ok());
    std::string got = Snapshot(*s, said);
    // Messages name the file by its path.
    for (size_t at; (at = got.find(Path("squish.cfg"))) != std::string::npos;)
      got.replace(at, Path("squish.cfg").size(), "squish.cfg");
    EXPECT_EQ(Difference(got, one), "") << (ahead ? "read ahead" : "ReadSquishConfig");
  }
}

}  // namespace
}  // namespace tv::testing
