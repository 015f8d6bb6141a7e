// The template module end to end: storages imported from small Squid logs
// by the input module, a report task run through Reset, Generate and
// Finish, the document read back. The edge cases of a run are tables; the
// shipped "Users and sites" template is checked against a text report whose
// figures were counted by hand from the log below.

#include "reports/tasks/TemplateModules.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/HitFilters.h"
#include "model/selection/Metrics.h"
#include "model/selection/PeriodFilters.h"
#include "model/selection/Profilers.h"
#include "model/selection/Profiles.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageNames.h"
#include "model/summaries/Selections.h"
#include "model/summaries/SummaryLists.h"
#include "reports/engines/ProfilerSources.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Templates.h"
#include "tests/TestData.h"
#include "tests/app/imports/ImportTesting.h"
#include "tests/reports/charts/ChartTesting.h"
#include "tests/reports/engines/EngineTesting.h"

namespace {

namespace fs = std::filesystem;
using TemplateLines = std::vector<std::string>;

// Two days (15 and 16 June 2026, UTC): ann 4 hits, bob 3, carl 1;
// www.example.com 4, news.example.org 2, files.example.net 2.
constexpr char kTwoDayLog[] =
    "1781524800.000 10 10.0.0.5 TCP_MISS/200 1000 GET http://www.example.com/a ann "
    "DIRECT/93.184.216.34 text/html\n"
    "1781524860.000 10 10.0.0.5 TCP_MISS/200 2000 GET http://www.example.com/b ann "
    "DIRECT/93.184.216.34 text/html\n"
    "1781524920.000 10 10.0.0.5 TCP_MISS/200 500 GET http://news.example.org/n ann "
    "DIRECT/198.51.100.7 text/html\n"
    "1781524980.000 10 10.0.0.6 TCP_MISS/200 300 GET http://www.example.com/a bob "
    "DIRECT/93.184.216.34 text/html\n"
    "1781525040.000 10 10.0.0.6 TCP_MISS/200 4000 GET http://files.example.net/f bob "
    "DIRECT/203.0.113.9 text/plain\n"
    "1781611200.000 10 10.0.0.5 TCP_MISS/200 700 GET http://news.example.org/m ann "
    "DIRECT/198.51.100.7 text/html\n"
    "1781611260.000 10 10.0.0.7 TCP_MISS/200 100 GET http://www.example.com/c carl "
    "DIRECT/93.184.216.34 text/html\n"
    "1781611320.000 10 10.0.0.6 TCP_MISS/200 1000 GET http://files.example.net/g bob "
    "DIRECT/203.0.113.9 text/plain\n";

// 50 users, each with a hit on two sites, on one day.
std::string FiftyUsersLog() {
  std::string log;
  for (int user = 0; user < 50; ++user) {
    for (int site = 0; site < 2; ++site) {
      log += std::to_string(1781524800 + user * 10 + site) + ".000 5 10.0.1." +
             std::to_string(user) + " TCP_MISS/200 100 GET http://site" + std::to_string(site) +
             ".example.com/ user" + std::to_string(user) + " DIRECT/192.0.2.1 text/html\n";
    }
  }
  return log;
}

// Lends one shared profiler and counts what is asked of it.
class TRecordingProfilerSource : public TProfilerSource {
 public:
  TProfiler* AcquireProfiler() override {
    ++acquired;
    if (!shared_) shared_ = MakeRef<TProfiler>();
    return shared_.get();
  }
  void ReleaseProfiler(TProfiler* profiler) override {
    ++released;
    if (profiler != shared_.get()) AdvFree(profiler);
  }
  bool Open() const { return shared_ && shared_->IsOpen(); }

  int acquired = 0;
  int released = 0;

 private:
  TRef<TProfiler> shared_;
};

// Cancels at its first Idle.
class TCancellingProgress : public TReportProgress {
 public:
  void Show() override {}
  void SetStatus(const std::string&) override {}
  bool Idle() override {
    cancelled_ = true;
    return false;
  }
  bool Cancelled() const override { return cancelled_; }

 private:
  bool cancelled_ = false;
};

std::string PublishedText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

class TemplateModule : public import_testing::ImportFixture {
 protected:
  void SetUp() override {
    ImportFixture::SetUp();
    reports_ = Folder("reports") + "/";
    UseModule(MakeRef<TTemplateModule>());
  }
  // Makes `module` the one the test runs, set up as the application sets
  // one up, writing text reports without showing them.
  void UseModule(TRef<TTemplateModule> module) {
    module_ = std::move(module);
    module_->SetStorages(&storages_->Storages());
    module_->SetTemplates(templates_.get());
    module_->SetCatalogue(catalogue_.get());
    module_->SetMetrics(metrics_.get());
    module_->SetProfiles(profiles_.get());
    module_->SetProfilerSource(&profilers_);
    module_->SetReportsFolder(reports_);
    module_->SetStylesFolder((TestDataFolder() / "../data/Styles/").string());
    module_->SetScheduledRun(true);
    TPublishTask& publish = module_->ReportTask().Publish();
    publish.Format = 3;
    publish.Prefix = false;
    publish.DocumentName = "Report";
    publish.Display().SetEnabled(false);
  }
  void TearDown() override {
    module_ = nullptr;
    ImportFixture::TearDown();
  }

