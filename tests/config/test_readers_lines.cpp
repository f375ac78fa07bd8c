// Line splitting and the number and trimming helpers of the readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/readers.h"

namespace tv {
namespace {

using namespace std::string_literals;

struct SplitCase {
  const char* name;
  std::string bytes;
  bool ctrlZ;
  std::vector<std::string> lines;
  LineEnd eol;
  bool finalEol;
  std::string tail;
};

TEST(SplitLines, EveryLineEndEndsOneLineAndBlankLinesSurvive) {
  const std::vector<SplitCase> cases = {
      {"crlf", "a\r\nb\r\n", false, {"a", "b"}, LineEnd::CRLF, true, ""},
      {"lf blank lines kept", "a\n\nb\n\n", false, {"a", "", "b", ""}, LineEnd::LF, true, ""},
      {"lone cr", "a\rb\r\rc", false, {"a", "b", "", "c"}, LineEnd::LF, false, ""},
      {"lf cr is two ends", "a\n\rb", false, {"a", "", "b"}, LineEnd::LF, false, ""},
      {"style from first end", "a\nb\r\n", false, {"a", "b"}, LineEnd::LF, true, ""},
      {"ends inside cr lf", "a\r\nb\r", false, {"a", "b"}, LineEnd::CRLF, true, ""},
      {"no line end at all", "abc", false, {"abc"}, LineEnd::LF, false, ""},
      {"empty file", "", false, {}, LineEnd::LF, true, ""},
      {"only a line end", "\r\n", false, {""}, LineEnd::CRLF, true, ""},
      {"nul bytes are data", "a\0b\r\n\0"s, false, {"a\0b"s, "\0"s}, LineEnd::CRLF, false, ""},
      {"ctrl-z stops",
       "a\r\nb\x1A"
       "c\r\n",
       true,
       {"a", "b"},
       LineEnd::CRLF,
       false,
       "\x1A"
       "c\r\n"},
      {"ctrl-z after a line end", "a\n\x1A", true, {"a"}, LineEnd::LF, true, "\x1A"},
      {"ctrl-z first",
       "\x1A"
       "a\n",
       true,
       {},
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
       LineEnd::LF,
       true,
       ""},
  };
  for (const SplitCase& c : cases) {
    FileShape shape;
    shape.tail = "stale";
    EXPECT_EQ(SplitLines(c.bytes, c.ctrlZ, shape), c.lines) << c.name;
    EXPECT_EQ(shape.eol, c.eol) << c.name;
    EXPECT_EQ(shape.finalEol, c.finalEol) << c.name;
    EXPECT_EQ(shape.tail, c.tail) << c.name;
  }
}

TEST(SplitLines, JoiningWithTheShapeGivesTheBytesBack) {
  for (const std::string& bytes : {"x\r\ny\r\n\r\nz"s, "x\ny\n\n"s, "\n\n\n"s, "a\r\n\x1A junk"s}) {
    FileShape shape;
    const std::vector<std::string> lines = SplitLines(bytes, true, shape);
    const std::string eol = shape.eol == LineEnd::CRLF ? "\r\n" : "\n";
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
      out += lines[i];
      if (i + 1 < lines.size() || shape.finalEol) out += eol;
    }
    EXPECT_EQ(out + shape.tail, bytes);
  }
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
