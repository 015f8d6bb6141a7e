// The working files of storages being written: their names, their place in
// lists of storages (none), and which of them a start removes.

#include "model/storage/StorageWorkFiles.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/Processes.h"
#include "tests/model/selection/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> SortedWorkFileNames(const std::vector<std::string>& paths) {
  std::vector<std::string> names;
  for (const std::string& path : paths) names.push_back(fs::path(path).filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> SortedFolderEntries(const std::string& folder) {
  std::vector<std::string> paths;
  for (const auto& entry : fs::directory_iterator(folder)) paths.push_back(entry.path().string());
  return SortedWorkFileNames(paths);
}

std::string WorkFileNameOf(int64_t pid, int n) {
  return ".~split-" + std::to_string(pid) + "-" + std::to_string(n) + ".storage";
}

TEST(StorageWorkFiles, WorkingNamesAreTheirProcesssAndNothingElseIs) {
  const std::string first = StorageWorkFileName("/out/");
  const std::string second = StorageWorkFileName("/out/");
  EXPECT_NE(first, second);
  EXPECT_EQ(first.rfind("/out/.~split-", 0), 0u) << first;
  int64_t pid = 0;
  EXPECT_TRUE(IsStorageWorkFile(fs::path(first).filename().string(), pid)) << first;
  EXPECT_EQ(pid, platform::ProcessId());

  const struct {
    const char* name;
    bool work;
  } cases[] = {
      {".~split-123-4.storage", true},   {".~split-123-4.Storage", true},
      {".~split-123.storage", false},    {".~split-12a-4.storage", false},
      {".~split--4.storage", false},     {".~split-123-.storage", false},
      {"a.~split-123-4.storage", false}, {".~split-123-4.storage.bak", false},
      {"Example.Storage", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsStorageWorkFile(c.name), c.work) << c.name;
}

// A folder of storages of an older split, the program's and a killed
// split's working file: the list holds the storages alone, in any case of
// the extension.
TEST(StorageWorkFiles, AFoldersStoragesLeaveWorkingFilesOut) {
  TTempFolder temp;
  for (const char* name :
       {"a.Storage", "b.storage", "c.STORAGE", "notes.txt", ".~split-99-1.storage", ".Storage"}) {
    TTempFolder::Write(temp.File(name), "x");
  }
  fs::create_directory(temp.File("folder.Storage"));
  EXPECT_EQ(SortedWorkFileNames(StorageFilesOfFolder(temp.File(""))),
            (std::vector<std::string>{"a.Storage", "b.storage", "c.STORAGE"}));
  EXPECT_TRUE(StorageFilesOfFolder(temp.File("missing")).empty());
}

// Removed: the working files of a process that is gone, or whose id now
// runs another program. Kept: those of a live process of this program (this
// one), and every other file.
TEST(StorageWorkFiles, AStartRemovesTheWorkingFilesOfProcessesThatAreGone) {
  platform::ProcessHandle gone = 0;
  ASSERT_EQ(platform::StartProcess("true", {}, gone), 0);
  platform::ProcessStatus status;
  ASSERT_EQ(platform::WaitProcess(gone, status), 0);
  platform::ProcessHandle other = 0;
  ASSERT_EQ(platform::StartProcess("sleep", {"30"}, other), 0);

  TTempFolder temp;
  const int64_t self = platform::ProcessId();
  const std::vector<std::string> kept = {WorkFileNameOf(self, 1), "a.Storage", ".~split-x.storage"};
  for (const std::string& name : kept) TTempFolder::Write(temp.File(name), "x");
  for (const std::string& name :
       {WorkFileNameOf(gone, 1), WorkFileNameOf(gone, 2), WorkFileNameOf(other, 1)}) {
    TTempFolder::Write(temp.File(name), "x");
  }
  const int32_t removed = RemoveStaleStorageWorkFiles(temp.File(""));
  platform::TerminateProcess(other);
  platform::WaitProcess(other, status);

  EXPECT_EQ(removed, 3);
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(SortedFolderEntries(temp.File("")), expected);
  EXPECT_EQ(RemoveStaleStorageWorkFiles(temp.File("missing")), 0);
}

}  // namespace
