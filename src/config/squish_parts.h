// squish.cfg is read as one run of lines or, on a hub, as several runs read side by side. A
// run begins where an area begins, so the areas of one run never need another run's state;
// what a run makes is joined to the store in file order afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "sys/file_read.h"

namespace tv {

struct SquishPart {
  // Where the run begins: whether the file's first ADDRESS line lies before it, and the main
  // address in force there.
  bool addressSeen = false;
  TFidoAddr main{2, 0, 0, 0};
  int linesBefore = 0;  // the file's lines before the run

  std::vector<RawLine> lines;
  std::vector<std::unique_ptr<TAreaRec>> areas;
  Messages said;  // what the run has to say, in its order
  FileShape shape;
  std::array<uint8_t, 26> groups{};  // the -$g letters of its areas
};

// The tag word of a trimmed area line (EchoArea or LocalArea); empty for any other line.
std::string_view AreaLineTag(std::string_view trimmed);

// Reads the lines of `bytes` (a run that holds no Ctrl-Z; it ends at a line end or at the end
// of the file) into `part`.
// With `pages` (the memory `bytes` lies in), the pages of lines already read are given back on
// the way, so that the file and the store it becomes are not held whole side by side.
void ReadSquishRun(Session& s, const std::string& path, std::string_view bytes, SquishPart& part,
                   FileBytes* pages = nullptr);

// Joins the runs, in file order, into the store: lines, areas, the used groups, the maxima, the
// main address and the file's shape (the line ends of all runs counted, from the last whether
// its last line ended; `tail` is what followed a Ctrl-Z). Their messages go to `out` in order.
void JoinSquishRuns(Session& s, std::vector<SquishPart>& parts, std::string_view tail,
                    Messages& out);

// Splits `bytes` (ending before any Ctrl-Z) into at most `wanted` runs that each begin at the
// first line of an area and reads them side by side. `mainBefore` is the main address in force
// before the file's first ADDRESS line. Touches nothing of the store, so that it may run while
// this thread reads sqafix.cfg.
std::vector<SquishPart> ParseSquishRuns(Session& s, const std::string& path, std::string_view bytes,
                                        int wanted, TFidoAddr mainBefore,
                                        FileBytes* pages = nullptr);

// squish.cfg read on this thread in pieces, as one run, then reconciled (ReadSquishConfig for
// a small file).
Status ReadSquishInPieces(Session& s, Messages& out, bool reconcile = true);

// ParseSquishRuns from the store's main address, then JoinSquishRuns; `tail` is what followed.
void ReadSquishRuns(Session& s, const std::string& path, std::string_view bytes,
                    std::string_view tail, int wanted, Messages& out);

}  // namespace tv
