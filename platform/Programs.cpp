/*
 * Answers questions about programs from /proc, file status and PATH. The running program's path
 * and arguments are read afresh from /proc/self on each call, and another process is compared with
 * this one through its /proc exe entry. Both PATH look-ups share SearchPath and differ only in the
 * test a candidate must pass. Failures show as empty results, false or an enum value.
 */
#include "platform/Programs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string RunningProgramPath() {
  std::string path(PATH_MAX, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  // readlink adds no terminator and cuts silently, so a result that fills the buffer may be
  // incomplete and counts as failure.
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
  path.resize(static_cast<std::size_t>(length));
  return path;
}

std::vector<std::string> CommandLineArguments() {
  std::vector<std::string> arguments;
  const int fd = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return arguments;
  std::string raw;
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    raw.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fd);
  // NUL-terminated strings; the first is the program's name.
  std::size_t start = 0;
  bool first = true;
  while (start < raw.size()) {
    // Empty arguments are kept: two NULs in a row after "-v" give "-v" and then an empty string.
    std::size_t end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    if (!first) arguments.emplace_back(raw, start, end - start);
    first = false;
    start = end + 1;
  }
  return arguments;
}

ProcessProgram ProgramOfProcess(int64_t pid) {
  // kill takes 0 and negative ids as process groups, and a larger value would not fit pid_t.
  if (pid <= 0 || pid > INT_MAX) return ProcessProgram::kNone;
  // Signal 0 only tests for existence. EPERM still means a live process, so only ESRCH ends the
  // check here.
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return ProcessProgram::kNone;
  struct stat theirs {};
  const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
  if (::stat(exe.c_str(), &theirs) != 0) {
    // Gone since, ended and waiting for its parent, or a kernel thread: no
    // program runs there. Refused: someone else's process.
    return errno == ENOENT || errno == ESRCH ? ProcessProgram::kNone : ProcessProgram::kUnknown;
  }
  struct stat ours {};
  if (::stat("/proc/self/exe", &ours) != 0) return ProcessProgram::kUnknown;
  const bool same = theirs.st_dev == ours.st_dev && theirs.st_ino == ours.st_ino;
  return same ? ProcessProgram::kThisProgram : ProcessProgram::kOtherProgram;
}

bool IsExecutableFile(const std::string& path) {
  struct stat status {};
  if (path.empty() || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  // access tests the real user and group ids, not the effective ones.
  return ::access(path.c_str(), X_OK) == 0;
}

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The first file `name` on PATH for which `accept` holds; see
// FindProgramOnPath.
template <class Accept>
std::string SearchPath(const std::string& name, Accept accept) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return accept(name) ? name : std::string();
  const char* variable = std::getenv("PATH");
  // A PATH that is set but empty does not get the default: it yields one empty entry, the working
  // folder.
  const std::string_view folders = variable ? variable : "/bin:/usr/bin";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = folders.find(':', start);
    // With PATH "/a::/b" the candidates are /a/name, ./name and /b/name, in that order.
    const std::string_view entry =
        folders.substr(start, end == std::string_view::npos ? end : end - start);
    std::string candidate = entry.empty() ? std::string(".") : std::string(entry);
    candidate += '/';
    candidate += name;
    if (accept(candidate)) return candidate;
    if (end == std::string_view::npos) return {};
    start = end + 1;
  }
}

}  // namespace

std::string FindProgramOnPath(const std::string& name) {
  return SearchPath(name, IsExecutableFile);
}

std::string FindFileOnPath(const std::string& name) { return SearchPath(name, IsRegularFile); }

}  // namespace platform
