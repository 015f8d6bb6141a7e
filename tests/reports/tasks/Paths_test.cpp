/*
 * Checks a table of named folder paths: lookup, saving and loading, making the folders and
 * sorting. Each test works in a temporary folder named from the process id and the test's name, so
 * tests running side by side do not share files. SetUp empties that folder and TearDown removes
 * it.
 */
#include "reports/tasks/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/FoundationClasses.h"
#include "platform/Files.h"
#include "reports/ReportClasses.h"

namespace {

namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFoundationClasses();
    RegisterReportClasses();
    folder_ = fs::temp_directory_path() /
              ("paths-" + std::to_string(platform::ProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier process with the same id may have left files under this name.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

TEST_F(PathsTest, LooksUpForcedAndKeepsDefaultsAnOlderFileLacks) {
  TRef<TPaths> stored(new TPaths());
  EXPECT_EQ(stored->GetMatch("Storages"), "");  // forced: no error
  stored->SetMatch("Storages", "/data/Storages/");
  const std::string file = (folder_ / "paths.bin").string();
  stored->SaveToFile(file);

  TRef<TPaths> paths(new TPaths());
  paths->SetMatch("Storages", "/home/u/Storages/");
  paths->SetMatch("Logs", "/home/u/Logs/");
  // Keys in the file replace those in the table and the others stay: Storages changes, while Logs,
  // which the file lacks, is kept.
  paths->LoadFromFile(file);
  EXPECT_EQ(paths->GetMatch("Storages"), "/data/Storages/");
  EXPECT_EQ(paths->GetMatch("Logs"), "/home/u/Logs/");
  EXPECT_TRUE(paths->Exists("Logs"));
  EXPECT_FALSE(paths->Exists("Tasks"));

  // A damaged file leaves the table as it was.
  fs::resize_file(file, 10);
  // The load has to throw before it touches an entry, so the value and the count of 2 are those
  // from before.
  EXPECT_ANY_THROW(paths->LoadFromFile(file));
  EXPECT_EQ(paths->GetMatch("Storages"), "/data/Storages/");
  EXPECT_EQ(paths->Count(), 2);
}

TEST_F(PathsTest, MakesItsFoldersAndSortsIgnoringCase) {
  TRef<TPaths> paths(new TPaths());
  paths->SetMatch("reports", (folder_ / "b/Reports/").string());
  paths->SetMatch("Aliases", (folder_ / "A/deep/Aliases/").string());
  paths->SetMatch("Empty", "");
  // Missing parents are made as well: neither b nor b/Reports existed.
  EXPECT_TRUE(paths->Force("reports"));
  EXPECT_TRUE(fs::is_directory(folder_ / "b/Reports"));
  EXPECT_FALSE(paths->Force("Missing"));
  // The entry with an empty path does not turn the answer to false, though an unknown key does so
  // for Force.
  EXPECT_TRUE(paths->ForceAll());
  EXPECT_TRUE(fs::is_directory(folder_ / "A/deep/Aliases"));

  paths->SortByName();
  EXPECT_EQ(paths->GetKey(0), "Aliases");
  EXPECT_EQ(paths->GetKey(1), "Empty");
  EXPECT_EQ(paths->GetKey(2), "reports");
  paths->SortByPath();
  // An empty path sorts ahead of the others.
  EXPECT_EQ(paths->GetKey(0), "Empty");
  EXPECT_EQ(paths->GetKey(1), "Aliases");  // ".../A/..." before ".../b/..."
}

}  // namespace
