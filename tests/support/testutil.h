// Small helpers shared by the test suites: a scratch directory, whole-file I/O and running a
// process with its output captured.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sys/parallel.h"

extern char** environ;

namespace tvtest {

// A fresh directory under /tmp, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tallivar-XXXXXX").string();
    char* p = ::mkdtemp(tmpl.data());
    path_ = p ? p : "";
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// How many descriptors this process holds open: a save that leaks one shows here.
inline size_t OpenDescriptors() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// `n` CPUs whatever the runner has, while it lives: the work done side by side takes its
// threads on its own, also on a runner of one CPU.
struct ForcedCpus {
  explicit ForcedCpus(size_t n) { tv::SetCpusForTests(n); }
  ~ForcedCpus() { tv::SetCpusForTests(0); }
  ForcedCpus(const ForcedCpus&) = delete;
  ForcedCpus& operator=(const ForcedCpus&) = delete;
};

// The messages of a log file, each without its date and time (the message follows the second
// blank) and its line end.
inline std::vector<std::string> LogMessages(const std::string& path) {
  std::vector<std::string> out;
  std::string text = ReadFile(path), line;
  for (char c : text) {
    if (c == '\n') {
      size_t p = line.find(' ');
      p = p == std::string::npos ? p : line.find(' ', p + 1);
      out.push_back(p == std::string::npos ? line : line.substr(p + 1));
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  return out;
}

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs `argv` in `cwd` with standard output and error sent to files, and waits for it. With
// `env` given, that is the whole environment of the process.
inline ProcessResult Run(const std::vector<std::string>& argv, const std::string& cwd,
                         const std::vector<std::string>* env = nullptr) {
  ProcessResult r;
  const std::string outPath = cwd + "/.stdout", errPath = cwd + "/.stderr";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  if (env) {
    for (const auto& e : *env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
  }
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], &fa, nullptr, args.data(), env ? envp.data() : environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&fa);
  r.out = ReadFile(outPath);
  r.err = ReadFile(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return r;
}

}  // namespace tvtest
