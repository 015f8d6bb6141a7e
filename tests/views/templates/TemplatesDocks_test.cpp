/*
 * Drives a templates dock with direct calls to its click handlers and checks what the user would
 * see: the visible frame, the location text, the taskpad and the catalogue. Before each dock test
 * the fixture fills the catalogue with Daily and Weekly, hands the dock its modules and context,
 * shows it and moves it to the template list. A modal dialog is answered by a script queued before
 * the call that opens it, and a message box by the next entry in the recording services' answers.
 * The last test needs no dock and runs the template problems dialog by itself.
 */
#include "views/templates/TemplatesDocks.h"

#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/Guides.h"
#include "app/Settings.h"
#include "app/modules/BrowseModules.h"
#include "controls/LifeCycles.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "foundation/application/AdvApplications.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/selection/Synopses.h"
#include "model/summaries/Locations.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/tasks/TemplateModules.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Templates.h"
#include "reports/templates/TemplatesModules.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/reports/ReportTesting.h"
#include "tests/views/ViewTesting.h"
#include "views/docks/DockNavigators.h"
#include "views/templates/MinorTemplateSynopsisDialogs.h"
#include "views/templates/TemplateFrames.h"
#include "views/templates/TemplateListFrames.h"

namespace {

namespace fs = std::filesystem;

// Owner stub that gives the dock a navigator and notes the dock names it asks for. The other
// requests are ignored, so the tests can't observe them.
class TTemplatesDockOwner final : public TDockOwner {
 public:
  TDockNavigator* ActiveNavigator() override { return active; }
  // Returns the same navigator whatever the name, so a requested switch shows only in `switched`
  // and the dock under test stays where it is.
  TDockNavigator* SwitchToDockName(std::string_view name) override {
    switched.emplace_back(name);
    return active;
  }
  void SelectDockInHome(std::string_view) override {}
  void SetChromeEnabled(bool) override {}
  void RefreshDockNamed(std::string_view) override {}

