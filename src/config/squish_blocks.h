// squish.cfg generated on several threads: the areas are cut into blocks, worker threads
// generate the lines of one block each, and the calling thread puts the lines into the file's
// slots in order. Used for large stores with the Parma dialect and the debug log off; the
// text is byte for byte what the one-thread producer makes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "sys/safefile.h"

namespace tv {

// The generated lines of a run of areas. `text` holds every line preceded by the file's line
// end; `ends[j]` is where line j ends, so line j begins one line end after ends[j - 1] (the
// first after offset 0).
struct SquishBlock {
  std::string text;
  std::vector<size_t> ends;
  std::vector<int> longWords;  // its areas with a word the tosser cannot take, in order
};

// Generates every line (first and continuation lines) of the areas [begin, end) with Parma
// off into `block`; `sizeHint` is the expected size of the text. Only reads the session, so
// several blocks may be generated at once; the debug log must be off.
void GenerateSquishBlock(const Session& s, int begin, int end, std::string_view eol,
                         size_t sizeHint, SquishBlock& block);

// A generous guess at the size of an area's lines, for cutting blocks and reserving room.
size_t EstimateAreaSize(const Store& st, const TAreaRec& a);

// Test seam: while set, each worker calls it with the number of the block it is about to
// generate; what it throws fails that worker as a failure of the generator would.
using BlockFaultHook = std::function<void(size_t block)>;
void SetBlockFaultHook(BlockFaultHook hook);

// The whole squish.cfg text with Parma off, handed to `write` in order and in pieces, with
// `threads` (at least 1) worker threads and blocks of `areasPerBlock` areas, or of about
// 256 KB of text with 0. Memory stays bounded: only a few blocks are held at a time.
// `longWords`, when given, receives the areas with a word the tosser cannot take, in order.
void ProduceSquishCfgParallel(const Session& s, const PieceWriter& write, int threads,
                              int areasPerBlock, std::vector<int>* longWords = nullptr);

}  // namespace tv
