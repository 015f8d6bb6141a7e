// The shipped example batch task, run by the program itself in a home of its
// own without a display, as `bash scripts/run.sh -Task Example` runs it on a
// new machine: the first start installs the example and its log, the run
// imports the log into a storage and writes the reports.
//
// The figures below are counted from docs/examples/Example.log apart from
// the program (awk over its columns): 222 lines over 10-12 December 2026;
// david 66 hits (1,204,553 bytes in), ben 53 (4,290,383), anna 51 (855,449),
// carla 46 (830,003) and the machine 192.0.2.50, which gives no user name,
// 6 (189,926); 7,370,314 bytes in all, 7.03 MB. Of david's hits 22 went to
// weather.example.org (317,050 bytes), of ben's 27 to news.example.com.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppClasses.h"
#include "app/tasks/BatchTasks.h"
#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "model/storage/StorageNames.h"
#include "platform/Files.h"
#include "platform/Processes.h"
#include "reports/ReportClasses.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportTasks.h"
#include "tests/TestData.h"
#include "tests/app/ProgramTesting.h"
#include "tests/foundation/net/NetTesting.h"

namespace {

namespace fs = std::filesystem;

// The rows of the report's "Busiest users" table and its total, in CSV, and
// the first row of two users' "Sites visited".
constexpr const char* kExampleCsvRows[] = {
    R"("1","david","66","1.15")",
    R"("2","ben","53","4.09")",
    R"("3","anna","51","0.82")",
    R"("4","carla","46","0.79")",
    R"("5","192.0.2.50","6","0.18")",
    R"("","Total: 5","222","7.03 MB")",
    R"("Total hits","222")",
    R"("Number of sites","13")",
    R"("1","weather.example.org","22","0.30")",
    R"("1","news.example.com","27","0.27")",
};
// The same users' rows in the HTML files, and a site's row with its link.
constexpr const char* kExampleHtmlRows[] = {
    "<td>david</td>\r\n<td>66</td>\r\n<td>1.15</td>",
    "<td>ben</td>\r\n<td>53</td>\r\n<td>4.09</td>",
    "<td>anna</td>\r\n<td>51</td>\r\n<td>0.82</td>",
    "<td>carla</td>\r\n<td>46</td>\r\n<td>0.79</td>",
    "<td>192.0.2.50</td>\r\n<td>6</td>\r\n<td>0.18</td>",
    "<td><a href=\"http://weather.example.org\" target=\"_blank\">weather.example.org</a>\r\n"
    "</td>\r\n<td>22</td>",
};

bool ExampleOutputHolds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string ReadExampleRunFile(const fs::path& file) {
  return support_testing::ReadWholeFile(file.string());
}

// Runs the program to its end (two minutes at most), its output kept.
platform::ProcessRun RunTallador(const std::vector<std::string>& arguments,
                                 const std::string& program = TALLADOR_PROGRAM) {
  platform::ProcessRun run;
  platform::ProcessLimits limits;
  limits.timeout_ms = 120000;
  EXPECT_EQ(platform::RunProcessWithInput(program, arguments, "", limits, run), 0);
  EXPECT_FALSE(run.timed_out);
  EXPECT_TRUE(run.status.exited);
  return run;
}

// Waits up to a minute for the condition, looking every 2 ms.
bool WaitForExampleRun(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return condition();
}

// A home where the example lands.
class TExampleHome : public TTestHome {
 public:
  fs::path Tasks() const { return SettingsFolder() / "Configuration" / "Default.Tasks"; }
  fs::path Log() const { return DocumentsFolder() / "Logs" / "Example.log"; }
  fs::path Storage() const { return DocumentsFolder() / "Storages" / "Example.Storage"; }
  fs::path Reports() const { return DocumentsFolder() / "Reports"; }

