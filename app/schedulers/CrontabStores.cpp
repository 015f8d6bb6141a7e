#include "app/schedulers/CrontabStores.h"

#include <cstring>

#include "platform/Processes.h"
#include "platform/Programs.h"

namespace {

// The first line of a run's error output, for a reason shown to the user.
std::string FirstErrorLine(const std::string& errors) {
  return errors.substr(0, errors.find('\n'));
}

bool CrontabRunFailed(int code, const platform::ProcessRun& run, const char* what,
                      std::string& error) {
  if (code != 0) {
    error = std::string("Unable to run crontab ") + what + ": " + std::strerror(code) + ".";
    return true;
  }
  if (run.timed_out) {
    error = std::string("crontab ") + what + " did not finish in time.";
    return true;
  }
  return false;
}

// The limits of one run of the command; no stop: a run takes at most its
// time-out.
platform::ProcessLimits CrontabRunLimits(const TCrontabCommand& command) {
  platform::ProcessLimits limits;
  limits.max_output = command.max_bytes;
  limits.timeout_ms = command.timeout_ms;
  return limits;
}

}  // namespace

std::string TCrontabStore::Locate() const { return platform::FindProgramOnPath(command_.name); }

bool TCrontabStore::Read(TCrontabTable& table, std::string& error) const {
  platform::ProcessRun run;
  const int code =
      platform::RunProcessWithInput(command_.name, {"-l"}, "", CrontabRunLimits(command_), run);
  if (CrontabRunFailed(code, run, "-l", error)) return false;
  if (run.output_cut) {
    error = "The crontab is larger than the program reads.";
    return false;
  }
  if (!run.status.exited || run.status.exit_code != 0) {
    // The one failure that is an answer: the user has no table yet.
    if (run.status.exited && run.status.exit_code == 1 && run.output.empty() &&
        run.errors.rfind("no crontab for ", 0) == 0) {
      table = TCrontabTable();
      return true;
    }
    error = "crontab -l failed: " + FirstErrorLine(run.errors);
    return false;
  }
  return ParseCrontab(run.output, table, error);
}

bool TCrontabStore::Write(const TCrontabTable& table, std::string& error) const {
  platform::ProcessRun run;
  const int code = platform::RunProcessWithInput(command_.name, {"-"}, RenderCrontab(table),
                                                 CrontabRunLimits(command_), run);
  if (CrontabRunFailed(code, run, "-", error)) return false;
  if (!run.status.exited || run.status.exit_code != 0) {
    error = "crontab refused the table: " + FirstErrorLine(run.errors);
    return false;
  }
  return true;
}
