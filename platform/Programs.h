#pragma once

// The running program and the programs it may start: its own path and
// command line, and the look-up of a program on PATH. Safe from any thread.

#include <string>
#include <vector>

namespace platform {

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
