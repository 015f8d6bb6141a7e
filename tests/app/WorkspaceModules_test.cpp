#include "app/WorkspaceModules.h"

#include "app/AnalysisModules.h"

#include <string>

#include <gtest/gtest.h>

#include "app/AppClasses.h"
#include "app/ApplicationHooks.h"
#include "app/TalladorAmbertins.h"
#include "app/content/ContentActions.h"
#include "app/modules/AliasesModules.h"
#include "app/modules/BrowseModules.h"
#include "app/imports/ResolveActions.h"
#include "app/modules/ProfilesModules.h"
#include "app/modules/ResolveModules.h"
#include "app/tasks/TaskHooks.h"
#include "app/tasks/TaskModules.h"
#include "model/summaries/SummaryHashes.h"
#include "app/modules/StoragesModules.h"
#include "app/ModuleHooks.h"
#include "reports/tasks/ExportModules.h"
#include "reports/tasks/TemplateModules.h"
#include "reports/templates/TemplatesModules.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "model/ModelContext.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Profiles.h"
#include "reports/ReportClasses.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/ReportModules.h"
#include "model/summaries/Drilldowns.h"
#include "app/Settings.h"
#include "tests/foundation/support/FileTesting.h"

namespace {

using support_testing::TEnvironmentScope;

// Counts what the modules ask of the shared files.
class TWorkspaceRecordingHooks : public TApplicationHooks {
 public:
  void SetSharedFilesUpdating(bool updating) override { (updating ? raised : lowered)++; }
  void PublishAliases(TTallador&) override { ++alias_publications; }
  void PublishProfiles(TTallador&) override { ++profile_publications; }

  int raised = 0;
  int lowered = 0;
  int alias_publications = 0;
  int profile_publications = 0;
};

// The application between Initialise and Finalise, its modules wired, in a
// home of its own.
class WorkspaceModulesTest : public ::testing::Test {
 protected:
  WorkspaceModulesTest() {
    RegisterFoundationClasses();
    RegisterModelClasses();
    RegisterReportClasses();
    RegisterAppClasses();
    app_ = TRef<TTallador>(new TTalladorAmbertin(&hooks_));
    app_->Initialise();
    for (const TModuleHook& hook : app_->ModuleHooks().modules) {
      if (hook.wire) hook.wire(*app_);
    }
  }
  ~WorkspaceModulesTest() override { app_->Finalise(); }

