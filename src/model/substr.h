// Substring expressions: words that a tag must contain (one beginning with '*' matches any
// tag) and words, written with a leading '-', that it must not contain.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tv {

class SubstrMatcher {
 public:
  // Replaces both word lists with those of `text` (callers upper-case it first).
  void ParseSubstrExpr(std::string_view text);
  // Does `tag` match the last parsed expression.
  bool possubstr(std::string_view tag) const;

  const std::vector<std::string>& SubstrIncludes() const { return includes_; }
  const std::vector<std::string>& SubstrExcludes() const { return excludes_; }

 private:
  std::vector<std::string> includes_;
  std::vector<std::string> excludes_;
};

}  // namespace tv
