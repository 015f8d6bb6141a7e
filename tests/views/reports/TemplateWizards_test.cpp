// The report wizard walked offscreen for each report type over a storage
// imported from a small proxy log: every page with its picture and names,
// the checks that keep the user on a page, the Back paths, what Finish
// writes to the task, and the report the template module then makes from
// it. Select Specific's commands by toolbar, keys and clicks.

#include "views/reports/TemplateWizards.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "controls/CheckBoxes.h"
#include "controls/LifeCycles.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Metrics.h"
#include "model/selection/Profiles.h"
#include "model/storage/StorageNames.h"
#include "model/summaries/DrilldownCatalogue.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Selections.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/tasks/TemplateModules.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Templates.h"
#include "tests/TestData.h"
#include "tests/app/SettingsFixture.h"
#include "tests/app/imports/ImportTesting.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/ViewTesting.h"
#include "views/filters/FrameSelectPeriods.h"
#include "views/filters/NameDialogs.h"
#include "views/import/StorageFrames.h"
#include "views/options/FrameTemplateOptions.h"
#include "views/templates/SelectParamsFrames.h"
#include "views/templates/SelectTemplatesFrames.h"

namespace {

// Make gives the wizard this size and Step saves its pictures at the same size, so a control that
// no longer fits shows up in the picture of its page.
constexpr QSize kReportWizardSize(503, 385);

// ann 3 hits, bob 2, carl 1, on one day; www.example.com 3, news.example.org 2,
// files.example.net 1.
constexpr char kReportWizardLog[] =
    "1781524800.000 10 10.0.0.5 TCP_MISS/200 1000 GET http://www.example.com/a ann "
    "DIRECT/93.184.216.34 text/html\n"
    "1781524860.000 10 10.0.0.5 TCP_MISS/200 2000 GET http://www.example.com/b ann "
    "DIRECT/93.184.216.34 text/html\n"
    "1781524920.000 10 10.0.0.5 TCP_MISS/200 500 GET http://news.example.org/n ann "
    "DIRECT/198.51.100.7 text/html\n"
    "1781524980.000 10 10.0.0.6 TCP_MISS/200 300 GET http://www.example.com/a bob "
    "DIRECT/93.184.216.34 text/html\n"
    "1781525040.000 10 10.0.0.6 TCP_MISS/200 4000 GET http://news.example.org/f bob "
    "DIRECT/203.0.113.9 text/plain\n"
    "1781525100.000 10 10.0.0.7 TCP_MISS/200 100 GET http://files.example.net/c carl "
    "DIRECT/93.184.216.34 text/html\n";

// The object name is what the tests compare, and an empty string stands for no current page, so a
// wizard that has not started fails a comparison instead of being read through a null pointer.
std::string ReportWizardPage(const TwizTemplate& wizard) {
  return wizard.Current() ? wizard.Current()->objectName().toStdString() : "";
}

// Makes three members callable from the tests, adding no data or behaviour. Begin calls
// BeforeExecute and FinishAndReport calls AfterExecute, so a test runs both ends of the walk by
// hand around its own Next and Back calls.
class TOpenTemplateWizard : public TwizTemplate {
 public:
  using TwizTemplate::AfterExecute;
  using TwizTemplate::BeforeExecute;
  using TwizTemplate::GetSummaryText;
};

TOpenTemplateWizard& OpenTemplateWizard(TwizTemplate& wizard) {
  return static_cast<TOpenTemplateWizard&>(wizard);
}

// Read in binary so that the text arrives without newline translation. A file that cannot be
// opened gives an empty string, so a test that looks for a missing word should also look for one
// that must be there.
std::string ReportWizardFileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Carries one task through the whole chain: SetUp imports the log into the storage "Web" and fills
// in a starting task, Make and Begin put a wizard over that task, Step walks it page by page, and
// FinishAndReport lets the wizard write the task and the module turn it into a text file. The
// wizard and the module work on the same storages, templates, catalogue, metrics and profiles, so
// a template that the wizard saves or deletes is what the module sees.
class TemplateWizardWalk : public import_testing::ImportFixture {
 protected:
  // An ASSERT that fails here ends SetUp, and googletest then skips the test body, so no walk runs
  // over a storage that was not created or imported. The base SetUp comes first because the
  // storage, the log file and the report folder are made with the base fixture's helpers.
  void SetUp() override {
    ImportFixture::SetUp();
    view_testing::UseScreenshotFont();
    FillDrilldowns(*drilldowns_);
    settings_->SetEnvironment(&environment_);
    settings_->SetDefaults();
    // Starts cbxReviewCriteria ticked, which puts the parameter pages into the walk. Tests that
    // untick it go from pgTemplate straight to pgSelection.
    settings_->ShowDrilldownParams = true;
    settings_->ShowDetailParams = false;
    // The alias groups a new catalogue has.
    for (const char* group : {"Usernames", "Sitenames"}) catalogue_->AddGroup(group);
    // Ties each group to the summary it renames. The comparison test depends on this: with Users
    // at level one, its alias box already reads "Usernames".
    AdvCast<TGroupAliases>(catalogue_->FindGroup("Usernames"))->Drilldowns().Include("Users");
    AdvCast<TGroupAliases>(catalogue_->FindGroup("Sitenames"))->Drilldowns().Include("Sites");
    TStorage* storage = NewStorage("Web", "Squid Proxy", WriteLog("web.log", kReportWizardLog));
    ASSERT_TRUE(storage);
    ASSERT_TRUE(ImportNew(storage));
    // "Users and their sites": the users, each with the sites visited.
    TTemplate* made = templates_->Force("Users and their sites");
    auto* users = new TBranchElement();
    users->SetSummaries("Users");
    users->SetSortColumn(2);
    // Sites are nested below the users, and the template test still meets one criteria page, the
    // one for Users, and ends with one parameter in the task.
    auto* sites = new TDisplayElement();
    sites->SetSummaries("Sites");
    users->Add(sites);
    made->Root().Add(users);
    // Gives the tests a second row to choose and a name that is already taken. It is made after
    // the other template, so it has row 1 until row 0 is deleted.
    templates_->Force("Another");
    // The slash is needed because FinishAndReport joins the folder and the document name without
    // adding one.
    reports_ = Folder("reports") + "/";
    module_->SetStorages(&storages_->Storages());
    module_->SetTemplates(templates_.get());
    module_->SetCatalogue(catalogue_.get());
    module_->SetMetrics(metrics_.get());
    module_->SetProfiles(profiles_.get());
    module_->SetReportsFolder(reports_);
    module_->SetStylesFolder((TestDataFolder() / "../data/Styles/").string());
    module_->SetScheduledRun(true);
    task_->StorageNames().AddNew("Web", false);
    TPublishTask& publish = task_->Publish();
    // Format 3 is the text report: the last page's summary reads "Text" for it, and
    // FinishAndReport looks for a file ending in ".txt".
    publish.Format = 3;
    publish.Prefix = false;
    // A leftover name, so that a test can tell the name the wizard worked out from the one the
    // task came with.
    publish.DocumentName = "Before";
    // On from the start, so that chkDisplay opens ticked in an ordinary walk and the batch form
    // can be seen to switch it off.
    publish.Display().SetEnabled(true);
    publish.Location().SetEnabled(false);
    publish.Email().SetEnabled(false);
  }
  // Modal scripts that a failed test left unplayed are dropped so that they cannot answer a dialog
  // of the next test. The module is released before the base fixture is torn down because it was
  // given a pointer into the base fixture's storages.
  void TearDown() override {
    ClearModalScripts();
    module_ = nullptr;
    ImportFixture::TearDown();
  }

