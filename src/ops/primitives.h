// The primitive steps every command is made of. Each changes one kind of thing, keeps only what
// it needs to take the change back, says which file sides it touched and what changed, and
// describes itself in the terms of the files. A command puts one or several of them into a
// Composite (step.h) and hands that to the history.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ops/step.h"

namespace tv::ops {

// --- Flag flips ---------------------------------------------------------------------------

// Which flag a flip changes: the read-only mark of a subscription, or an area's passthru.
enum class FlagTarget : uint8_t { ReadOnly, Passthru };

// A flag's place and its value before the step: the area, the slot in its Links (0 for an
// area's own flag) and the old value, in one word (a hub's selection flips a million of them).
using Flip = uint64_t;
inline Flip MakeFlip(size_t area, size_t slot, uint8_t old) {
  return (uint64_t{static_cast<uint32_t>(area)} << 32) |
         (uint64_t{static_cast<uint32_t>(slot)} << 1) | (old ? 1u : 0u);
}
inline size_t FlipArea(Flip f) { return static_cast<size_t>(f >> 32); }
inline size_t FlipSlot(Flip f) { return static_cast<size_t>((f & 0xffffffffu) >> 1); }
inline uint8_t FlipOld(Flip f) { return static_cast<uint8_t>(f & 1u); }

// The flags at `flips` set, cleared or toggled by `mode`. With `logged` each flip writes its
// line, naming the state it gives ("Set R/O link <address> echoarea <tag>", "Clear passthru
// <tag>"), in the order of the flips (a hub's lines are built side by side).
std::unique_ptr<Step> FlagFlips(FlagTarget target, FlagMode mode, std::vector<Flip> flips,
                                bool logged = true);

// --- Link edits in many areas -------------------------------------------------------------

// One edit of an area's link lists. Insert puts `entry` (with its read-only mark) at its place
// in the address order of the area's Links; Remove takes out entry `slot` of Links (of
// PassiveLinks when `passive`); Readdress gives entry `slot` of Links the address of `entry`,
// keeping its read-only mark and the address order. An edit whose slot no longer exists is
// skipped.
struct LinkEdit {
  enum class Kind : uint8_t { Insert, Remove, Readdress };
  Kind kind = Kind::Insert;
  int area = 0;
  int slot = 0;
  bool passive = false;
  TAreaLink entry;
};

// The edits, made in the order given (removals of one row from the right, so that they do not
// shift the slots still to come) and taken back in reverse. Logs "Add link <address> area <tag>"
// for an insert, "Delete link <address>" for a removed subscription (a passive link is removed
// silently) and "Change link <old> to <new>" for a readdress. Raises MaxLinks and MaxPassive to
// what the areas now need, and puts them back on undo. Without `logged` nothing is logged.
std::unique_ptr<Step> LinkEdits(std::vector<LinkEdit> edits, bool logged = true);

// Whole sets of links added to or taken out of the Links of many areas, each area's list made
// in one pass (a hub's bulk add puts 500 links into each of 20,000 areas). Adding merges the
// entries (sorted by address, with their read-only marks) into the area's list, passing over an
// address the area has; taking out removes every entry of the set's addresses. The step keeps
// what it put in or took out, where, and the maxima it raised.
struct AreaLinkSet {
  int area = 0;
  TListLink entries;  // adding: sorted by CompareAddr; taking out: the addresses to take
};
std::unique_ptr<Step> AddLinkSets(std::vector<AreaLinkSet> sets);
std::unique_ptr<Step> RemoveLinkSets(std::vector<AreaLinkSet> sets);
// Every subscription of these areas taken out.
std::unique_ptr<Step> ClearLinks(std::vector<int> areas);

// The link's access to group letter `g` (0..25) as sqafix.cfg gives it: 0 none, 1 full,
// 2 read-only. A '*' in its group string, or no group string (the default node groups), gives
// full access to the groups its letters do not name.
uint8_t GroupAccess(const TLinkRec& link, int g);
// Whether a new subscription of `link` to `area` is read-only: the link is known and may only
// read the area's group.
bool JoinsReadOnly(const Store& st, const TAreaRec& area, const TFidoAddr& link);

// The answer of an address dialog, read against the main address: the link, or the refusal's
// text (an answer that is no address; with `area`, a link the area holds already).
struct LinkAnswer {
  TAreaLink link;
  std::string refused;
};
LinkAnswer ReadLinkAnswer(const Session& s, const std::string& text,
                          const TAreaRec* area = nullptr);

// The texts of the refusals, in one place for the tests and the command line.
std::string NotAnAddressText(const std::string& text);
std::string AlreadySubscribedText(const std::string& link, const std::string& tag);

// --- Area records -------------------------------------------------------------------------

// The areas inserted, each at its index in AreaList (ascending: each index counts the areas
// inserted before it), with everything they hold. Raises MaxLinks, MaxPassive and MaxTagLen for
// them (put back on undo).
std::unique_ptr<Step> InsertAreas(std::vector<std::pair<int, std::unique_ptr<TAreaRec>>> areas);
// The areas at these indices of AreaList (each naming an area) removed, kept whole by the step
// for its undo. Their
// message-base files (the path with each of `baseExtensions`, ".sqd" and the like) are doomed:
// the save of squish.cfg that drops the areas deletes them, unless an undo comes first.
std::unique_ptr<Step> RemoveAreas(std::vector<int> indices,
                                  std::vector<std::string> baseExtensions = {});

// --- Link records -------------------------------------------------------------------------

// What a command may edit of a link record.
struct LinkFields {
  std::string Name;
  std::string Password;
  uint8_t PwdSource = 0;
  uint8_t AllGroups = 0;
  std::array<uint8_t, 26> Groups{};
  uint8_t NoGroupString = 0;
  TextList Options;
  static LinkFields Of(const TLinkRec& l);
  void Into(TLinkRec& l) const;
  friend bool operator==(const LinkFields&, const LinkFields&) = default;
};

// A link record added (nothing when LinkList has the address already). A record with a
// password is a NODE line of sqafix.cfg; one without is a link known from subscriptions only.
// Raises MaxNodeAddrLen for its address (put back on undo).
std::unique_ptr<Step> AddLinkRecord(std::unique_ptr<TLinkRec> record);
// The record of `link` removed, kept whole by the step for its undo.
std::unique_ptr<Step> RemoveLinkRecord(const TFidoAddr& link);
// The record of `link` given `fields`.
std::unique_ptr<Step> EditLinkRecord(const TFidoAddr& link, LinkFields fields);

// --- Area order ---------------------------------------------------------------------------

// The areas put into `order`: order[i] is the present index of the area that goes to place i.
std::unique_ptr<Step> Reorder(std::vector<int32_t> order);
// The area at `from` moved to `to`, the areas between shifting by one.
std::unique_ptr<Step> MoveOne(int from, int to);

// --- Area fields --------------------------------------------------------------------------

// Areas given a group letter: (index, group).
std::unique_ptr<Step> SetGroups(std::vector<std::pair<int, char>> groups);
// The purge values of areas (-1: none) and whether the area is a Squish-format one.
struct AreaPurge {
  int area = 0;
  int32_t MaxMsgs = -1;
  int32_t SkipMsgs = -1;
  int32_t MaxDays = -1;
  uint8_t SquishBase = 0;
};
std::unique_ptr<Step> SetPurge(std::vector<AreaPurge> purges);
// Areas given a description (OEM bytes; nullopt: none, the area is no SqaFix area).
std::unique_ptr<Step> SetDescriptions(
    std::vector<std::pair<int, std::optional<std::string>>> descriptions);

// --- Settings of sqafix.cfg the store holds ---------------------------------------------

// The DEFAULTNODEGROUPS table (0 not listed, 1 upper case, 2 lower case).
std::unique_ptr<Step> SetDefaultNodeGroups(const std::array<uint8_t, 26>& table);

}  // namespace tv::ops