  // A start without a task: first use installs the example.
  void Install() const {
    EXPECT_EQ(RunTallador({}).status.exit_code, 0);
    ASSERT_TRUE(fs::exists(Tasks()));
  }
  // Changes the installed example task and saves it back.
  void EditTask(const std::function<void(TBatchTask&)>& edit) const {
    auto tasks = MakeRef<TBatchTasks>();
    tasks->LoadFromFile(Tasks().string());
    ASSERT_EQ(tasks->Count(), 1);
    edit(*tasks->GetTask(0));
    tasks->SaveToFile(Tasks().string());
  }
  std::string Unique() const {
    auto tasks = MakeRef<TBatchTasks>();
    tasks->LoadFromFile(Tasks().string());
    return tasks->Count() > 0 ? tasks->GetTask(0)->Unique : std::string();
  }
  // The sample log repeated `times` times: a run long enough to be caught
  // in the middle.
  void LengthenLog(int times) const {
    const std::string lines = ReadExampleRunFile(Log());
    std::ofstream out(Log(), std::ios::binary | std::ios::trunc);
    for (int i = 0; i < times; ++i) out << lines;
  }
  // The settings' e-mail options: SMTP through the server at `address`.
  void MailThroughSmtp(const std::string& address) const {
    std::string xml = ReadExampleRunFile(SettingsFile());
    const std::size_t emails = xml.find(R"(<object name="Emails" classname="TEmailSettings">)");
    ASSERT_NE(emails, std::string::npos);
    const std::size_t colon = address.rfind(':');
    const std::pair<std::string, std::string> changes[] = {
        {R"(<enumerated name="Style">1</enumerated>)",
         R"(<enumerated name="Style">0</enumerated>)"},
        {"<![CDATA[server]]>", "<![CDATA[" + address.substr(0, colon) + "]]>"},
        {R"(<integer name="Port">25</integer>)",
         R"(<integer name="Port">)" + address.substr(colon + 1) + "</integer>"},
        {R"(<string name="Sender"><![CDATA[]]></string>)",
         R"(<string name="Sender"><![CDATA[tallador@example.org]]></string>)"},
    };
    for (const auto& [from, to] : changes) {
      const std::size_t at = xml.find(from, emails);
      ASSERT_NE(at, std::string::npos) << from;
      xml.replace(at, from.size(), to);
    }
    WriteFile(SettingsFile(), xml);
  }
};

class ExampleTaskRuns : public ::testing::Test {
 protected:
  ExampleTaskRuns() {
    RegisterFoundationClasses();
    RegisterModelClasses();
    RegisterReportClasses();
    RegisterAppClasses();
  }

