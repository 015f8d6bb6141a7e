// The program itself, started as a user would in a home of its own.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/AdvWindows.h"
#include "app/AppClasses.h"
#include "app/OSUpgrades.h"
#include "app/tasks/BatchTasks.h"
#include "foundation/FoundationClasses.h"
#include "foundation/volumes/ReportViewers.h"
#include "model/ModelClasses.h"
#include "model/selection/Catalogues.h"
#include "model/storage/StorageNames.h"
#include "reports/ReportClasses.h"
#include "reports/tasks/InputTasks.h"
#include "platform/LocalSockets.h"
#include "platform/Processes.h"
#include "tests/app/ProgramTesting.h"
#include "viewer/ReportViewerRegistrations.h"

namespace {

namespace fs = std::filesystem;

int RunProgram(const std::vector<std::string>& arguments, const std::string& program = TALLADOR_PROGRAM) {
  platform::ProcessStatus status;
  EXPECT_EQ(platform::RunProcess(program, arguments, status), 0);
  EXPECT_TRUE(status.exited);
  return status.exit_code;
}

// A catalogue with one group, as the program writes it: the aliases module
// reads the defaults and saves them back, so only this form stays as it is.
std::string CatalogueText(const char* group) {
  const fs::path file = fs::temp_directory_path() / ("tallador-catalogue-" + std::string(group));
  auto catalogue = MakeRef<TCatalogue>();
  catalogue->ForceGroupPlain(group);
  catalogue->SaveToFile(file.string());
  std::string text = support_testing::ReadWholeFile(file.string());
  fs::remove(file);
  return text;
}

// Waits up to 30 s for the condition.
bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 300; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return condition();
}

// A child that has ended and waits to be reaped (its state in /proc is Z).
bool HasEnded(platform::ProcessHandle pid) {
  const std::string stat =
      support_testing::ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t name_end = stat.rfind(')');
  return name_end != std::string::npos && stat.size() > name_end + 2 && stat[name_end + 2] == 'Z';
}

// The program on Qt's offscreen platform as if on a display: it shows its
// window and serves other starts until it is ended.
support_testing::TEnvironmentScope OnADisplay() {
  return support_testing::TEnvironmentScope({{"DISPLAY", ":99"}, {"QT_QPA_PLATFORM", "offscreen"}});
}

class ProgramTest : public ::testing::Test {
 protected:
  // The instance socket of a running owner.
  bool OwnerListens() const {
    const fs::path folder = home_.Root() / "run" / "tallador";
    if (!fs::exists(folder)) return false;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() == ".sock") return true;
    }
    return false;
  }

  TTestHome home_;
};