  // Plain pointer into the dock's own navigator; null until the fixture sets it, after the dock
  // has been built.
  TDockNavigator* active = nullptr;
  std::vector<std::string> switched;
};

class TTemplatesDockBrowse final : public TBrowseModule {
 public:
  // Keeps the mail as address, subject and body, in that order, so the tests read them at indexes
  // 0, 1 and 2. It reports success without sending anything.
  bool SendMail(const std::string& address, const std::string& subject,
                const std::string& body) override {
    mails.push_back({address, subject, body});
    return true;
  }
  std::vector<std::vector<std::string>> mails;
};

class TemplatesDockTest : public ::testing::Test {
 protected:
  TemplatesDockTest() {
    RegisterAllClasses();
    view_testing::UseScreenshotFont();
    // Both templates get the same small tree: the root, Users below it and Sites below Users. That
    // makes three rows when a template is opened, a number the location test relies on.
    for (const char* name : {"Daily", "Weekly"}) {
      TTemplate* shown = Templates().Force(name);
      shown->SetDescription(std::string(name) + " use of the web");
      auto* users = new TBranchElement();
      users->SetName("Users");
      shown->Root().Add(users);
      auto* sites = new TDisplayElement();
      sites->SetName("Sites");
      users->Add(sites);
    }
    dock_->SetTemplatesModule(module_.get());
    dock_->SetBrowseModule(browse_.get());
    // The context carries plain pointers to fixture members, so those members have to live as long
    // as the dock does; see the order of the fields below.
    TDockContext context;
    context.settings = settings_.get();
    context.history = history_.get();
    context.guides = guides_.get();
    context.owner = &owner_;
    context.colour_pale = 0xF5F3F3;
    context.colour_taskpad_back = 0xC56A31;
    context.colour_taskpad_header = 0x7F3F00;
    dock_->SetContext(context);
    owner_.active = &dock_->Navigator();
    dock_->LoadControls();
    dock_->resize(1024, 700);
    dock_->show();
    dock_->Activate();
    // Activation may leave the dock on its guide. The click leaves the guide again, and going to
    // the root then starts every test from the template list. UpdateControls follows so that the
    // frames match the new location.
    if (dock_->Navigator().IsGuideLocation()) dock_->btnInformationClick();
    dock_->Navigator().GoToRoot();
    dock_->UpdateControls();
  }
  ~TemplatesDockTest() override {
    // The script queue and the wizard hook are shared beyond this object. A hook left in place
    // would keep references to locals of a finished test, and a leftover script would answer a
    // later test's dialog.
    ClearModalScripts();
    TdckTemplates::ReportWizard() = nullptr;
    // The folder exists only if a test wrote a templates file; an empty path is left alone.
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  TTemplates& Templates() const { return module_->Templates(); }
  // Joins the names in catalogue order, each followed by a space, so two templates give "Daily
  // Weekly " and an empty catalogue gives an empty string.
  std::string Names() const {
    std::string text;
    for (int32_t i = 0; i < Templates().Count(); ++i)
      text += Templates().GetTemplate(i)->Name() + " ";
    return text;
  }
  // Both arguments are positions in the taskpad, counted from 0, and hidden entries still count:
  // Task(3, 3) is the delete action even while it isn't visible. The positions are not checked, so
  // a change in the taskpad's layout means changing the callers.
  const TQelAction& Task(int32_t group, int32_t action) {
    return *dock_->padTasks->Groups().GetItem(group)->Actions.GetItem(action);
  }
  // A templates file holding the named templates.
  std::string TemplatesFile(const char* file, const std::vector<const char*>& names) {
    // The folder is made on the first call and reused by later ones. The process id in its name
    // keeps test processes that run at the same time apart.
    if (folder_.empty()) {
      folder_ = fs::temp_directory_path() / ("templates-dock-" + std::to_string(::getpid()));
      fs::create_directories(folder_);
    }
    // This catalogue is separate from the dock's. Its templates carry the description "from the
    // file", which lets a test tell loaded content from the fixture's own.
    TRef<TTemplates> saved = MakeRef<TTemplates>();
    for (const char* name : names) saved->Force(name)->SetDescription("from the file");
    const std::string path = (folder_ / file).string();
    saved->SaveToFile(path);
    return path;
  }

  // Members are destroyed in reverse order of declaration. The dock comes last, so it goes first,
  // while the services, modules, settings and owner it was given still exist.
  support_testing::TRecordingUiServices ui_;
  TRef<TTemplatesModule> module_ = MakeRef<TTemplatesModule>();
  TRef<TTemplatesDockBrowse> browse_ = MakeRef<TTemplatesDockBrowse>();
  TRef<TSettings> settings_{new TSettings()};
  TRef<THistory> history_{new THistory()};
  TRef<TGuides> guides_{new TGuides()};
  TTemplatesDockOwner owner_;
  fs::path folder_;
  TLifePtr<TdckTemplates> dock_ = CreateInitialised<TdckTemplates>();
};

TEST_F(TemplatesDockTest, LocationsFollowTheTemplateAndItsName) {
  EXPECT_TRUE(dock_->fmeTemplates->isVisible());
  EXPECT_FALSE(dock_->fmeTemplate->isVisible());
  EXPECT_EQ(dock_->GetLocationText(), "Templates");
  // The index counts the drop-down's entries from 0: Home is 0 and Templates is 1, so the template
  // in catalogue row 1 is found at index 3.
  EXPECT_EQ(dock_->GetLocationIndex(), 1);
  EXPECT_TRUE(view_testing::UnnamedControls(*dock_).empty());
  EXPECT_FALSE(
      view_testing::SaveScreenshot(*dock_, "templates", "dock-list", QSize(1024, 700)).empty());

  // Down on the focused row: the template's tree, in the history.
  dock_->fmeTemplates->vewTemplates->SetItemIndex(1);
  dock_->GoDown();
  EXPECT_EQ(dock_->CurrentTemplate(), Templates().GetTemplate(1));
  EXPECT_EQ(dock_->GetLocationText(), "Templates | Weekly");
  EXPECT_EQ(dock_->GetLocationIndex(), 3);
  EXPECT_TRUE(dock_->fmeTemplate->isVisible());
  EXPECT_FALSE(dock_->fmeTemplates->isVisible());
  EXPECT_EQ(dock_->fmeTemplate->Rows().size(), 3u);
  // Row 1 is Users and row 0 the root. The selection is set from code, so the test refreshes the
  // taskpad itself before it looks at the actions.
  dock_->fmeTemplate->vewElements->SetItemIndex(1);
  dock_->RefreshTaskpad();
  EXPECT_TRUE(dock_->padTasks->Groups().GetItem(3)->Visible) << "Elements";
  EXPECT_TRUE(Task(3, 3).Visible) << "Delete selected item";
  dock_->fmeTemplate->vewElements->SetItemIndex(0);
  dock_->RefreshTaskpad();
  EXPECT_FALSE(Task(3, 3).Visible) << "the root is not deleted";
  EXPECT_FALSE(
      view_testing::SaveScreenshot(*dock_, "templates", "dock-tree", QSize(1024, 700)).empty());

  // Renaming the current template keeps the dock on it.
  PushModalScript([](QDialog& dialog) {
    dialog.findChild<QLineEdit*>(QStringLiteral("edtName"))
        ->setText(QStringLiteral("Weekly totals"));
    dialog.accept();
  });
  // Opens the dialog that the queued script fills in and accepts; the script has to be queued
  // first because this call returns only after the dialog has closed.
  dock_->mnuEditTemplateClick();
  EXPECT_EQ(dock_->GetLocationText(), "Templates | Weekly totals");
  EXPECT_TRUE(dock_->fmeTemplate->isVisible());

  // A location naming a template that is gone shows the list.
  Templates().Remove(Templates().GetTemplate(1));
  // The navigator still names "Weekly totals", which no template answers to any more, so the
  // current template becomes null.
  dock_->UpdateControls();
  EXPECT_EQ(dock_->CurrentTemplate(), nullptr);
  EXPECT_TRUE(dock_->fmeTemplates->isVisible());

  // The drop-down's entries: Home, Templates, Daily, Guide.
  dock_->LocationSelected(2);
  EXPECT_EQ(dock_->GetLocationText(), "Templates | Daily");
  // Index 3 was Weekly before it was removed; the guide has moved up into its place.
  dock_->LocationSelected(3);
  EXPECT_TRUE(dock_->Navigator().IsGuideLocation());
  EXPECT_EQ(dock_->GetLocationText(), "Guide");
}

TEST_F(TemplatesDockTest, ClearingAsksToSaveFirstAndAnEmptyCatalogueHidesItsTasks) {
  EXPECT_TRUE(Task(0, 1).Visible) << "Save current templates";
  EXPECT_TRUE(Task(2, 3).Visible) << "Delete all templates";
  EXPECT_FALSE(Task(1, 0).Visible) << "no report wizard: Generate a new report hidden";
  EXPECT_FALSE(dock_->NewReport());

  // One answer is used for each question. Cancel makes the first DoNew return false and keep both
  // templates; No lets the second clear them without saving.
  ui_.answers = {TModalResult::Cancel, TModalResult::No};
  EXPECT_FALSE(dock_->DoNew());
  EXPECT_EQ(Names(), "Daily Weekly ");
  // Stops the test here if no box was recorded, since the next check reads the first one.
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message,
            "Do you wish to save your current templates before they are cleared?");
  EXPECT_TRUE(dock_->DoNew());
  EXPECT_EQ(Names(), "");
  dock_->UpdateControls();
  EXPECT_FALSE(Task(0, 1).Visible);
  EXPECT_FALSE(Task(2, 3).Visible);
  EXPECT_FALSE(dock_->DoNew()) << "nothing to clear: no question";
  EXPECT_EQ(ui_.boxes.size(), 2u);
}

TEST_F(TemplatesDockTest, OpeningMergesOrReplacesAndADropOpensTheFirstFile) {
  // "weekly" is in lower case so that it meets the catalogue's Weekly by a match that ignores
  // case, while Monthly is new.
  const std::string first = TemplatesFile("first.Templates", {"weekly", "Monthly"});
  const std::string second = TemplatesFile("second.Templates", {"Yearly"});
  ui_.answers = {TModalResult::Cancel};
  EXPECT_FALSE(dock_->OpenFile(first));
  EXPECT_EQ(Names(), "Daily Weekly ");
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message,
            "Would you like to merge the following file into your existing templates?\r\r" + first);

