/*
 * Menu commands on whole links are carried from the platform's input boxes and group dialog to the
 * operations that change the store. CurrentLink supplies the address for kill, name and groups;
 * joining asks for a new one, and the default groups need none. An operation gets the session and
 * the window's history, and its outcome goes to MainGrids::Apply, which shows a refusal or updates
 * the grids. Joining and killing then leave the links page.
 */
#include "ui/link_handlers.h"

#include <algorithm>

#include "core/settings.h"
#include "ops/link_commands.h"
#include "sys/ascii.h"
#include "ui/grid_commands.h"

namespace tv {
namespace {

// The group dialog of the commands of this file: Ok and Cancel, every box three-state.
GroupAnswer AskGroups(Session& s, const std::string& caption,
                      const std::array<uint8_t, 26>& offered, const GroupBoxes& preset) {
  // The answer's result is the number of the button, so callers compare it with 2 for Cancel.
  GroupDialog d;
  d.caption = caption;
  d.offered = offered;
  d.preset = preset;
  // A group that is not offered must not start out ticked: with offered[2] at 0, box 2 is cleared
  // even if the link holds that group. Only the dialog's copy changes, not the caller's preset.
  for (size_t i = 0; i < 26; ++i)
    if (!offered[i]) d.preset.boxes[i] = 0;
  d.threeState = true;
  d.buttons = {{"Ok", 1}, {"Cancel", 2}};
  return s.platform.ChooseGroups(d);
}

// Leaves the links page after a command that changed the links (the links grid is rebuilt when
// its page is shown again).
void LeaveLinksPage(MainGrids& g) {
  if (g.ActivePage() == Page::Links) g.SetActivePage(Page::Areas);
}

}  // namespace

// The address is returned by value, so it does not depend on the record it was read from.
std::optional<TFidoAddr> CurrentLink(const MainGrids& g) {
  const Session& s = g.session();
  std::optional<TFidoAddr> addr;
  if (g.ActivePage() == Page::Areas) {
    const GridCoord at = g.StringGrid1.Current();
    if (const auto sub = SubscriptionAt(g.StringGrid1, at.Row, at.Col))
      addr = s.store.Area(sub->area).Links[static_cast<size_t>(sub->slot)].Addr();
  } else {
    const GridCoord at = g.StringGrid2.Current();
    if (at.Col == 1)
      if (const TLinkRec* l = g.StringGrid2.LinkAt(at.Row)) addr = l->Addr.Addr();
  }
  // This check lets the callers dereference the result of LinkList.Find on the address without
  // testing it for null.
  if (addr && !s.store.LinkList.Find(*addr)) addr.reset();
  return addr;
}

void joinnewpointClick(MainGrids& g) {
  Session& s = g.session();
  Platform& p = s.platform;
  ops::NewLink link;
  const std::optional<std::string> address =
      p.InputBox("Join new link",
                 "Enter link address:", AddrFull(s.store.MainAddr, s.settings.PointZero), false);
  if (!address) return;
  TAreaLink addr;
  // Besides the reason for a refusal, the call hands back the parsed address in addr, from which
  // the later captions take their text.
  if (std::string why = ops::JoinAddressRefusal(s, *address, addr); !why.empty()) {
    s.log.Line(why);
    p.ShowMessage(why);
    return;
  }
  link.address = *address;
  const std::string text = AddrFull(addr, s.settings.PointZero);
  const std::string caption = "Join new link " + text;
  // The password, asked again while it would break the NODE line; none ends the join.
  for (;;) {
    const std::optional<std::string> pw =
        p.InputBox(caption, "Enter link  " + text + "  password", "", true);
    // A cancelled box and a blank entry both become an empty password, and a refusal of that one
    // ends the loop below instead of asking again.
    link.password = pw ? std::string(TrimBlanks(*pw)) : std::string();
    const std::string why = ops::PasswordRefusal(link.password);
    if (why.empty()) break;
    p.ShowMessage(why);
    if (link.password.empty()) return;
  }
  for (;;) {
    // Cancelling here does not end the join: the name stays unset, the reason is empty and the
    // loop is left. The check sees the trimmed name, but the link keeps it as typed.
    link.name = p.InputBox(caption, "Enter link  " + text + "  name", "SysOp", false);
    const std::string why =
        link.name ? ops::NameRefusal(s, std::string(TrimBlanks(*link.name))) : std::string();
    if (why.empty()) break;
    p.ShowMessage(why);
  }
  const std::array<uint8_t, 26> offered = ops::OfferedGroups(s.store);
  const GroupBoxes preset{ops::GroupsOfText(ReadSettingText(s.ini, kNewLinkGroups)), 0};
  const GroupAnswer groups = AskGroups(s, "Enter link  " + text + "  group(s)", offered, preset);
  // A cancelled dialog keeps the presets; a confirmed one with nothing ticked is said.
  link.groups = groups.result == 2 ? preset : groups.boxes;
  if (groups.result != 2 && groups.boxes.all != 1 &&
      std::find(groups.boxes.boxes.begin(), groups.boxes.boxes.end(), 1) ==
          groups.boxes.boxes.end())
    p.ShowMessage(ops::kNoGroupsSelected);
  // A cancelled box leaves the flags unset, and the join still goes on.
  link.flags = p.InputBox(caption, "Enter link  " + text + "  flags",
                          ReadSettingText(s.ini, kNewLinkFlags), false);
  Messages said;
  const ops::Outcome o = ops::JoinLink(s, g.history, link, said);
  // What the operation has to say is shown before Apply, which may add a refusal's message of its
  // own.
  Speak(s, said);
  g.Apply(o);
  if (!o.Refused()) LeaveLinksPage(g);
}

void killlinkClick(MainGrids& g) {
  const std::optional<TFidoAddr> link = CurrentLink(g);
  if (!link) return;
  g.Apply(ops::KillLink(g.session(), g.history, *link));
  LeaveLinksPage(g);
}

void EditNameClick(MainGrids& g) {
  const std::optional<TFidoAddr> link = CurrentLink(g);
  if (!link) return;
  Session& s = g.session();
  const std::string text = AddrFull(*link, s.settings.PointZero);
  // Cancel gives no value and changes nothing, while an emptied box is still a value and reaches
  // EditLinkName.
  const std::optional<std::string> name =
      s.platform.InputBox("Edit link  " + text + "  name",
                          "Enter name of sysop:", s.store.LinkList.Find(*link)->Name, false);
  if (name) g.Apply(ops::EditLinkName(s, g.history, *link, *name));
}

void EditgroupsClick(MainGrids& g) {
  const std::optional<TFidoAddr> link = CurrentLink(g);
  if (!link) return;
  Session& s = g.session();
  const std::array<uint8_t, 26>& groups = s.store.LinkList.Find(*link)->Groups;
  const GroupAnswer a =
      AskGroups(s, "Edit link  " + AddrFull(*link, s.settings.PointZero) + "  group(s)",
                ops::OfferedGroups(s.store, groups), {groups, 0});
  if (a.result != 2) g.Apply(ops::EditLinkGroups(s, g.history, *link, a.boxes));
}

void EditDefGroup(MainGrids& g) {
  Session& s = g.session();
  // With no default groups seen in the store there is nothing to edit, so no dialog opens.
  if (!s.store.DefaultNodeGroupsSeen) return;
  const std::array<uint8_t, 26>& table = s.store.DefaultNodeGroups;
  const GroupAnswer a =
      AskGroups(s, "Edit DefaultNodeGroups", ops::OfferedGroups(s.store, table), {table, 0});
  if (a.result != 2) g.Apply(ops::EditDefaultGroups(s, g.history, a.boxes));
}

}  // namespace tv
