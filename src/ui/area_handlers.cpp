/*
 * Carries out the menu commands on whole areas by turning grid rows and typed answers into calls
 * of ops. A handler takes the session from g, gathers what it needs from StringGrid1 or the
 * platform's dialogs, and hands the result of the ops call to g.Apply; Deleteptbase1Click speaks
 * the collected messages instead. Rows pass through AreasGrid::AreaOf on the way, because ops
 * counts areas from 0 while row 0 is the header. The handlers that work on the current row or the
 * selection do nothing unless the areas page shows.
 */
#include "ui/area_handlers.h"

#include "ops/area_commands.h"
#include "sys/ascii.h"
#include "sys/file_read.h"

namespace tv {
namespace {

bool OnAreasPage(const MainGrids& g) { return g.ActivePage() == Page::Areas; }

// Asks until the answer will do (`refusal` gives "" for it) or the operator cancels; each
// refused answer is shown and offered again for correction.
template <class Refusal>
std::optional<std::string> AskUntilTaken(Session& s, const std::string& caption,
                                         const std::string& prompt, std::string initial,
                                         const Refusal& refusal) {
  for (;;) {
    std::optional<std::string> answer = s.platform.InputBox(caption, prompt, initial, false);
    if (!answer) return std::nullopt;
    const std::string why = refusal(*answer);
    // An empty reason is the only way to an accepted answer, so a refusal that lets blank input
    // through must leave the caller to deal with it, as CreateareaClick does with the tag.
    if (why.empty()) return answer;
    s.platform.ShowMessage(why);
    initial = *answer;
  }
}

// The area of the current row of the areas grid, when the areas page shows and the row is one.
std::optional<int> CurrentArea(const MainGrids& g) {
  if (!OnAreasPage(g)) return std::nullopt;
  const int row = g.StringGrid1.Current().Row;
  // Without this test the header would give area -1 and the empty last row an index one past the
  // end.
  if (!g.StringGrid1.AreaAt(row)) return std::nullopt;
  return AreasGrid::AreaOf(row);
}

// The areas of the selection's rows, clamped to the areas.
std::optional<ops::AreaSpan> SelectedAreas(const MainGrids& g) {
  const GridRect sel = g.StringGrid1.Selection();
  const int n = g.StringGrid1.AreaRows();
  // With 5 areas, a selection of rows 0 to 6 is cut to 1 to 5 and gives areas 0 to 4. A selection
  // of row 6 alone leaves first 6 above last 5, so there is no span.
  const int first = std::max(sel.Top, 1), last = std::min(sel.Bottom, n);
  if (first > last) return std::nullopt;
  return ops::AreaSpan{AreasGrid::AreaOf(first), AreasGrid::AreaOf(last)};
}

}  // namespace

std::string DeleteAreasQuestion(int areas) {
  return "Delete " + std::to_string(areas) +
         " echoarea(s)?\rTheir message bases are deleted when squish.cfg is saved without them.";
}

std::string DeletePassthruBasesQuestion(int areas) {
  return "Delete the message bases (.sqd, .sqi, .sql) of " + std::to_string(areas) +
         " passthru echoarea(s) now?\rThe areas stay; the files cannot be brought back.";
}

void CreateareaClick(MainGrids& g) {
  Session& s = g.session();
  ops::NewArea area;
  const std::optional<std::string> tag =
      AskUntilTaken(s, "Create new area", "Enter areatag:", "", [&](const std::string& t) {
        const std::string upper = UpperAscii(TrimBlanks(t));
        // A blank tag is let through here to end the loop without a message; the test after the
        // loop then drops the whole creation.
        return upper.empty() ? std::string() : ops::NewTagRefusal(s, upper);
      });
  if (!tag || UpperAscii(TrimBlanks(*tag)).empty()) return;
  // The tag is stored in the trimmed upper-case form, the one NewTagRefusal has judged.
  area.tag = UpperAscii(TrimBlanks(*tag));
  const std::string caption = "Create new area: " + area.tag;
  const std::optional<std::string> path = AskUntilTaken(
      s, caption, "Enter areabase's path and name:", ops::DefaultAreaPath(s.store),
      [&](const std::string& p) { return ops::NewPathRefusal(s, std::string(TrimBlanks(p))); });
  if (!path) return;
  area.path = *path;
  // The group is asked once, with no refusal check here; cancelling still abandons the creation.
  const std::optional<std::string> group =
      s.platform.InputBox(caption, "Enter area's group:", "A", false);
  if (!group) return;
  area.group = *group;
  // Cancelling this last question does not stop the creation, unlike the ones before: the area
  // goes to CreateArea with no description set.
  area.description = AskUntilTaken(
      s, caption, "Enter area's description:", "No Description",
      [&](const std::string& d) { return ops::DescriptionRefusal(s, std::string(TrimBlanks(d))); });
  // WritetoGrid sizes the tag column from TagWidth, so it is raised before Apply brings the grids
  // up to date. The max keeps a short tag from narrowing the column.
  g.widths.TagWidth = std::max(g.widths.TagWidth, g.widths.grid.Width(area.tag));
  g.Apply(ops::CreateArea(s, g.history, area));
}

void Delete2Click(MainGrids& g) {
  if (!OnAreasPage(g)) return;
  Session& s = g.session();
  const std::optional<ops::AreaSpan> areas = SelectedAreas(g);
  if (!areas) {
    g.Apply(ops::DeleteAreas(s, g.history, {0, -1}));  // logs the empty deletion
    return;
  }
  // Both ends of the span count: rows 2 to 4 are areas 1 to 3, and 3 - 1 + 1 asks about 3 areas.
  if (s.platform.Confirm(DeleteAreasQuestion(areas->last - areas->first + 1), false) != Answer::Yes)
    return;
  g.Apply(ops::DeleteAreas(s, g.history, *areas));
}

void deletearealistClick(MainGrids& g) {
  Session& s = g.session();
  const std::optional<std::string> path =
      s.platform.OpenFileDialog("Open Echoareas list", "All files (*.*)|*.*");
  // A cancelled dialog or a name with no file behind it ends quietly; a file that exists but
  // cannot be read is reported with the reason.
  if (!path || !FileExists(*path)) return;
  std::string text, why;
  if (!ReadWholeFile(*path, text, nullptr, &why)) {
    s.platform.ShowError("Cannot read " + *path + ": " + why);
    return;
  }
  std::vector<std::string> removed;
  const ops::Change c = ops::DeleteAreasByList(s, g.history, text, removed);
  // With no tag in `removed` there is nothing to show, so the grids, the page and the operator are
  // left alone.
  if (removed.empty()) return;
  g.Apply(c);
  if (g.ActivePage() == Page::Links) g.SetActivePage(Page::Areas);
  s.platform.ShowLongMessage(ops::DeletedByListText(removed));
}

void MoveAreaClick(MainGrids& g) {
  if (!OnAreasPage(g)) return;
  Session& s = g.session();
  const AreasGrid& grid = g.StringGrid1;
  const bool one = grid.Selection().Top == grid.Selection().Bottom;
  const std::string title =
      one ? "Move area " + grid.Cell(grid.Current().Row, 1) : std::string("Move group of areas");
  const std::optional<std::string> answer =
      s.platform.InputBox(title, "Enter position number:", "1", false);
  if (!answer) return;
  // A single selected row moves the current area; the branch below replaces the span when several
  // rows are selected.
  ops::AreaSpan span{AreasGrid::AreaOf(grid.Current().Row), AreasGrid::AreaOf(grid.Current().Row)};
  if (!one) {
    const GridRect sel = grid.Selection();
    // A selection that starts on the header has Top 0, which would become area -1; raising it to
    // row 1 starts the span at area 0.
    span = {AreasGrid::AreaOf(std::max(sel.Top, 1)), AreasGrid::AreaOf(sel.Bottom)};
  }
  g.Apply(ops::MoveAreas(s, g.history, span, *answer));
}

void EditDescription1Click(MainGrids& g) {
  const std::optional<int> area = CurrentArea(g);
  if (!area) return;
  Session& s = g.session();
  const AreasGrid& grid = g.StringGrid1;
  const std::optional<std::string> text =
      s.platform.InputBox("Edit echoarea description", "Enter Description",
                          grid.Cell(AreasGrid::RowOf(*area), grid.DescCol()), false);
  // This tests whether the box was cancelled, not whether the text is empty: an emptied box still
  // reaches EditDescription as an empty string.
  if (text) g.Apply(ops::EditDescription(s, g.history, *area, *text));
}

void EditGroup1Click(MainGrids& g) {
  const std::optional<int> area = CurrentArea(g);
  if (!area) return;
  Session& s = g.session();
  const AreasGrid& grid = g.StringGrid1;
  const std::optional<std::string> entry =
      s.platform.InputBox("Edit echoarea group", "Enter group letter",
                          grid.Cell(AreasGrid::RowOf(*area), grid.GroupCol()), false);
  // The entry goes on as typed, whatever its length, so taking a group letter from it is left to
  // EditGroup.
  if (entry) g.Apply(ops::EditGroup(s, g.history, *area, *entry));
}

void Deleteptbase1Click(MainGrids& g) {
  Session& s = g.session();
  int passthru = 0;
  for (const auto& a : s.store.AreaList) passthru += a->Passthru ? 1 : 0;
  // With no passthru area the question is skipped but the command still runs, so whatever it has
  // to say is still spoken.
  if (passthru > 0 &&
      s.platform.Confirm(DeletePassthruBasesQuestion(passthru), false) != Answer::Yes)
    return;
  Messages said;
  ops::DeletePassthruBases(s, said);
  Speak(s, said);
}

void StringGrid1DblClick(MainGrids& g) {
  const AreasGrid& grid = g.StringGrid1;
  const int col = grid.Current().Col;
  // The columns move with the number of link slots, so they are asked of the grid at each click.
  // The two handlers check the page and row again, which makes a double click on a heading do
  // nothing.
  if (col == grid.GroupCol())
    EditGroup1Click(g);
  else if (col == grid.DescCol())
    EditDescription1Click(g);
}

}  // namespace tv
