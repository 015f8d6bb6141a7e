#pragma once

// The running program and the programs it may start: its own path and
// command line, and the look-up of a program on PATH. Safe from any thread.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// What runs under a process id, as far as this process can tell.
enum class ProcessProgram : uint8_t {
  kNone,          // no process of that id lives (or it has ended, unreaped)
  kThisProgram,   // its program file is the one this process runs
  kOtherProgram,  // it runs another program: the id was given again
  kUnknown,       // it lives, but its program cannot be read (another user's)
};

// The answer for `pid`; this process's own id answers kThisProgram. The
// program files are compared as files (device and inode), so a link or
// another path to the same file is the same program.
ProcessProgram ProgramOfProcess(int64_t pid);

// The absolute path of the running program's executable; empty when the
// system cannot tell.
std::string RunningProgramPath();

// The arguments the running program was started with, as the system split
// them, without the program's own name (argv[1] on). Empty when they cannot
// be read.
std::vector<std::string> CommandLineArguments();

// True when `path` names a regular file (a link is followed) that this
// process may execute.
bool IsExecutableFile(const std::string& path);

// The path of the program `name` as posix_spawnp would find it: a name with
// a '/' is taken as it is; otherwise the folders of PATH (or "/bin:/usr/bin"
// when PATH is unset) are searched in order, an empty entry meaning the
// working folder. Empty when no executable file of that name is found.
std::string FindProgramOnPath(const std::string& name);

// The same search for a regular file of that name, whether or not it may be
// executed.
std::string FindFileOnPath(const std::string& name);

}  // namespace platform
