// The digest that tells whether a file still holds what was read: the same value however the
// bytes were split for reading (every reader and the save's own check must agree), and a
// different one for different bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "support/testutil.h"
#include "sys/digest.h"
#include "sys/file_read.h"
#include "sys/save_support.h"

namespace tv {
namespace {

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 r(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(r());
  return s;
}

TEST(Digest, SameHoweverTheBytesAreSplit) {
  constexpr size_t B = DigestBuilder::kBlock;
  for (size_t size :
       {size_t{0}, size_t{1}, size_t{31}, size_t{32}, size_t{33}, B - 1, B, B + 1, 5 * B + 77}) {
    SCOPED_TRACE(size);
    const std::string bytes = RandomBytes(size, static_cast<unsigned>(size));
    const Digest whole = DigestOf(bytes);
    EXPECT_EQ(whole.length, size);
    for (size_t piece : {size_t{1}, size_t{7}, size_t{32}, size_t{1000}, B + 3}) {
      DigestBuilder b;
      for (size_t at = 0; at < size; at += piece)
        b.Update(std::string_view(bytes).substr(at, piece));
      EXPECT_EQ(b.Value(), whole) << piece;
    }
    // Shares read side by side, each beginning at a block boundary.
    Digest shares;
    for (size_t at = 0; at < size; at += 2 * B) {
      DigestBuilder b(at);
      b.Update(std::string_view(bytes).substr(at, 2 * B));
      shares += b.Value();
    }
    EXPECT_EQ(shares, whole);
  }
}

TEST(Digest, DiffersForOtherBytes) {
  const std::string bytes = RandomBytes(3 * DigestBuilder::kBlock + 5, 1);
  const Digest d = DigestOf(bytes);
  for (size_t at : {size_t{0}, size_t{17}, DigestBuilder::kBlock, bytes.size() - 1}) {
    std::string other = bytes;
    other[at] = static_cast<char>(other[at] ^ 1);
    EXPECT_NE(DigestOf(other), d) << at;
  }
  // Two blocks swapped, and a byte more.
  const size_t B = DigestBuilder::kBlock;
  std::string swapped = bytes.substr(B, B) + bytes.substr(0, B) + bytes.substr(2 * B);
  EXPECT_NE(DigestOf(swapped), d);
  EXPECT_NE(DigestOf(bytes + '\0'), d);
}

// Every way the readers take a file records the digest the save's check computes from disk (in
// shares side by side, the file being large).
TEST(Digest, EveryReaderRecordsTheSameStamp) {
  const tvtest::ForcedCpus cpus(4);
  tvtest::TempDir d;
  const std::string path = d / "squish.cfg";
  const std::string bytes = RandomBytes(5 * 1024 * 1024 + 123, 7);
  tvtest::WriteFile(path, bytes);

  // Each reader looks at a file written a moment before (its times set to now), however slow
  // the build runs the readers before it.
  auto touch = [&] { ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), nullptr, 0), 0); };
  std::string out;
  FileStamp whole;
  touch();
  ASSERT_TRUE(ReadWholeFile(path, out, &whole));
  ChunkReader chunks;
  touch();
  ASSERT_TRUE(chunks.Open(path));
  for (std::string_view piece; chunks.Next(piece) && !piece.empty();) {
  }
  FileBytes large;
  FileStamp side;
  touch();
  ASSERT_EQ(ReadLargeFile(path, 1, large, -1, &side), LargeRead::Read);
  Digest disk;
  ASSERT_TRUE(save::DigestOfFile(path, disk));

  for (const FileStamp& s : {whole, chunks.stamp(), side}) {
    EXPECT_TRUE(s.known);
    EXPECT_EQ(s.size, bytes.size());
    ASSERT_TRUE(s.digest.has_value());
    EXPECT_EQ(*s.digest, disk);
    EXPECT_EQ(*s.digest, DigestOf(bytes));
    EXPECT_TRUE(s.doubtful);  // written a moment ago
  }
}

// The file's status vouches for its bytes only when its times are safely older than the look.
TEST(Digest, StatusDecidesOnlyWhenItVouches) {
  struct stat st {};
  st.st_mode = S_IFREG | 0644;
  st.st_size = 10;
  st.st_ino = 5;
  st.st_mtim = {1000, 5};
  st.st_ctim = {1000, 5};
  const FileStamp old = save::StampOf(st, {1001, 0});
  const FileStamp fresh = save::StampOf(st, {1000, 6});
  EXPECT_FALSE(old.doubtful);
  EXPECT_TRUE(fresh.doubtful);
  // Times in whole seconds (a file system that keeps no more) need a wider margin.
  struct stat coarse = st;
  coarse.st_mtim = coarse.st_ctim = {1000, 0};
  EXPECT_TRUE(save::StampOf(coarse, {1002, 0}).doubtful);
  EXPECT_FALSE(save::StampOf(coarse, {1004, 0}).doubtful);

  FileStamp withDigest = fresh;
  withDigest.digest = Digest{};
  struct stat grown = st;
  grown.st_size = 11;
  struct stat moved = st;
  moved.st_ino = 6;
  EXPECT_EQ(save::CompareWithStamp(st, old), save::DiskState::Holds);
  EXPECT_EQ(save::CompareWithStamp(st, withDigest), save::DiskState::Unsure);
  EXPECT_EQ(save::CompareWithStamp(st, fresh), save::DiskState::Changed);  // nothing to compare
  EXPECT_EQ(save::CompareWithStamp(grown, old), save::DiskState::Changed);
  FileStamp oldWithDigest = old;
  oldWithDigest.digest = Digest{};
  EXPECT_EQ(save::CompareWithStamp(moved, oldWithDigest), save::DiskState::Unsure);
}

}  // namespace
}  // namespace tv