  // Yes merges: Weekly at row 1 is replaced in place by the file's weekly, and Monthly is appended
  // after it.
  ui_.answers = {TModalResult::Yes};
  EXPECT_TRUE(dock_->OpenFile(first));
  EXPECT_EQ(Names(), "Daily weekly Monthly ")
      << "the same name (any case) takes the file's content";
  EXPECT_EQ(Templates().GetTemplate(1)->Description(), "from the file");

  // No still opens the file, but in place of the catalogue, so only Yearly is left.
  ui_.answers = {TModalResult::No};
  EXPECT_TRUE(dock_->OpenFile(second));
  EXPECT_EQ(Names(), "Yearly ");

  // Into an empty catalogue a file replaces it without a question; of
  // several dropped files only the first is opened.
  module_->Clear();
  // The recorded boxes pile up over the whole test, so the absence of a question is shown by an
  // unchanged count and not by an empty list.
  const size_t boxes = ui_.boxes.size();
  dock_->fmeTemplates->OnDropFiles({first, second});
  EXPECT_EQ(ui_.boxes.size(), boxes);
  EXPECT_EQ(Names(), "weekly Monthly ");
}

TEST_F(TemplatesDockTest, RequestingATemplateComposesTheSupportMail) {
  dock_->mnuRequestClick();
  ASSERT_EQ(browse_->mails.size(), 1u);
  EXPECT_EQ(browse_->mails[0][0], kSupportAddress);
  EXPECT_EQ(browse_->mails[0][1], "Report Request");
  // A search limited to position 0 makes this a check of how the body begins; the rest of the text
  // is free to change.
  EXPECT_EQ(browse_->mails[0][2].rfind("Vorlex Support provides", 0), 0u);

  dock_->mnuManageClick();
  EXPECT_EQ(owner_.switched, std::vector<std::string>{"Reports"});
}

