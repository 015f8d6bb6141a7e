#pragma once

// The spawning and reaping shared by Processes.cpp and ProcessRuns.cpp; not
// for use outside platform/.

#include <string>
#include <vector>

#include "platform/Processes.h"

namespace platform {

// Starts `program` with `input_fd`, `output_fd` and `error_fd` as its
// standard input, output and error, leading a process group of its own.
// Answers 0 or the errno of posix_spawnp.
int SpawnProgramWithPipes(const std::string& program, const std::vector<std::string>& arguments,
                          int input_fd, int output_fd, int error_fd, ProcessHandle& pid);

// `status` from a wait status as waitpid gives it.
void NoteProcessStatus(int raw, ProcessStatus& status);

}  // namespace platform
