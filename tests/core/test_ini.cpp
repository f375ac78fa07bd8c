#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "core/ini.h"
#include "support/testutil.h"

namespace tv {
namespace {

using tvtest::ReadFile;
using tvtest::TempDir;
using tvtest::WriteFile;

const char* const kSample =
    "; settings\n"
    "[Common]\n"
    "  Squish =  \"c:\\fido\\squish.cfg \"  \n"
    "Plain=  some text \t\n"
    "Empty=\n"
    "Quote=\"\n"
    "Bare\n"
    "Number= 42abc\n"
    "NotNum=x1\n"
    "Neg=-1\n"
    "# another comment\n"
    "\n"
    "[interface]\n"
    "ShowNote=1\n"
    "Plain=other\n"
    "[Common]\n"
    "Late=ignored, the first section of a name counts\n";

TEST(IniFile, ReadsWithProfileSemantics) {
  TempDir d;
  WriteFile(d / "t.ini", kSample);
  IniFile ini(d / "t.ini");
  struct Case {
    const char *section, *key;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"COMMON", "squish", "c:\\fido\\squish.cfg "},  // quotes removed, inner blank kept
      {"common", "PLAIN", "some text"},
      {"Interface", "plain", "other"},
      {"Common", "Empty", ""},
      {"Common", "Quote", "\""},  // a lone quote is no pair
      {"Common", "Bare", ""},
      {"Common", "Missing", std::nullopt},
      {"Nosection", "Plain", std::nullopt},
      {"Common", "Late", std::nullopt},
      {"Common", "; settings", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ini.Read(c.section, c.key), c.want) << c.key;

  EXPECT_EQ(ini.ReadString("Common", "Missing", "def"), "def");
  EXPECT_EQ(ini.ReadString("Common", "Empty", "def"), "");
  EXPECT_EQ(ini.ReadInteger("Common", "Number", 7), 42);
  EXPECT_EQ(ini.ReadInteger("Common", "NotNum", 7), 7);
  EXPECT_EQ(ini.ReadInteger("Common", "Neg", 7), -1);
  EXPECT_EQ(ini.ReadInteger("Common", "Missing", 7), 7);
  EXPECT_TRUE(ini.ReadBool("Interface", "ShowNote", false));
  EXPECT_TRUE(ini.ReadBool("Common", "Number", false));
  EXPECT_TRUE(ini.ReadBool("Common", "Missing", true));
  EXPECT_FALSE(ini.ReadBool("Common", "Missing", false));

  EXPECT_EQ(ini.ReadSectionKeys("COMMON"),
            (std::vector<std::string>{"Squish", "Plain", "Empty", "Quote", "Bare", "Number",
                                      "NotNum", "Neg"}));
  EXPECT_TRUE(ini.ReadSectionKeys("None").empty());
}

TEST(IniFile, EveryReadGoesToTheFile) {
  TempDir d;
  IniFile ini(d / "t.ini");
  EXPECT_EQ(ini.Read("A", "k"), std::nullopt);  // no file yet
  WriteFile(d / "t.ini", "[A]\nk=1\n");
  EXPECT_EQ(ini.Read("A", "k"), "1");
  WriteFile(d / "t.ini", "[A]\nk=2\n");
  EXPECT_EQ(ini.Read("A", "k"), "2");
}

TEST(IniFile, WritesChangeOnlyTheirLine) {
  struct Case {
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  };
  const Case cases[] = {
      // A new file.
      {nullptr, "COMMON", "Version", "v1", "[COMMON]\nVersion=v1\n"},
      // An existing key: the key as the file spells it, the rest of the file untouched.
      {"; c\n[common]\n  VERSION = old ; x\nOther=1\n", "COMMON", "version", "new",
       "; c\n[common]\n  VERSION =new\nOther=1\n"},
      // A new key goes to the end of its section, before the blank separator line.
      {"[A]\nx=1\n\n[B]\ny=2\n", "a", "z", "3", "[A]\nx=1\nz=3\n\n[B]\ny=2\n"},
      // ... and at the very end when its section is the last one without a final line end.
      {"[A]\nx=1\n[B]\ny=2", "B", "z", "3", "[A]\nx=1\n[B]\ny=2\nz=3\n"},
      // A new section goes to the end of the file.
      {"[A]\nx=1\n", "New", "k", "", "[A]\nx=1\n\n[New]\nk=\n"},
      // The file's own line end is kept, and so are the bytes of other lines.
      {"[A]\r\nx=1\r\n;\xA0\xE4\r\n", "A", "y", "2", "[A]\r\nx=1\r\n;\xA0\xE4\r\ny=2\r\n"},
      {"[A]\r\nx=1\r\n", "A", "x", "5", "[A]\r\nx=5\r\n"},
      // A bare key gets its value.
      {"[A]\nBare\n", "A", "bare", "v", "[A]\nBare=v\n"},
      // Empty section: the key goes right after the header.
      {"[A]\n[B]\n", "A", "k", "1", "[A]\nk=1\n[B]\n"},
  };
  for (const Case& c : cases) {
    TempDir d;
    if (c.before) WriteFile(d / "t.ini", c.before);
    IniFile ini(d / "t.ini");
    ASSERT_TRUE(ini.WriteString(c.section, c.key, c.value).ok());
    EXPECT_EQ(ReadFile(d / "t.ini"), c.after) << (c.before ? c.before : "(none)");
    EXPECT_EQ(ini.Read(c.section, c.key), c.value);
  }
}

// The C library's case under a Turkish locale with its Latin code page, where 'I' lowers to a
// dotless i and the page's capitals to its small letters: the locale installed, or built into
// `dir` from the system's locale sources (LOCPATH names `dir` while it is in force). Off when
// neither can be had. The locale and LOCPATH are restored when it goes.
class TurkishCType {
 public:
  explicit TurkishCType(const std::string& dir) : old_(std::setlocale(LC_CTYPE, nullptr)) {
    if (std::setlocale(LC_CTYPE, kName) != nullptr) return;
    if (!tvtest::Exists("/usr/bin/localedef") || !tvtest::Exists("/usr/share/i18n/locales/tr_TR"))
      return;
    tvtest::Run({"/usr/bin/localedef", "-i", "tr_TR", "-f", "ISO-8859-9", dir + "/" + kName}, dir);
    if (const char* was = std::getenv("LOCPATH")) oldLocPath_ = was;
    ::setenv("LOCPATH", dir.c_str(), 1);
    setLocPath_ = true;
    std::setlocale(LC_CTYPE, kName);
  }
  ~TurkishCType() {
    std::setlocale(LC_CTYPE, old_.c_str());
    if (!setLocPath_) return;
    if (oldLocPath_)
      ::setenv("LOCPATH", oldLocPath_->c_str(), 1);
    else
      ::unsetenv("LOCPATH");
  }
  TurkishCType(const TurkishCType&) = delete;
  TurkishCType& operator=(const TurkishCType&) = delete;
  bool on() const { return std::string(std::setlocale(LC_CTYPE, nullptr)) == kName; }

