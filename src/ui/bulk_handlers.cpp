#include "ui/bulk_handlers.h"

#include <algorithm>
#include <filesystem>

#include "config/writers.h"
#include "ops/area_commands.h"
#include "ops/bulk_commands.h"
#include "ui/area_handlers.h"

namespace tv {
namespace {

using Buttons = std::vector<std::pair<std::string, int>>;

// The operation buttons of the dialogs, with the result each gives (2 is Cancel).
Buttons ModeButtons(const std::string& what) {
  return {{"Set " + what, 3}, {"Clear " + what, 4}, {"Change " + what, 5}, {"Cancel", 2}};
}
const Buttons& AddDeleteButtons() {
  static const Buttons b = {{"Add Link", 3}, {"Delete Link", 4}, {"Cancel", 2}};
  return b;
}
const Buttons& DeleteButtons() {
  static const Buttons b = {{"Delete selected echo(s)", 1}, {"Cancel", 2}};
  return b;
}
const Buttons& OkCancel() {
  static const Buttons b = {{"Ok", 1}, {"Cancel", 2}};
  return b;
}

ops::FlagMode ModeOf(int result) {
  return result == 3 ? ops::FlagMode::Set : result == 4 ? ops::FlagMode::Clear : ops::FlagMode::Change;
}

// What the operator chose in the first dialog of a bulk command: the button and the areas.
struct Chosen {
  int result = 2;
  ops::AreaChoice areas;
};

// The group chooser offering every group in use, with the command's buttons. nullopt on
// Cancel, or (told) when no group was chosen.
std::optional<Chosen> AskGroupChoice(Session& s, const std::string& caption, const Buttons& b) {
  GroupDialog d;
  d.caption = caption;
  d.offered = s.store.GroupsUsed;
  d.buttons = b;
  const GroupAnswer a = s.platform.ChooseGroups(d);
  if (a.result == 2) return std::nullopt;
  std::optional<ops::AreaChoice> c = ops::ReadGroupChoice(s.store, a.boxes);
  if (!c) {
    s.platform.ShowMessage(ops::kNoGroupsSelected);
    return std::nullopt;
  }
  return Chosen{a.result, std::move(*c)};
}

// The substring box with the command's buttons. nullopt on Cancel, or (told) when the box was
// left empty.
std::optional<Chosen> AskSubstringChoice(Session& s, const std::string& caption,
                                         const Buttons& b) {
  TextDialog d;
  d.caption = caption;
  d.prompts = {""};
  d.buttons = b;
  const TextAnswer a = s.platform.AskTexts(d);
  if (a.result == 2) return std::nullopt;
  std::optional<ops::AreaChoice> c =
      ops::ReadSubstring(a.texts.empty() ? std::string() : s.oem.Utf8ToOem(a.texts[0]));
  if (!c) {
    s.platform.ShowMessage(ops::kMustEnterSubstring);
    return std::nullopt;
  }
  return Chosen{a.result, std::move(*c)};
}

// The link chooser. nullopt on Cancel, or (told) when no box was ticked.
std::optional<ops::LinkChoice> AskLinks(Session& s) {
  const LinkDialogAnswer a = s.platform.ChooseLinks(LinkChooser(s));
  if (a.result != 1) return std::nullopt;
  ops::LinkChoice c;
  c.all = a.all;
  if (!c.all) {
    std::vector<size_t> ticked = a.ticked;
    std::sort(ticked.begin(), ticked.end());
    ticked.erase(std::unique(ticked.begin(), ticked.end()), ticked.end());
    for (size_t i : ticked)
      if (i < static_cast<size_t>(s.store.LinkList.Count()))
        c.links.push_back(s.store.LinkList[static_cast<int>(i)].Addr.Addr());
  }
  if (!c.all && c.links.empty()) {
    s.platform.ShowMessage(ops::kNoLinksSelected);
    return std::nullopt;
  }
  return c;
}

// Leaves the links page after a command that changed the subscriptions or the areas (the links
// grid is rebuilt when its page is shown again).
void ApplyAndLeaveLinks(MainGrids& g, const ops::Outcome& o) {
  g.Apply(o);
  if (o.change().Any() && g.ActivePage() == Page::Links) g.SetActivePage(Page::Areas);
}

void Passthru(MainGrids& g, const std::optional<Chosen>& c) {
  if (c) g.Apply(ops::BulkPassthru(g.session(), g.history, ModeOf(c->result), c->areas));
}

void ReadOnly(MainGrids& g, const std::optional<Chosen>& c) {
  if (!c) return;
  Session& s = g.session();
  const std::optional<ops::LinkChoice> links = AskLinks(s);
  if (!links) return;
  ApplyAndLeaveLinks(g, ops::BulkReadOnly(s, g.history, ModeOf(c->result), c->areas, *links));
}

void AddDelete(MainGrids& g, const std::optional<Chosen>& c) {
  if (!c) return;
  Session& s = g.session();
  const std::optional<ops::LinkChoice> links = AskLinks(s);
  if (!links) return;
  ApplyAndLeaveLinks(g, ops::BulkLinks(s, g.history, c->result == 3, c->areas, *links));
}

// The bulk deletion, once the operator has agreed to lose that many areas. With none to lose
// it asks nothing (the group version still logs its request).
void DeleteAreas(MainGrids& g, const std::optional<Chosen>& c) {
  if (!c) return;
  Session& s = g.session();
  const size_t count = ops::ChosenAreas(s, c->areas).size();
  if (count > 0 &&
      s.platform.Confirm(DeleteAreasQuestion(static_cast<int>(count)), false) != Answer::Yes)
    return;
  ApplyAndLeaveLinks(g, ops::BulkDeleteAreas(s, g.history, c->areas));
}

// The flags dialog for the chosen areas, every row starting grey.
void EditFlagsOf(MainGrids& g, const std::optional<Chosen>& c) {
  if (!c) return;
  Session& s = g.session();
  const std::vector<int> areas = ops::ChosenAreas(s, c->areas);
  const std::optional<FlagRows> rows = s.platform.EditFlags("Edit echoarea flags", FlagRows{});
  if (rows) g.Apply(ops::EditPurge(s, g.history, areas, *rows));
}

// some.lst in the current directory: the chosen areas' tags between the typed texts. The status
// bar says where it went (the current directory of a program started from a menu is seldom
// where one looks); a failure is shown with the system's reason.
void WriteList(Session& s, const std::vector<int>& areas, const std::string& before,
               const std::string& after) {
  const std::string path = "some.lst";
  const Status st = WriteSomeLst(s, areas, s.oem.Utf8ToOem(before), s.oem.Utf8ToOem(after), path);
  if (!st.ok()) {
    s.platform.ShowError(st.message());
    return;
  }
  std::error_code ec;
  s.platform.ShowStatus(std::to_string(areas.size()) + " areas listed in " +
                        std::filesystem::absolute(path, ec).string());
}

}  // namespace

LinkDialog LinkChooser(const Session& s) {
  LinkDialog d;
  d.caption = "Choose Link(s)";
  d.buttons = OkCancel();
  const TLinkList& links = s.store.LinkList;
  d.links.reserve(static_cast<size_t>(links.Count()));
  for (int i = 0; i < links.Count(); ++i)
    d.links.emplace_back(AddrFull(links[i].Addr.Addr(), s.settings.PointZero), links[i].Name);
  return d;
}

void Passthru3Click(MainGrids& g) {
  Passthru(g, AskGroupChoice(g.session(), "Group passthru operation", ModeButtons("Passthru")));
}

void Passthru4Click(MainGrids& g) {
  Passthru(g, AskSubstringChoice(g.session(), "passthru operation for substring",
                                 ModeButtons("Passthru")));
}

void ReadOnly3Click(MainGrids& g) {
  ReadOnly(g, AskGroupChoice(g.session(), "Group ReadOnly operation", ModeButtons("R/O")));
}

void ReadOnly4Click(MainGrids& g) {
  ReadOnly(g,
           AskSubstringChoice(g.session(), "ReadOnly operation for substring", ModeButtons("R/O")));
}

void AddRemove1Click(MainGrids& g) {
  AddDelete(g, AskGroupChoice(g.session(), "Group Add/Delete Link operation", AddDeleteButtons()));
}

void AddDeletelink1Click(MainGrids& g) {
  AddDelete(g, AskSubstringChoice(g.session(), "Add/Delete Link operation for substring",
                                  AddDeleteButtons()));
}

void deleteentiregroupClick(MainGrids& g) {
  DeleteAreas(g, AskGroupChoice(g.session(), "Delete entire group(s) of echoareas",
                                DeleteButtons()));
}

void Deleteentiregroups1Click(MainGrids& g) {
  DeleteAreas(g, AskSubstringChoice(g.session(), "Delete echoareas for substring",
                                    DeleteButtons()));
}

void EditAreaFlags1Click(MainGrids& g) {
  if (g.ActivePage() != Page::Areas) return;
  Session& s = g.session();
  const GridRect sel = g.StringGrid1.Selection();
  std::vector<int> areas;
  for (int row = std::max(sel.Top, 1); row <= sel.Bottom; ++row)
    if (g.StringGrid1.AreaAt(row)) areas.push_back(AreasGrid::AreaOf(row));
  if (areas.empty()) return;
  const FlagRows start = ops::PurgeRowsOf(s.store, areas);
  const std::optional<FlagRows> rows = s.platform.EditFlags("Edit echoarea flags", start);
  if (rows) g.Apply(ops::EditPurge(s, g.history, areas, *rows, &start));
}

void EditAreaFlags2Click(MainGrids& g) {
  EditFlagsOf(g, AskGroupChoice(g.session(), "Group edit area flags operation", OkCancel()));
}

void EditAreaFlags3Click(MainGrids& g) {
  EditFlagsOf(g,
              AskSubstringChoice(g.session(), "Edit area flags operation for substring", OkCancel()));
}

void CreateAreasLst1Click(MainGrids& g) {
  Session& s = g.session();
  Messages said;
  const std::string path = "Areas.Lst";
  const Status st = WriteAreasLst(s, said, path);
  Speak(s, said);
  if (!st.ok()) {
    s.platform.ShowError(st.message());
    return;
  }
  std::error_code ec;
  s.platform.ShowStatus(std::to_string(s.store.AreaCount()) + " areas listed in " +
                        std::filesystem::absolute(path, ec).string());
}

void CreateList1Click(MainGrids& g) {
  Session& s = g.session();
  TextDialog d;
  d.caption = "Create list of areas for substring (file SOME.LST)";
  d.prompts = {"substring:", "text before areatag:", "text after areatag:"};
  d.buttons = OkCancel();
  const TextAnswer a = s.platform.AskTexts(d);
  if (a.result != 1) return;
  const std::optional<ops::AreaChoice> c =
      ops::ReadSubstring(a.texts.empty() ? std::string() : s.oem.Utf8ToOem(a.texts[0]));
  if (!c) {
    s.platform.ShowMessage(ops::kMustEnterSubstring);
    return;
  }
  auto text = [&](size_t i) { return i < a.texts.size() ? a.texts[i] : std::string(); };
  WriteList(s, ops::ChosenAreas(s, *c), text(1), text(2));
}

void CreateList2Click(MainGrids& g) {
  Session& s = g.session();
  GroupDialog d;
  d.caption = "Create list of areas for groups (file SOME.LST)";
  d.offered = s.store.GroupsUsed;
  d.buttons = OkCancel();
  d.textPrompts = {"text before areatag:", "text after areatag:"};
  const GroupAnswer a = s.platform.ChooseGroups(d);
  if (a.result != 1) return;
  const std::optional<ops::AreaChoice> c = ops::ReadGroupChoice(s.store, a.boxes);
  // "All Groups" with no group in use chooses nothing here: a list of no areas is no list.
  if (!c || std::none_of(c->groups.begin(), c->groups.end(), [](uint8_t v) { return v != 0; })) {
    s.platform.ShowMessage(ops::kNoGroupsSelected);
    return;
  }
  auto text = [&](size_t i) { return i < a.texts.size() ? a.texts[i] : std::string(); };
  WriteList(s, ops::ChosenAreas(s, *c), text(0), text(1));
}

}  // namespace tv
