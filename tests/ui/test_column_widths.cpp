// The columns' widths are found by the window from the texts, with few measurements: each
// character once for the estimates, and only the few widest texts whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/session.h"
#include "support/scripted_platform.h"
#include "support/testutil.h"
#include "ui/main_grids.h"

namespace {

// Repeatable pseudo-random numbers below n.
class Numbers {
 public:
  explicit Numbers(unsigned seed) : seed_(seed) {}
  unsigned operator()(unsigned n) {
    seed_ = seed_ * 1103515245u + 12345u;
    return (seed_ >> 16) % n;
  }

 private:
  unsigned seed_;
};

// A proportional font with kerning: 'W' 12 pixels, 'i' 3, every other character 7; "AV" kerns
// by 4. Counts the measurements of texts (not of one character repeated, which the meter
// measures for its estimates).
class ProportionalPlatform : public tv::ScriptedPlatform {
 public:
  int TextWidth(std::string_view text, tv::FontKind) override {
    if (text.find_first_not_of(text.substr(0, 1)) != std::string_view::npos) ++texts;
    int w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      w += text[i] == 'W' ? 12 : text[i] == 'i' ? 3 : 7;
      if (i > 0 && text[i - 1] == 'A' && text[i] == 'V') w -= 4;
    }
    return w;
  }
  int texts = 0;
};

TEST(ColumnWidths, TheWidestTextIsFoundWithAFewMeasurements) {
  ProportionalPlatform p;
  tv::CodePage oem;
  tv::TextMeter meter(p, oem, tv::FontKind::Grid);
  tv::WidestText widest(meter);
  for (int i = 0; i < 5000; ++i) widest.Offer("RU.AREA." + std::to_string(i));  // 7 * 12 at most
  widest.Offer("iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii");  // many characters, narrow: 3 * 36
  widest.Offer("WWWWWWW");                               // few characters, wide: 84
  widest.Offer("AVAVAVAVAVAV");                          // by its characters 84, kerned 60
  EXPECT_EQ(widest.Width(), 108);
  EXPECT_LE(p.texts, 4);
  tv::WidestText none(meter);
  EXPECT_EQ(none.Width(), 0);
}

TEST(ColumnWidths, StartupWidthsComeFromTheTextsAsShown) {
  tvtest::TempDir dir;
  tv::ScriptedPlatform p;  // 7 pixels a character
  tv::Session s(p, dir / "t.ini");
  for (const char* tag : {"SHORT", "A.RATHER.LONG.TAG", "MID.TAG"}) {
    auto a = std::make_unique<tv::TAreaRec>();
    a->Tag = tag;
    s.store.AreaList.push_back(std::move(a));
  }
  // Five Cyrillic letters in CP866 are five characters on screen, not ten UTF-8 bytes.
  s.store.Startup.LongestDescs = {"\x8F\xE0\xA8\xA2\xA5", "ab"};
  auto link = std::make_unique<tv::TLinkRec>();
  link->Addr = tv::TAreaLink({2, 5020, 2160, 1});
  s.store.LinkList.Add(std::move(link));
  s.settings.PointZero = true;
  tv::ColumnWidths w(p, s.oem);
  w.FindStartup(s.store, s.settings.PointZero);
  EXPECT_EQ(w.TagWidth, 7 * 17);
  EXPECT_EQ(w.DescWidth, 7 * 5);
  EXPECT_EQ(w.LinkWidth, 7 * 13);  // "2:5020/2160.1"
  s.store.LinkList.Clear();
  w.FindStartup(s.store, true);
  EXPECT_EQ(w.LinkWidth, 60);  // the least it starts from
  w.AddLink("2:5020/1");
  EXPECT_EQ(w.LinkWidth, 60);
  w.AddLink("21:5020/12345.67");
  EXPECT_EQ(w.LinkWidth, 7 * 16);
}