  // The wizard's collaborators are set before RunInitialise, and the task and the interactive flag
  // after it. Tests that need Preselected or NoDisplay set them on the returned wizard before
  // Begin. The wizard is handed raw pointers to fixture members, so it must not outlive the test.
  TLifePtr<TwizTemplate> Make(bool interactive = true) {
    TLifePtr<TwizTemplate> wizard(new TwizTemplate());
    wizard->Catalogue = catalogue_.get();
    wizard->Profiles = profiles_.get();
    wizard->Metrics = metrics_.get();
    wizard->SetDrilldowns(drilldowns_.get());
    wizard->SetTemplates(templates_.get());
    wizard->SetStorages(&storages_->Storages());
    wizard->SetSettings(settings_.get());
    wizard->SetLevels(nullptr);
    wizard->RunInitialise();
    wizard->Interactive = interactive;
    wizard->Task = task_.get();
    wizard->resize(kReportWizardSize);
    return wizard;
  }
  // BeforeExecute runs before the window is shown and started, so whatever a test wants the wizard
  // to begin with, including the task's own values, must be in place by this call.
  void Begin(TwizTemplate& wizard) {
    OpenTemplateWizard(wizard).BeforeExecute();
    wizard.show();
    wizard.Start();
  }
  // Next from the current page, checking it first: its picture under
  // screenshots/views/reports/ and every control named.
  void Step(TwizTemplate& wizard, const std::string& type, const std::string& expected) {
    const std::string page = ReportWizardPage(wizard);
    // A mismatch leaves Step but not the test that called it. The wizard then stays on its page,
    // and the steps that follow report their mismatches too, so the first failure is the one to
    // read.
    ASSERT_EQ(page, expected) << type;
    EXPECT_EQ(view_testing::UnnamedControls(wizard), std::vector<std::string>{}) << page;
    // The counter keeps pictures apart when a page comes up more than once, as pgSelectParam does,
    // and sorts them in walking order. The page name loses its "pg", so the first step of the
    // template walk is saved as "report-wizard-template-1-First".
    const std::string name = "report-wizard-" + type + "-" + std::to_string(++shot_) + "-" +
                             page.substr(2);
    EXPECT_FALSE(view_testing::SaveScreenshot(wizard, "reports", name, kReportWizardSize).empty());
    // Where Next leads is not checked here. The next Step or an explicit page check does that, so
    // a walk should end with one of them.
    wizard.Next();
  }
  // Finish: the task as the caller receives it, then the template module's
  // report from it.
  std::string FinishAndReport(TwizTemplate& wizard) {
    // Copies the wizard's choices into the task. It has to come before Assign, or the module would
    // report from the task as SetUp left it.
    OpenTemplateWizard(wizard).AfterExecute();
    module_->ReportTask().Assign(task_.get());
    // Switched off on the module's task and not on task_, so no viewer opens during the test while
    // the task still holds what the wizard wrote for the checks that follow.
    module_->ReportTask().Publish().Display().SetEnabled(false);
    module_->Reset();
    // The result is kept and checked after Finish, so a failed run is still closed properly and
    // its log lines can be printed with the failure.
    const bool generated = module_->Generate();
    module_->Finish();
    EXPECT_TRUE(generated) << testing::PrintToString(import_testing::LinesOf(*module_));
    return ReportWizardFileText(reports_ + task_->Publish().DocumentName + ".txt");
  }

