#include "ui/column_widths.h"

#include <algorithm>

#include "model/addr.h"
#include "sys/parallel.h"

namespace tv {
namespace {

bool HasHighBytes(std::string_view t) {
  return std::any_of(t.begin(), t.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

int TextMeter::Width(std::string_view text) {
  if (text.empty()) return 0;
  auto [it, added] = widths_.try_emplace(std::string(text), 0);
  if (added)
    it->second = platform_.TextWidth(HasHighBytes(text) ? oem_.OemToUtf8(text) : it->first, font_);
  return it->second;
}

static_assert(TextMeter::kUnit == 16, "CharAdvance16 gives sixteenths of a pixel");

int TextMeter::Estimate(std::string_view text) {
  int sum = 0;
  for (char c : text) {
    int32_t& w = chars_[static_cast<unsigned char>(c)];
    if (w < 0) {
      const std::string one(1, c);
      w = platform_.CharAdvance16(HasHighBytes(one) ? oem_.OemToUtf8(one) : one, font_);
    }
    sum += w;
  }
  return sum;
}

void TextMeter::PrepareEstimates() {
  for (int c = 0; c < 256; ++c) {
    const char one = static_cast<char>(c);
    Estimate(std::string_view(&one, 1));
  }
}

void WidestText::Offer(std::string_view text, int estimate) {
  if (text.empty()) return;
  if (!Wants(estimate)) return;
  size_t at = kept_;
  while (at > 0 && estimates_[at - 1] < estimate) --at;
  // A text offered again (a link in many rows of one column) takes no second place; the texts
  // of its estimate stand right before `at`.
  for (size_t k = at; k > 0 && estimates_[k - 1] == estimate; --k)
    if (texts_[k - 1] == text) return;
  if (kept_ < kKeep) ++kept_;
  for (size_t k = kept_ - 1; k > at; --k) {
    estimates_[k] = estimates_[k - 1];
    texts_[k] = std::move(texts_[k - 1]);
  }
  estimates_[at] = estimate;
  texts_[at].assign(text);
}

void WidestText::Merge(const WidestText& other) {
  for (size_t k = 0; k < other.kept_; ++k) Offer(other.texts_[k], other.estimates_[k]);
}

int WidestText::Width() const {
  // A text whose estimate is within a pixel of a width measured already is not measured: it
  // could be wider only by what kerning adds, a pixel at the most.
  int widest = 0;
  for (size_t k = 0; k < kept_ && estimates_[k] > (widest + 1) * TextMeter::kUnit; ++k)
    widest = std::max(widest, meter_->Width(texts_[k]));
  return widest;
}

ColumnScan::ColumnScan(TextMeter& meter, size_t shares, int columns)
    : columns_(static_cast<size_t>(std::max(columns, 0))),
      shares_(shares),
      texts_(shares * columns_, WidestText(meter)) {
  if (shares > 1) meter.PrepareEstimates();
}

int ColumnScan::Width(int col, std::string_view header) {
  WidestText& column = At(0, col);
  column.Offer(header);
  for (size_t share = 1; share < shares_; ++share) column.Merge(At(share, col));
  return column.Width();
}

void ColumnWidths::FindStartup(const Store& st, bool pointZero) {
  // The tags are ranked on this thread: a hub's 20,000 take about a millisecond, less than
  // waking the workers for them costs right before the window's first paint. Only a store
  // many times larger is ranked in shares side by side.
  const size_t n = st.AreaList.size();
  const size_t shares = n >= 400000 ? WorkerCount(8) : 1;
  ColumnScan tags(grid, shares, 1);
  RunSideBySide(shares, [&](size_t k) {
    for (size_t i = n * k / shares; i < n * (k + 1) / shares; ++i)
      tags.At(k, 0).Offer(st.AreaList[i]->Tag);
  });
  WidestText desc(grid), link(window);
  for (const std::string& d : st.Startup.LongestDescs) desc.Offer(d);
  char text[kAddrTextMax];
  for (int i = 0; i < st.LinkList.Count(); ++i) {
    const char* end = PutAddrFull(text, st.LinkList[i].Addr, pointZero);
    link.Offer(std::string_view(text, static_cast<size_t>(end - text)));
  }
  TagWidth = tags.Width(0, {});
  DescWidth = desc.Width();
  LinkWidth = std::max(60, link.Width());
}

}  // namespace tv
