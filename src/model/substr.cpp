/*
 * Splits an expression at blanks and tabs into wanted and unwanted words, then tests tags against
 * both lists by plain, case-sensitive search.
 */
#include "model/substr.h"

namespace tv {

void SubstrMatcher::ParseSubstrExpr(std::string_view text) {
  includes_.clear();
  excludes_.clear();
  size_t i = 0;
  const size_t n = text.size();
  auto sep = [](char c) { return c == ' ' || c == '\t'; };
  while (i < n) {
    while (i < n && sep(text[i])) ++i;
    if (i >= n) break;
    size_t start = i;
    while (i < n && !sep(text[i])) ++i;
    std::string_view word = text.substr(start, i - start);
    // A lone "-" leaves an empty exclude word, which possubstr skips because it would be found in
    // every tag.
    if (word[0] == '-')
      excludes_.emplace_back(word.substr(1));
    else
      includes_.emplace_back(word);
  }
}

bool SubstrMatcher::possubstr(std::string_view tag) const {
  bool candidate = false;
  for (const auto& w : includes_) {
    if (w[0] == '*' || tag.find(w) != std::string_view::npos) {
      candidate = true;
      break;
    }
  }
  // An expression with only exclude words matches nothing.
  if (!candidate) return false;
  for (const auto& w : excludes_) {
    if (!w.empty() && tag.find(w) != std::string_view::npos) return false;
  }
  return true;
}

}  // namespace tv