TEST_F(ProgramTest, WithoutADisplayItSaysSoAndSavesTheWorkspace) {
  EXPECT_EQ(RunProgram({}), 0);
  const std::string log = home_.LogText();
  EXPECT_EQ(log.find("] Vorlex Tallador Ambertin 4.3 starting up\r\n"), 20u) << log;
  EXPECT_NE(log.find("WARNING: Vorlex Tallador Ambertin 4.3 has no display"), std::string::npos);
  ASSERT_TRUE(fs::exists(home_.SettingsFile()));
  EXPECT_EQ(fs::status(home_.SettingsFile()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(fs::is_directory(home_.DocumentsFolder() / "Storages"));
}

TEST_F(ProgramTest, FirstrunWritesNothingButTheFirstLogLine) {
  EXPECT_EQ(RunProgram({"/firstrun"}), 0);
  EXPECT_FALSE(fs::exists(home_.SettingsFile()));
  EXPECT_EQ(TTestHome::Count(home_.LogText(), "\r\n"), 1);
}

// The build runs "firstrun" as an installation does: the marker beside the
// program is the running system's, so no start stops at a box asking for it.
TEST_F(ProgramTest, TheBuildLeavesTheMarkerOfTheRunningSystem) {
  const fs::path marker = fs::path(TALLADOR_PROGRAM).parent_path() / "TalladorAmbertin43.osv";
  const TOSVersionRecord running = RunningOSVersion();
  EXPECT_EQ(support_testing::ReadWholeFile(marker.string()),
            std::string(reinterpret_cast<const char*>(running.data()), running.size()));
}

// After an upgrade of the system nothing runs until the wizard is completed,
// and a start without a display or a task run never shows it: each ends
// with 1 and says why, having loaded and saved nothing. "firstrun" writes
// the marker again, and the start goes on.
TEST_F(ProgramTest, AfterASystemUpgradeNoStartWithoutTheWizardGoesOn) {
  const fs::path program = home_.Root() / "install" / "bin" / "TalladorAmbertin43";
  fs::create_directories(program.parent_path());
  fs::copy_file(TALLADOR_PROGRAM, program);
  const fs::path marker = program.parent_path() / "TalladorAmbertin43.osv";
  TOSVersionRecord earlier = RunningOSVersion();
  earlier[4] ^= 1;  // another major version
  TTestHome::WriteFile(marker, std::string(reinterpret_cast<const char*>(earlier.data()), earlier.size()));
  const std::string message =
      "You exited the 'Post Operating System Upgrade Wizard' without completing it.\n\r\n\r"
      "Vorlex Tallador Ambertin 4.3 will not run on your new Operating System until a user "
      "completes this wizard.";
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    bool display;
  } cases[] = {{"no display", {}, false},
               {"task run", {"-Task", "0123456789ABCDEF"}, false},
               {"task run on a display", {"-Task", "0123456789ABCDEF"}, true}};
  for (const auto& [name, arguments, display] : cases) {
    SCOPED_TRACE(name);
    // As OnADisplay, or no display as the home has it.
    const support_testing::TEnvironmentScope screen(
        {{"DISPLAY", display ? std::optional<std::string>(":99") : std::nullopt},
         {"QT_QPA_PLATFORM", display ? std::optional<std::string>("offscreen") : std::nullopt}});
    platform::ProcessRun run;
    ASSERT_EQ(platform::RunProcessWithInput(program.string(), arguments, "", {}, run), 0);
    EXPECT_TRUE(run.status.exited);
    EXPECT_EQ(run.status.exit_code, 1);
    EXPECT_NE(run.errors.find(message + "\n"), std::string::npos) << run.errors;
    EXPECT_NE(home_.LogText().find(message), std::string::npos) << home_.LogText();
    EXPECT_FALSE(fs::exists(home_.SettingsFile()));
  }
  EXPECT_EQ(RunProgram({"/firstrun"}, program.string()), 0);
  EXPECT_EQ(fs::file_size(marker), kOSVersionRecordSize);
  EXPECT_EQ(RunProgram({}, program.string()), 0);
  EXPECT_TRUE(fs::exists(home_.SettingsFile()));
}

// A task named by the request is found by its id or its one name and runs
// without a window; a request that names no single task ends with 1 and
// says why.
TEST_F(ProgramTest, ATaskIsFoundByItsIdOrItsOneName) {
  RegisterFoundationClasses();
  RegisterModelClasses();
  RegisterReportClasses();
  RegisterAppClasses();
  auto tasks = MakeRef<TBatchTasks>();
  const char* stored[][2] = {{"Nightly", "00000000908DE640"}, {"Twice", "00000000908DE641"},
                             {"Twice", "00000000908DE642"},   {"Imports", "00000000908DE643"},
                             {"Off", "00000000908DE644"}};
  for (const auto& each : stored) {
    auto task = MakeRef<TBatchTask>();
    task->Name = each[0];
    task->Unique = each[1];
    // Tasks with an action: the storage they name does not exist.
    if (task->Name == "Imports" || task->Name == "Off") {
      task->Check().StorageNames().AddNew("Web", false);
    }
    task->SetEnabled(task->Name != "Off");
    tasks->Add(task.release());
  }
  const fs::path file = home_.SettingsFolder() / "Configuration" / "Default.Tasks";
  fs::create_directories(file.parent_path());
  tasks->SaveToFile(file.string());
  const struct {
    const char* request;
    int exit_code;
    const char* logged;
  } cases[] = {
      {"Nightly", 0, "There were no specified actions for this task."},
      {"00000000908de640", 0, "Nightly started at"},
      {"Twice", 1, "2 tasks are named 'Twice': give the task's id instead."},
      {"Nobody", 1, "No task has the id or the name 'Nobody'."},
      {"Imports", 2, "Unable to open the storage Web."},
      {"Off", 0, "Run task: Task skipped because it is disabled."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(RunProgram({"-Task", c.request}), c.exit_code);
    EXPECT_NE(home_.LogText().find(c.logged), std::string::npos) << home_.LogText();
  }
  // The run left its result and its state for the scheduler.
  const fs::path results = home_.SettingsFolder() / "Configuration";
  EXPECT_TRUE(fs::exists(results / "00000000908DE640.Results"));
  EXPECT_EQ(support_testing::ReadWholeFile((results / "00000000908DE640.State").string()),
            "exit 0\n");
  EXPECT_EQ(support_testing::ReadWholeFile((results / "00000000908DE643.State").string()),
            "exit 2\n");
}

TEST_F(ProgramTest, AnUnknownTaskEndsWithExitCode1AfterSaving) {
  EXPECT_EQ(RunProgram({"-Task", "0123456789ABCDEF"}), 1);
  EXPECT_TRUE(fs::exists(home_.SettingsFile()));
  EXPECT_NE(home_.LogText().find("ERROR: The scheduled task '0123456789ABCDEF' is not known."),
            std::string::npos);
}

TEST_F(ProgramTest, FirstUseCopiesTheDefaultsAndNumbersChangedSamples) {
  // An installation of its own: bin/ and share/.
  const fs::path install = home_.Root() / "install";
  const fs::path program = install / "bin" / "TalladorAmbertin43";
  fs::create_directories(program.parent_path());
  fs::copy_file(TALLADOR_PROGRAM, program);
  const fs::path data = install / "share" / "Vorlex" / "Tallador Ambertin 4.3";
  const std::string shipped = CatalogueText("Shipped");
  const std::string mine = CatalogueText("Mine");
  TTestHome::WriteFile(data / "Defaults" / "Configuration" / "Default.Aliases", shipped);
  const fs::path sample = data / "Samples" / "Logs" / "access.log";
  TTestHome::WriteFile(sample, "one");

  EXPECT_EQ(RunProgram({}, program.string()), 0);
  const fs::path defaults = home_.SettingsFolder() / "Configuration" / "Default.Aliases";
  const fs::path logs = home_.DocumentsFolder() / "Logs";
  EXPECT_EQ(support_testing::ReadWholeFile(defaults.string()), shipped);
  EXPECT_EQ(support_testing::ReadWholeFile((logs / "access.log").string()), "one");

  // Later starts: the user's defaults stay; a changed sample goes beside.
  TTestHome::WriteFile(defaults, mine);
  TTestHome::WriteFile(sample, "two");
  fs::last_write_time(sample, fs::last_write_time(sample) + std::chrono::hours(1));
  EXPECT_EQ(RunProgram({}, program.string()), 0);
  EXPECT_EQ(RunProgram({}, program.string()), 0);
  EXPECT_EQ(support_testing::ReadWholeFile(defaults.string()), mine);
  EXPECT_EQ(support_testing::ReadWholeFile((logs / "access.log").string()), "one");
  EXPECT_EQ(support_testing::ReadWholeFile((logs / "access1.log").string()), "two");
  EXPECT_FALSE(fs::exists(logs / "access2.log"));
}

// The report viewer installed beside the program is registered for the
// user at the first use, and only then: a user who took it back keeps it so.
TEST_F(ProgramTest, FirstUseRegistersTheReportViewerForTheUser) {
  const fs::path install = home_.Root() / "install";
  const fs::path program = install / "bin" / "TalladorAmbertin43";
  fs::create_directories(program.parent_path());
  fs::copy_file(TALLADOR_PROGRAM, program);
  fs::copy_file(REPORT_VIEWER_LIBRARY, install / "bin" / kReportViewerLibraryName);
  fs::copy_file(REPORT_STUB_PROGRAM, install / "bin" / kReportStubName);
  TTestHome::WriteFile(install / "share" / "Vorlex" / "Tallador Ambertin 4.3" / "Defaults" /
                           "Configuration" / "Default.Aliases",
                       CatalogueText("Shipped"));
  const fs::path entry =
      home_.Root() / ".local" / "share" / "applications" / kReportDesktopEntryName;

  EXPECT_EQ(RunProgram({}, program.string()), 0);
  std::string library;
  ASSERT_TRUE(FindReportViewerLibrary(library));
  EXPECT_EQ(library, (install / "bin" / kReportViewerLibraryName).string());
  EXPECT_NE(support_testing::ReadWholeFile(entry.string())
                .find("Exec=" + (install / "bin" / kReportStubName).string() + " %u\n"),
            std::string::npos);

  UnregisterReportViewer((home_.Root() / ".local" / "share").string());
  EXPECT_EQ(RunProgram({}, program.string()), 0);
  EXPECT_FALSE(FindReportViewerLibrary(library));
  EXPECT_FALSE(fs::exists(entry));
}

TEST_F(ProgramTest, StartsAtOnceEndWithOneOwnerThatTheOthersReach) {
  const auto display = OnADisplay();
  constexpr int kStarts = 5;
  std::vector<platform::ProcessHandle> starts(kStarts);
  for (platform::ProcessHandle& pid : starts) {
    ASSERT_EQ(platform::StartProcess(TALLADOR_PROGRAM, {}, pid), 0);
  }
  EXPECT_TRUE(WaitFor([&] {
    return TTestHome::Count(home_.LogText(), "Another start asks to be shown") == kStarts - 1;
  })) << home_.LogText();
  // The starts that reached the owner end by themselves; the owner runs on.
  EXPECT_TRUE(WaitFor([&] {
    int ended = 0;
    for (platform::ProcessHandle pid : starts) ended += HasEnded(pid);
    return ended == kStarts - 1;
  }));
  int owners = 0;
  for (platform::ProcessHandle pid : starts) {
    const bool ended = HasEnded(pid);
    owners += !ended;
    platform::TerminateProcess(pid);
    platform::ProcessStatus status;
    ASSERT_EQ(platform::WaitProcess(pid, status), 0);
    if (ended) {
      EXPECT_TRUE(status.exited && status.exit_code == 0);
    }
  }
  EXPECT_EQ(owners, 1);
  EXPECT_EQ(TTestHome::Count(home_.LogText(), "starting up"), kStarts);
}

// A start whose task goes to the running instance ends with 0 and says so,
// so that a scheduled start that ran nothing itself is not taken for a lost
// run.
TEST_F(ProgramTest, AForwardedTaskEndsWith0AndSaysSo) {
  const auto display = OnADisplay();
  platform::ProcessHandle owner = 0;
  ASSERT_EQ(platform::StartProcess(TALLADOR_PROGRAM, {}, owner), 0);
  ASSERT_TRUE(WaitFor([&] { return OwnerListens(); }));
  platform::ProcessRun run;
  ASSERT_EQ(platform::RunProcessWithInput(TALLADOR_PROGRAM, {"-Task", "0123456789ABCDEF"}, "",
                                          {}, run),
            0);
  EXPECT_TRUE(run.status.exited && run.status.exit_code == 0);
  const std::string said =
      "The task '0123456789ABCDEF' was handed to the running instance of Vorlex Tallador "
      "Ambertin 4.3.";
  EXPECT_NE(run.errors.find(said + "\n"), std::string::npos) << run.errors;
  EXPECT_EQ(TTestHome::Count(run.errors, "handed"), 1) << run.errors;
  EXPECT_NE(home_.LogText().find("INFO: " + said), std::string::npos) << home_.LogText();
  platform::TerminateProcess(owner);
  platform::ProcessStatus status;
  platform::WaitProcess(owner, status);
}

// A task start whose single-instance check cannot be made (here the runtime
// folder's path leaves no room for the socket's name) runs its task as the
// owning instance, and says that the check failed.
TEST_F(ProgramTest, ATaskWhoseSingleInstanceCheckFailsRunsAndSaysSo) {
  const fs::path runtime = home_.Root() / std::string(120, 'r');
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
  const support_testing::TEnvironmentScope long_runtime({{"XDG_RUNTIME_DIR", runtime.string()}});
  platform::ProcessRun run;
  platform::ProcessLimits limits;
  limits.timeout_ms = 120000;
  ASSERT_EQ(platform::RunProcessWithInput(TALLADOR_PROGRAM, {"-Task", "Example"}, "", limits, run),
            0);
  EXPECT_TRUE(run.status.exited && run.status.exit_code == 0) << run.errors;
  EXPECT_EQ(run.output.rfind("Example started at ", 0), 0u) << run.output;
  const std::string said = "The single-instance check failed: (TAutomation.Open): ";
  EXPECT_NE(run.errors.find(said), std::string::npos) << run.errors;
  EXPECT_NE(home_.LogText().find("WARNING: " + said), std::string::npos) << home_.LogText();
}

// A start that finds the running instance but cannot hand it its task (the
// connection is dropped) runs nothing in its place: it ends with 2 and says
// why.
TEST_F(ProgramTest, ATaskThatCannotBeHandedToTheRunningInstanceEndsWith2) {
  auto window = MakeRef<TAdvWindow>();
  window->SetName("Vorlex Tallador Ambertin 4.3");
  const std::string path = window->SocketPath();
  platform::SocketHandle listener = platform::kInvalidSocket;
  ASSERT_EQ(platform::ListenLocal(path, 4, listener), 0);
  std::thread dropping([listener] {
    bool ready = false;
    bool failed = false;
    platform::SocketHandle connection = platform::kInvalidSocket;
    if (platform::WaitSocket(listener, false, 60000, ready, failed) == 0 && ready &&
        platform::AcceptSocket(listener, connection) == 0) {
      platform::CloseSocket(connection);
    }
  });
  platform::ProcessRun run;
  const int started = platform::RunProcessWithInput(TALLADOR_PROGRAM,
                                                    {"-Task", "0123456789ABCDEF"}, "", {}, run);
  dropping.join();
  platform::CloseSocket(listener);
  platform::RemoveLocalSocket(path);
  ASSERT_EQ(started, 0);
  EXPECT_TRUE(run.status.exited && run.status.exit_code == 2) << run.errors;
  EXPECT_NE(run.errors.find("The task '0123456789ABCDEF' could not be handed to the running "
                            "instance of Vorlex Tallador Ambertin 4.3: "),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(run.output, "");
}

TEST_F(ProgramTest, AForwardedStoragePathKeepsEveryByte) {
  const auto display = OnADisplay();
  platform::ProcessHandle owner = 0;
  ASSERT_EQ(platform::StartProcess(TALLADOR_PROGRAM, {}, owner), 0);
  ASSERT_TRUE(WaitFor([&] { return OwnerListens(); }));
  // UTF-8, and a byte that is no UTF-8.
  const std::string path = home_.Root().string() + "/M\xC3\xBCller \xE9t\xE9.Storage";
  TTestHome::WriteFile(path, "");
  EXPECT_EQ(RunProgram({"-STORAGE", path}), 0);
  EXPECT_TRUE(WaitFor([&] {
    return home_.LogText().find("Another start asks to open the storage " + path + "\r\n") !=
           std::string::npos;
  })) << home_.LogText();
  platform::TerminateProcess(owner);
  platform::ProcessStatus status;
  platform::WaitProcess(owner, status);
}

}  // namespace
