// Who may read a saved file: its owner and group, a sysop who saves a file of another user, the
// access control list and the extended attributes, and a directory the saver cannot write. The
// cases with a second user need root (CI runs as root) and skip otherwise.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <functional>

#include "support/testutil.h"
#include "sys/safefile.h"

namespace tv {
namespace {

using tvtest::ReadFile;
using tvtest::TempDir;
using tvtest::WriteFile;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr gid_t kFido = 4242;  // a group of the test's own, with no name

// Runs `fn` in a child process as `uid` with the primary group `gid` and the supplementary
// `groups`; the child's exit code (99 when it could not become that user).
int RunAs(uid_t uid, gid_t gid, std::vector<gid_t> groups, const std::function<int()>& fn) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (setgroups(groups.size(), groups.data()) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
      _exit(99);
    _exit(fn());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st;
}

// A POSIX ACL in the form the kernel keeps in system.posix_acl_access.
std::string AclValue(std::initializer_list<std::array<uint32_t, 3>> entries) {
  std::string v(4, '\0');
  const uint32_t version = 2;
  std::memcpy(v.data(), &version, 4);
  for (const auto& [tag, perm, id] : entries) {
    char e[8];
    const uint16_t t = static_cast<uint16_t>(tag), p = static_cast<uint16_t>(perm);
    std::memcpy(e, &t, 2);
    std::memcpy(e + 2, &p, 2);
    std::memcpy(e + 4, &id, 4);
    v.append(e, 8);
  }
  return v;
}
constexpr uint32_t kUserObj = 1, kUser = 2, kGroupObj = 4, kMask = 0x10, kOther = 0x20;
constexpr uint32_t kNoId = 0xFFFFFFFF;

std::string XattrOf(const std::string& path, const char* name) {
  char buf[256];
  const ssize_t n = getxattr(path.c_str(), name, buf, sizeof buf);
  return n < 0 ? std::string("<none>") : std::string(buf, static_cast<size_t>(n));
}

// A member of the file's group who does not own it keeps the group: the tosser's account, in
// the same group, can still read the file.
TEST(SaveOwnership, NonOwnerMemberKeepsTheGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  TempDir d;
  chmod(d.path().c_str(), 0777);
  const std::string cfg = d / "squish.cfg", bak = d / "squish.bak";
  WriteFile(cfg, "old\n");
  ASSERT_EQ(chown(cfg.c_str(), 0, kFido), 0);
  chmod(cfg.c_str(), 0660);
  const int code = RunAs(kNobody, kNogroup, {kFido}, [&] {
    SaveOptions o(bak);
    o.lock = true;
    return SafeWriteFile(cfg, "new\n", o).ok() ? 0 : 1;
  });
  ASSERT_EQ(code, 0);
  EXPECT_EQ(ReadFile(cfg), "new\n");
  const struct stat st = StatOf(cfg);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kFido);
  EXPECT_EQ(st.st_mode & 07777, 0660u);
}

// Neither owner nor group can be kept, and the group could read the file while others cannot:
// the save is refused rather than lock the group out. The file is writable for others (but not
// readable), so that the saver needs no group.
TEST(SaveOwnership, RefusedWhenTheGroupWouldLoseTheFile) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  TempDir d;
  chmod(d.path().c_str(), 0777);
  const std::string cfg = d / "squish.cfg";
  WriteFile(cfg, "old\n");
  ASSERT_EQ(chown(cfg.c_str(), 0, kFido), 0);
  chmod(cfg.c_str(), 0642);
  const std::string msgFile = d / "message";
  const int code = RunAs(kNobody, kNogroup, {}, [&] {
    const Status st = SafeWriteFile(cfg, "new\n");
    WriteFile(msgFile, st.message());
    return st.ok() ? 1 : 0;
  });
  ASSERT_EQ(code, 0);
  EXPECT_EQ(ReadFile(cfg), "old\n");
  const std::string msg = ReadFile(msgFile);
  EXPECT_TRUE(msg.starts_with("Cannot write " + cfg + ": it belongs to group 4242")) << msg;
  EXPECT_NE(msg.find("the members of 4242 could no longer read it"), std::string::npos) << msg;
}

TEST(SaveOwnership, DirectoryThatCannotBeWrittenIsNamed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  TempDir d;
  chmod(d.path().c_str(), 0755);
  const std::string cfg = d / "squish.cfg";
  WriteFile(cfg, "old\n");
  chmod(cfg.c_str(), 0666);
  for (bool lock : {false, true}) {
    SCOPED_TRACE(lock);
    const std::string msgFile = "/tmp/tallivar-dir-message-" + std::to_string(getpid());
    const int code = RunAs(kNobody, kNogroup, {}, [&] {
      SaveOptions o;
      o.lock = lock;
      const Status st = SafeWriteFile(cfg, "new\n", o);
      WriteFile(msgFile, st.message());
      return st.ok() ? 1 : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadFile(msgFile), "Cannot write " + cfg + ": the directory " + d.path() +
                                     " cannot be written (Permission denied)");
    unlink(msgFile.c_str());
  }
}

// The ACL and the user attributes go with the file, the mode bits stay exactly (the ACL's mask is
// the group bits), and a file without an ACL does not take the directory's default one.
TEST(SaveOwnership, AclAndAttributesAreKept) {
  TempDir d;
  const std::string cfg = d / "sqafix.cfg", bak = d / "sqafix.bak";
  WriteFile(cfg, "old\n");
  chmod(cfg.c_str(), 0640);
  const std::string acl = AclValue({{kUserObj, 6, kNoId},
                                    {kUser, 4, kNobody},
                                    {kGroupObj, 0, kNoId},
                                    {kMask, 4, kNoId},
                                    {kOther, 0, kNoId}});
  if (setxattr(cfg.c_str(), "user.tallivar.test", "kept", 4, 0) != 0 ||
      setxattr(cfg.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "the file system keeps no ACLs or user attributes: " << std::strerror(errno);
  const mode_t mode = StatOf(cfg).st_mode & 07777;

  ASSERT_TRUE(SafeWriteFile(cfg, "new\n", bak).ok());
  EXPECT_EQ(ReadFile(cfg), "new\n");
  EXPECT_EQ(XattrOf(cfg, "user.tallivar.test"), "kept");
  EXPECT_EQ(XattrOf(cfg, "system.posix_acl_access"), acl);
  EXPECT_EQ(StatOf(cfg).st_mode & 07777, mode);
  EXPECT_EQ(XattrOf(bak, "system.posix_acl_access"), acl);

  // A default ACL on the directory would give a new file entries the old one never had.
  const std::string plain = d / "squish.cfg";
  WriteFile(plain, "old\n");
  chmod(plain.c_str(), 0600);
  const std::string dflt = AclValue({{kUserObj, 7, kNoId},
                                     {kUser, 7, kNobody},
                                     {kGroupObj, 5, kNoId},
                                     {kMask, 7, kNoId},
                                     {kOther, 5, kNoId}});
  ASSERT_EQ(setxattr(d.path().c_str(), "system.posix_acl_default", dflt.data(), dflt.size(), 0), 0);
  ASSERT_TRUE(SafeWriteFile(plain, "new\n").ok());
  EXPECT_EQ(XattrOf(plain, "system.posix_acl_access"), "<none>");
  EXPECT_EQ(StatOf(plain).st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace tv
