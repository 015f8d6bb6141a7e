// The user's crontab as the batch-task scheduler reads it: foreign lines and
// the marked block of jobs. A table that reads must write back the same
// foreign bytes and read again into the same jobs; one that does not must be
// refused with a reason. A block that holds no job is dropped on writing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/schedulers/CrontabBlocks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TCrontabTable table;
  std::string error;
  if (!ParseCrontab(text, table, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::string written = RenderCrontab(table);
  TCrontabTable again;
  if (!ParseCrontab(written, again, error)) std::abort();
  if (again.jobs != table.jobs) std::abort();
  if (table.jobs.empty()) {
    // A block without jobs is not written: the foreign bytes around it come
    // back as one run, read again as foreign bytes before no block.
    if (written != table.before + table.after) std::abort();
    if (again.before + again.after != written) std::abort();
  } else {
    // The foreign bytes keep their places (before may gain the NL that lets
    // the block start a line).
    if (again.after != table.after) std::abort();
    if (again.before != table.before && again.before != table.before + "\n") std::abort();
  }
  if (text.find(kCrontabBegin) == std::string_view::npos && written != text) std::abort();
  return 0;
}
