// Readers of sqafix.cfg, squish.cfg, the password list and the notes file. They fill the
// store, add what they have to say (what does not parse, the Debug lines) to a list of messages
// for the caller to show and log, and keep for every file what its writer needs to put it back
// byte for byte.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/message.h"
#include "core/session.h"
#include "sys/ascii.h"
#include "sys/status.h"

namespace tv {

// Each line as read: its text without the line end, and the line end it had.
using LineFn = std::function<void(std::string_view, LineEnd)>;

// Splits file bytes into lines as the tosser reads them: an LF ends a line, a CR right before
// it belongs to the line end, a lone CR is a byte of its line. With `stopAtCtrlZ` reading
// stops at the first Ctrl-Z, whose bytes on go to shape.tail. Records in `shape` how many
// lines ended in CR LF and in LF, the style of new lines, and whether the last line ended.
// Gives the lines' texts.
std::vector<std::string> SplitLines(std::string_view bytes, bool stopAtCtrlZ, FileShape& shape);
// The same, handing each line to `fn` as a view into `bytes` (no copy of lines not kept).
void ForEachLine(std::string_view bytes, bool stopAtCtrlZ, FileShape& shape, const LineFn& fn);

// Splits text that arrives in pieces (a file read in chunks) into the same lines, with the same
// shape, as ForEachLine gives for the whole text at once. Each line goes to `fn` as a view that
// is valid only during the call. `shape` is reset here and complete after Finish().
class LineSplitter {
 public:
  LineSplitter(bool stopAtCtrlZ, FileShape& shape, LineFn fn);
  void Feed(std::string_view piece);
  void Finish();

 private:
  const bool stopAtCtrlZ_;
  FileShape& shape_;
  LineFn fn_;
  std::string carry_;    // the start of a line whose end is in a later piece
  bool inTail_ = false;  // a Ctrl-Z was seen: the rest goes to shape.tail
};

// Reads sqafix.cfg from COMMON/Sqafix; its messages go to `out`. An error Status ("Error open
// file " + path) when the file cannot be opened; the caller reports it and ends the process.
Status ReadSqaFixConfig(Session& s, Messages& out);
// The same on bytes already in memory (tests, fuzzing); `path` is used in messages.
void ReadSqaFixText(Session& s, std::string_view bytes, const std::string& path, Messages& out);

// Reads squish.cfg from COMMON/Squish, then reconciles the areas with DescList.
Status ReadSquishConfig(Session& s, Messages& out);

// squish.cfg read ahead: made before ReadSqaFixConfig, it reads and parses a hub's squish.cfg
// on other threads while this thread reads sqafix.cfg; Finish() then does what
// ReadSquishConfig does. The areas are read against the main address of sqafix.cfg's ADDRESS
// line, looked up on the way; should the store's differ once sqafix.cfg is read, they are read
// again. A small file, or one read with the debug log on, is read by Finish() itself.
class SquishReadAhead {
 public:
  explicit SquishReadAhead(Session& s);
  ~SquishReadAhead();
  SquishReadAhead(const SquishReadAhead&) = delete;
  SquishReadAhead& operator=(const SquishReadAhead&) = delete;
  // Without `reconcile` the caller runs ReconcileDescriptions itself.
  Status Finish(Messages& out, bool reconcile = true);

 private:
  friend Status ReadSquishConfig(Session& s, Messages& out);
  struct State;
  SquishReadAhead(Session& s, bool peekSqaFix);
  Session& s_;
  std::unique_ptr<State> state_;
};
void ReadSquishText(Session& s, std::string_view bytes, const std::string& path, Messages& out);
// "Something wrong in Area Description" when sqafix.cfg has areas that squish.cfg lacks.
void ReconcileDescriptions(Session& s, Messages& out);

// The password list named by PASSWORDLIST (run when PwdListSet). A file that cannot be
// opened gives the log line "Error open passwordlist file" and nothing changes.
void ApplyPasswordList(Session& s, Messages& out);
void ApplyPasswordText(Session& s, std::string_view bytes);
// The notes file of COMMON/NoteFile (run when ShowNote). A file that cannot be opened gives the
// log line "Error open notes file".
void ReadNotes(Session& s, Messages& out);
void ReadNotesText(Session& s, std::string_view bytes, Messages& out);
// Adds "<address> <password>" to the password list after its last real entry (Join new link),
// when PasswordlistTouch and PwdListSet are on. A list that cannot be opened gives only a log
// line and Ok; an error Status is a failed write, for the caller to show.
Status AppendPassword(Session& s, TLinkRec& link, Messages& out);
// Removes the lines of `links` from the password list (the links were killed and sqafix.cfg
// no longer holds them), when PasswordlistTouch and PwdListSet are on; every other line stays
// as it was. Under the list's lock, read again and written safely.
Status RemovePasswordLines(const Session& s, const std::vector<TFidoAddr>& links, Messages& out);

// Small text helpers shared by the readers.
// Drops leading and trailing blanks and control characters (bytes 0..32).
std::string_view TrimLine(std::string_view line);
// Skips blanks and TABs from `pos`, then gives the run of other bytes (empty at the end of
// the line); `pos` ends right after it.
std::string_view NextWord(std::string_view line, size_t& pos);
// A decimal number with an optional sign that fits in 32 bits; false otherwise.
bool ParseDecimal32(std::string_view text, int32_t& out);
// The word after the keyword of an ADDRESS line (`t` trimmed); nullopt for any other line.
std::optional<std::string_view> AddressWord(std::string_view t);
// The main address an ADDRESS line's `word` gives, read against `main` (the one in force); nullopt
// when it does not parse. The one in force stays then: a main address that does not parse would
// turn every short address read against it into garbage that the next save writes back.
std::optional<TFidoAddr> MainAddressFrom(std::string_view word, const TFidoAddr& main);

}  // namespace tv
