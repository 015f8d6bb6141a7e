#include "app/tasks/ExampleTasks.h"

#include <fstream>
#include <iterator>

#include "app/tasks/BatchTasks.h"
#include "app/tasks/TaskItems.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/AdvFolders.h"
#include "foundation/support/AdvPaths.h"
#include "model/storage/StorageInputs.h"

namespace {

// The names tried for the user's copy of the sample log: "Example.log", then
// "Example1.log" .. "Example99.log".
constexpr int kExampleLogNames = 100;

bool ReadExampleBytes(const std::string& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

// The user's copy of the shipped log: an equal file already there, else a
// new copy under the first free name. Empty when none could be made.
std::string CopyExampleLog(const std::string& shipped, const std::string& logs) {
  std::string shipped_bytes;
  if (!ReadExampleBytes(shipped, shipped_bytes) || !FolderForce(logs)) return {};
  const std::string title = PathTitle(shipped);
  const std::string extension = PathExtension(shipped);
  for (int number = 0; number < kExampleLogNames; ++number) {
    const std::string target =
        logs + title + (number == 0 ? std::string() : std::to_string(number)) + extension;
    if (!FileExists(target)) return FileCopy(shipped, target, true) ? target : std::string();
    std::string bytes;
    if (ReadExampleBytes(target, bytes) && bytes == shipped_bytes) return target;
  }
  return {};
}

// Every import item that reads no input reads the log.
void GiveImportsTheLog(const TBatchTasks& tasks, const std::string& log) {
  for (int32_t t = 0; t < tasks.Count(); ++t) {
    const TTaskImportIntoNewStorages& imports = tasks.GetTask(t)->ImportIntoNewStorages();
    for (int32_t i = 0; i < imports.Count(); ++i) {
      TStorageInputs& inputs = imports.GetItem(i)->EnsureInputs();
      if (inputs.Count() == 0) inputs.AddFile(log);
    }
  }
}

}  // namespace

bool InstallExampleTasks(const std::string& examples, const std::string& configuration,
                         const std::string& logs) {
  const std::string shipped = examples + kExampleTasksFile;
  const std::string target = configuration + kUserTasksFile;
  if (FileExists(target) || !FileExists(shipped) || !FolderForce(configuration)) return false;
  const std::string temporary = FileTemporaryNameBeside(target);
  try {
    auto tasks = MakeRef<TBatchTasks>();
    tasks->LoadFromFile(shipped);
    const std::string log = CopyExampleLog(examples + kExampleLogFile, logs);
    if (log.empty()) return false;
    GiveImportsTheLog(*tasks, log);
    tasks->SaveToFile(temporary);
    // Never over tasks the user made meanwhile.
    if (FileExists(target) || !FileRename(temporary, target)) {
      FileDelete(temporary);
      return false;
    }
    return true;
  } catch (...) {
    // A damaged example leaves the user without it, not without a program.
    FileDelete(temporary);
    return false;
  }
}
