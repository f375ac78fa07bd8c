// What a save would change, shown before it is made: for each file a save writes, a unified
// diff of the file on disk against the text the save would write now. It writes nothing and
// leaves the store and the history as they were.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ops/save.h"

namespace tv::ops {

struct FileReview {
  FileSide side = FileSide::Squish;
  std::string path;
  std::string diff;  // empty: the file already holds what the save would write
};

// The files the save command `what` writes, in its order.
std::vector<FileReview> ReviewSave(Session& s, SaveWhat what);
// The files of `sides`, as a save that corrects the groups first when `correctGroups` (one that
// writes sqafix.cfg) would write them.
std::vector<FileReview> ReviewFiles(Session& s, const std::vector<FileSide>& sides,
                                    bool correctGroups);

// The unified diff of two whole texts (lines end at LF), three lines of context, headed by
// "--- <fromName>" and "+++ <toName>"; each hunk's header names the areas and links of the
// lines it changes. Empty when the texts are equal.
std::string UnifiedDiff(std::string_view before, std::string_view after,
                        const std::string& fromName, const std::string& toName);

}  // namespace tv::ops