  // The reports hold the hand-counted figures.
  void ExpectTheFigures(const TExampleHome& home) const {
    const std::string csv = ReadExampleRunFile(home.Reports() / "Example.csv");
    for (const char* row : kExampleCsvRows)
      EXPECT_TRUE(ExampleOutputHolds(csv, row)) << row << "\n" << csv;
    ASSERT_TRUE(fs::exists(home.Reports() / "Example.html"));
    std::string pages;
    for (const auto& page : fs::directory_iterator(home.Reports() / "Example_files")) {
      if (page.path().extension() == ".html") pages += ReadExampleRunFile(page.path());
    }
    for (const char* row : kExampleHtmlRows) EXPECT_TRUE(ExampleOutputHolds(pages, row)) << row;
  }
};

TEST_F(ExampleTaskRuns, AFreshHomeInstallsImportsAndReportsAndRunsAgain) {
  TExampleHome home;
  const platform::ProcessRun run = RunTallador({"-Task", "Example"});
  EXPECT_EQ(run.status.exit_code, 0) << run.output << run.errors;
  EXPECT_EQ(run.errors, "");

  // Installed for this user: the tasks file, private, reading the user's log.
  uint32_t mode = 0;
  ASSERT_TRUE(platform::FileModeOf(home.Tasks().string(), &mode));
  EXPECT_EQ(mode, 0600u);
  EXPECT_EQ(ReadExampleRunFile(home.Log()),
            ReadExampleRunFile(TestDataFolder() / "../docs/examples/Example.log"));
  EXPECT_TRUE(ExampleOutputHolds(ReadExampleRunFile(home.Tasks()),
                                 "<![CDATA[" + home.Log().string() + "]]>"));

  EXPECT_TRUE(fs::is_regular_file(home.Storage()));
  ExpectTheFigures(home);
  const std::string unique = home.Unique();
  EXPECT_TRUE(fs::exists(home.SettingsFolder() / "Configuration" / (unique + ".Results")));
  // The result, as text, on standard output and in the text log.
  EXPECT_EQ(run.output.rfind("Example started at ", 0), 0u) << run.output;
  EXPECT_TRUE(ExampleOutputHolds(run.output, "\n  Import into new storage\n    Example ("))
      << run.output;
  EXPECT_TRUE(ExampleOutputHolds(run.output, "\n  Generate report\n    Example (")) << run.output;
  const std::string log = home.LogText();
  EXPECT_TRUE(ExampleOutputHolds(log, "] Example started at ")) << log;
  EXPECT_TRUE(ExampleOutputHolds(log, "]   Generate report\r\n")) << log;

  // The task makes its storage anew: a second run counts the same. It starts
  // as cron starts it, with no runtime folder named, and still prints
  // nothing but its result.
  {
    const support_testing::TEnvironmentScope as_cron({{"XDG_RUNTIME_DIR", std::nullopt}});
    const platform::ProcessRun again = RunTallador({"-Task", "Example"});
    EXPECT_EQ(again.status.exit_code, 0) << again.output << again.errors;
    EXPECT_EQ(again.errors, "");
  }
  ExpectTheFigures(home);
  EXPECT_EQ(TTestHome::Count(home.LogText(), "] Example started at "), 2);
}

TEST_F(ExampleTaskRuns, TheResultIsMailedBySmtpAndTheMailClientNeedsADisplay) {
  TExampleHome home;
  home.Install();
  home.EditTask([](TBatchTask& task) {
    task.Notify().SetEnabled(true);
    task.Notify().Tos().Add("ops@example.org");
  });
  // The mail options a new user has: the desktop's mail client.
  const platform::ProcessRun by_client = RunTallador({"-Task", "Example"});
  EXPECT_EQ(by_client.status.exit_code, 2);
  EXPECT_TRUE(ExampleOutputHolds(
      by_client.errors, "Failed to send results by email. The mail client needs a display"))
      << by_client.errors;
  ExpectTheFigures(home);

  net_testing::TSmtpRecorder recorder;
  if (!recorder.Ready()) GTEST_SKIP() << "no SMTP recorder (python3-aiosmtpd)";
  home.MailThroughSmtp(recorder.Address());
  const platform::ProcessRun by_smtp = RunTallador({"-Task", "Example"});
  EXPECT_EQ(by_smtp.status.exit_code, 0) << by_smtp.errors;
  EXPECT_TRUE(ExampleOutputHolds(by_smtp.output,
                                 "\n  Successfully emailed results to specified recipients."))
      << by_smtp.output;
  ASSERT_EQ(recorder.Messages().size(), 1u);
  const std::string envelope = recorder.Envelope(recorder.Messages()[0]);
  EXPECT_TRUE(ExampleOutputHolds(envelope, "ops@example.org")) << envelope;
  const std::string data = recorder.Data(recorder.Messages()[0]);
  for (const char* part :
       {"Subject: Vorlex Tallador Ambertin 4.3 Task Notification", "<li>Example started at <b>",
        "<li><b>Import into new storage</b></li>", "<li><b>Generate report</b></li>",
        "<b>Sent by Vorlex Tallador Ambertin 4.3</b><br>"}) {
    EXPECT_TRUE(ExampleOutputHolds(data, part)) << part << "\n" << data;
  }
}

// What a run that cannot do its work ends with, and what it says.
TEST_F(ExampleTaskRuns, RunsThatFindNoTaskEndWith1AndRunsThatCannotImportWith2) {
  const struct {
    const char* name;
    std::function<void(const TExampleHome&)> prepare;
    bool own_installation;  // a copy of the program without the loader library
    const char* task;
    int exit_code;
    const char* said;  // on standard error, else standard output
    bool storage_made;
  } cases[] = {
      {"an unknown task", nullptr, false, "Nobody", 1, "No task has the id or the name 'Nobody'.",
       false},
      {"a missing log", [](const TExampleHome& home) { fs::remove(home.Log()); }, false, "Example",
       2, "There was no data found in the storages for the specified periods.", true},
      {"a missing log and only its import",
       [](const TExampleHome& home) {
         fs::remove(home.Log());
         home.EditTask([](TBatchTask& task) { task.Reports().Clear(); });
       },
       false, "Example", 2, "Unable to read ", true},
      {"a disabled task",
       [](const TExampleHome& home) {
         home.EditTask([](TBatchTask& task) { task.SetEnabled(false); });
       },
       false, "Example", 0, "Run task: Task skipped because it is disabled.", false},
      {"no loader library", nullptr, true, "Example", 2,
       "Unable to locate Loaders. No hits were imported.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TExampleHome home;
    std::string program = TALLADOR_PROGRAM;
    if (c.own_installation) {
      const fs::path install = home.Root() / "install";
      program = (install / "bin" / "TalladorAmbertin43").string();
      fs::create_directories(install / "bin");
      fs::copy_file(TALLADOR_PROGRAM, program);
      fs::create_directories(install / "share" / "Vorlex");
      fs::create_directory_symlink(fs::canonical(TestDataFolder() / "../data"),
                                   install / "share" / "Vorlex" / "Tallador Ambertin 4.3");
    }
    if (c.prepare) {
      EXPECT_EQ(RunTallador({}, program).status.exit_code, 0);
      c.prepare(home);
    }
    const platform::ProcessRun run = RunTallador({"-Task", c.task}, program);
    EXPECT_EQ(run.status.exit_code, c.exit_code);
    EXPECT_TRUE(ExampleOutputHolds(run.errors + run.output, c.said)) << run.errors << run.output;
    EXPECT_EQ(fs::exists(home.Storage()), c.storage_made);
  }
}

// A task that imports the new hits of its storage fails each run while its
// log is away (rotated, a share not mounted), not only the first, and once
// the log is back the run reads what was added.
TEST_F(ExampleTaskRuns, EachRunWhileTheLogIsAwayFailsAndTheRunAfterReadsItsNewLines) {
  TExampleHome home;
  ASSERT_EQ(RunTallador({"-Task", "Example"}).status.exit_code, 0);
  home.EditTask([](TBatchTask& task) {
    task.ImportIntoNewStorages().Clear();
    task.Check().StorageNames().AddNew("Example", false);
  });
  const std::string lines = ReadExampleRunFile(home.Log());
  const fs::path away = home.Log().string() + ".away";
  fs::rename(home.Log(), away);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "the first run without it" : "the next");
    const platform::ProcessRun failed = RunTallador({"-Task", "Example"});
    EXPECT_EQ(failed.status.exit_code, 2);
    EXPECT_TRUE(ExampleOutputHolds(failed.output + failed.errors, "Unable to read Example.log"))
        << failed.output << failed.errors;
  }
  // Back, with 100 lines more.
  fs::rename(away, home.Log());
  std::size_t end = 0;
  for (int line = 0; line < 100; ++line) end = lines.find('\n', end) + 1;
  TTestHome::WriteFile(home.Log(), lines + lines.substr(0, end));
  const platform::ProcessRun back = RunTallador({"-Task", "Example"});
  EXPECT_EQ(back.status.exit_code, 0) << back.output << back.errors;
  const std::string csv = ReadExampleRunFile(home.Reports() / "Example.csv");
  EXPECT_TRUE(ExampleOutputHolds(csv, R"("Total hits","322")")) << csv;
}