  // The storage `name`, imported from the log, named by the task.
  TStorage* Import(const std::string& name, const std::string& log) {
    TStorage* storage = NewStorage(name, "Squid Proxy", WriteLog(name + ".log", log));
    EXPECT_TRUE(storage);
    if (!storage) return nullptr;
    EXPECT_TRUE(ImportNew(storage));
    module_->ReportTask().StorageNames().AddNew(name, false);
    return storage;
  }
  // The shipped template of that name as the task's template.
  void UseShipped(const std::string& name) {
    auto shipped = MakeRef<TTemplates>();
    shipped->LoadFromFile((TestDataFolder() / "../data/Defaults/Configuration/Default.Templates").string());
    TTemplate* found = shipped->Find(name);
    ASSERT_TRUE(found) << name;
    module_->ReportTask().TemplateName = name;
    module_->ReportTask().TemplateInstance().Assign(found);
  }
  // Reset, Generate and Finish; Generate's answer.
  bool Run() {
    module_->Reset();
    const bool generated = module_->Generate();
    module_->Finish();
    return generated;
  }
  std::string Published() const { return reports_ + "Report.txt"; }

  std::string reports_;
  TRef<TTemplateModule> module_;
  TRef<TTemplates> templates_ = MakeRef<TTemplates>();
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TRef<TMetrics> metrics_ = MakeRef<TMetrics>();
  TRef<TProfiles> profiles_ = MakeRef<TProfiles>();
  TRecordingProfilerSource profilers_;
};

TEST_F(TemplateModule, TheShippedUsersAndSitesTemplateGivesTheFiguresCountedByHand) {
  Import("Web", kTwoDayLog);
  UseShipped("Users and sites");
  ASSERT_TRUE(Run()) << testing::PrintToString(import_testing::LinesOf(*module_));
  const std::string text = PublishedText(Published());
  // The title page carries today's date: the report is compared from its
  // first section on; its subtitles are the template's and the period's.
  EXPECT_NE(text.find("\r\nThe busiest users and the sites each of them visited most.\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\nDate range: 6/15/2026 - 6/16/2026 (2 days)\r\n"), std::string::npos);
  const std::size_t body = text.find("All Organization\r\n");
  ASSERT_NE(body, std::string::npos) << text;
  const std::string report = text.substr(body);
  EXPECT_EQ(report, GoldenBytes("app/modules/data/users-and-sites.txt", report));
  // The top level, then the rows of the ten busiest users in one pass.
  EXPECT_EQ(module_->EngineRuns(), 2);
  EXPECT_EQ(profilers_.acquired, profilers_.released);
  EXPECT_FALSE(profilers_.Open());
}

TEST_F(TemplateModule, EachDepthIsCountedInOnePassOverAllTheRowsAbove) {
  Import("Fifty", FiftyUsersLog());
  TTemplate& template_ = module_->ReportTask().TemplateInstance();
  template_.SetName("Deep");
  auto users = MakeRef<TBranchElement>();
  users->SetSummaries("Users");
  users->Selection().SelectAll();
  auto sites = MakeRef<TBranchElement>();
  sites->SetSummaries("Sites");
  sites->Selection().SelectAll();
  auto days = MakeRef<TDisplayElement>();
  days->SetSummaries("Days");
  days->Chart().SetVisible(false);
  sites->Add(days.release());
  users->Add(sites.release());
  template_.Root().Add(users.release());
  ASSERT_TRUE(Run()) << testing::PrintToString(import_testing::LinesOf(*module_));
  // The top level, then the 50 users' levels together, then their 100
  // sites' levels together.
  EXPECT_EQ(module_->EngineRuns(), 3);
  const std::string text = PublishedText(Published());
  EXPECT_NE(text.find("user49"), std::string::npos);
  EXPECT_NE(text.find("site1.example.com"), std::string::npos);
  // Every level was dropped when the report was written.
  EXPECT_EQ(template_.Root().Levels(), nullptr);
}

TEST_F(TemplateModule, ARunThatCannotBeMadeSaysWhyAndPublishesNothing) {
  struct Case {
    const char* name;
    std::function<void(TTemplateModule&)> prepare;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"no drilldowns", [](TTemplateModule&) {},
       "7: There were no drilldowns specified in the template."},
      {"no day in the periods",
       [](TTemplateModule& module) {
         THitFilters& filters = module.ReportTask().Filters();
         filters.Dates().SetEnabled(true);
         filters.Dates().SetDay(30000, true);
         auto users = MakeRef<TDisplayElement>();
         users->SetSummaries("Users");
         module.ReportTask().TemplateInstance().Root().Add(users.release());
       },
       "13: There was no data found in the storages for the specified periods."},
      {"an undefined alias",
       [](TTemplateModule& module) {
         auto users = MakeRef<TDisplayElement>();
         users->SetSummaries("Users");
         users->SetAliases("Nowhere <x>");
         module.ReportTask().TemplateInstance().Root().Add(users.release());
       },
       "7: <b>Nowhere &lt;x&gt;</b> refers to an undefined alias <i>Nowhere &lt;x&gt;</i>"},
      {"cancelled",
       [](TTemplateModule& module) {
         module.SetScheduledRun(false);
         module.SetProgressFactory([] { return std::make_unique<TCancellingProgress>(); });
         auto users = MakeRef<TDisplayElement>();
         users->SetSummaries("Users");
         module.ReportTask().TemplateInstance().Root().Add(users.release());
       },
       "10: <b>Report</b> has not been published as it was interrupted."},
      {"no storage found",
       [](TTemplateModule& module) {
         module.ReportTask().StorageNames().Clear();
         module.ReportTask().StorageNames().AddNew("Gone <old>", false);
         auto users = MakeRef<TDisplayElement>();
         users->SetSummaries("Users");
         module.ReportTask().TemplateInstance().Root().Add(users.release());
       },
       "1: The storages selected for analysis were not found <b>(Gone &lt;old&gt;).</b>"},
  };
  Import("Web", kTwoDayLog);
  auto imported = MakeRef<TStorageNames>();
  imported->Assign(&module_->ReportTask().StorageNames());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    module_->ReportTask().StorageNames().Assign(imported.get());
    module_->ReportTask().TemplateInstance().Root().Clear();
    module_->ReportTask().Filters().Clear();
    module_->SetProgressFactory({});
    module_->SetScheduledRun(true);
    c.prepare(*module_);
    profilers_.acquired = profilers_.released = 0;
    EXPECT_FALSE(Run());
    const TemplateLines lines = import_testing::LinesOf(*module_);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end())
        << testing::PrintToString(lines);
    EXPECT_FALSE(fs::exists(Published()));
    EXPECT_EQ(profilers_.acquired, profilers_.released);
    EXPECT_FALSE(profilers_.Open());
  }
}

