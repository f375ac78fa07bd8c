/*
 * Builds the text that describes the area or link at the current cell of the active grid, and
 * gives it to the platform to show. InfoText chooses the builder by the active page. Each builder
 * looks up its record from the current row and returns an empty string when there is none, which
 * ShowInfo turns into a fixed message. The builders only read the session, and most optional lines
 * are left out when their value is unset.
 */
#include "ui/info.h"

#include <algorithm>

namespace tv {
namespace {

constexpr char CR = '\r';

// Every item followed by one blank.
std::string Words(const TextList& items) {
  std::string out;
  for (const std::string& i : items) out += i + ' ';
  return out;
}

// The caller's text already ends in a CR, so the first one added here leaves a blank line before
// the notes.
void AppendLinkNotes(std::string& t, const Session& s, const TLinkRec& link) {
  if (!s.settings.ShowNote || link.Notes.empty()) return;
  t += CR;
  for (const std::string& note : link.Notes) t += "Note: " + note + CR;
}

std::string AreaInfo(const Session& s, const AreasGrid& grid) {
  const GridCoord at = grid.Current();
  const TAreaRec* a = grid.AreaAt(at.Row);
  if (!a) return {};
  std::string t = "Area: " + a->Tag + CR + "Group: " + a->Group + "       ";
  if (a->Passthru) t += "PassThru";
  t += CR;
  if (a->Description) t += "Description: " + s.oem.OemToUtf8(*a->Description) + CR;
  // A negative number means unset and drops the line, while zero is shown: MaxMsgs 0 gives "Max of
  // messages: 0".
  if (a->MaxMsgs >= 0) t += "Max of messages: " + std::to_string(a->MaxMsgs) + CR;
  if (a->SkipMsgs >= 0) t += "Skip first messages: " + std::to_string(a->SkipMsgs) + CR;
  if (a->MaxDays >= 0) t += "Days to keep: " + std::to_string(a->MaxDays) + CR;
  t += "Links: " + std::to_string(a->Links.size()) + CR;
  t += "Passive Links: " + std::to_string(a->PassiveLinks.size()) + CR;
  if (!a->SqaOptions.empty()) t += "SqaFix Flags: " + Words(a->SqaOptions) + CR;
  // Area notes are shown whatever ShowNote says.
  if (a->Notes && !a->Notes->empty()) t += std::string(1, CR) + "note: " + Words(*a->Notes) + CR;

  // The link of the current cell, its short screen forms completed from the main address.
  const TFidoAddr addr = ParseLink(grid.Cell(at.Row, at.Col), s.store.MainAddr);
  // Text that parses to no valid address is never looked up. That case and an address missing from
  // LinkList both end the text without a link part.
  const TLinkRec* link = addr.IsInvalid() ? nullptr : s.store.LinkList.Find(addr);
  if (link) {
    // The one-character string is needed: CR plus a literal would be pointer arithmetic, not
    // joined text.
    t += std::string(1, CR) + "Link: " + AddrFull(link->Addr, s.settings.PointZero) + CR +
         "Name: " + link->Name + CR;
    AppendLinkNotes(t, s, *link);
  }
  return t;
}

std::string LinkInfo(const Session& s, const LinksGrid& grid) {
  const TLinkRec* link = grid.LinkAt(grid.Current().Row);
  if (!link) return {};
  std::string t = "Link: " + AddrFull(link->Addr, s.settings.PointZero) + CR +
                  "Name: " + link->Name + CR +
                  "Psw: " + (link->Password.empty() ? "" : "********") + CR + "Groups: ";
  if (link->AllGroups) t += '*';
  // One entry per letter: 1 gives the capital, 2 the small letter, other values nothing. Groups[0]
  // = 1 and Groups[2] = 2 give "Ac", after the '*' if AllGroups is set.
  for (int g = 0; g < 26; ++g) {
    const uint8_t access = link->Groups[static_cast<size_t>(g)];
    if (access == 1) t += static_cast<char>('A' + g);
    if (access == 2) t += static_cast<char>('a' + g);
  }
  if (!link->Options.empty()) t += std::string(1, CR) + "Flags: " + Words(link->Options);
  t += std::string(1, CR) + "Linked areas: " + std::to_string(link->AreaIdx.size()) + CR;
  t += "R/O areas: " +
       std::to_string(std::count(link->AreaRO.begin(), link->AreaRO.end(), uint8_t{1})) + CR;
  AppendLinkNotes(t, s, *link);
  return t;
}

}  // namespace

std::string InfoText(const Session& s, const MainGrids& grids) {
  return grids.ActivePage() == Page::Links ? LinkInfo(s, grids.StringGrid2)
                                           : AreaInfo(s, grids.StringGrid1);
}

void ShowInfo(Session& s, const MainGrids& grids) {
  const std::string text = InfoText(s, grids);
  s.platform.ShowMessage(text.empty() ? "No Information" : text);
}

}  // namespace tv
