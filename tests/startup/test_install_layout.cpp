// Where the program finds its parts: the window module only in a place nobody else can
// change, and the settings file beside a portable copy or in the user's configuration
// directory for an installed one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "build_info.h"
#include "startup/install_layout.h"
#include "support/testutil.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using tvtest::TempDir;
using tvtest::WriteFile;

// An installed tree: bin/tallivar, the private library directory with the module, the README.
struct Tree {
  TempDir d;
  std::string bin = d / "bin/";
  std::string libdir = bin + TALLIVAR_PRIVATE_LIBDIR;
  explicit Tree(bool installed) {
    fs::create_directories(bin);
    WriteFile(bin + "tallivar", "");
    if (!installed) return;
    fs::create_directories(libdir);
    WriteFile(libdir + "/" TALLIVAR_WINDOW_MODULE, "module");
    fs::create_directories(bin + TALLIVAR_DOCDIR);
    WriteFile(bin + TALLIVAR_DOCDIR "/README.md", "# Tallivar\n");
  }
};

TEST(InstallLayout, SettingsPathFromTheExecutableName) {
  struct Case {
    const char *exe, *ini, *base, *dir;
  };
  const Case cases[] = {
      {"/opt/x.y", "/opt/x.ini", "x", "/opt/"},
      {"/opt/x.y.exe", "/opt/x.ini", "x", "/opt/"},
      {"/usr/bin/tallivar", "/usr/bin/tallivar.ini", "tallivar", "/usr/bin/"},
      {"/a.b/c", "/a.b/c.ini", "c", "/a.b/"},  // a dot in the directory plays no part
      {"prog.bin", "prog.ini", "prog", ""},
  };
  for (const Case& c : cases) {
    std::string base, dir;
    EXPECT_EQ(SettingsPathFor(c.exe, &base, &dir), c.ini);
    EXPECT_EQ(base, c.base);
    EXPECT_EQ(dir, c.dir);
  }
  EXPECT_FALSE(ExecutablePath(nullptr).empty());
}

TEST(InstallLayout, CodeLoadsOnlyFromPlacesNobodyElseCanChange) {
  TempDir d;
  const std::string file = d / "m.so";
  WriteFile(file, "x");
  // Group write access counts as someone else's unless the group is root's own.
  const bool root = ::geteuid() == 0;
  const gid_t otherGroup = root ? 4242 : ::getegid();
  struct Case {
    mode_t fileMode, dirMode;
    gid_t fileGroup;
    const char* reason;  // what the refusal says, empty when accepted
  };
  std::vector<Case> cases = {
      {0644, 0700, otherGroup, ""},
      {0755, 0755, otherGroup, ""},
      {0664, 0700, otherGroup, "m.so is writable by other users"},
      {0646, 0700, otherGroup, "m.so is writable by other users"},
      {0644, 0777, otherGroup, "is writable by other users"},
      {0644, 01777, otherGroup, ""},  // sticky, as /tmp: nobody can replace another's file
  };
  if (root) cases.push_back({0664, 0700, 0, ""});
  for (const Case& c : cases) {
    if (root) {
      ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), c.fileGroup), 0);
    }
    ::chmod(file.c_str(), c.fileMode);
    ::chmod(d.path().c_str(), c.dirMode);
    const std::string why = UntrustedReason(file);
    if (*c.reason) {
      EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    } else {
      EXPECT_EQ(why, "") << std::oct << c.fileMode << " " << c.dirMode;
    }
  }
  ::chmod(d.path().c_str(), 0700);
  EXPECT_NE(UntrustedReason(d / "none.so").find("No such file"), std::string::npos);
  EXPECT_NE(UntrustedReason(d.path()).find("is not a regular file"), std::string::npos);
}

TEST(InstallLayout, WindowModuleBesideTheExecutableOrInThePrivateLibraryDirectory) {
  Tree installed(true);
  ModuleLookup m = FindWindowModule(installed.bin);
  EXPECT_EQ(m.path, installed.libdir + "/" TALLIVAR_WINDOW_MODULE);
  // Beside the executable comes first; in a place others can change it is refused, and the
  // installed one does not stand in for it.
  WriteFile(installed.bin + TALLIVAR_WINDOW_MODULE, "module");
  EXPECT_EQ(FindWindowModule(installed.bin).path, installed.bin + TALLIVAR_WINDOW_MODULE);
  ::chmod((installed.bin + TALLIVAR_WINDOW_MODULE).c_str(), 0666);
  m = FindWindowModule(installed.bin);
  EXPECT_EQ(m.path, "");
  EXPECT_TRUE(m.error.starts_with("Tallivar: refusing to load the window module " + installed.bin +
                                  TALLIVAR_WINDOW_MODULE))
      << m.error;

  Tree alone(false);
  m = FindWindowModule(alone.bin);
  EXPECT_EQ(m.path, "");
  EXPECT_NE(m.error.find("neither beside the executable nor in"), std::string::npos) << m.error;
  EXPECT_EQ(InstalledReadme(alone.bin), "");
  EXPECT_EQ(InstalledReadme(installed.bin),
            fs::path(installed.bin + TALLIVAR_DOCDIR "/README.md").lexically_normal().string());
}

TEST(InstallLayout, SettingsFileOfAPortableOrAnInstalledCopy) {
  Tree portable(false), installed(true);
  TempDir home;
  const SettingsEnv env{"", "", home.path()};
  const std::string xdgIni = home / ".config/tallivar/tallivar.ini";

  // A portable copy keeps its settings beside it; so does an installed one that has them there.
  EXPECT_EQ(LocateSettingsFile(portable.bin + "tallivar", env), portable.bin + "tallivar.ini");
  EXPECT_FALSE(tvtest::Exists(home / ".config"));
  WriteFile(installed.bin + "tallivar.ini", "[COMMON]\n");
  EXPECT_EQ(LocateSettingsFile(installed.bin + "tallivar", env), installed.bin + "tallivar.ini");
  fs::remove(installed.bin + "tallivar.ini");

  // An installed copy: the user's configuration directory, made private when it is made.
  EXPECT_EQ(LocateSettingsFile(installed.bin + "tallivar", env), xdgIni);
  struct stat st {};
  ASSERT_EQ(::stat((home / ".config/tallivar").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // So is a copy in a directory the user cannot write.
  ::chmod(portable.bin.c_str(), 0555);
  if (::access(portable.bin.c_str(), W_OK) != 0) {  // root may write anyway
    EXPECT_EQ(LocateSettingsFile(portable.bin + "tallivar", env), xdgIni);
  }
  ::chmod(portable.bin.c_str(), 0755);

  // XDG_CONFIG_HOME when it is absolute; TALLIVAR_INI names the file outright.
  EXPECT_EQ(LocateSettingsFile(installed.bin + "tallivar", {"", home / "cfg", home.path()}),
            home / "cfg/tallivar/tallivar.ini");
  EXPECT_EQ(LocateSettingsFile(installed.bin + "tallivar", {"", "rel/cfg", home.path()}), xdgIni);
  EXPECT_EQ(LocateSettingsFile(installed.bin + "tallivar", {"/etc/fido/node.ini", "", ""}),
            "/etc/fido/node.ini");
  EXPECT_EQ(LocateSettingsFile(installed.bin + "tallivar", {"node.ini", "", ""}),
            (fs::current_path() / "node.ini").string());
}

}  // namespace
}  // namespace tv
