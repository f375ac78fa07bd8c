#include <gtest/gtest.h>
#include <iconv.h>

#include "core/codepage.h"

namespace tv {
namespace {

TEST(CodePage, EveryCp866ByteRoundTrips) {
  CodePage cp;
  EXPECT_EQ(cp.OemName(), "CP866");
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  std::string utf8 = cp.OemToUtf8(all);
  EXPECT_EQ(utf8.find('?', 0x40), std::string::npos);  // no byte was lost on the way
  EXPECT_EQ(cp.Utf8ToOem(utf8), all);
  for (int i = 0; i < 256; ++i) {
    std::string one(1, static_cast<char>(i));
    EXPECT_EQ(cp.Utf8ToOem(cp.OemToUtf8(one)), one) << i;
  }
}

TEST(CodePage, KnownCharactersAndReplacements) {
  CodePage cp;
  struct Case {
    std::string utf8, oem;
  };
  const Case cases[] = {
      {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\x8F\xE0\xA8\xA2\xA5\xE2"},  // Привет
      {"\xD0\x81\xD1\x91", "\xF0\xF1"},                                                  // Ёё
      {"a\xE2\x82\xAC"
       "b",
       "a?b"},                      // € is not in CP866
      {"\xF0\x9F\x98\x80!", "?!"},  // nor an emoji: one '?' for the whole character
      {"x\xFFy", "x?y"},            // an invalid byte
      {"x\xD0", "x?"},              // a sequence cut short at the end
      {"x\xE2\x82y", "x?y"},        // a sequence cut short inside the text
  };
  for (const Case& c : cases) EXPECT_EQ(cp.Utf8ToOem(c.utf8), c.oem) << c.utf8;
  EXPECT_EQ(cp.OemToUtf8("\x8F\xE0\xA8\xA2\xA5\xE2"),
            "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
  EXPECT_EQ(cp.OemToUtf8(""), "");
  std::string big(100000, '\xA0');  // grows past the first buffer
  EXPECT_EQ(cp.Utf8ToOem(cp.OemToUtf8(big)), big);
}

TEST(CodePage, Reopen) {
  CodePage cp;
  EXPECT_FALSE(cp.Reopen("NO-SUCH-PAGE"));
  EXPECT_EQ(cp.OemName(), "CP866");
  ASSERT_TRUE(cp.Reopen("CP437"));
  EXPECT_EQ(cp.OemName(), "CP437");
  EXPECT_EQ(cp.OemToUtf8("\x81"), "\xC3\xBC");  // ü in CP437
  EXPECT_EQ(cp.Utf8ToOem("\xD0\x9F"), "?");     // Cyrillic is not in CP437
  CodePage fallback("NO-SUCH-PAGE");
  EXPECT_EQ(fallback.OemName(), "CP866");
}

// Pages of one byte per character are converted by a table; it must give what iconv gives
// byte by byte (a byte the page lacks becomes '?'), and a page of longer sequences must still
// be converted whole.
TEST(CodePage, TableAgreesWithIconv) {
  for (const char* page : {"CP866", "CP437", "KOI8-R", "CP1251", "ISO-8859-8"}) {
    CodePage cp(page);
    ASSERT_EQ(cp.OemName(), page);
    iconv_t cd = iconv_open("UTF-8", page);
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string all, expected;
    for (int i = 0; i < 256; ++i) {
      char in = static_cast<char>(i);
      char* src = &in;
      size_t srcLeft = 1;
      char buf[8];
      char* dst = buf;
      size_t dstLeft = sizeof buf;
      const bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1);
      all += in;
      expected += ok ? std::string(buf, sizeof buf - dstLeft) : std::string("?");
    }
    iconv_close(cd);
    EXPECT_EQ(cp.OemToUtf8(all), expected) << page;
  }
  CodePage sjis("SHIFT_JIS");
  ASSERT_EQ(sjis.OemName(), "SHIFT_JIS");
  EXPECT_EQ(sjis.OemToUtf8("a\x82\xA0"
                           "b"),
            "a\xE3\x81\x82"
            "b");  // a, hiragana A, b
}

}  // namespace
}  // namespace tv
