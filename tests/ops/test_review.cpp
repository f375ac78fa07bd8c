// The review of a save: the unified diff of each file on disk against what the save would write,
// with the store, the history and the files left as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ops/review.h"
#include "support/ops_env.h"

namespace {

using tv::ops::UnifiedDiff;

TEST(Review, UnifiedDiffOfTexts) {
  struct Case {
    const char* name;
    std::string before, after, diff;  // the diff without its two header lines
  };
  const std::string ten = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n";
  const std::vector<Case> cases = {
      {"equal texts", ten, ten, ""},
      {"one line in the middle, three of context", ten, "1\n2\n3\n4\n5\nsix\n7\n8\n9\n10\n",
       "@@ -3,7 +3,7 @@\n 3\n 4\n 5\n-6\n+six\n 7\n 8\n 9\n"},
      {"a line put first", "a\nb\n", "new\na\nb\n", "@@ -1,2 +1,3 @@\n+new\n a\n b\n"},
      {"the last line taken", "a\nb\n", "a\n", "@@ -1,2 +1,1 @@\n a\n-b\n"},
      {"into an empty file", "", "a\n", "@@ -0,0 +1,1 @@\n+a\n"},
      {"the last line loses its LF", "a\nb\n", "a\nb",
       "@@ -1,2 +1,2 @@\n a\n-b\n+b\n\\ No newline at end of file\n"},
      {"changes far apart make two hunks", ten + ten, "one\n" + ten.substr(2) + ten.substr(0, 18) + "ten\n",
       "@@ -1,4 +1,4 @@\n-1\n+one\n 2\n 3\n 4\n@@ -17,4 +17,4 @@\n 7\n 8\n 9\n-10\n+ten\n"},
      {"areas and links are named",
       "Address 1:1/1\nEchoArea A p 1:1/2\nNode 1:1/2 pw A\n",
       "Address 1:1/1\nEchoArea A p -x1:1/2 1:1/2\nNode 1:1/2 pw a\n",
       "@@ -1,3 +1,3 @@ A, 1:1/2\n Address 1:1/1\n-EchoArea A p 1:1/2\n-Node 1:1/2 pw A\n"
       "+EchoArea A p -x1:1/2 1:1/2\n+Node 1:1/2 pw a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string d = UnifiedDiff(c.before, c.after, "old", "new");
    EXPECT_EQ(d, c.diff.empty() ? "" : "--- old\n+++ new\n" + c.diff);
  }
}

// After a save the files hold what the program writes; one read-only mark then gives a diff of
// that one area's line, and the review changes nothing.
TEST(Review, OneMarkOneLine) {
  tvtest::OpsEnv e;
  ASSERT_TRUE(tv::ops::Save(e.s, e.h, tv::ops::SaveWhat::Both, e.said).ok());
  const std::string squish = tvtest::ReadFile(e.dir / "squish.cfg");
  const int zeta = e.Area("ZETA");
  tv::ops::ToggleReadOnly(e.s, e.h, {zeta, 0});
  const std::string bytes = e.Bytes();
  const std::vector<tv::ops::FileReview> r = tv::ops::ReviewSave(e.s, tv::ops::SaveWhat::Both);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].path, e.dir / "squish.cfg");
  int minus = 0, plus = 0;
  for (size_t at = 0; (at = r[0].diff.find('\n', at)) != std::string::npos && ++at < r[0].diff.size();) {
    minus += r[0].diff[at] == '-' && r[0].diff.compare(at, 3, "---") != 0;
    plus += r[0].diff[at] == '+' && r[0].diff.compare(at, 3, "+++") != 0;
  }
  EXPECT_EQ(minus, 1) << r[0].diff;
  EXPECT_EQ(plus, 1) << r[0].diff;
  EXPECT_NE(r[0].diff.find(" @@ ZETA\n"), std::string::npos) << r[0].diff;
  EXPECT_EQ(r[1].diff, "");  // sqafix.cfg holds what it would get
  EXPECT_EQ(tvtest::ReadFile(e.dir / "squish.cfg"), squish);
  EXPECT_EQ(e.Bytes(), bytes);
  EXPECT_TRUE(e.s.store.SquishChanged);
  EXPECT_TRUE(e.h.CanUndo());
}

// The groups a save of sqafix.cfg would give first are in the texts, not in the store.
TEST(Review, GroupCorrectionsShownNotMade) {
  tvtest::OpsEnv e;
  const int empty = e.Area("EMPTY");
  e.s.store.Area(empty).Group = ' ';
  e.s.store.Area(empty).HasGroupFlag = 1;  // squish.cfg names the group too
  std::vector<tv::ops::FileReview> r = tv::ops::ReviewSave(e.s, tv::ops::SaveWhat::Both);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_NE(r[0].diff.find("-$gA"), std::string::npos) << r[0].diff;
  // A save of squish.cfg alone makes no corrections.
  r = tv::ops::ReviewSave(e.s, tv::ops::SaveWhat::Squish);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].diff.find("-$gA"), std::string::npos) << r[0].diff;
  EXPECT_EQ(e.s.store.Area(empty).Group, ' ');
  EXPECT_FALSE(e.h.CanUndo());
}

}  // namespace
