// What the tosser can take of a line's words: it splits a line at blanks and TABs into at most
// kMaxWords words and copies each into a buffer of 64 bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/store.h"

namespace tv {

// The tosser overruns its table of a line's words on more than this many.
inline constexpr int kMaxWords = 127;
// A word of more characters overruns the tosser's buffer.
inline constexpr size_t kMaxWordChars = 63;

// Words as the tosser counts them: runs of characters other than blank and TAB.
int CountWords(std::string_view t);

// The first word of an area's lines that the tosser cannot take (64 characters or more): its
// tag, its path or a flag word (addresses are short). Empty when there is none.
std::string LongWordOf(const TAreaRec& a);
// LongWordOf(a) is not empty. Only the sizes are looked at unless a word may be too long, so
// that the generator can ask it of every area as it writes it.
bool HasLongWord(const TAreaRec& a);

}  // namespace tv
