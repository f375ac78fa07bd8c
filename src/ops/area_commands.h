// The commands that work on whole echo areas: create, delete (with their message bases, once a
// save has dropped them), delete by list, move, describe, regroup, and the deletion of the
// passthru areas' bases. Each takes the operator's answers as typed (UTF-8), checks them,
// converts what the files hold in the OEM page, and makes its change as one command of the
// history.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/message.h"
#include "ops/change.h"
#include "ops/history.h"

namespace tv::ops {

// The message-base files an area deletion takes with it: the area's path with each of these.
inline const std::vector<std::string>& AreaBaseExtensions() {
  static const std::vector<std::string> exts = {".sqb", ".sqd", ".sqi", ".sql", ".sqp"};
  return exts;
}

// --- Create new area ------------------------------------------------------------------------

// Why `tag` (as it will be stored: trimmed, upper case) cannot name a new area: an area has it
// already (the tosser merges lines of one tag into one area), it holds a blank, a TAB or ';'
// (the line would split or turn into a comment), it runs to 64 characters or more (the tosser's
// word buffer), or the OEM page lacks one of its characters. Empty when it will do.
std::string NewTagRefusal(const Session& s, const std::string& tag);
// The same for the message base's path and name (trimmed); also refused when empty.
std::string NewPathRefusal(const Session& s, const std::string& path);
// Why a description typed in UTF-8 cannot be stored: the OEM page lacks one of its characters.
std::string DescriptionRefusal(const Session& s, const std::string& text);

// The answers of "Create new area": the tag, the path, the group entry (its first letter, else
// A) and the description (nullopt: the box was cancelled; the area gets an empty one).
struct NewArea {
  std::string tag = {};
  std::string path = {};
  std::string group = "A";
  std::optional<std::string> description = {};
};
// The path the path box starts with: the directory of the first area's path.
std::string DefaultAreaPath(const Store& st);
// Appends the area (CreateareaClick) with the storage defaults of sqafix.cfg's NEWAREAFLAGS, or
// "-$" without them. An empty tag does nothing; a refused answer changes nothing.
Outcome CreateArea(Session& s, History& h, const NewArea& area);

// --- Delete ---------------------------------------------------------------------------------

// The areas first..last removed (Delete2Click), logged "Delete echoarea(a) " + each tag and a
// blank, the last area first. Their message-base files are deleted by the save of squish.cfg
// that drops them (SaveFile), unless the deletion is undone first.
Change DeleteAreas(Session& s, History& h, AreaSpan areas);
// The same for any areas (indices into AreaList), logged from the last to the first.
Change DeleteAreasAt(Session& s, History& h, std::vector<int> areas);
// The areas an area-manager unsubscribe list names ("-TAG", a blank and a comment after it),
// each logged "Delete area <tag> by list"; their bases stay. `removed` gets the tags removed.
Change DeleteAreasByList(Session& s, History& h, std::string_view list,
                         std::vector<std::string>& removed);
// The message shown after it: the tags, each followed by a blank, a CR and "was deleted".
std::string DeletedByListText(const std::vector<std::string>& removed);

// Deletes the .sqd, .sqi and .sql files of every passthru area (Deleteptbase1Click); the areas
// stay. What cannot be deleted goes to `said` as a warning. Changes nothing in the store.
void DeletePassthruBases(Session& s, Messages& said);

// --- Move -----------------------------------------------------------------------------------

// The text of the conversion error of a position that is no whole number.
std::string NotANumberText(const std::string& text);
// Moves the areas first..last to the 1-based position `answer` (MoveAreaClick), clamped to the
// list; a block keeps its inner order and ends at the target. One area is logged "Move area
// <tag> from <i> to <j> position", a block is not.
Outcome MoveAreas(Session& s, History& h, AreaSpan areas, const std::string& answer);

// --- Describe and regroup -------------------------------------------------------------------

// The area's description becomes `text` as typed, converted to the OEM page
// (EditDescription1Click); logged "Change description to <text> in area <tag>".
Outcome EditDescription(Session& s, History& h, int area, const std::string& text);
// The area's group becomes the first character of `entry` in upper case when that is a letter
// (EditGroup1Click; anything else changes nothing); logged "Change group to <g> in area <tag>".
Change EditGroup(Session& s, History& h, int area, const std::string& entry);

}  // namespace tv::ops