  TTestSettingsEnvironment environment_;
  TRef<TSettings> settings_ = MakeRef<TSettings>();
  TRef<TDrilldowns> drilldowns_ = MakeRef<TDrilldowns>();
  TRef<TTemplates> templates_ = MakeRef<TTemplates>();
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TRef<TMetrics> metrics_ = MakeRef<TMetrics>();
  TRef<TProfiles> profiles_ = MakeRef<TProfiles>();
  TRef<TTemplateModule> module_ = MakeRef<TTemplateModule>();
  TRef<TReportTask> task_ = MakeRef<TReportTask>();
  std::string reports_;
  int shot_ = 0;
  support_testing::TRecordingUiServices ui_;
};

// The longest path: the template is saved under a new name, its one parameter is narrowed to a
// typed user, and the Back path is taken through the names before the report is made. The name
// refusals use a bare Next, because the page must stay where it is.
TEST_F(TemplateWizardWalk, ATemplateReportWithItsCriteriaNamingOneUser) {
  TLifePtr<TwizTemplate> w = Make();
  // The row of "Users and their sites", set before Begin so that the template page opens with it
  // chosen.
  w->Preselected = 0;
  Begin(*w);
  EXPECT_EQ(w->GetTitle(), "Report Wizard");
  Step(*w, "template", "pgFirst");
  EXPECT_TRUE(w->rbTypeTemplate->isChecked());
  Step(*w, "template", "pgReportType");
  EXPECT_TRUE(w->cbxReviewCriteria->isChecked()) << "the settings review the drilldowns";
  Step(*w, "template", "pgStorages");
  EXPECT_EQ(w->fmeTemplates->Chosen(), 0) << "the caller's preselection";
  Step(*w, "template", "pgTemplate");
  EXPECT_EQ(w->DocumentName(), "Users and their sites");
  EXPECT_TRUE(w->fmeTemplateOptions->gbxPersist->isVisibleTo(w.get()));
  // A new template's name must be free.
  w->fmeTemplateOptions->cbxPersistParamChanges->setChecked(true);
  w->fmeTemplateOptions->rbSaveToNew->setChecked(true);
  // Differs from the existing "Another" only in its first letter's case, so the refusal also shows
  // that template names are compared without regard to case.
  w->fmeTemplateOptions->edtNewName->setText(QStringLiteral("another"));
  w->Next();
  EXPECT_EQ(ReportWizardPage(*w), "pgTemplateOptions");
  ASSERT_EQ(ui_.boxes.size(), 1U);
  EXPECT_EQ(ui_.boxes.back().message, kNewTemplateNameUsed);
  w->fmeTemplateOptions->edtNewName->setText(QStringLiteral("Ann only"));
  Step(*w, "template", "pgTemplateOptions");
  // Saving to a new template renames the document as well: the name was "Users and their sites"
  // two pages earlier.
  EXPECT_EQ(w->DocumentName(), "Ann only");
  // One parameter: the users, by name.
  EXPECT_EQ(w->pgSelectParam->Title(), "Criteria for Users");
  w->fmeSelectParams1->rbNames->setChecked(true);
  Step(*w, "template", "pgSelectParam");
  EXPECT_EQ(w->pgSelectSpecific->Title(), "Select Specific Users");
  w->Next();
  EXPECT_EQ(ReportWizardPage(*w), "pgSelectSpecific") << "nothing ticked";
  EXPECT_EQ(ui_.boxes.back().message, kNeedSpecificItem);
  // The script must be queued before the command is triggered, because the name dialog is modal
  // and the trigger does not return until something has closed it.
  PushModalScript([](QDialog& shown) {
    auto* dialog = dynamic_cast<TdlgName*>(&shown);
    ASSERT_NE(dialog, nullptr);
    dialog->SetName("ann");
    dialog->accept();
  });
  w->btnSpecificAdd->trigger();
  ASSERT_EQ(w->SpecificItems().Count(), 1);
  // One name in the list and one selected: a name that has just been added comes ticked, so the
  // page can be left without another click.
  EXPECT_EQ(w->hvSpecific->Columns()->GetColumn(0)->Footer, "Total: 1 - Selected: 1");
  Step(*w, "template", "pgSelectSpecific");
  // Back from the filters returns to the names, then to the parameter,
  // which keeps them.
  EXPECT_EQ(ReportWizardPage(*w), "pgSelection");
  w->Back();
  EXPECT_EQ(ReportWizardPage(*w), "pgSelectSpecific");
  w->Back();
  EXPECT_EQ(ReportWizardPage(*w), "pgSelectParam");
  EXPECT_TRUE(w->fmeSelectParams1->rbNames->isChecked());
  w->Next();
  EXPECT_EQ(w->SpecificItems().TickedCount(), 1);
  w->Next();
  Step(*w, "template", "pgSelection");
  Step(*w, "template", "pgDocuments");
  Step(*w, "template", "pgPublish");
  ASSERT_EQ(ReportWizardPage(*w), "pgLast");
  const std::string summary = OpenTemplateWizard(*w).GetSummaryText();
  EXPECT_EQ(summary, "Report: <b>Ann only</b><br><br>Storage: <b>Web</b><br><br>Report Format: "
                     "<b>Text</b>.");
  // Taken as a step for the picture and the check on control names. The task is filled in by
  // AfterExecute inside FinishAndReport.
  Step(*w, "template", "pgLast");

  const std::string report = FinishAndReport(*w);
  // Action 2 goes with rbSaveToNew together with the new name. The walk that keeps no changes ends
  // with 0.
  EXPECT_EQ(task_->SaveAction, 2);
  EXPECT_EQ(task_->NewName, "Ann only");
  EXPECT_EQ(task_->TemplateName, "Ann only");
  EXPECT_TRUE(task_->UsingParams);
  EXPECT_TRUE(task_->CanCommitTask);
  ASSERT_EQ(task_->Params().Count(), 1);
  EXPECT_EQ(task_->Params().GetParam(0)->Selection().Style(), TSelectionStyle::Selected);
  EXPECT_NE(report.find("ann"), std::string::npos) << report;
  // This absence means something because "ann" was found in the same text just before. An empty
  // report would pass this line alone.
  EXPECT_EQ(report.find("bob"), std::string::npos) << "only the named user";
}

// With the review unticked, the options and parameter pages drop out in both directions: Next from
// pgTemplate gives pgSelection, and Back from there gives pgTemplate again. The report then holds
// everybody, since no criteria were set.
TEST_F(TemplateWizardWalk, ATemplateReportWithoutReviewGoesStraightToTheFilters) {
  // No row is preselected in this test, so the wizard finds its starting template by the name of
  // the copy inside the task. The name has to be set before Begin.
  task_->TemplateInstance().SetName("Users and their sites");
  TLifePtr<TwizTemplate> w = Make(false);
  Begin(*w);
  w->Next();
  w->Next();
  w->cbxReviewCriteria->SetChecked(false);
  w->Next();
  ASSERT_EQ(ReportWizardPage(*w), "pgTemplate");
  EXPECT_EQ(w->fmeTemplates->Chosen(), 0) << "the task's template copy";
  w->Next();
  EXPECT_EQ(ReportWizardPage(*w), "pgSelection");
  w->Back();
  EXPECT_EQ(ReportWizardPage(*w), "pgTemplate");
  // Choosing another template empties the document name.
  w->ChooseTemplate(1);
  EXPECT_EQ(w->DocumentName(), "");
  w->ChooseTemplate(0);
  // Three moves from pgTemplate: to pgSelection, to pgDocuments and to pgPublish. Row 0 was chosen
  // again first, because row 1 had emptied the document name.
  w->Next();
  w->Next();
  w->Next();
  ASSERT_EQ(ReportWizardPage(*w), "pgPublish");
  EXPECT_TRUE(w->chkDisplay->isEnabled()) << "only the batch form disables the viewer";
  EXPECT_TRUE(w->chkDisplay->isChecked()) << "as the task says";
  w->Next();
  const std::string report = FinishAndReport(*w);
  EXPECT_FALSE(task_->UsingParams);
  EXPECT_FALSE(task_->CanCommitTask) << "not interactive";
  EXPECT_EQ(task_->SaveAction, 0);
  EXPECT_NE(report.find("bob"), std::string::npos) << report;
}

// "New" chooses no template; deleting the chosen template leaves none
// chosen, not the template that moved up into its row.
TEST_F(TemplateWizardWalk, NewChoosesNoTemplateAndDeletingTheChosenOneLeavesNone) {
  task_->TemplateInstance().SetName("Users and their sites");
  TLifePtr<TwizTemplate> w = Make(false);
  Begin(*w);
  w->Next();
  w->Next();
  w->Next();
  ASSERT_EQ(ReportWizardPage(*w), "pgTemplate");
  ASSERT_EQ(w->fmeTemplates->Chosen(), 0);
  w->rbNewClick();
  EXPECT_EQ(w->fmeTemplates->Chosen(), -1);
  EXPECT_EQ(w->fmeTemplates->GetSelected(), nullptr);
  EXPECT_FALSE(w->btnNext->isEnabled());
  EXPECT_EQ(w->DocumentName(), "");

  w->ChooseTemplate(0);
  EXPECT_TRUE(w->btnNext->isEnabled());
  // The view's selected rows are set apart from the chosen template. Row 0 is made the single
  // selected row before Delete is pressed.
  w->fmeTemplates->vewTemplates->ClearSelection(true);
  w->fmeTemplates->vewTemplates->Select(0);
  // The answers are given to the recording services before the click, since the question is asked
  // and answered inside btnDeleteClick.
  ui_.answers = {TModalResult::No};
  w->btnDeleteClick();
  EXPECT_EQ(templates_->Count(), 2) << "No keeps it";
  EXPECT_EQ(w->fmeTemplates->Chosen(), 0);
  ui_.answers = {TModalResult::Yes};
  w->btnDeleteClick();
  ASSERT_EQ(templates_->Count(), 1);
  EXPECT_EQ(templates_->GetTemplate(0)->Name(), "Another");
  EXPECT_EQ(w->fmeTemplates->Chosen(), -1);
  EXPECT_EQ(w->fmeTemplates->GetSelected(), nullptr);
  EXPECT_FALSE(w->btnNext->isEnabled());
}

// Walks the level page: level one is required, a summary used there is not offered again further
// down, and each ticked level gives one pass through the criteria page. It ends by checking that
// levels, aliases and the chart limit reached the task.
TEST_F(TemplateWizardWalk, AComparisonReportOfUsersThenSites) {
  TLifePtr<TwizTemplate> w = Make();
  Begin(*w);
  Step(*w, "comparison", "pgFirst");
  w->rbTypeComparison->setChecked(true);
  Step(*w, "comparison", "pgReportType");
  Step(*w, "comparison", "pgStorages");
  ASSERT_EQ(ReportWizardPage(*w), "pgSimple");
  w->cbxLevel[0]->SetChecked(false);
  // The test calls the click handler itself after changing the box. The enabled state of the
  // level's combo box is checked after this call, not after SetChecked alone.
  w->cbxLevelClick(0);
  w->Next();
  EXPECT_EQ(ReportWizardPage(*w), "pgSimple");
  EXPECT_EQ(ui_.boxes.back().message, kNeedLevelOne);
  EXPECT_FALSE(w->cbLevel[0]->isEnabled());
  w->cbxLevel[0]->SetChecked(true);
  w->cbxLevelClick(0);
  EXPECT_TRUE(w->cbLevel[0]->isEnabled());
  EXPECT_EQ(w->cbLevel[0]->currentText(), QStringLiteral("Users")) << "the task's layout";
  w->cbLevel[0]->setCurrentIndex(w->cbLevel[0]->findText(QStringLiteral("Users")));
  for (int level = 1; level < 4; ++level) {
    EXPECT_EQ(w->cbLevel[level]->findText(QStringLiteral("Users")), -1) << level;
  }
  w->cbxLevel[1]->SetChecked(true);
  w->cbxLevelClick(1);
  w->cbLevel[1]->setCurrentIndex(w->cbLevel[1]->findText(QStringLiteral("Sites")));
  EXPECT_EQ(w->cbAlias[0]->currentText(), QStringLiteral("Usernames"));
  EXPECT_TRUE(w->cbAlias[0]->isEnabled());
  EXPECT_FALSE(w->cbAlias[2]->isEnabled()) << "level three is not ticked";
  w->cbAlias[0]->setCurrentIndex(w->cbAlias[0]->findText(QStringLiteral("No Aliases")));
  Step(*w, "comparison", "pgSimple");
  EXPECT_EQ(w->DocumentName(), "Comparison Report");
  // Typed text instead of a list entry. The exit handler is called to have it read, and the number
  // in "Show 12" ends up as Keep = 12 in the chart settings.
  w->cbChartItems->setEditText(QStringLiteral("Show 12"));
  w->cbChartItemsExit();
  Step(*w, "comparison", "pgProperties");
  EXPECT_EQ(w->pgSelectParam->Title(), "Criteria for Users");
  // From the first parameter Back leaves the criteria and returns to the properties, then to the
  // levels. The two bare Next calls below retrace those steps.
  w->Back();
  EXPECT_EQ(ReportWizardPage(*w), "pgProperties");
  w->Back();
  EXPECT_EQ(ReportWizardPage(*w), "pgSimple");
  w->Next();
  w->Next();
  // The same page serves both parameters, first for Users and then for Sites, so its name is
  // expected twice in a row.
  Step(*w, "comparison", "pgSelectParam");
  Step(*w, "comparison", "pgSelectParam");
  Step(*w, "comparison", "pgSelection");
  Step(*w, "comparison", "pgDocuments");
  Step(*w, "comparison", "pgPublish");
  Step(*w, "comparison", "pgLast");
  const std::string report = FinishAndReport(*w);
  EXPECT_EQ(task_->ReportType, kComparisonReport);
  EXPECT_EQ(task_->Chart().Keep, 12);
  EXPECT_EQ(task_->SimpleReport().Level[0], "Users");
  EXPECT_EQ(task_->SimpleReport().Level[1], "Sites");
  EXPECT_EQ(task_->SimpleReport().Alias[0], "");
  EXPECT_EQ(task_->SimpleReport().Alias[1], "") << "\"No Aliases\", shown before, stays";
  EXPECT_FALSE(task_->SimpleReport().ShowLevel[2]);
  EXPECT_EQ(task_->Params().Count(), 2);
  EXPECT_NE(report.find("www.example.com"), std::string::npos) << report;
  EXPECT_NE(report.find("carl"), std::string::npos) << report;
}

// The session report has fixed levels, so the choice of levels is replaced by pgSession, and three
// parameters are asked for one after another on the same page.
TEST_F(TemplateWizardWalk, AUserSessionReport) {
  TLifePtr<TwizTemplate> w = Make();
  Begin(*w);
  Step(*w, "session", "pgFirst");
  w->rbTypeSession->setChecked(true);
  Step(*w, "session", "pgReportType");
  Step(*w, "session", "pgStorages");
  EXPECT_TRUE(w->rbUserSession->isChecked());
  // SetUp adds just the Usernames and Sitenames groups, so the options that group by department
  // have nothing to work with.
  EXPECT_FALSE(w->cbxUserSsnDept->isEnabled()) << "no Departments group";
  EXPECT_FALSE(w->cbxSiteSsnDept->isEnabled());
  // The options of the two session kinds exclude each other: choosing the site session disables
  // the user session's boxes, and the walk goes back to the user session before moving on.
  w->rbSiteSession->setChecked(true);
  EXPECT_FALSE(w->cbxUserSsnSites->isEnabled());
  w->rbUserSession->setChecked(true);
  Step(*w, "session", "pgSession");
  EXPECT_EQ(w->DocumentName(), "User Session Report");
  Step(*w, "session", "pgProperties");
  for (int param = 0; param < 3; ++param) Step(*w, "session", "pgSelectParam");
  ASSERT_EQ(ReportWizardPage(*w), "pgSelection");
  w->Back();
  EXPECT_EQ(ReportWizardPage(*w), "pgSelectParam");
  // The index counts from zero, so 2 is the last of the three parameters. Back from pgSelection
  // resumes there and not at the first one.
  EXPECT_EQ(w->ParamIndex(), 2);
  w->Next();
  Step(*w, "session", "pgSelection");
  Step(*w, "session", "pgDocuments");
  Step(*w, "session", "pgPublish");
  Step(*w, "session", "pgLast");
  const std::string report = FinishAndReport(*w);
  EXPECT_EQ(task_->SessionReportType, 0);
  EXPECT_EQ(task_->SessionReport().Level[1], "Sessions");
  EXPECT_NE(report.find("ann"), std::string::npos) << report;
}

TEST_F(TemplateWizardWalk, TheBatchFormHidesTheViewerAndListsEveryStorage) {
  TLifePtr<TwizTemplate> w = Make();
  w->NoDisplay = true;
  Begin(*w);
  EXPECT_FALSE(w->chkDisplay->isEnabled());
  EXPECT_FALSE(w->chkDisplay->isChecked());
  EXPECT_TRUE(w->fmeStorages1->ShowAll());
  w->Next();
  w->Next();
  EXPECT_EQ(ReportWizardPage(*w), "pgStorages");
  // Finished from the storage page, without walking to the end. SetUp had switched the display on,
  // so the false found in the task below comes from the batch form.
  OpenTemplateWizard(*w).AfterExecute();
  EXPECT_FALSE(task_->Publish().Display().Enabled());
}

TEST_F(TemplateWizardWalk, SelectSpecificByToolbarKeysAndClicks) {
  TLifePtr<TwizTemplate> w = Make();
  w->Preselected = 0;
  Begin(*w);
  // Four moves end on pgTemplateOptions and the one below them on pgSelectParam, where choosing
  // names brings up pgSelectSpecific.
  for (int i = 0; i < 4; ++i) w->Next();
  w->Next();  // "Report Criteria Options"
  w->fmeSelectParams1->rbNames->setChecked(true);
  w->Next();
  ASSERT_EQ(ReportWizardPage(*w), "pgSelectSpecific");
  const auto add = [&](const char* name) {
    PushModalScript([name](QDialog& shown) {
      auto* dialog = dynamic_cast<TdlgName*>(&shown);
      ASSERT_NE(dialog, nullptr);
      dialog->SetName(name);
      dialog->accept();
    });
    w->btnSpecificAdd->trigger();
  };
  // Added out of order, to be sorted by the list. "ANN" then clashes with "ann", as names are
  // compared without regard to case.
  add("bob");
  add("ann");
  add("ANN");
  EXPECT_EQ(ui_.boxes.back().message, "'ANN' already exists.");
  EXPECT_EQ(w->SpecificItems().Count(), 2);
  // The list stood in ascending order as ann, bob. One click on the header turns it to bob, ann,
  // and the row numbers used from here on count in that order.
  w->hvSpecificColumnClick();
  EXPECT_EQ(w->SpecificItems().Item(0).name, "bob") << "the header flips the order";
  EXPECT_EQ(w->hvSpecific->Columns()->GetColumn(0)->Order, TQelSortOrder::Descending);
  w->btnSpecificNone->trigger();
  EXPECT_EQ(w->SpecificItems().TickedCount(), 0);
  w->hvSpecificStateClick(0);
  EXPECT_TRUE(w->SpecificItems().Item(0).ticked);
  // Just bob in row 0 was ticked. Inverting leaves ann ticked instead, so the count is 1 again,
  // and ticking all then makes it 2.
  w->btnSpecificInvert->trigger();
  EXPECT_EQ(w->SpecificItems().TickedCount(), 1);
  w->btnSpecificAll->trigger();
  EXPECT_EQ(w->SpecificItems().TickedCount(), 2);
  // Edit renames the focused row, refusing another row's name.
  w->hvSpecific->SetItemIndex(0);
  PushModalScript([](QDialog& shown) {
    dynamic_cast<TdlgName&>(shown).SetName("Ann");
    shown.accept();
  });
  w->btnSpecificEdit->trigger();
  EXPECT_EQ(ui_.boxes.back().message, "'Ann' already exists.");
  // Delete removes the selected rows without a question.
  const std::size_t asked = ui_.boxes.size();
  // Focus and selection are set separately, and Delete goes by the selected rows. Row 0 is bob,
  // which leaves ann.
  w->hvSpecific->SetItemIndex(0);
  w->hvSpecific->Select(0);
  w->btnSpecificDelete->trigger();
  EXPECT_EQ(ui_.boxes.size(), asked);
  ASSERT_EQ(w->SpecificItems().Count(), 1);
  EXPECT_EQ(w->SpecificItems().Item(0).name, "ann");
  const std::vector<std::string> order = view_testing::TabOrder(*w->hvSpecific);
  for (const char* reached : {"hvSpecific", "chkWildcards", "btnSpecificAdd"}) {
    EXPECT_NE(std::find(order.begin(), order.end(), reached), order.end()) << reached;
  }
  // With wildcards on, the ticked names are handed over as filters: the selection's style becomes
  // Matched, where the plain list in the template walk gave Selected.
  w->chkWildcards->SetChecked(true);
  w->Next();
  ASSERT_EQ(ReportWizardPage(*w), "pgSelection");
  // Read without AfterExecute having run: the parameter is already in the task once the wizard has
  // moved past the names page.
  const TSelection& selection = task_->Params().GetParam(0)->Selection();
  EXPECT_EQ(selection.Style(), TSelectionStyle::Matched);
  ASSERT_EQ(selection.Filters().Count(), 1);
  EXPECT_EQ(selection.Filters().GetString(0), "ann");
}

}  // namespace