 private:
  static constexpr const char* kName = "tr_TR.ISO-8859-9";
  std::string old_;
  std::optional<std::string> oldLocPath_;
  bool setLocPath_ = false;
};

// Section and key names compare without the case of their ASCII letters only, whatever the
// locale: under a Turkish one "[interface]" is still the section Interface, and a letter of the
// OEM page is never another letter's capital.
TEST(IniFile, NamesCompareInAsciiWhateverTheLocale) {
  TempDir d;
  const auto check = [&] {
    WriteFile(d / "t.ini", "[interface]\nPOINTZERO=0\n[\xC4]\nK=1\n");
    IniFile ini(d / "t.ini");
    EXPECT_EQ(ini.Read("Interface", "PointZero"), "0");
    EXPECT_EQ(ini.Read("\xC4", "k"), "1");
    EXPECT_EQ(ini.Read("\xE4", "k"), std::nullopt);
    EXPECT_FALSE(ini.ReadBool("Interface", "PointZero", true));
    // A write finds the key as the file spells it, rather than adding a second section.
    ASSERT_TRUE(ini.WriteBool("INTERFACE", "pointzero", true).ok());
    EXPECT_EQ(ReadFile(d / "t.ini"), "[interface]\nPOINTZERO=1\n[\xC4]\nK=1\n");
  };
  check();
  TurkishCType turkish(d.path());
  if (!turkish.on()) GTEST_SKIP() << "no Turkish locale here, nor the sources to build one";
  check();
}

TEST(IniFile, NumbersAndBooleansAsText) {
  TempDir d;
  IniFile ini(d / "t.ini");
  ASSERT_TRUE(ini.WriteInteger("S", "n", -1).ok());
  ASSERT_TRUE(ini.WriteBool("S", "yes", true).ok());
  ASSERT_TRUE(ini.WriteBool("S", "no", false).ok());
  EXPECT_EQ(ReadFile(d / "t.ini"), "[S]\nn=-1\nyes=1\nno=0\n");
}

TEST(IniFile, WriteIntoMissingDirectoryFails) {
  TempDir d;
  IniFile ini(d / "no/such/t.ini");
  Status st = ini.WriteString("S", "k", "v");
  EXPECT_FALSE(st.ok());
  EXPECT_NE(st.message().find("t.ini"), std::string::npos) << st.message();
}

}  // namespace
}  // namespace tv
