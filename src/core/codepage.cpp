// iconv-based conversion between the OEM page and UTF-8. Conversions never fail: a byte or
// sequence that cannot be converted becomes one '?' and the conversion goes on after it.
#include "core/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace tv {

namespace {

iconv_t Invalid() { return reinterpret_cast<iconv_t>(static_cast<intptr_t>(-1)); }

iconv_t Handle(void* p) { return static_cast<iconv_t>(p); }

// Length of the UTF-8 sequence that begins with `lead` (1 for a stray or invalid byte), never
// more than `left`.
size_t Utf8SequenceLength(unsigned char lead, size_t left) {
  size_t n = 1;
  if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
  } else if (lead >= 0xE0) {
    n = lead <= 0xEF ? 3 : 1;
  } else if (lead >= 0xC2) {
    n = 2;
  }
  return n < left ? n : left;
}

// Runs `cd` over `in`. On an input sequence that cannot be converted, emits '?' and skips one
// input unit: one byte, or for UTF-8 input the whole (possibly malformed) sequence; the first
// such unit goes to `missing` when given.
std::string Convert(iconv_t cd, std::string_view in, bool utf8Input,
                    std::string* missing = nullptr) {
  if (cd == Invalid()) return std::string(in);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  std::string out;
  out.resize(in.size() * (utf8Input ? 1 : 3) + 16);
  char* src = const_cast<char*>(in.data());  // iconv's interface is not const-correct
  size_t srcLeft = in.size();
  size_t used = 0;
  while (srcLeft > 0) {
    char* dst = out.data() + used;
    size_t dstLeft = out.size() - used;
    size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    used = out.size() - dstLeft;
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2 + 16);
      continue;
    }
    // EILSEQ (invalid or not representable) or EINVAL (incomplete at the end).
    if (used + 1 > out.size()) out.resize(out.size() * 2 + 16);
    out[used++] = '?';
    size_t skip = utf8Input ? Utf8SequenceLength(static_cast<unsigned char>(*src), srcLeft) : 1;
    if (utf8Input && skip > 1) {
      // A malformed sequence: skip only the lead byte and the continuation bytes that follow.
      size_t k = 1;
      while (k < skip && (static_cast<unsigned char>(src[k]) & 0xC0) == 0x80) ++k;
      skip = k;
    }
    if (missing && missing->empty()) missing->assign(src, skip);
    src += skip;
    srcLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  // Flush any shift state (no-op for the stateless pages used here).
  for (;;) {
    char* dst = out.data() + used;
    size_t dstLeft = out.size() - used;
    size_t rc = iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    used = out.size() - dstLeft;
    if (rc != static_cast<size_t>(-1) || errno != E2BIG) break;
    out.resize(out.size() * 2 + 16);
  }
  out.resize(used);
  return out;
}

}  // namespace

CodePage::CodePage(std::string oemName) : toUtf8_(Invalid()), toOem_(Invalid()) {
  if (!Reopen(oemName)) Reopen("CP866");
  if (oemName_.empty()) oemName_ = std::move(oemName);
}

CodePage::~CodePage() {
  if (Handle(toUtf8_) != Invalid()) iconv_close(Handle(toUtf8_));
  if (Handle(toOem_) != Invalid()) iconv_close(Handle(toOem_));
}

bool CodePage::Reopen(const std::string& oemName) {
  if (oemName.empty()) return false;
  iconv_t a = iconv_open("UTF-8", oemName.c_str());
  if (a == Invalid()) return false;
  iconv_t b = iconv_open(oemName.c_str(), "UTF-8");
  if (b == Invalid()) {
    iconv_close(a);
    return false;
  }
  if (Handle(toUtf8_) != Invalid()) iconv_close(Handle(toUtf8_));
  if (Handle(toOem_) != Invalid()) iconv_close(Handle(toOem_));
  toUtf8_ = a;
  toOem_ = b;
  oemName_ = oemName;
  BuildTable();
  return true;
}

void CodePage::BuildTable() {
  hasTable_ = false;
  for (unsigned c = 0; c < 256; ++c) {
    char in = static_cast<char>(c);
    char* src = &in;
    size_t srcLeft = 1;
    Utf8Char& t = table_[c];
    char* dst = t.bytes;
    size_t dstLeft = sizeof t.bytes;
    iconv(Handle(toUtf8_), nullptr, nullptr, nullptr, nullptr);
    if (iconv(Handle(toUtf8_), &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
      // A byte that begins a longer sequence: not a page of one byte per character.
      if (errno != EILSEQ) return;
      t.bytes[0] = '?';
      dstLeft = sizeof t.bytes - 1;
    }
    t.len = static_cast<uint8_t>(sizeof t.bytes - dstLeft);
    if (t.len == 0) return;  // a shift byte or the like
  }
  // Bytes that convert one at a time may still begin longer sequences: the table is used only
  // when texts convert exactly as their bytes do one by one.
  auto byTable = [&](std::string_view in) {
    std::string out;
    for (char c : in) {
      const Utf8Char& t = table_[static_cast<unsigned char>(c)];
      out.append(t.bytes, t.len);
    }
    return out;
  };
  std::string all;
  for (unsigned c = 0; c < 256; ++c) all += static_cast<char>(c);
  if (Convert(Handle(toUtf8_), all, false) != byTable(all)) return;
  for (unsigned c = 0x80; c < 256; ++c) {
    for (char next : {'0', 'A', '\x80', '\xA1'}) {
      const char pair[2] = {static_cast<char>(c), next};
      const std::string_view text(pair, 2);
      if (Convert(Handle(toUtf8_), text, false) != byTable(text)) return;
    }
  }
  hasTable_ = true;
}

std::string CodePage::OemToUtf8(std::string_view oem) const {
  if (!hasTable_) return Convert(Handle(toUtf8_), oem, false);
  std::string out;
  out.resize(oem.size() * 4);
  char* p = out.data();
  for (char c : oem) {
    // All four bytes are copied and the length decides how many count: no branch per byte.
    const Utf8Char& t = table_[static_cast<unsigned char>(c)];
    std::memcpy(p, t.bytes, sizeof t.bytes);
    p += t.len;
  }
  out.resize(static_cast<size_t>(p - out.data()));
  return out;
}

std::string CodePage::Utf8ToOem(std::string_view utf8) const {
  return Convert(Handle(toOem_), utf8, true);
}

std::optional<std::string> CodePage::Utf8ToOemExactly(std::string_view utf8,
                                                      std::string* missing) const {
  std::string first;
  std::string out = Convert(Handle(toOem_), utf8, true, &first);
  if (first.empty()) return out;
  if (missing) *missing = std::move(first);
  return std::nullopt;
}

}  // namespace tv
