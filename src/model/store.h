// The one in-memory store of areas, links and the raw lines of both configuration files.
// Everything the readers fill, the grids show, the commands change and the writers put back
// lives here; there are no globals.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/addr.h"
#include "sys/file_stamp.h"

namespace tv {

using TListLink = std::vector<TAreaLink>;
using TListInteger = std::vector<int32_t>;
using TextList = std::vector<std::string>;

// One echo area: one EchoArea or LocalArea definition of squish.cfg joined with its SqaFix data.
struct TAreaRec {
  std::string Tag;         // upper case
  std::string Path;        // as written in squish.cfg
  TextList ExtraFlags;     // squish.cfg flags not modelled, verbatim, in file order
  TextList SqaOptions;     // "+x" / "-x" words of the sqafix.cfg ECHOAREA line
  TListLink Links;         // sorted by address after loading
  TListLink PassiveLinks;  // -y addresses, then the sqafix.cfg ECHOAREA addresses
  uint8_t Passthru = 0;
  uint8_t SquishBase = 0;
  uint8_t HasGroupFlag = 0;
  uint8_t HasDescFlag = 0;
  uint8_t HasPassiveFlag = 0;
  uint8_t IsLocal = 0;
  int32_t MaxMsgs = -1;
  int32_t SkipMsgs = -1;
  int32_t MaxDays = -1;
  int32_t LineNo = 1;
  std::optional<TFidoAddr> PrimaryAddr;
  char Group = ' ';
  std::optional<std::string> Description;  // OEM bytes
  std::optional<TextList> Notes;

  // Kept so that a save never loses what the tosser relies on:
  std::string Comment;   // squish.cfg text from the first ';' of the area's lines on
  TextList BadWords;     // squish.cfg words whose address did not parse, verbatim
  TListLink OrphanRO;    // -x addresses that name no link of the area
  TextList SqaBadWords;  // sqafix.cfg ECHOAREA address tokens that did not parse
};

// One sqafix.cfg ECHOAREA line, alive only during start-up.
struct TDescRec {
  std::string Tag;
  char Group = ' ';
  std::string Description;
  TListLink Links;
  TextList Options;
  TextList BadWords;    // address tokens that did not parse, verbatim
  std::string RawLine;  // the line exactly as read, for writing back one that no area took
  int SqaLineIdx = -1;  // index of its AreaSlot in SqaLines
};

// One link: a node or point the system exchanges mail with.
struct TLinkRec {
  TAreaLink Addr;
  std::string Name;  // UTF-8 (converted from the OEM page)
  std::string Password;
  uint8_t AllGroups = 0;
  uint8_t PwdSource = 0;  // 0 sqafix.cfg only / none, 1 from the password list, 2 same in both
  std::array<uint8_t, 26> Groups{};  // 0 none, 1 upper case (full), 2 lower case (read-only)
  TextList Options;
  TListInteger AreaIdx;
  std::vector<uint8_t> AreaRO;
  TextList Notes;
  // The NODE line gives no group string (a quoted name or nothing follows the password): the
  // area manager gives the link the default node groups. Written back without a group piece.
  // A command that gives the link group letters clears it.
  uint8_t NoGroupString = 0;
};

// The group letters of a table, A to Z: upper case for 1, lower case for 2.
std::string GroupLetters(const std::array<uint8_t, 26>& table);
// A link's group string as sqafix.cfg gets it: '*' when AllGroups, then its letters.
std::string GroupText(const TLinkRec& l);

// Whether the link has the default node groups where a decision depends on its group access:
// a '*' in its group string or no group string at all.
inline bool HasAllGroups(const TLinkRec& l) { return l.AllGroups == 1 || l.NoGroupString != 0; }

// The links, kept in the order of LinkKeyLess (the text order of their AddrFull keys) without
// duplicates. Keyed on the four numbers, so a change of PointZero never loses a link.
// Lookup by address is O(1); by index O(1); adding is O(n) (a hub has hundreds of links).
class TLinkList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TLinkRec& operator[](int i) { return *items_[static_cast<size_t>(i)]; }
  const TLinkRec& operator[](int i) const { return *items_[static_cast<size_t>(i)]; }

  TLinkRec* Find(const TFidoAddr& a);
  const TLinkRec* Find(const TFidoAddr& a) const;
  int IndexOf(const TFidoAddr& a) const;  // -1 when absent

  // Adds the record under its address; an address already present keeps its entry and the
  // new record is dropped. Returns the record held for that address.
  TLinkRec& Add(std::unique_ptr<TLinkRec> rec);
  void RemoveAt(int i);
  // Removes entry `i` and hands its record over.
  std::unique_ptr<TLinkRec> Take(int i);
  void Clear();

 private:
  std::vector<std::unique_ptr<TLinkRec>> items_;
  std::unordered_map<uint64_t, TLinkRec*> byAddr_;
};

// How a line ended: an LF, a CR right before an LF, or nothing (the file's last line). A lone
// CR ends no line: it is a byte of its line, as the tosser reads it.
enum class LineEnd : uint8_t { CRLF, LF, None };

