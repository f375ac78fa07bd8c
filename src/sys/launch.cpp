#include "sys/launch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tv {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// In the forked child: tell the parent why, and leave without running anything of ours.
[[noreturn]] void Fail(int fd, int err) {
  ssize_t n;
  do n = ::write(fd, &err, sizeof err);
  while (n < 0 && errno == EINTR);
  ::_exit(127);
}

// In the job, before the exec: what a fresh program expects to inherit. Only calls that are
// safe after fork() in a program with threads.
void ResetForExec() {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &dfl, nullptr);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  const int null = ::open("/dev/null", O_RDONLY);
  if (null > 0) {
    ::dup2(null, 0);
    ::close(null);
  }
  // Our descriptors (the display connection, files) stay with us. Kernels before 5.11 do not
  // know the flag; descriptors opened by Qt and by us are close-on-exec already.
  ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
}

// The files words[0] may name along PATH.
std::vector<std::string> Candidates(const std::string& program) {
  const char* env = std::getenv("PATH");
  return ProgramCandidates(program, env ? env : "/usr/local/bin:/usr/bin:/bin");
}

// Runs the first candidate that can run, with the errors a PATH search gives: a name that is in
// no directory is not found, one found only without permission is denied. Unlike execvp, a file
// that is no program is not handed to a shell: that is error ENOEXEC.
int ExecFirst(const std::vector<std::string>& candidates, char* const* argv) {
  bool denied = false;
  for (const std::string& c : candidates) {
    ::execv(c.c_str(), argv);
    if (errno == EACCES) {
      denied = true;
    } else if (errno != ENOENT && errno != ENOTDIR) {
      return errno;
    }
    if (candidates.size() == 1) return errno;
  }
  return denied ? EACCES : ENOENT;
}

}  // namespace

std::vector<std::string> ProgramCandidates(const std::string& program, const std::string& path) {
  if (program.find('/') != std::string::npos) return {program};
  std::vector<std::string> out;
  for (size_t from = 0;;) {
    const size_t colon = path.find(':', from);
    const std::string dir = path.substr(from, colon == std::string::npos ? colon : colon - from);
    out.push_back((dir.empty() ? std::string(".") : dir) + "/" + program);
    if (colon == std::string::npos) break;
    from = colon + 1;
  }
  return out;
}

std::optional<std::vector<std::string>> SplitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (IsBlank(c)) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    if (c == '\\') {
      if (i + 1 == line.size()) {
        word += c;  // a backslash at the very end stands for itself
      } else if (line[++i] != '\n') {
        word += line[i];
      }
    } else if (c == '\'') {
      const size_t close = line.find('\'', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      word.append(line.substr(i + 1, close - i - 1));
      i = close;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i == line.size()) return std::nullopt;
        if (line[i] == '"') break;
        if (line[i] == '\\' && i + 1 < line.size()) {
          const char next = line[i + 1];
          if (next == '$' || next == '`' || next == '"' || next == '\\' || next == '\n') {
            ++i;
            if (next != '\n') word += next;
            continue;
          }
        }
        word += line[i];
      }
    } else {
      word += c;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

int LaunchErrorNumber(int err, const std::string& program) {
  switch (err) {
    case ENOENT: {
      const size_t slash = program.rfind('/');
      if (slash == std::string::npos) return 2;
      struct stat st {};
      const std::string dir = slash == 0 ? "/" : program.substr(0, slash);
      return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 2 : 3;
    }
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return 3;
    case EACCES:
    case EPERM:
    case ETXTBSY:
      return 5;
    case ENOMEM:
    case E2BIG:
    case EAGAIN:
      return 8;
    case ENOEXEC:
    case ELIBBAD:
    case EISDIR:
      return 11;
    default:
      return 31;
  }
}

int SpawnDetached(const std::vector<std::string>& words) {
  if (words.empty()) return ENOENT;
  // Everything the children need is made before the fork.
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  const std::vector<std::string> candidates = Candidates(words[0]);

  // The job writes its errno here when the exec fails; a successful exec closes it unwritten.
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return errno;
  const pid_t child = ::fork();
  if (child < 0) {
    const int err = errno;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return err;
  }
  if (child == 0) {
    // A session of its own, then the job as its child; this one leaves at once, so the job is
    // handed to init and nobody has to wait for it.
    ::close(pipeFds[0]);
    ::setsid();
    const pid_t job = ::fork();
    if (job < 0) Fail(pipeFds[1], errno);
    if (job > 0) ::_exit(0);
    ResetForExec();
    Fail(pipeFds[1], ExecFirst(candidates, argv.data()));
  }
  ::close(pipeFds[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t n;
  do n = ::read(pipeFds[0], &err, sizeof err);
  while (n < 0 && errno == EINTR);
  ::close(pipeFds[0]);
  return n == static_cast<ssize_t>(sizeof err) ? err : 0;
}

int LaunchCommandLine(const std::string& commandLine) {
  const std::optional<std::vector<std::string>> words = SplitCommandLine(commandLine);
  if (!words || words->empty()) return 2;
  const int err = SpawnDetached(*words);
  return err == 0 ? 0 : LaunchErrorNumber(err, (*words)[0]);
}

}  // namespace tv
