// The ASCII helpers of the files' keywords and lines: which bytes each trim drops and which
// letters compare without case.
#include <gtest/gtest.h>

#include "sys/ascii.h"

namespace tv {
namespace {

using namespace std::string_view_literals;

TEST(Ascii, EachTrimDropsItsOwnBytes) {
  struct Case {
    std::string_view text;
    std::string_view blanks, lineEnds, controls, trailing;
  };
  const Case cases[] = {
      {"", "", "", "", ""},
      {" \t ", "", "", "", ""},
      {" \ta b\t ", "a b", "a b", "a b", " \ta b"},
      {"\r\n x \r\n", "\r\n x \r\n", "x", "x", "\r\n x \r\n"},
      {"\x01\f x\x7f\x01", "\x01\f x\x7f\x01", "\x01\f x\x7f\x01", "x\x7f", "\x01\f x\x7f\x01"},
      {"\0 x"sv, "\0 x"sv, "\0 x"sv, "x", "\0 x"sv},
      {"\xA0\xFF", "\xA0\xFF", "\xA0\xFF", "\xA0\xFF", "\xA0\xFF"},  // OEM letters stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(TrimBlanks(c.text), c.blanks);
    EXPECT_EQ(TrimBlanksAndLineEnds(c.text), c.lineEnds);
    EXPECT_EQ(TrimControlsAndBlanks(c.text), c.controls);
    EXPECT_EQ(TrimTrailingBlanks(c.text), c.trailing);
  }
}

TEST(Ascii, OnlyAsciiLettersCompareWithoutCase) {
  EXPECT_TRUE(SameAsciiIgnoringCase("Interface", "iNTERFACE"));
  EXPECT_TRUE(SameAsciiIgnoringCase("use#9", "USE#9"));
  EXPECT_FALSE(SameAsciiIgnoringCase("Keep$", "Keep4"));
  EXPECT_FALSE(SameAsciiIgnoringCase("a", "ab"));
  EXPECT_FALSE(SameAsciiIgnoringCase("\x80", "\xA0"));  // CP866 capital and small A
  EXPECT_FALSE(SameAsciiIgnoringCase("\xC4", "\xE4"));  // Latin-1 capital and small A umlaut
  EXPECT_FALSE(SameAsciiIgnoringCase("[", "{"));        // 0x5B is 0x7B less 32, not a letter
}

}  // namespace
}  // namespace tv
