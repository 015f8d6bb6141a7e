// The example batch task the program ships (docs/examples/Example.Tasks) is
// made here: the file is what this generator writes through the task classes
// (TALLADOR_UPDATE_GOLDEN=1 rewrites it). Its report holds a copy of the
// shipped template "Users and sites", so the generator runs again whenever
// that template changes. Beside it: how first use installs it for a user.

#include "app/tasks/ExampleTasks.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/tasks/BatchTasks.h"
#include "app/tasks/TaskItems.h"
#include "model/inputs/Containers.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageNames.h"
#include "platform/Files.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Templates.h"
#include "tests/TestData.h"
#include "tests/app/tasks/TasksTesting.h"

namespace {

namespace fs = std::filesystem;
using namespace tasks_testing;

constexpr char kExampleGolden[] = "../docs/examples/Example.Tasks";
constexpr char kExampleTemplatesFile[] = "../data/Defaults/Configuration/Default.Templates";
// The publish formats the example writes: HTML files, then CSV.
constexpr uint8_t kExampleFormats[] = {6, 2};

TRef<TBatchTasks> GenerateExampleTasks() {
  auto templates = MakeRef<TTemplates>();
  templates->LoadFromFile((TestDataFolder() / kExampleTemplatesFile).string());
  const TTemplate* shipped = templates->Find("Users and sites");
  if (shipped == nullptr) return nullptr;

  auto tasks = MakeRef<TBatchTasks>();
  tasks->JobNamePattern = "Vorlex Tallador Ambertin 4.3 [%s]";
  TRef<TBatchTask> task = tasks->NewTask();
  task->Name = "Example";
  auto import = MakeRef<TTaskImportIntoNewStorage>();
  import->StorageName().SetName("Example");
  import->Loader = "Squid Proxy";
  // No log: first use gives the user's copy of the sample log.
  import->EnsureInputs();
  task->ImportIntoNewStorages().Add(import.release());
  for (const uint8_t format : kExampleFormats) {
    auto report = MakeRef<TReportTask>();
    report->TemplateName = shipped->Name();
    report->TemplateInstance().Assign(shipped);
    report->StorageNames().AddNew("Example", false);
    TPublishTask& publish = report->Publish();
    publish.Format = format;
    publish.DocumentName = "Example";
    publish.Prefix = false;
    publish.Display().SetEnabled(false);
    task->Reports().Add(report.release());
  }
  tasks->Add(task.release());
  return tasks;
}

// The one file input below the import item's inputs; empty when not one.
std::string ExampleInputPath(const TBatchTask& task) {
  const TStorageInputs* inputs = task.ImportIntoNewStorages().GetItem(0)->Inputs();
  if (inputs == nullptr || inputs->Count() != 1) return {};
  const auto* folder = AdvCast<TContainer>(inputs->GetInput(0));
  if (folder == nullptr || folder->Inputs()->Count() != 1) return {};
  return folder->Inputs()->GetInput(0)->Name();
}

class ExampleTasks : public TTasksFixture {};

TEST_F(ExampleTasks, TheShippedFileIsWhatTheGeneratorWrites) {
  auto generated = GenerateExampleTasks();
  ASSERT_TRUE(generated);
  generated->SaveToFile(InFolder("Example.Tasks"));
  const std::string bytes = ReadTaskFile(InFolder("Example.Tasks"));
  EXPECT_EQ(bytes, GoldenBytes(kExampleGolden, bytes));

  auto shipped = MakeRef<TBatchTasks>();
  shipped->LoadFromFile((TestDataFolder() / kExampleGolden).string());
  ASSERT_EQ(shipped->Count(), 1);
  const TBatchTask& task = *shipped->GetTask(0);
  EXPECT_TRUE(IsTaskUnique(task.Unique));
  EXPECT_TRUE(task.Enabled());
  EXPECT_FALSE(task.Notify().Enabled());
  EXPECT_EQ(task.ActionCount(), 3);
  ASSERT_EQ(task.Reports().Count(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    const TReportTask& report = *static_cast<TReportTask*>(task.Reports().GetObject(i));
    EXPECT_EQ(report.Publish().Format, kExampleFormats[i]);
    EXPECT_EQ(report.TemplateInstance().Name(), "Users and sites");
    EXPECT_GT(report.TemplateInstance().Root().GetCount(), 0);
  }
}

class ExampleInstalls : public TTasksFixture {
 protected:
  ExampleInstalls() {
    for (const char* name : {kExampleTasksFile, kExampleLogFile}) {
      fs::create_directories(examples_);
      fs::copy_file(TestDataFolder() / "../docs/examples" / name, examples_ / name);
    }
  }
  bool Install() {
    return InstallExampleTasks(examples_.string() + "/", configuration_.string() + "/",
                               logs_.string() + "/");
  }
  std::string ShippedLog() const { return ReadTaskFile(examples_ / kExampleLogFile); }

  fs::path examples_ = folder_ / "share" / "Examples";
  fs::path configuration_ = folder_ / "config" / "Configuration";
  fs::path logs_ = folder_ / "Documents" / "Logs";
};

// Where the user's copy of the log goes, by what the logs folder holds.
TEST_F(ExampleInstalls, CopiesTheLogBesideAnyOtherFileAndPointsTheImportAtIt) {
  const struct {
    const char* name;
    const char* existing;  // the user's Example.log; none when null
    bool same;             // ... with the shipped bytes
    const char* copy;      // the log the installed task reads
  } cases[] = {
      {"no logs yet", nullptr, false, "Example.log"},
      {"the same log already", "Example.log", true, "Example.log"},
      {"another file of that name", "Example.log", false, "Example1.log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(configuration_);
    fs::remove_all(logs_);
    if (c.existing != nullptr) {
      fs::create_directories(logs_);
      std::ofstream(logs_ / c.existing, std::ios::binary) << (c.same ? ShippedLog() : "mine\n");
    }
    ASSERT_TRUE(Install());
    const fs::path installed = configuration_ / kUserTasksFile;
    uint32_t mode = 0;
    ASSERT_TRUE(platform::FileModeOf(installed.string(), &mode));
    EXPECT_EQ(mode, 0600u);
    auto tasks = MakeRef<TBatchTasks>();
    tasks->LoadFromFile(installed.string());
    ASSERT_EQ(tasks->Count(), 1);
    EXPECT_EQ(ExampleInputPath(*tasks->GetTask(0)), (logs_ / c.copy).string());
    EXPECT_EQ(ReadTaskFile(logs_ / c.copy), ShippedLog());
    if (c.existing != nullptr && !c.same) {
      EXPECT_EQ(ReadTaskFile(logs_ / c.existing), "mine\n");
    }
    // The rest of the task is the shipped one.
    tasks->GetTask(0)->ImportIntoNewStorages().GetItem(0)->EnsureInputs().Clear();
    tasks->SaveToFile(InFolder("again.Tasks"));
    EXPECT_EQ(ReadTaskFile(InFolder("again.Tasks")), ReadTaskFile(examples_ / kExampleTasksFile));
  }
}

// Nothing is installed over the user's tasks, without a shipped example, or
// from a damaged one; nothing half made is left.
TEST_F(ExampleInstalls, LeavesTheUsersTasksAndRefusesWhatCannotBeInstalled) {
  const struct {
    const char* name;
    const char* user_tasks;     // the user's Default.Tasks; none when null
    const char* shipped_tasks;  // replaces the shipped file; "" removes it
  } cases[] = {
      {"the user has tasks", "mine", nullptr},
      {"nothing shipped", nullptr, ""},
      {"a damaged example", nullptr, "<?xml version=\"1.0\"?><root><object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(configuration_);
    fs::create_directories(configuration_);
    if (c.user_tasks != nullptr) {
      std::ofstream(configuration_ / kUserTasksFile, std::ios::binary) << c.user_tasks;
    }
    if (c.shipped_tasks != nullptr) {
      fs::remove(examples_ / kExampleTasksFile);
      if (*c.shipped_tasks != '\0') {
        std::ofstream(examples_ / kExampleTasksFile, std::ios::binary) << c.shipped_tasks;
      }
    }
    EXPECT_FALSE(Install());
    if (c.user_tasks != nullptr) {
      EXPECT_EQ(ReadTaskFile(configuration_ / kUserTasksFile), c.user_tasks);
    } else {
      EXPECT_FALSE(fs::exists(configuration_ / kUserTasksFile));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(configuration_), fs::directory_iterator()),
              c.user_tasks != nullptr ? 1 : 0);
  }
}

}  // namespace
