#include <gtest/gtest.h>

#include <cstdio>

#include "cli/console_platform.h"
#include "support/scripted_platform.h"

namespace tv {
namespace {

std::string Contents(std::FILE* f) {
  // Rewinding flushes what was written and allows the switch from writing to reading on the same
  // stream.
  std::rewind(f);
  std::string s;
  // c stays an int so that a 0xFF byte is not mistaken for EOF.
  for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
  return s;
}

TEST(ConsolePlatform, MessagesGoToTheirStreamsWithLineBreaks) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_TRUE(out && err);
  ConsolePlatform p(out, err);
  // Mixes lone CR, CR LF and LF: each must come out as one LF, with one more added after "end".
  p.ShowMessage("Usage:\rline two\r\nline three\nend");
  p.ShowError("Error open file /x/squish.cfg");
  EXPECT_EQ(Contents(out), "Usage:\nline two\nline three\nend\n");
  EXPECT_EQ(Contents(err), "Error open file /x/squish.cfg\n");
  std::fclose(out);
  std::fclose(err);

  // Batch mode never asks: every question is answered No, every dialog cancelled.
  EXPECT_EQ(p.Confirm("Save?", true), Answer::No);
  EXPECT_EQ(p.AskFileChanged("changed"), ChangedAnswer::Cancel);  // neither written nor read
  EXPECT_EQ(p.InputBox("c", "p", "i", false), std::nullopt);
  EXPECT_EQ(p.SaveFileDialog("t", "cfg", "All|*.*"), std::nullopt);
  EXPECT_EQ(p.OpenFileDialog("t", "All|*.*"), std::nullopt);
  EXPECT_FALSE(p.OpenUrl("http://example.org"));
  EXPECT_EQ(p.Launch("/nonexistent-dir/toss"), 3);  // started without a shell: path not found
  // Three characters at 7 units each give 21.
  EXPECT_EQ(p.TextWidth("abc", FontKind::Grid), 21);
  EXPECT_EQ(p.TextWidth("\xD0\x9F\xD1\x80", FontKind::Window), 14);  // two code points
}

TEST(ScriptedPlatform, QueuesAndRecords) {
  ScriptedPlatform p;
  p.answers = {Answer::Yes, Answer::Cancel};
  p.inputs = {"typed", std::nullopt};
  p.files = {"/tmp/a.lst"};
  EXPECT_EQ(p.Confirm("first?", true), Answer::Yes);
  EXPECT_EQ(p.Confirm("second?", true), Answer::Cancel);
  EXPECT_EQ(p.Confirm("third?", false), Answer::No);  // empty queue
  EXPECT_EQ(p.confirmations, (std::vector<std::string>{"first?", "second?", "third?"}));
  EXPECT_EQ(p.InputBox("c", "Tag:", "", false), "typed");
  // This takes the scripted nullopt, a cancel; the next call finds the queue empty and gets the
  // same result.
  EXPECT_EQ(p.InputBox("c", "Tag:", "", false), std::nullopt);
  EXPECT_EQ(p.InputBox("c", "Tag:", "", false), std::nullopt);
  // Both file dialogs draw on one queue, so saving uses up the only path and opening is cancelled.
  EXPECT_EQ(p.SaveFileDialog("Save as", "cfg", ""), "/tmp/a.lst");
  EXPECT_EQ(p.OpenFileDialog("Open", ""), std::nullopt);
  p.ShowMessage("m");
  p.ShowError("e");
  p.SetClipboard("clip");
  EXPECT_EQ(p.Launch("toss.bat"), 0);
  p.launchResult = 2;
  EXPECT_EQ(p.Launch("toss.bat"), 2);
  EXPECT_EQ(p.messages, std::vector<std::string>{"m"});
  EXPECT_EQ(p.errors, std::vector<std::string>{"e"});
  EXPECT_EQ(p.clipboard, std::vector<std::string>{"clip"});
  EXPECT_EQ(p.launched, (std::vector<std::string>{"toss.bat", "toss.bat"}));
  // Three bytes but two code points, so 2 * 7 = 14.
  EXPECT_EQ(p.TextWidth("\xD0\x9F!", FontKind::GridBold), 14);

  // Options: each answer edits the values shown and says OK; an empty queue cancels.
  p.optionAnswers.push_back([](Settings& v) {
    v.AutoWidth = true;
    return true;
  });
  p.optionAnswers.push_back([](Settings&) { return false; });
  Settings shown;
  const std::optional<Settings> first = p.OptionsDialog(shown, "/x/tallivar.ini");
  // Stops the test here if the dialog was cancelled, before first is dereferenced.
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->AutoWidth);
  EXPECT_EQ(p.OptionsDialog(shown, "/x/tallivar.ini"), std::nullopt);
  EXPECT_EQ(p.OptionsDialog(shown, "/x/tallivar.ini"), std::nullopt);
  // Cancelled dialogs are recorded too: one accepted, one refused, one with no answer queued.
  EXPECT_EQ(p.optionsShown.size(), 3u);
  EXPECT_EQ(p.optionsFiles.back(), "/x/tallivar.ini");
}

}  // namespace
}  // namespace tv
