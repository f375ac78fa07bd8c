// Paths that name something other than a sane regular file (a FIFO, a device, a directory, a file
// of more than 1 GiB) are refused at once by every reader, with the reason; none blocks or fills
// the memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/testutil.h"
#include "sys/safefile.h"

namespace tv {
namespace {

using tvtest::TempDir;

struct OddFiles {
  TempDir d;
  std::string fifo = d / "fifo.cfg";
  std::string big = d / "big.cfg";
  OddFiles() {
    mkfifo(fifo.c_str(), 0644);
    const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd >= 0) {
      (void)!ftruncate(fd, static_cast<off_t>(kMaxReadSize) + 1);  // sparse: no disk used
      ::close(fd);
    }
  }
};

TEST(OddFiles, RefusedAtOnceWithTheReason) {
  OddFiles f;
  // A reader that waits on the FIFO would hang the tests: try it in a child first.
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(20);
    std::string out;
    ChunkReader chunks;
    FileBytes bytes;
    ReadWholeFile(f.fifo, out);
    chunks.Open(f.fifo);
    ReadLargeFile(f.fifo, 1, bytes);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "a read of a FIFO waited for a writer";

  const std::vector<std::pair<std::string, std::string>> cases = {
      {f.fifo, "not a regular file (a FIFO)"},
      {"/dev/zero", "not a regular file (a character device)"},
      {f.d.path(), "Is a directory"},
      {f.big, "larger than 1 GiB"},
      {f.d / "missing.cfg", "No such file or directory"},
  };
  for (const auto& [path, why] : cases) {
    SCOPED_TRACE(path);
    std::string out, reason;
    EXPECT_FALSE(ReadWholeFile(path, out, nullptr, &reason));
    EXPECT_EQ(reason, why);
    ChunkReader chunks;
    EXPECT_FALSE(chunks.Open(path));
    EXPECT_EQ(chunks.why(), why);
    FileBytes bytes;
    EXPECT_NE(ReadLargeFile(path, 1, bytes), LargeRead::Read);
  }
  // Saving over something that is not a regular file does not replace it.
  const Status st = SafeWriteFile(f.fifo, "x");
  EXPECT_EQ(st.message(), "Cannot write " + f.fifo + ": not a regular file (a FIFO)");
}

}  // namespace
}  // namespace tv
