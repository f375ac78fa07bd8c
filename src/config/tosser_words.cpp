// The words of squish.cfg's lines as the tosser takes them.
#include "config/tosser_words.h"

namespace tv {
namespace {

// The first word of `text` (split at blanks and TABs) longer than the tosser takes; empty when
// there is none.
std::string_view LongWord(std::string_view text) {
  size_t b = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ' ' && text[i] != '\t') continue;
    if (i - b > kMaxWordChars) return text.substr(b, i - b);
    b = i + 1;
  }
  return {};
}

}  // namespace

std::string LongWordOf(const TAreaRec& a) {
  for (std::string_view w : {std::string_view(a.Tag), std::string_view(a.Path)})
    if (!LongWord(w).empty()) return std::string(LongWord(w));
  if (a.HasDescFlag) {
    const std::string flag = "-$n\"" + a.Description.value_or("") + "\"";
    if (!LongWord(flag).empty()) return std::string(LongWord(flag));
  }
  for (const TextList* words : {&a.ExtraFlags, &a.BadWords})
    for (const std::string& w : *words)
      if (!LongWord(w).empty()) return std::string(LongWord(w));
  return {};
}

bool HasLongWord(const TAreaRec& a) {
  bool maybe = a.Tag.size() > kMaxWordChars || a.Path.size() > kMaxWordChars ||
               (a.HasDescFlag && (a.Description ? a.Description->size() : 0) + 5 > kMaxWordChars);
  for (const TextList* words : {&a.ExtraFlags, &a.BadWords})
    for (const std::string& w : *words) maybe = maybe || w.size() > kMaxWordChars;
  return maybe && !LongWordOf(a).empty();
}

int CountWords(std::string_view t) {
  int n = 0;
  bool in = false;
  for (char c : t) {
    bool blank = c == ' ' || c == '\t';
    if (!blank && !in) ++n;
    in = !blank;
  }
  return n;
}

}  // namespace tv