// A tasks file holding an empty item (a task stored without its settings)
// still starts: the rest runs and the log says what was left out.
TEST_F(ExampleTaskRuns, ATasksFileWithAnEmptyItemRunsTheRestAndSaysSo) {
  TExampleHome home;
  home.Install();
  std::string bytes = ReadExampleRunFile(home.Tasks());
  bytes.insert(bytes.rfind("</object>"), "  <item name=\"Item[1]\">\r\n  </item>\r\n");
  TTestHome::WriteFile(home.Tasks(), bytes);
  const platform::ProcessRun run = RunTallador({"-Task", "Example"});
  EXPECT_EQ(run.status.exit_code, 0) << run.output << run.errors;
  ExpectTheFigures(home);
  EXPECT_TRUE(ExampleOutputHolds(home.LogText(), "WARNING: The tasks file " +
                                                     home.Tasks().string() +
                                                     " holds 1 empty item"))
      << home.LogText();
}

// An aliases or profiles file holding an empty item still starts (each used
// to end the run with SIGSEGV). These two no reader takes (the group lacks
// its fields, and the older forms refuse an empty item): the run's log says
// so, naming the file, and where the file is kept before it is saved over.
TEST_F(ExampleTaskRuns, AliasesAndProfilesWithAnEmptyItemStillRun) {
  const std::string empty = "  <item name=\"Item[0]\">\r\n  </item>\r\n";
  const std::string group =
      "  <item name=\"Item[1]\">\r\n    <object name=\"Object\" "
      "classname=\"TGroupAliases\">\r\n      <string name=\"Name\">Usernames</string>\r\n"
      "    </object>\r\n  </item>\r\n";
  const struct {
    const char* file;
    std::string bytes;
  } cases[] = {
      {"Default.Aliases",
       "<object name=\"Catalogue\" classname=\"TCatalogue\">\r\n" + empty + group + "</object>\r\n"},
      {"Default.Profiles",
       "<object name=\"Profiles\" classname=\"TProfiles\">\r\n" + empty + "</object>\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TExampleHome home;
    home.Install();
    const fs::path file = home.SettingsFolder() / "Configuration" / c.file;
    TTestHome::WriteFile(file, c.bytes);
    const platform::ProcessRun run = RunTallador({"-Task", "Example"});
    EXPECT_EQ(run.status.exit_code, 0) << run.output << run.errors;
    ExpectTheFigures(home);
    const std::string log = home.LogText();
    EXPECT_TRUE(ExampleOutputHolds(log, "] WARNING: The file " + file.string() +
                                            " could not be read (Unsupported "))
        << log;
    EXPECT_TRUE(ExampleOutputHolds(log, "] WARNING: The file " + file.string() +
                                            ", which could not be read, is kept as " +
                                            file.string() + ".bak.\r\n"))
        << log;
    EXPECT_EQ(ReadExampleRunFile(file.string() + ".bak"), c.bytes);
  }
}

// Starts "-Task Example" over the sample log repeated `times` times and
// returns once the run has begun (its storage is made then); 0 when it did
// not begin.
platform::ProcessHandle StartLongExampleRun(const TExampleHome& home, int times) {
  home.Install();
  home.LengthenLog(times);
  platform::ProcessHandle pid = 0;
  if (platform::StartProcess(TALLADOR_PROGRAM, {"-Task", "Example"}, pid) != 0) return 0;
  EXPECT_TRUE(WaitForExampleRun([&] { return fs::exists(home.Storage()); }));
  return pid;
}

// The exit code of the run, -1 for one that did not exit by itself.
int ExampleRunExitCode(platform::ProcessHandle pid) {
  platform::ProcessStatus status;
  EXPECT_EQ(platform::WaitProcess(pid, status), 0);
  EXPECT_TRUE(status.exited);
  return status.exited ? status.exit_code : -1;
}

TEST_F(ExampleTaskRuns, SigtermStopsTheRunWhichEndsWith2) {
  TExampleHome home;
  const platform::ProcessHandle pid = StartLongExampleRun(home, 5000);
  ASSERT_NE(pid, 0);
  platform::TerminateProcess(pid);
  EXPECT_EQ(ExampleRunExitCode(pid), 2);
  EXPECT_TRUE(
      ExampleOutputHolds(home.LogText(), "Example may not have completed as it was interrupted."))
      << home.LogText();
}

TEST_F(ExampleTaskRuns, ASecondStartHandsTheTaskToTheRunningOneWhichRunsItNext) {
  TExampleHome home;
  const platform::ProcessHandle first = StartLongExampleRun(home, 10000);
  ASSERT_NE(first, 0);
  const platform::ProcessRun second = RunTallador({"-Task", "Example"});
  EXPECT_EQ(second.status.exit_code, 0) << second.errors;
  // It ran nothing itself.
  EXPECT_EQ(second.output, "");
  EXPECT_EQ(ExampleRunExitCode(first), 0);
  EXPECT_EQ(TTestHome::Count(home.LogText(), "] Example started at "), 2) << home.LogText();
}

}  // namespace