namespace {

// Days picked one by one come from the chosen storages, and Back from the
// output pages returns to them rather than to "Select Dates".
TEST_F(TemplateWizardWalk, IndividualDatesComeFromTheChosenStoragesBothWays) {
  TLifePtr<TwizTemplate> w = Make();
  w->Preselected = 0;
  Begin(*w);
  // Three moves end on pgTemplate. The review is unticked there, so the next move goes to
  // pgSelection and the dates follow without criteria pages between.
  for (int i = 0; i < 3; ++i) w->Next();
  w->cbxReviewCriteria->SetChecked(false);
  w->Next();
  ASSERT_EQ(ReportWizardPage(*w), "pgSelection");
  // Ticking the dates adds pgPeriods to the path, and the custom choice on that page adds pgDates
  // behind it.
  w->chkDates->SetChecked(true);
  w->Next();
  ASSERT_EQ(ReportWizardPage(*w), "pgPeriods");
  w->cbxDateCustom->SetChecked(true);
  w->pgPeriods->Refresh();
  w->Next();
  ASSERT_EQ(ReportWizardPage(*w), "pgDates");
  w->fmeDates->btnSelectAll->trigger();
  EXPECT_TRUE(w->fmeDates->HasSelection()) << "the day of the imported log";
  w->Next();
  ASSERT_EQ(ReportWizardPage(*w), "pgDocuments");
  w->Back();
  EXPECT_EQ(ReportWizardPage(*w), "pgDates");
  w->Back();
  EXPECT_EQ(ReportWizardPage(*w), "pgPeriods");
  // Four moves from pgPeriods: pgDates, pgDocuments, pgPublish and pgLast. The dates picked
  // earlier must survive the trip back, or the summary would have no date range.
  w->Next();
  w->Next();
  w->Next();
  w->Next();
  ASSERT_EQ(ReportWizardPage(*w), "pgLast");
  EXPECT_NE(OpenTemplateWizard(*w).GetSummaryText().find("Date range: <b>"), std::string::npos);
}

}  // namespace