// One line of a configuration file as read: its text, or a slot where a regenerated line goes.
struct RawLine {
  enum Kind : uint8_t { Text, AreaSlot, NodeSlot };
  RawLine() = default;
  RawLine(Kind k, std::string t, LineEnd e = LineEnd::LF) : kind(k), eol(e), text(std::move(t)) {}

  Kind kind = Text;
  LineEnd eol = LineEnd::LF;  // for Text: its own line end, written back with it
  std::string text;           // for Text: the line exactly as read, without its line end
};

// What a reader keeps of a file's framing so that the writer can put it back byte for byte.
struct FileShape {
  LineEnd eol = LineEnd::LF;  // the style of regenerated lines: the file's more frequent one
  bool finalEol = true;       // the last line had a line end
  std::string tail;           // bytes from a Ctrl-Z on (squish.cfg), written back as they stood
  size_t crlfEnds = 0;        // how many lines ended in CR LF and in a bare LF
  size_t lfEnds = 0;
};

enum class AreaSortOrder { ByName, ByGroup, ByDescription, ByLinkCount };

// What only the start-up uses: the readers fill it, and it is used up before the window shows.
struct StartupLists {
  // The sqafix.cfg ECHOAREA records, in file order, until the reconciliation takes them.
  std::vector<TDescRec> DescList;
  // The longest of their descriptions (by characters, longest first), so that the window can
  // find the widest without measuring every one.
  std::vector<std::string> LongestDescs;
};

// What only the views need of the store.
struct ViewFlags {
  // The link index and the links grid no longer follow the areas (subscriptions or the area
  // order changed): the links grid is rebuilt when its page is shown.
  bool LinksStale = false;
};

struct Store {
  // The files' data: what both files are read into and written back from.
  std::vector<std::unique_ptr<TAreaRec>> AreaList;
  TLinkList LinkList;
  // ECHOAREA lines of areas squish.cfg lacks, in file order: kept so that the sqafix.cfg
  // writer puts them back as they stood (TDescRec::RawLine).
  std::vector<TDescRec> LeftDescs;
  std::vector<RawLine> SquishLines;
  std::vector<RawLine> SqaLines;
  FileShape SquishShape;
  FileShape SqaShape;
  int NodeTailLine = 0;
  TFidoAddr MainAddr{2, 0, 0, 0};
  // sqafix.cfg settings the editor manages.
  bool DefaultNodeGroupsSeen = false;
  std::array<uint8_t, 26> DefaultNodeGroups{};
  int32_t NewAreaMaxMsgs = -1;
  int32_t NewAreaSkipMsgs = -1;
  int32_t NewAreaMaxDays = -1;
  std::string PwdListFile;
  bool PwdListSet = false;

  // How the store stands to the files: whether each differs from the file (the after-change
  // convention), and what was read of each file (or last saved to it), so that a save notices
  // another program's change since.
  bool SquishChanged = false;
  bool SqaChanged = false;
  FileStamp SquishStamp;
  FileStamp SqaStamp;

  // Derived from the data, and kept so by the functions below (the link index, AreaIdx and
  // AreaRO of the links, by RebuildLinkIndex of core/link_index.h). The maxima only grow while
  // the program runs.
  int MaxNodeAddrLen = 0;  // the longest AddrFull text of a link, for the NODE lines' columns
  int MaxGroupsLen = 0;    // the longest group text of a NODE line read
  int MaxLinks = 0;
  int MaxPassive = 0;
  int MaxTagLen = 0;
  std::array<uint8_t, 26> GroupsUsed{};

  StartupLists Startup;
  ViewFlags View;

  int AreaCount() const { return static_cast<int>(AreaList.size()); }
  TAreaRec& Area(int i) { return *AreaList[static_cast<size_t>(i)]; }
  const TAreaRec& Area(int i) const { return *AreaList[static_cast<size_t>(i)]; }

  // Records `g` as the group of some area when it is a letter A..Z.
  void NoteGroupUsed(char g);
  // MaxLinks, MaxPassive and MaxTagLen of the areas as they are (the end of reading).
  void DeriveMaxima();
  // Raises MaxLinks, MaxPassive and MaxTagLen to what area `a` needs; true when one grew.
  bool RaiseMaxima(const TAreaRec& a);
  // Raises MaxNodeAddrLen to the AddrFull text of a link at `a`.
  void RaiseNodeAddrLen(const TFidoAddr& a, bool pointZero);

  void SortAreas(AreaSortOrder order);
  // The order a sort would give, as the present index of each area in its new place (the order
  // of equal areas is not fixed), and putting the areas into such an order.
  std::vector<int32_t> SortedOrder(AreaSortOrder order) const;
  void ReorderAreas(const std::vector<int32_t>& order);
  // Moves the area at `from` to `to`, shifting the areas between by one.
  void MoveArea(int from, int to);
};

// Group letter helpers: index 0..25 for A..Z (either case), -1 otherwise.
inline int GroupIndex(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a';
  return -1;
}

}  // namespace tv