// Records, each time a branch of depth 3 is written, how many level lists
// it still holds.
class TListCountingTemplateModule : public TTemplateModule {
 public:
  void WriteElement(TElement& element, TLevel& level, int32_t index) override {
    if (AdvCast<TBranchElement>(&element) && element.GetDepth() == 3 && element.Levels()) {
      held.push_back(element.Levels()->Count());
    }
    TTemplateModule::WriteElement(element, level, index);
  }
  std::vector<int32_t> held;
};

TEST_F(TemplateModule, ListsDeeperThanTwoAreFreedAsTheyAreWritten) {
  auto* counting = new TListCountingTemplateModule();
  UseModule(TRef<TTemplateModule>(counting));
  Import("Fifty", FiftyUsersLog());
  TBranchElement* parent = &module_->ReportTask().TemplateInstance().Root();
  for (const char* summaries : {"Users", "Sites", "Days"}) {
    auto branch = MakeRef<TBranchElement>();
    branch->SetSummaries(summaries);
    branch->Selection().SelectAll();
    TBranchElement* next = branch.get();
    parent->Add(branch.release());
    parent = next;
  }
  auto hours = MakeRef<TDisplayElement>();
  hours->SetSummaries("Hours");
  parent->Add(hours.release());
  ASSERT_TRUE(Run()) << testing::PrintToString(import_testing::LinesOf(*module_));
  EXPECT_EQ(module_->EngineRuns(), 4);
  // One list for each of the 100 user-and-site rows, each freed once its
  // rows were written: the branch holds one list fewer at every write.
  ASSERT_EQ(counting->held.size(), 100u);
  for (std::size_t i = 0; i < counting->held.size(); ++i) {
    EXPECT_EQ(counting->held[i], static_cast<int32_t>(100 - i));
  }
}

TEST_F(TemplateModule, ADamagedDayShortensTheReportAndIsCounted) {
  TStorage* storage = Import("Web", kTwoDayLog);
  ASSERT_TRUE(storage);
  UseShipped("Days");
  engine_testing::DamageStoreDay(*storage, 46189);
  ASSERT_TRUE(Run()) << testing::PrintToString(import_testing::LinesOf(*module_));
  const TemplateLines lines = import_testing::LinesOf(*module_);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "9: There was <b>1</b> period that could not be fully processed."),
            lines.end())
      << testing::PrintToString(lines);
  EXPECT_TRUE(fs::exists(Published()));
}

