// The bulk commands: passthru and read-only, links added and removed, areas deleted and purge
// values set, on every area of chosen groups or every area whose tag matches a substring
// expression, and the area lists. Each takes the choices as read from its dialogs (or from the
// command line) and makes its change as one command of the history, however many areas it
// touches; its undo holds what it changed, not a copy of the store.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "ops/change.h"
#include "ops/history.h"
#include "ops/link_commands.h"

namespace tv::ops {

extern const char kNoLinksSelected[];
extern const char kMustEnterSubstring[];

// The areas a bulk command works on: those of the chosen group letters, or those whose tag
// matches a substring expression.
struct AreaChoice {
  bool byGroups = false;
  std::array<uint8_t, 26> groups{};  // by groups: the letters chosen
  bool all = false;                  // by groups: "All Groups" was ticked
  std::string expression;            // by substring: in upper case
};
// A group dialog's boxes read as a choice: "All Groups" gives every group in use (a choice even
// when no group is), else the ticked boxes; nullopt when nothing was chosen.
std::optional<AreaChoice> ReadGroupChoice(const Store& st, const GroupBoxes& boxes);
// Letters of a command line ("AB") as a choice of groups.
std::optional<AreaChoice> GroupChoiceOfLetters(std::string_view letters);
// A substring box's text as a choice; nullopt when it is empty.
std::optional<AreaChoice> ReadSubstring(const std::string& text);
// How the log names a group choice: "All", or the letters between double quotes ("ABD").
std::string GroupChoiceLabel(const AreaChoice& c);
// The areas of the choice, in AreaList order; an area with no group letter is never in a group
// choice.
std::vector<int> ChosenAreas(Session& s, const AreaChoice& c);

// The links a bulk command works on: every link, or the ones ticked (in LinkList order).
struct LinkChoice {
  bool all = false;
  std::vector<TFidoAddr> links;
};

// Passthru of the chosen areas set, cleared or toggled (Passthru3Click, Passthru4Click). The
// group version logs the request ("Set passthru on <label> group(s)") whether or not anything
// changes; the substring version logs "Set passthru on substring "<expression>"" only when
// something did.
Change BulkPassthru(Session& s, History& h, FlagMode mode, const AreaChoice& areas);
// The read-only marks of the chosen links' subscriptions in the chosen areas (ReadOnly3Click,
// ReadOnly4Click). The group version also gives the links read-only (Set) or full (Clear)
// access to the chosen groups they have access to, so that sqafix.cfg says what squish.cfg
// does; log lines as the menu commands write them.
Change BulkReadOnly(Session& s, History& h, FlagMode mode, const AreaChoice& areas,
                    const LinkChoice& links);
// Whether a link added to the area by a bulk command gets a read-only subscription: by the
// link's access to the area's group, or, for a link of all groups, by the default node groups.
bool BulkJoinsReadOnly(const Store& st, const TAreaRec& area, const TFidoAddr& link);
// The chosen links subscribed to (`add`) or unsubscribed from every chosen area
// (AddRemove1Click, AddDeletelink1Click), each area's list made in one pass.
Change BulkLinks(Session& s, History& h, bool add, const AreaChoice& areas,
                 const LinkChoice& links);
// The chosen areas deleted (deleteentiregroupClick, Deleteentiregroups1Click); their .sqb,
// .sqd, .sqi and .sql files go with the save of squish.cfg that drops them.
Change BulkDeleteAreas(Session& s, History& h, const AreaChoice& areas);
// The message-base files a bulk deletion takes with its areas.
inline const std::vector<std::string>& BulkBaseExtensions() {
  static const std::vector<std::string> exts = {".sqb", ".sqd", ".sqi", ".sql"};
  return exts;
}

// --- Purge values -----------------------------------------------------------------------------

// The rows of the flags dialog (core/platform.h): -$s (SkipMsgs), -$m (MaxMsgs), -$d (MaxDays),
// each a box (0 clear: remove the value, 1 ticked: set it to the number of its text, 2 grey:
// leave it) and a text.
using PurgeRow = FlagRow;
using PurgeRows = FlagRows;
// The rows as the dialog starts for these areas: clear when none has the value, ticked when all
// have it, grey when some; ticked or grey show the value of the last area that has it.
PurgeRows PurgeRowsOf(const Store& st, const std::vector<int>& areas);
// The purge values of the areas as the rows say (EditAreaFlags1Click, 2, 3): a ticked row's
// number (a negative one counts as 0) in every area; a clear row's value removed, an area left
// with none of the three becoming a plain "-$" area. With `start` (the selection's command) a
// row that started ticked and still holds the number it showed changes nothing. Every ticked
// row's text is checked before anything changes: one that is no whole number refuses it all.
Outcome EditPurge(Session& s, History& h, const std::vector<int>& areas, const PurgeRows& rows,
                  const PurgeRows* start = nullptr);

}  // namespace tv::ops