TEST_F(TemplatesDockTest, ANewReportStartsTheWizardOnACopyOfTheLastReport) {
  // The last report starts as type 1 on Daily. The wizard must receive type 0 with the name Daily,
  // which shows that the type is reset and the name carried over.
  TRef<TTemplateModule> reports = MakeRef<TTemplateModule>();
  TRef<TReportTask> last = MakeRef<TReportTask>();
  last->TemplateName = "Daily";
  last->ReportType = 1;
  reports->SetLastReportTasks(last.get(), nullptr, nullptr);
  dock_->SetTemplateModule(reports.get());
  // Starts at a value the test doesn't expect, so a hook that isn't called fails the check below.
  int32_t preselected = -2;
  std::string given;
  TdckTemplates::ReportWizard() = [&](TdckTemplates&, TReportTask& task, int32_t chosen) {
    preselected = chosen;
    given = task.TemplateName;
    EXPECT_EQ(task.ReportType, 0) << "a template report";
    // Alters the task it was given. Were it the last report itself and not a copy, the change
    // would survive Cancel.
    task.TemplateName = "Weekly";
    return false;  // Cancel
  };
  dock_->UpdateControls();
  EXPECT_TRUE(dock_->fmeTemplates->mnuRun->isVisible());
  dock_->fmeTemplates->vewTemplates->SetItemIndex(1);
  EXPECT_FALSE(dock_->NewReport());
  // The wizard is offered the focused row, 1 for Weekly, although the last report's template is
  // Daily.
  EXPECT_EQ(preselected, 1);
  EXPECT_EQ(given, "Daily");
  EXPECT_EQ(last->TemplateName, "Daily") << "Cancel keeps the last report";

  // Finish: the last report becomes the wizard's; an empty template is not
  // run.
  TdckTemplates::ReportWizard() = [&](TdckTemplates&, TReportTask& task, int32_t) {
    task.TemplateName = "Weekly";
    return true;
  };
  // NewReport returns false here as it did on Cancel, so the changed last report is what tells the
  // two apart.
  EXPECT_FALSE(dock_->NewReport());
  EXPECT_EQ(last->TemplateName, "Weekly");
  EXPECT_EQ(last->ReportType, 0);
}

// Runs the dialog once for each button. The script checks the dialog and clicks while Execute is
// waiting, and Execute then returns true for Continue and false for Cancel.
TEST(TemplatesDockDialogs, TemplateProblemsMayBeContinuedOrCancelled) {
  RegisterAllClasses();
  view_testing::UseScreenshotFont();
  TRef<TSynopsis> synopsis = MakeRef<TSynopsis>();
  synopsis->SetName("Template Validation");
  synopsis->AddLine("Template element <b>Users</b> uses alias <i>Departments</i>.", 7);
  for (const bool go_on : {true, false}) {
    PushModalScript([go_on](QDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Template Validation"));
      auto* next = dialog.findChild<QPushButton*>(QStringLiteral("btnContinue"));
      ASSERT_NE(next, nullptr);
      EXPECT_TRUE(next->isDefault());
      EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("lblExplanation"))
                      ->text()
                      .startsWith(QStringLiteral("These problems were found in the template.")));
      EXPECT_TRUE(view_testing::UnnamedControls(dialog).empty());
      // The picture is taken in the first pass only, as both passes show the same dialog.
      if (go_on) {
        EXPECT_FALSE(view_testing::SaveScreenshot(dialog, "templates", "template-problems", QSize())
                         .empty());
      }
      (go_on ? next : dialog.findChild<QPushButton*>(QStringLiteral("btnCancel")))->click();
    });
    TLifePtr<TdlgMinorTemplateSynopsis> dialog = CreateInitialised<TdlgMinorTemplateSynopsis>();
    // The synopsis is set before Execute, since the window title the script checks is the
    // synopsis's name.
    dialog->SetSynopsis(synopsis.get());
    EXPECT_EQ(dialog->Execute(), go_on);
  }
}

}  // namespace