// A chart needs two rows: the users of one storage give one, of the other
// three.
TEST_F(TemplateModule, AViewOfOneRowHasNoChart) {
  EnsureGuiApplication();  // charts are drawn with the fonts of Qt Gui
  Import("Web", kTwoDayLog);
  Import("Single", std::string(kTwoDayLog).substr(0, std::string(kTwoDayLog).find('\n') + 1));
  TPublishTask& publish = module_->ReportTask().Publish();
  publish.Format = 6;
  auto users = MakeRef<TDisplayElement>();
  users->SetSummaries("Users");
  module_->ReportTask().TemplateInstance().Root().Add(users.release());
  // The pictures of each report; the logo and the contents pictures are
  // in both.
  auto pictures_of = [&](const std::string& storage) {
    module_->ReportTask().StorageNames().Clear();
    module_->ReportTask().StorageNames().AddNew(storage, false);
    publish.DocumentName = storage;
    EXPECT_TRUE(Run()) << testing::PrintToString(import_testing::LinesOf(*module_));
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(reports_ + storage + "_files")) {
      if (entry.path().extension() == ".jpg") ++pictures;
    }
    return pictures;
  };
  EXPECT_EQ(pictures_of("Web"), pictures_of("Single") + 1);
}

TEST_F(TemplateModule, ARunIsKeptAsTheLastReportAndSavingUnderAHeldNameReplacesThatTemplate) {
  Import("Web", kTwoDayLog);
  UseShipped("Days");
  auto last = MakeRef<TReportTask>();
  auto last_simple = MakeRef<TReportTask>();
  auto last_session = MakeRef<TReportTask>();
  module_->SetLastReportTasks(last.get(), last_simple.get(), last_session.get());
  module_->ReportTask().CanCommitTask = true;
  templates_->Force("Kept copy")->SetDescription("old");
  module_->ReportTask().SaveAction = 2;
  module_->ReportTask().NewName = "kept COPY";
  ASSERT_TRUE(Run());
  ASSERT_EQ(templates_->Count(), 1);
  EXPECT_NE(templates_->Find("Kept copy")->Description(), "old");
  EXPECT_GT(templates_->Find("Kept copy")->Root().GetCount(), 0);
  // A template report is the last report; the simple and session ones are
  // kept for their own types only.
  EXPECT_EQ(last->TemplateName, "Days");
  EXPECT_EQ(last->StorageNames().Count(), 1);
  EXPECT_EQ(last_simple->TemplateName, "");
  EXPECT_EQ(last_session->TemplateName, "");

  module_->ReportTask().NewName = "Fresh";
  ASSERT_TRUE(Run());
  EXPECT_EQ(templates_->Count(), 2);
}

// A template without elements would make a report without pages: the
// warning says so rather than listing nothing.
TEST_F(TemplateModule, AWarningSaysThatATemplateHasNoElements) {
  struct TCase {
    std::string name;
    std::string line;
  };
  const TCase cases[] = {{"Empty <1>", "Template <b>Empty &lt;1&gt;</b> has no elements."},
                         {"", "The template has no elements."}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    module_->ReportTask().TemplateInstance().Root().Clear();
    module_->ReportTask().TemplateInstance().SetName(c.name);
    auto synopsis = MakeRef<TSynopsis>();
    EXPECT_FALSE(module_->Validate(*synopsis));
    ASSERT_EQ(synopsis->Count(), 1);
    EXPECT_EQ(synopsis->GetChild(0)->Name(), c.line);
  }
}

TEST_F(TemplateModule, AWarningNamesAGroupAliasWithoutGroups) {
  auto* departments =
      AdvCast<TGroupAliases>(catalogue_->ForceGroup("Departments"));
  ASSERT_TRUE(departments);
  departments->SetUnknown("Other");
  departments->Drilldowns().Include("Users");
  auto users = MakeRef<TDisplayElement>();
  users->SetSummaries("Users");
  users->SetAliases("Departments");
  module_->ReportTask().TemplateInstance().Root().Add(users.release());
  auto synopsis = MakeRef<TSynopsis>();
  EXPECT_FALSE(module_->Validate(*synopsis));
  ASSERT_EQ(synopsis->Count(), 1);
  EXPECT_EQ(synopsis->GetChild(0)->Name(),
            "Template element <b>Departments</b> uses alias <i>Departments</i>. You have not "
            "configured the <i>Departments</i> alias. All items will fall into the <i>Other "
            "department</i>.");
}

}  // namespace
