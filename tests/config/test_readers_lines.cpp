// Line splitting and the number and trimming helpers of the readers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "config/line_ends.h"
#include "config/readers.h"

namespace tv {
namespace {

using namespace std::string_literals;

struct SplitCase {
  const char* name;
  std::string bytes;
  bool ctrlZ;
  std::vector<std::string> lines;
  std::string ends;  // per line: c = CR LF, l = LF, - = none
  LineEnd eol;
  bool finalEol;
  std::string tail;
};

char EndCode(LineEnd e) { return e == LineEnd::CRLF ? 'c' : e == LineEnd::LF ? 'l' : '-'; }

// Lines end at LF only, as the tosser reads them: a CR right before the LF is part of the line
// end, any other CR is a byte of its line.
TEST(SplitLines, LinesEndAtLfAndKeepTheirOwnLineEnds) {
  const std::vector<SplitCase> cases = {
      {"crlf", "a\r\nb\r\n", false, {"a", "b"}, "cc", LineEnd::CRLF, true, ""},
      {"lf blank lines kept",
       "a\n\nb\n\n",
       false,
       {"a", "", "b", ""},
       "llll",
       LineEnd::LF,
       true,
       ""},
      {"lone cr is text", "a\rb\r\rc", false, {"a\rb\r\rc"}, "-", LineEnd::LF, false, ""},
      {"cr after lf is text", "a\n\rb", false, {"a", "\rb"}, "l-", LineEnd::LF, false, ""},
      {"cr before cr lf is text", "a\r\r\nb\n", false, {"a\r", "b"}, "cl", LineEnd::CRLF, true, ""},
      {"mixed: most lines decide",
       "a\nb\r\nc\r\n",
       false,
       {"a", "b", "c"},
       "lcc",
       LineEnd::CRLF,
       true,
       ""},
      {"mixed: lf lines in a crlf file",
       "a\r\nb\nc\n",
       false,
       {"a", "b", "c"},
       "cll",
       LineEnd::LF,
       true,
       ""},
      {"a tie is cr lf", "a\nb\r\n", false, {"a", "b"}, "lc", LineEnd::CRLF, true, ""},
      {"cr at the end is text", "a\r\nb\r", false, {"a", "b\r"}, "c-", LineEnd::CRLF, false, ""},
      {"no line end at all", "abc", false, {"abc"}, "-", LineEnd::LF, false, ""},
      {"empty file", "", false, {}, "", LineEnd::LF, true, ""},
      {"only a line end", "\r\n", false, {""}, "c", LineEnd::CRLF, true, ""},
      {"nul bytes are data",
       "a\0b\r\n\0"s,
       false,
       {"a\0b"s, "\0"s},
       "c-",
       LineEnd::CRLF,
       false,
       ""},
      {"ctrl-z stops",
       "a\r\nb\x1A"
       "c\r\n",
       true,
       {"a", "b"},
       "c-",
       LineEnd::CRLF,
       false,
       "\x1A"
       "c\r\n"},
      {"ctrl-z after a cr", "a\r\x1A\n", true, {"a\r"}, "-", LineEnd::LF, false, "\x1A\n"},
      {"ctrl-z after a line end", "a\n\x1A", true, {"a"}, "l", LineEnd::LF, true, "\x1A"},
      {"ctrl-z first",
       "\x1A"
       "a\n",
       true,
       {},
       "",
       LineEnd::LF,
       true,
       "\x1A"
       "a\n"},
      {"ctrl-z is data elsewhere",
       "a\x1A"
       "b\n",
       false,
       {"a\x1A"
        "b"},
       "l",
       LineEnd::LF,
       true,
       ""},
  };
  for (const SplitCase& c : cases) {
    // Whole, and fed a byte at a time (a CR at the end of one piece, its LF in the next).
    for (const bool bytewise : {false, true}) {
      const std::string name = std::string(c.name) + (bytewise ? " (bytewise)" : "");
      FileShape shape;
      shape.tail = "stale";
      std::vector<std::string> lines;
      std::string ends;
      LineSplitter split(c.ctrlZ, shape, [&](std::string_view l, LineEnd e) {
        lines.emplace_back(l);
        ends += EndCode(e);
      });
      if (bytewise) {
        for (char b : c.bytes) split.Feed(std::string_view(&b, 1));
      } else {
        split.Feed(c.bytes);
      }
      split.Finish();
      EXPECT_EQ(lines, c.lines) << name;
      EXPECT_EQ(ends, c.ends) << name;
      EXPECT_EQ(shape.eol, c.eol) << name;
      EXPECT_EQ(shape.finalEol, c.finalEol) << name;
      EXPECT_EQ(shape.tail, c.tail) << name;
    }
  }
}

// Each line followed by its own line end, through the writers' joiner, gives the bytes back;
// a generated line after a last line without one takes the file's style.
TEST(SplitLines, JoiningGivesTheBytesBack) {
  for (const std::string& bytes : {"x\r\ny\n\r\nz"s, "x\ny\n\n"s, "\n\n\n"s, "a\r\n\x1A junk"s,
                                   "a\rb\r\nc\n\r"s, "\r\r\n\n"s}) {
    FileShape shape;
    std::string out;
    std::vector<std::pair<std::string, LineEnd>> lines;
    ForEachLine(bytes, true, shape,
                [&](std::string_view l, LineEnd e) { lines.emplace_back(std::string(l), e); });
    LineJoin join(shape);
    for (const auto& [text, eol] : lines) {
      out += join.Before(eol);
      out += text;
    }
    EXPECT_EQ(out + std::string(join.End()) + shape.tail, bytes);
  }
  FileShape shape;
  ForEachLine("a\r\nb\r\nc", false, shape, [](std::string_view, LineEnd) {});
  LineJoin join(shape);
  std::string out;
  out += join.Before(LineEnd::CRLF);
  out += "a";
  out += join.Before(LineEnd::None);
  out += "c";
  out += join.BeforeGenerated();
  out += "new";
  out += join.End();
  EXPECT_EQ(out, "a\r\nc\r\nnew");  // the file ended without a line end: so does the new text
}

TEST(ReaderText, TrimAndNumbers) {
  EXPECT_EQ(TrimLine(" \t\x01 a b\t\r "), "a b");
  EXPECT_EQ(TrimLine(" \t "), "");
  EXPECT_EQ(TrimLine("\x80\xA0"), "\x80\xA0");  // OEM letters are not blanks

  struct NumCase {
    const char* text;
    bool ok;
    int32_t value;
  };
  const std::vector<NumCase> nums = {
      {"500", true, 500},
      {"-1", true, -1},
      {"+7", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"123456789012345678901234567890", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"12x", false, 0},
      {" 1", false, 0},
      {"0x10", false, 0},
  };
  for (const NumCase& c : nums) {
    int32_t v = 99;
    EXPECT_EQ(ParseDecimal32(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }

  std::string_view line = "  one\t\ttwo  ";
  size_t pos = 0;
  EXPECT_EQ(NextWord(line, pos), "one");
  EXPECT_EQ(NextWord(line, pos), "two");
  EXPECT_EQ(NextWord(line, pos), "");
  pos = 100;  // past the end is the end
  EXPECT_EQ(NextWord(line, pos), "");
}

}  // namespace
}  // namespace tv
