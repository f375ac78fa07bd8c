// The commands that work on links as wholes: join a new link (with its password, name, groups,
// options and default areas), kill a link everywhere at once, edit its SysOp name and its group
// access; and the default node groups of sqafix.cfg. Each takes the operator's answers in store
// terms (the group dialog's boxes as read) or as typed (UTF-8), checks them, and makes its
// change as one command of the history.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/message.h"
#include "ops/change.h"
#include "ops/history.h"
#include "ops/primitives.h"

namespace tv::ops {

// The group dialogs' boxes (core/platform.h) as the commands read them.
using tv::GroupBoxes;

// The letters a group dialog offers: the groups of the areas, and those of `extra` too (the
// groups a link or the default table already names).
std::array<uint8_t, 26> OfferedGroups(const Store& st, const std::array<uint8_t, 26>& extra = {});
// The letters of a group text ("Ab": A full, b read-only) as box states; other characters are
// passed over.
std::array<uint8_t, 26> GroupsOfText(std::string_view letters);
// The message of a group dialog confirmed with nothing ticked.
extern const char kNoGroupsSelected[];

// --- Join new link --------------------------------------------------------------------------

// Why the address typed cannot be joined: it is no address, or LinkList has the link with a
// password already (a NODE line; a link known from subscriptions only may be joined). The
// address read against the main address goes to `link`.
std::string JoinAddressRefusal(const Session& s, const std::string& text, TAreaLink& link);
// Why a password cannot go on a NODE line: empty, or holding a blank, a TAB, '"' or ';'.
std::string PasswordRefusal(const std::string& password);
// Why a SysOp name cannot go on a NODE line: it holds '"' or a character the OEM page lacks.
std::string NameRefusal(const Session& s, const std::string& name);

// The answers of "Join new link": the address, the password and the name as typed (name
// nullopt: its box was cancelled), the group boxes as the dialog left them (its presets when it
// was cancelled), the flags text (nullopt: cancelled).
struct NewLink {
  std::string address = {};
  std::string password = {};
  std::optional<std::string> name = {};
  GroupBoxes groups = {};
  std::optional<std::string> flags = {};
};
// The group access "Join new link" gives: "All Groups" ticked gives full access to every group
// in use; otherwise each box its state.
std::array<uint8_t, 26> JoinGroups(const Store& st, const GroupBoxes& b);
// Joins the link (joinnewpointClick): its NODE line (the record with its password, name,
// groups and the options of `flags` that begin with '+' or '-'), its line in the password list
// (written at once, as only this command does: AppendPassword), and its subscriptions to the
// areas of the section NewLinkAreas, read-only in the groups it may only read. Logs "Join new
// link <address>" and "<address> was added in <tag>" for each area. Refused as the checks above
// say; what AppendPassword has to say goes to `said`.
Outcome JoinLink(Session& s, History& h, const NewLink& link, Messages& said);

// --- Kill, rename, regroup ------------------------------------------------------------------

// Removes every entry of the link in the Links and PassiveLinks of every area, and its record
// (killlinkClick); logs "Kill link <address> in configs".
Change KillLink(Session& s, History& h, const TFidoAddr& link);
// The link's SysOp name becomes `name` exactly as typed (EditNameClick); logs "Change link
// <address> name to <name>". Refused as NameRefusal says.
Outcome EditLinkName(Session& s, History& h, const TFidoAddr& link, const std::string& name);
// The link's group access from the boxes (EditgroupsClick): "All Groups" ticked or greyed gives
// full access to its read-only groups and to every group in use it had none of; otherwise each
// box gives its state. Logs "Edit link <address> groups". Nothing ticked or greyed is refused
// with kNoGroupsSelected: an empty group string would make the area manager read the next word
// of the NODE line as the groups.
Outcome EditLinkGroups(Session& s, History& h, const TFidoAddr& link, const GroupBoxes& b);
// The default node groups from the boxes, by the rules of EditLinkGroups (EditDefGroup); nothing
// when sqafix.cfg has no DEFAULTNODEGROUPS statement. Logs "Edit DefaultNodeGroups".
Outcome EditDefaultGroups(Session& s, History& h, const GroupBoxes& b);

}  // namespace tv::ops