  support_testing::TTempFolder home_;
  TEnvironmentScope environment_{{"HOME", home_.Path()},
                                 {"XDG_CONFIG_HOME", home_ / "config"},
                                 {"XDG_DATA_HOME", home_ / "data"},
                                 {"XDG_RUNTIME_DIR", home_ / "run"}};
  TWorkspaceRecordingHooks hooks_;
  TRef<TTallador> app_;
};

TEST_F(WorkspaceModulesTest, TheModelAndTheSharedFilesReachTheModules) {
  TAliasesModule* aliases = AliasesModuleOf(*app_);
  TProfilesModule* profiles = ProfilesModuleOf(*app_);
  ASSERT_NE(aliases, nullptr);
  ASSERT_NE(profiles, nullptr);
  ASSERT_NE(BrowseModuleOf(*app_), nullptr);
  EXPECT_EQ(ModelContext().ApplicationCatalogue(), &aliases->Catalogue());
  EXPECT_EQ(ModelContext().ApplicationProfiles(), &profiles->Profiles());

  // A bulk change raises and lowers the shared files' guard; its one change
  // notification reaches the shared files.
  aliases->Merge(home_ / "none.Aliases");
  profiles->Merge(home_ / "none.Profiles");
  EXPECT_EQ(hooks_.raised, 2);
  EXPECT_EQ(hooks_.lowered, 2);
  aliases->SetModified(true);
  profiles->SetModified(true);
  EXPECT_EQ(hooks_.alias_publications, 1);
  EXPECT_EQ(hooks_.profile_publications, 1);
}

TEST_F(WorkspaceModulesTest, TheResolveModuleRecordsIntoTheCatalogueBehindTheSharedFilesGuard) {
  TResolveModule* resolve = ResolveModuleOf(*app_);
  ASSERT_NE(resolve, nullptr);
  TCatalogue& catalogue = AliasesModuleOf(*app_)->Catalogue();
  EXPECT_EQ(resolve->Catalogue(), &catalogue);
  // The batch tasks resolve through it.
  EXPECT_TRUE(TaskModuleOf(*app_)->resolve_ips);

  auto* sites = AdvCast<TStringAliases>(catalogue.ForceGroup("Sitenames"));
  ASSERT_NE(sites, nullptr);
  auto names = MakeRef<THashSummaries>();
  names->Force("192.0.2.1");
  resolve->Engine().SetResolver([](uint32_t) { return std::string("www.example.test"); });
  resolve->SetSummaries(names.get());
  resolve->SetAliases(sites);
  const int publications = hooks_.alias_publications;
  resolve->Reset();
  EXPECT_TRUE(resolve->Run());
  resolve->SetSummaries(nullptr);
  EXPECT_TRUE(sites->ExistsByName("www.example.test"));
  EXPECT_EQ(hooks_.raised, 1);
  EXPECT_EQ(hooks_.lowered, 1);
  EXPECT_EQ(hooks_.alias_publications, publications + 1);
}

TEST_F(WorkspaceModulesTest, ASupportMailCarriesTheApplicationsSupportInformation) {
  TBrowseModule* browse = BrowseModuleOf(*app_);
  ASSERT_TRUE(browse->OnSupportInfo());
  std::string prefix;
  std::string body;
  browse->OnSupportInfo()(browse, prefix, body);
  EXPECT_EQ(prefix.rfind("Vorlex Tallador Ambertin 4.3 (", 0), 0u) << prefix;
  EXPECT_EQ(body.rfind("Your settings:\r\rApplication: Vorlex Tallador Ambertin 4.3\r", 0), 0u)
      << body;
}

TEST_F(WorkspaceModulesTest, TheAnalysisModulesAreWiredAndGiveTheSortDefaults) {
  TReportModule* report = ReportModuleOf(*app_);
  TDrilldownModule* drilldowns = DrilldownModuleOf(*app_);
  ASSERT_NE(report, nullptr);
  ASSERT_NE(drilldowns, nullptr);
  EXPECT_EQ(report->DrilldownModule(), drilldowns);
  EXPECT_EQ(report->Catalogue(), &AliasesModuleOf(*app_)->Catalogue());
  EXPECT_EQ(report->Task(), &app_->Settings().Drilldowns());
  EXPECT_EQ(report->Metrics(), &app_->Settings().Metrics());
  EXPECT_NE(AdvCast<TContentEngine>(report->ContentEngine()), nullptr);
  // No storage is open, so the analysis on open is not ready.
  EXPECT_FALSE(app_->ModuleHooks().workspace.drilldowns_ready(*app_));

  drilldowns->Reset();
  ASSERT_GT(drilldowns->Drilldowns().Count(), 30);
  TAdvStringMatch sort;
  app_->ModuleHooks().workspace.summary_sort_defaults(*app_, sort);
  // Every drilldown's view has a third column; the mail ones count messages.
  EXPECT_EQ(sort.Count(), drilldowns->Drilldowns().Count());
  std::string pairs;
  for (int32_t i = 0; i < sort.Count(); ++i) {
    pairs += sort.GetKey(i) + "=" + sort.GetValue(i) + ";";
  }
  for (const char* pair : {"Users=Hits;", "Emails=Received;", "Senders=Messages;", "Hours=Hits;"}) {
    EXPECT_NE(pairs.find(pair), std::string::npos) << pair << " in " << pairs;
  }
}

// The template module reaches the workspace: the template list, the alias
// catalogue, the open storages, the drilldowns, the settings' last report
// tasks; an interactive start asks before replacing a report.
TEST_F(WorkspaceModulesTest, TheTemplateModuleIsMadeAndWired) {
  TTemplateModule* module = TemplateModuleOf(*app_);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->Synopsis().Name(), "Template Summary");
  auto* templates = AdvCast<TTemplatesModule>(app_->Module(TModuleKind::Templates));
  ASSERT_NE(templates, nullptr);
  EXPECT_EQ(module->Templates(), &templates->Templates());
  EXPECT_EQ(module->Catalogue(), &AliasesModuleOf(*app_)->Catalogue());
  EXPECT_EQ(module->Storages(),
            &AdvCast<TStoragesModule>(app_->Module(TModuleKind::Storages))->Storages());
  EXPECT_EQ(module->Drilldowns(), &DrilldownModuleOf(*app_)->Drilldowns());
  EXPECT_EQ(module->GetProfiles(), &ProfilesModuleOf(*app_)->Profiles());
  EXPECT_EQ(module->LastReportTask(), &app_->Settings().LastReport());
  EXPECT_EQ(module->LastSimpleReportTask(), &app_->Settings().LastSimpleReport());
  EXPECT_EQ(module->Settings(), &app_->Settings().Emails());
  EXPECT_FALSE(module->ScheduledRun());
}