// A hub's texts looked through in shares side by side give the widths of one pass: the
// start-up widths and both grids' AutoWidth columns, in a proportional font with kerning.
TEST(ColumnWidths, SharesGiveTheWidthsOfOnePass) {
  tvtest::TempDir dir;
  ProportionalPlatform p;
  tv::Session s(p, dir / "t.ini");
  s.settings.AutoWidth = true;
  s.store.MainAddr = {2, 5020, 1, 0};
  Numbers next(11);
  const std::string letters = "AVWiX.";
  for (int i = 0; i < 6000; ++i) {
    auto a = std::make_unique<tv::TAreaRec>();
    for (unsigned k = 3 + next(20); k > 0; --k) a->Tag += letters[next(6)];
    if (next(3) == 0) a->Description = a->Tag + a->Tag;
    for (unsigned k = next(8); k > 0; --k)
      a->Links.emplace_back(tv::TFidoAddr{2, static_cast<uint16_t>(5000 + next(90)),
                                          static_cast<uint16_t>(next(3000)), 0});
    s.store.AreaList.push_back(std::move(a));
  }
  s.store.DeriveMaxima();
  tv::AreasToLinks(s);
  auto widths = [&](size_t cpus) {
    const tvtest::ForcedCpus forced(cpus);
    tv::ColumnWidths w(p, s.oem);
    w.FindStartup(s.store, false);
    std::vector<int> all = {w.TagWidth, w.DescWidth, w.LinkWidth};
    tv::AreasGrid areas(s, w);
    areas.WritetoGrid();
    tv::LinksGrid links(s, w);
    links.WritetoGrid();
    for (const tv::GridState* g : std::vector<const tv::GridState*>{&areas, &links})
      for (int c = 0; c < g->ColCount(); ++c) all.push_back(g->ColWidth(c));
    return all;
  };
  const std::vector<int> one = widths(1);
  EXPECT_GT(one.size(), 10u);
  EXPECT_EQ(widths(4), one);
}

// Digits of different widths, so that an address's estimate depends on its numbers' digits.
class DigitsPlatform : public tv::ScriptedPlatform {
 public:
  int TextWidth(std::string_view text, tv::FontKind) override {
    int w = 0;
    for (char c : text)
      w += c == '1' ? 3 : c == '0' ? 11 : c == '.' ? 2 : c >= '2' && c <= '9' ? 7 : 5;
    return w;
  }
};

// AutoWidth fits each link column to the widest of its slots' texts as shown, in every
// address form and alone or in shares.
TEST(ColumnWidths, LinkColumnsFitTheirWidestSlot) {
  tvtest::TempDir dir;
  DigitsPlatform p;
  tv::Session s(p, dir / "t.ini");
  s.settings.AutoWidth = true;
  s.store.MainAddr = {2, 5020, 1, 0};
  Numbers next(7);
  const uint16_t numbers[] = {1, 11, 111, 1111, 11111, 10, 100, 1000, 10000, 2, 5020, 65535};
  for (int i = 0; i < 3000; ++i) {
    auto a = std::make_unique<tv::TAreaRec>();
    a->Tag = "AREA" + std::to_string(i);
    for (unsigned k = next(6); k > 0; --k)
      a->Links.emplace_back(
          tv::TFidoAddr{2, numbers[next(12)], numbers[next(12)],
                        static_cast<uint16_t>(next(3) == 0 ? numbers[next(12)] : 0)});
    std::sort(a->Links.begin(), a->Links.end(), tv::AddrLess);
    s.store.AreaList.push_back(std::move(a));
  }
  s.store.DeriveMaxima();
  for (int kind = 1; kind <= 4; ++kind)
    for (size_t cpus : {size_t{1}, size_t{4}}) {
      SCOPED_TRACE(kind * 10 + static_cast<int>(cpus));
      const tvtest::ForcedCpus forced(cpus);
      s.settings.AddressLengthS = kind;
      tv::ColumnWidths w(p, s.oem);
      tv::AreasGrid areas(s, w);
      areas.WritetoGrid();
      for (int c = 2; c < areas.ColCount() - 2; ++c) {
        int widest = p.TextWidth(areas.Cell(0, c), tv::FontKind::Window);
        for (int r = 1; r < areas.RowCount(); ++r)
          widest = std::max(widest, p.TextWidth(areas.Cell(r, c), tv::FontKind::Window));
        EXPECT_EQ(areas.ColWidth(c), 5 + widest) << c;
      }
    }
}

}  // namespace
