/*
 * Builds and recognises the names of storage working files, lists the finished storages of a
 * folder and deletes working files left by dead processes. One directory walk serves both the
 * listing and the removal, each passing its own test of an entry. Both tests go through the name
 * parser, which also yields the process id that decides whether a working file may go.
 */
#include "model/storage/StorageWorkFiles.h"

#include <atomic>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "foundation/objects/AsciiCase.h"
#include "platform/Files.h"
#include "platform/Programs.h"

namespace {

constexpr std::string_view kStorageWorkFilePrefix = ".~split-";
constexpr std::string_view kStorageWorkFileExtension = ".storage";
constexpr std::string_view kStorageFolderExtension = ".Storage";

// Numbers the working files of this process.
std::atomic<uint32_t> storage_work_files_made{0};

// Signs and spaces fail here, so overflow is the one way the later number parse of a process id
// can fail.
bool IsWorkFileNumber(std::string_view digits) {
  if (digits.empty()) return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The entries of the folder that pass `take` (given the entry's name), as
// full paths; failures end the walk quietly.
template <class Take>
std::vector<std::string> StorageFolderEntriesWhere(const std::string& folder, Take take) {
  std::vector<std::string> files;
  if (folder.empty()) return files;
  std::error_code error;
  // The error_code forms keep the walk from throwing over an unreadable folder; entries found
  // before a failure are still returned.
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (take(*entry, entry->path().filename().string())) files.push_back(entry->path().string());
  }
  return files;
}

}  // namespace

std::string StorageWorkFileName(std::string_view folder) {
  std::string name(folder);
  // For "/data/" in process 4211 the first call gives "/data/.~split-4211-1.storage". The atomic
  // increment keeps names distinct between threads.
  name.append(kStorageWorkFilePrefix)
      .append(std::to_string(platform::ProcessId()))
      .append("-")
      .append(std::to_string(++storage_work_files_made))
      .append(kStorageWorkFileExtension);
  return name;
}

bool IsStorageWorkFile(std::string_view name, int64_t& pid) {
  // Prefix and extension take 8 characters each, so a name needs at least 17. This test comes
  // first because the substr offsets below depend on it.
  if (name.size() <= kStorageWorkFilePrefix.size() + kStorageWorkFileExtension.size() ||
      name.substr(0, kStorageWorkFilePrefix.size()) != kStorageWorkFilePrefix ||
      !AsciiEqualsIgnoreCase(name.substr(name.size() - kStorageWorkFileExtension.size()),
                             kStorageWorkFileExtension)) {
    return false;
  }
  const std::string_view middle =
      name.substr(kStorageWorkFilePrefix.size(),
                  name.size() - kStorageWorkFilePrefix.size() - kStorageWorkFileExtension.size());
  // ".~split-4211-7.storage" leaves "4211-7", split into 4211 and 7. A further dash lands in the
  // second half and fails the digit test.
  const std::size_t dash = middle.find('-');
  if (dash == std::string_view::npos) return false;
  const std::string_view process = middle.substr(0, dash);
  if (!IsWorkFileNumber(process) || !IsWorkFileNumber(middle.substr(dash + 1))) return false;
  const auto parsed = std::from_chars(process.data(), process.data() + process.size(), pid);
  return parsed.ec == std::errc();
}

bool IsStorageWorkFile(std::string_view name) {
  int64_t pid = 0;
  return IsStorageWorkFile(name, pid);
}

std::vector<std::string> StorageFilesOfFolder(const std::string& folder) {
  return StorageFolderEntriesWhere(folder, [](const auto& entry, const std::string& name) {
    std::error_code error;
    // A name that is nothing but ".storage" has its dot at 0 and is left out. Working files share
    // the extension when case is ignored, hence the separate test for them.
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && dot > 0 && entry.is_regular_file(error) &&
           AsciiEqualsIgnoreCase(std::string_view(name).substr(dot), kStorageFolderExtension) &&
           !IsStorageWorkFile(name);
  });
}

int32_t RemoveStaleStorageWorkFiles(const std::string& folder) {
  // The names are gathered before the first removal, so the folder does not change under the walk.
  const std::vector<std::string> stale =
      StorageFolderEntriesWhere(folder, [](const auto&, const std::string& name) {
        int64_t pid = 0;
        if (!IsStorageWorkFile(name, pid)) return false;
        const platform::ProcessProgram program = platform::ProgramOfProcess(pid);
        return program == platform::ProcessProgram::kNone ||
               program == platform::ProcessProgram::kOtherProgram;
      });
  int32_t removed = 0;
  for (const std::string& file : stale) {
    if (platform::RemoveFile(file)) ++removed;
  }
  return removed;
}