// The export module publishes with the settings' "Export" task, the
// e-mail, chart and metrics settings, and reaches the alias catalogue, the
// drilldowns and the analysis; the settings give it its folders.
TEST_F(WorkspaceModulesTest, TheExportModuleIsMadeAndWired) {
  TExportModule* module = ExportModuleOf(*app_);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->Synopsis().Name(), "Export Summary");
  TSettings& settings = app_->Settings();
  EXPECT_EQ(module->PublishTask(), &settings.Export());
  EXPECT_EQ(module->Settings(), &settings.Emails());
  EXPECT_EQ(module->ChartSettings(), &settings.Charts());
  EXPECT_EQ(module->Metrics(), &settings.Metrics());
  EXPECT_EQ(module->Catalogue(), &AliasesModuleOf(*app_)->Catalogue());
  EXPECT_EQ(module->Drilldowns(), &DrilldownModuleOf(*app_)->Drilldowns());
  EXPECT_EQ(module->ReportModule(), ReportModuleOf(*app_));
  EXPECT_FALSE(module->ScheduledRun());

  settings.Company = "Vorlex Ltd";
  settings.HideFilters = true;
  app_->ModuleHooks()[TModuleKind::Export].apply_settings(*app_);
  EXPECT_EQ(module->ReportsFolder(), app_->UserFolderOf("Reports"));
  EXPECT_EQ(module->StylesFolder(), app_->ProgramFolderOf("Styles"));
  EXPECT_EQ(module->Company(), "Vorlex Ltd");
  EXPECT_EQ(module->ProductTitle(), app_->Title());
  EXPECT_TRUE(module->HideFilters());
}

// A report task names its storages as the user chose them, often bare
// ("Web"); the model opens them through the storages module, which
// completes the name and tells the user of a failure.
TEST_F(WorkspaceModulesTest, TheModelOpensAStorageByItsBareNameThroughTheStoragesModule) {
  auto* module = AdvCast<TStoragesModule>(app_->Module(TModuleKind::Storages));
  ASSERT_NE(module, nullptr);
  module->Storages().SetFolder(home_ / "storages");
  std::filesystem::create_directories(home_ / "storages");
  TStorage* made = module->CreateStorage(module->Storages().Path("Web"));
  ASSERT_NE(made, nullptr);
  const std::string path = made->Path();
  module->CloseStorage(made);
  ASSERT_EQ(module->Storages().Count(), 0);

  TStorage* opened = ModelContext().OpenStorage("Web");
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Path(), path);
  EXPECT_EQ(ModelContext().OpenStorage(path), opened);

  EXPECT_EQ(ModelContext().OpenStorage("Missing"), nullptr);
  const TSynopsis& synopsis = module->Synopsis();
  ASSERT_GT(synopsis.Count(), 0);
  EXPECT_EQ(synopsis.GetChild(synopsis.Count() - 1)->Name(),
            "Unable to open the storage <b>Missing.</b> <i>Storage does not exist </i>");
}

}  // namespace
