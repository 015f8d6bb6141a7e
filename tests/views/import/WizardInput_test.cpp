// The import wizard walked offscreen as a user would, over the real loader
// library, a folder of logs and a temporary "Storages" folder: the pages
// each choice leads to, the refusals, the format help and custom format,
// the custom days, and what the caller reads after Finish. The database
// mode runs against a MariaDB server of the test's own on loopback.

#include "views/import/WizardInput.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "app/modules/InputModules.h"
#include "controls/CheckBoxes.h"
#include "controls/LifeCycles.h"
#include "controls/QelView.h"
#include "controls/ToolBars.h"
#include "foundation/support/Locales.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "model/inputs/MsSqlLayers.h"
#include "model/inputs/SQLServers.h"
#include "model/selection/Criteria.h"
#include "model/selection/HitFilters.h"
#include "model/selection/PeriodFilters.h"
#include "model/selection/ValueFilters.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/Paths.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/model/inputs/MariaDbTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/docks/WorkProgressTesting.h"
#include "tests/views/import/ImportViewTesting.h"
#include "views/filters/FrameAbsolute.h"
#include "views/filters/FrameSelectPeriods.h"
#include "views/import/ChooseStorageFrames.h"
#include "views/import/FormatChoices.h"
#include "views/import/FormatListFrames.h"
#include "views/import/ImportWizardRuns.h"
#include "views/import/InputsFrames.h"
#include "views/import/LocationFrames.h"

namespace {

namespace fs = std::filesystem;
using import_view_testing::TMsSqlTestLoader;
using import_view_testing::TTestStorages;

// Makes the hooks before and after a run callable from the tests, which walk the pages without a
// modal dialog.
class TTestInputWizard final : public TwizInput {
 public:
  using TwizInput::AfterExecute;
  using TwizInput::BeforeExecute;
  using TwizInput::TwizInput;
};

// Tells pages apart by object name. Without a current page it gives an empty text, so a comparison
// fails with a readable message instead of a crash.
std::string PageOf(const TwizInput& wizard) {
  return wizard.Current() ? wizard.Current()->objectName().toStdString() : "";
}

constexpr char kSquidLines[] =
    "1781524800.123    150 10.0.0.5 TCP_MISS/200 4120 GET http://www.example.com/ ann "
    "DIRECT/93.184.216.34 text/html\n";

// Sets up what the wizard needs in a temporary folder: the real loader library, one log file,
// settings and a task to fill. A test calls Make, then Begin, and from there presses Next and Back
// itself.
class ImportWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view_testing::UseScreenshotFont();
    const std::string loaders = storages_.File("loaders");
    fs::create_directories(loaders);
    // The library is copied because the same temporary folder also serves as the user's defaults
    // folder. What a test saves with SaveDefault therefore stays inside the temporary folder.
    fs::copy_file(TALLADOR_LOADER_LIBRARY, loaders + "/libloader.so");
    logs_ = storages_.File("logs");
    fs::create_directories(logs_);
    log_ = logs_ + "/access.log";
    TTempFolder::Write(log_, kSquidLines);
    // Both folders are set before Load, which brings in the loaders the format page lists.
    storages_.Module().LoaderEngine().SetLibraryFolder(loaders);
    storages_.Module().LoaderEngine().SetUserDefaultsFolder(storages_.File("loaders"));
    storages_.Module().Load();
    settings_ = MakeRef<TSettings>();
    // Points the "Storages" path at the temporary folder, so that a bare name such as "Proxy"
    // becomes "Proxy.Storage" in there.
    settings_->Paths().SetMatch("Storages", storages_.Folder());
    settings_->QuickAnalysis = false;
    task_ = MakeRef<TInputTask>();
  }
  // The wizard goes first, since it was given plain pointers to the settings, the task and the
  // storages module. The dialog run is set outside the fixture and may hold references to a
  // finished test's locals, so it is emptied as well.
  void TearDown() override {
    wizard_.reset();
    SetLoaderDialogRun({});
  }

  // Replaces the wizard of an earlier call, so a reference returned before must not be used after
  // calling this again. Tests that loop take a new reference in each round.
  TTestInputWizard& Make(bool database) {
    wizard_.reset(new TTestInputWizard());
    wizard_->SetStoragesModule(&storages_.Module());
    wizard_->SetSettings(settings_.get());
    // The storages module and the settings are in place before this call; the database mode and
    // the task follow it.
    wizard_->RunInitialise();
    wizard_->SetDatabaseMode(database);
    wizard_->Task = task_.get();
    // No host dialog is there to give the wizard its size, so it gets the host's size directly.
    wizard_->resize(TVorWizard::HostSize());
    return *wizard_;
  }
  // Takes the place of a modal run: the hook, then showing, then the first page. Without show()
  // the visibility checks on the pages would fail, as Qt reports children of a hidden window as
  // not visible.
  void Begin(TTestInputWizard& w) {
    w.BeforeExecute();
    w.show();
    w.Start();
  }
  // Besides saving the picture, this fails when the current page has a control that
  // view_testing::UnnamedControls reports.
  void Shot(TwizInput& w, const std::string& name) {
    EXPECT_EQ(view_testing::UnnamedControls(*w.Current()), std::vector<std::string>{}) << name;
    EXPECT_FALSE(view_testing::SaveScreenshot(w, "import", name, TVorWizard::HostSize()).empty());
  }
  // Picks the row of the format list named so, as a click does.
  void PickFormat(TwizInput& w, const std::string& name) {
    TFormatChoice& choice = w.fmeChooseFormat->fmeFormats->Choice();
    for (int32_t row = 0; row < choice.ListedCount(); ++row) {
      // A part of the name is enough and the first match wins, so "MySQL" finds "Novell Nsure
      // Audit (MySQL)". Case matters.
      if (choice.RowName(row).find(name) != std::string::npos) return w.vewFormatsSelect(row);
    }
    // Records a failure but does not stop the test; the caller notices at its next check of the
    // page.
    ADD_FAILURE() << "no format " << name;
  }
  // Chooses "new" before typing, so the text is taken as the name of a storage to create. Setting
  // the text is enough to bring Next up to date.
  void NameNewStorage(TwizInput& w, const std::string& name) {
    w.fmeChooseStorage->btnNewClick();
    w.fmeChooseStorage->edtLocation->setText(QString::fromStdString(name));
  }

  // Answers message boxes from a prepared list and records them, so no test waits for a user.
  support_testing::TRecordingUiServices ui_;
  TTestStorages storages_;
  std::string logs_;
  std::string log_;
  TRef<TSettings> settings_;
  TRef<TInputTask> task_;
  // Declared last, so it would also be destroyed before the members it points to.
  TLifePtr<TTestInputWizard> wizard_;
};

// The longest way through the file import: storage, formats with a detour to support, location,
// selection, periods, dates and last page. Next must stay disabled on each page that still lacks
// its answer.
TEST_F(ImportWizardTest, WalksAFileImportIntoANewStorageWithCustomDays) {
  TTestInputWizard& w = Make(false);
  Begin(w);
  EXPECT_EQ(w.GetTitle(), "Import Wizard");
  Shot(w, "WizardWelcome");
  w.Next();
  ASSERT_EQ(PageOf(w), "pgStorage");
  EXPECT_FALSE(w.btnNext->isEnabled());
  NameNewStorage(w, "Proxy");
  EXPECT_TRUE(w.btnNext->isEnabled());
  Shot(w, "WizardStorage");
  w.Next();
  // No format known yet: it must be chosen first.
  ASSERT_EQ(PageOf(w), "pgFormats");
  EXPECT_EQ(w.StoragePath, storages_.Folder() + "Proxy.Storage");
  EXPECT_FALSE(w.btnNext->isEnabled());
  EXPECT_TRUE(w.fmeChooseFormat->btnCustom->isVisible());
  PickFormat(w, "Squid Proxy");
  EXPECT_TRUE(w.btnNext->isEnabled());
  EXPECT_EQ(w.LoaderName, "Squid Proxy");
  Shot(w, "WizardFormats");
  // "What's my Format?" leads to the support page; Back returns.
  w.fmeChooseFormat->Whatsmyformat1->trigger();
  ASSERT_EQ(PageOf(w), "pgSupport");
  EXPECT_FALSE(w.btnNext->isEnabled());
  Shot(w, "WizardSupport");
  w.Back();
  ASSERT_EQ(PageOf(w), "pgFormats");
  // A cancelled custom format leaves the chosen one.
  SetLoaderDialogRun([](TLoaderEngine&, TRef<TLoader>&, bool, TLoaderClasses*) { return false; });
  // The dialog run set above returns false, which stands for Cancel: page and loader must both
  // stay as they were.
  w.fmeChooseFormat->btnCustom->trigger();
  ASSERT_EQ(PageOf(w), "pgFormats");
  EXPECT_EQ(w.fmeChooseFormat->fmeFormats->Loader()->FormatName(), "Squid Proxy");
  w.Next();
  ASSERT_EQ(PageOf(w), "pgLocation");
  EXPECT_FALSE(w.btnNext->isEnabled());
  w.fmeLocations->AddFiles({log_});
  w.fmeLocations->UpdateControls();
  EXPECT_TRUE(w.btnNext->isEnabled());
  EXPECT_TRUE(w.fmeLocations->mnuAddFile->isVisible());
  // The server entries of the menu belong to the database mode and stay hidden here.
  EXPECT_FALSE(w.fmeLocations->mnuAddMySqlServer->isVisible());
  Shot(w, "WizardLocation");
  w.Next();
  ASSERT_EQ(PageOf(w), "pgSelection");
  // Ticking the dates is what brings up the periods page; without it the selection page leads
  // straight to the last one, as the database test shows.
  w.chkDates->SetChecked(true);
  Shot(w, "WizardSelection");
  w.Next();
  ASSERT_EQ(PageOf(w), "pgPeriods");
  EXPECT_EQ(w.cbxDateCustom->text(), QStringLiteral("I want to select dates individually"));
  // Choosing days individually adds the dates page after this one.
  w.cbxDateCustom->click();
  Shot(w, "WizardSelectDates");
  w.Next();
  ASSERT_EQ(PageOf(w), "pgDates");
  EXPECT_FALSE(w.btnNext->isEnabled());
  // The range pickers follow each other; a range and a single day add up.
  w.dtpEndDate->setDate(QDate(2026, 6, 3));
  w.dtpStartDate->setDate(QDate(2026, 6, 1));
  // The start lies before the end, so the end stays on 3 June. The next step moves the start past
  // it to 9 June and the end is pulled along to the same day.
  EXPECT_EQ(w.dtpEndDate->date(), QDate(2026, 6, 3));
  w.dtpStartDate->setDate(QDate(2026, 6, 9));
  EXPECT_EQ(w.dtpEndDate->date(), QDate(2026, 6, 9));
  // Moving the start back does not move the end, which would remain 9 June, so the end is set
  // again to get the range 1 to 3 June.
  w.dtpStartDate->setDate(QDate(2026, 6, 1));
  w.dtpEndDate->setDate(QDate(2026, 6, 3));
  QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
  w.dtpSingle->setDate(QDate(2026, 6, 20));
  QTest::mouseClick(w.btnAddDate, Qt::LeftButton);
  // Three days from the range 1 to 3 June and the single day 20 June make 4, each with a row of
  // its own.
  EXPECT_EQ(w.fmeDates->Filter().GetDayCount(), 4);
  EXPECT_EQ(w.fmeDates->Rows().Periods().Count(), 4);
  EXPECT_TRUE(w.btnNext->isEnabled());
  Shot(w, "WizardCustomDates");
  // Removing takes every chosen day, not only the focused one.
  QTest::mouseClick(w.btnDeleteDate, Qt::LeftButton);
  EXPECT_EQ(w.fmeDates->Rows().Periods().Count(), 0);
  EXPECT_FALSE(w.btnNext->isEnabled());
  // The single picker still holds 20 June, so this adds that one day again. It is the only day the
  // task is expected to get at the end.
  QTest::mouseClick(w.btnAddDate, Qt::LeftButton);
  w.Next();
  ASSERT_EQ(PageOf(w), "pgLast");
  EXPECT_EQ(w.lblSummary->Caption().toStdString(),
            "Import <b>1 file,</b> <b>1 folder,</b>  into <b>Proxy.</b>");
  EXPECT_FALSE(w.chkAnalysis->isChecked());  // the settings' "QuickAnalysis"
  // The box starts ticked. The first click unticks it and the analysis box is disabled with it;
  // the second restores both, which the later check of chkImport relies on.
  w.chkImport->click();
  EXPECT_FALSE(w.chkAnalysis->isEnabled());
  w.chkImport->click();
  EXPECT_TRUE(w.chkAnalysis->isEnabled());
  Shot(w, "WizardLast");
  // At the window's real size in the desktop's font the page shows both
  // check boxes whole, and last, above Finish, how to end the wizard.
  const QRect page = w.pgLast->rect();
  // The casts give the braced list one common pointer type, which the loop needs.
  for (QWidget* shown : {static_cast<QWidget*>(w.chkImport), static_cast<QWidget*>(w.chkAnalysis),
                         static_cast<QWidget*>(w.pgLast->lblPrompt)}) {
    EXPECT_TRUE(shown->isVisible()) << ToStdString(shown->objectName());
    EXPECT_TRUE(page.contains(shown->geometry())) << ToStdString(shown->objectName());
  }
  EXPECT_LE(w.chkImport->geometry().bottom(), w.chkAnalysis->geometry().top());
  EXPECT_LE(w.chkAnalysis->geometry().bottom(), w.pgLast->lblPrompt->geometry().top());
  EXPECT_NE(w.pgLast->Prompt().find("click Finish"), std::string::npos) << w.pgLast->Prompt();
  EXPECT_TRUE(w.btnFinish->isVisible());
  // Back from the last page returns to the custom days.
  w.Back();
  ASSERT_EQ(PageOf(w), "pgDates");
  w.Next();
  ASSERT_EQ(PageOf(w), "pgLast");
  // The analysis box must be reachable with the Tab key from the import box.
  const std::vector<std::string> tabs = view_testing::TabOrder(*w.chkImport);
  EXPECT_NE(std::find(tabs.begin(), tabs.end(), "chkAnalysis"), tabs.end());
  // Called by hand because no modal run ends here; what follows is what a caller reads after
  // Finish.
  w.AfterExecute();
  EXPECT_EQ(w.StoragePath, storages_.Folder() + "Proxy.Storage");
  ASSERT_NE(w.Loader(), nullptr);
  EXPECT_EQ(w.Loader()->FormatName(), "Squid Proxy");
  EXPECT_EQ(w.LoaderName, "Squid Proxy");
  EXPECT_TRUE(w.NewStorageChosen());
  ASSERT_EQ(w.Inputs().Count(), 1);
  // The file was added alone but hangs under its folder. So there is one input, of kind "Folder",
  // while the summary counts one file and one folder.
  EXPECT_EQ(w.Inputs().GetInput(0)->Kind(), "Folder");
  EXPECT_TRUE(w.chkImport->isChecked());
  const TDatesFilter& dates = task_->Filters().Dates();
  EXPECT_TRUE(dates.Enabled());
  // Of the days added before, 20 June alone is left. The filter takes a day as the number of days
  // since 30 December 1899, which makes 20 June 2026 day 46193.
  EXPECT_EQ(dates.GetDayCount(), 1);
  EXPECT_TRUE(
      dates.ContainsDay(static_cast<int32_t>(QDate(1899, 12, 30).daysTo(QDate(2026, 6, 20)))));
  EXPECT_EQ(task_->Filters().Criteria().GetCount(), 26);
}

// The texts of the shown items of the menu that `open` brings up, which is
// closed again at once; none when no menu comes up.
std::vector<std::string> MenuOpenedBy(const std::function<void()>& open) {
  std::vector<std::string> items;
  // An open menu may hold up the call in an event loop of its own, so the look at it must be
  // planned beforehand. The timer is started before open() and fires inside that loop, where it
  // reads the items and closes the menu.
  QTimer look;
  look.setSingleShot(true);
  QObject::connect(&look, &QTimer::timeout, [&items] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (const QAction* item : menu->actions()) {
      if (item->isVisible() && !item->isSeparator()) items.push_back(ToStdString(item->text()));
    }
    menu->close();
  });
  look.start(0);
  open();
  // If open() came back without running an event loop, the timer has not fired yet. It gets its
  // turn here, before the list is returned.
  QApplication::processEvents();
  return items;
}

// "Add" on the locations page opens its menu from a click on its word, as
// from its arrow, and from Space or Enter while it has the focus.
TEST_F(ImportWizardTest, AddOpensItsMenuFromItsWordAndFromTheKeyboard) {
  TTestInputWizard& w = Make(false);
  Begin(w);
  w.Next();
  NameNewStorage(w, "Proxy");
  w.Next();
  PickFormat(w, "Squid Proxy");
  w.Next();
  ASSERT_EQ(PageOf(w), "pgLocation");
  QToolButton* add = w.fmeLocations->btnAdd;
  ASSERT_TRUE(add->isVisible());
  // The exact list also shows that hidden entries, such as the MySQL server, are not offered in a
  // file import.
  const std::vector<std::string> items{"File", "Folder", "FTP Site"};
  EXPECT_EQ(MenuOpenedBy([add] {
              // Six pixels from the left edge lies on the word; the next case aims four pixels
              // from the right edge, on the arrow.
              QTest::mouseClick(add, Qt::LeftButton, {}, QPoint(6, add->height() / 2));
            }),
            items);
  EXPECT_EQ(MenuOpenedBy([add] {
              const QPoint arrow(add->width() - 4, add->height() / 2);
              QTest::mousePress(add, Qt::LeftButton, {}, arrow);
              QTest::mouseRelease(add, Qt::LeftButton, {}, arrow);
            }),
            items);
  add->setFocus();
  EXPECT_EQ(MenuOpenedBy([add] { QTest::keyClick(add, Qt::Key_Space); }), items);
  EXPECT_EQ(MenuOpenedBy([add] { QTest::keyClick(add, Qt::Key_Return); }), items);
  // Enter on the focused button must open the menu without also moving the wizard to the next
  // page.
  EXPECT_EQ(PageOf(w), "pgLocation");
}

TEST_F(ImportWizardTest, TheDatePickersShowTheLocalesShortDateAsTheFilterFramesDo) {
  TLocale day_first = Locale();
  day_first.short_date_format = "dd/mm/yyyy";
  // In force before the wizard is made, so the pickers are built under this locale, and until the
  // end of the test.
  const TLocaleScope scope(day_first);
  TTestInputWizard& w = Make(false);
  for (QDateEdit* picker : {w.dtpStartDate, w.dtpEndDate, w.dtpSingle}) {
    SCOPED_TRACE(ToStdString(picker->objectName()));
    EXPECT_EQ(picker->displayFormat(), w.fmeAbsolute->dpFrom->displayFormat());
    // Day and month are both below 13, so a swapped order would still be a valid date but would
    // read 03/04/2025 and be caught.
    picker->setDate(QDate(2025, 3, 4));
    EXPECT_EQ(picker->text(), QStringLiteral("04/03/2025"));
  }
}

TEST_F(ImportWizardTest, TheWizardsWindowIsAChildOfTheMainWindow) {
  QWidget main_window;
  auto* dock = new QWidget(&main_window);
  // The wizard's parent is a dock inside the window, yet its dialog must belong to the window
  // itself. Being declared after main_window, the wizard is destroyed before Qt deletes the
  // window's children.
  TLifePtr<TTestInputWizard> wizard(new TTestInputWizard(dock));
  wizard->SetStoragesModule(&storages_.Module());
  wizard->SetSettings(settings_.get());
  wizard->RunInitialise();
  EXPECT_EQ(wizard->HostParent(), &main_window);
  bool looked = false;
  // Must be in place before Execute, which does not return until its dialog closes. The script
  // checks the dialog from inside and rejects it, hence the false result.
  PushModalScript([&](QDialog& host) {
    EXPECT_EQ(host.parentWidget(), &main_window);
    EXPECT_EQ(host.size(), TVorWizard::HostSize());
    looked = true;
    host.reject();
  });
  EXPECT_FALSE(wizard->Execute());
  // Without this flag the checks inside the script could be skipped unnoticed.
  EXPECT_TRUE(looked);
  EXPECT_TRUE(main_window.findChildren<QDialog*>().isEmpty());  // gone after the run
}

TEST_F(ImportWizardTest, CustomFormatOkMovesOnWithTheCustomLoader) {
  TTestInputWizard& w = Make(false);
  Begin(w);
  w.Next();
  NameNewStorage(w, "Custom");
  w.Next();
  ASSERT_EQ(PageOf(w), "pgFormats");
  bool saved_as_defaults = false;
  // Stands for the user pressing OK: it changes the loader, stores it as the default and returns
  // true. The time zone serves as a mark to recognise the saved loader by.
  SetLoaderDialogRun([&](TLoaderEngine& engine, TRef<TLoader>& loader, bool save, TLoaderClasses*) {
    saved_as_defaults = save;
    loader->SetTimezone("+03:00");
    engine.SaveDefault(*loader);
    return true;
  });
  w.fmeChooseFormat->btnCustom->trigger();
  // Reached without pressing Next, as accepting the custom format moves the wizard on by itself.
  ASSERT_EQ(PageOf(w), "pgLocation");
  EXPECT_TRUE(saved_as_defaults);
  // Selected again from the defaults just saved.
  ASSERT_NE(w.fmeChooseFormat->fmeFormats->Loader(), nullptr);
  EXPECT_EQ(w.fmeChooseFormat->fmeFormats->Loader()->FormatName(), "Custom");
  // The mark set in the dialog run shows that the selected loader carries the saved values.
  EXPECT_EQ(w.fmeChooseFormat->fmeFormats->Loader()->Timezone(), "+03:00");
  EXPECT_EQ(w.LoaderName, "Custom");
}

TEST_F(ImportWizardTest, AnOpenStorageLendsItsLoaderAndFiltersAndSkipsTheFormatWhenKnown) {
  TLoaderEngine& engine = storages_.Module().LoaderEngine();
  // Has the Squid loader and an enabled times filter, so both the skipped format page and the
  // ticked times box can be traced to this storage.
  TStorage* known = storages_.Make("Known", 0, false, engine.LoaderFor("Squid Proxy"));
  known->Filters()->Times().SetEnabled(true);
  known->Filters()->Times().AddRange(1000, 2000);
  storages_.Make("Plain", 0);  // its loader is "Unknown"
  struct Case {
    const char* storage;
    const char* next;
    bool times;
  };
  for (const Case& c : {Case{"Known", "pgLocation", true}, Case{"Plain", "pgFormats", false}}) {
    SCOPED_TRACE(c.storage);
    TTestInputWizard& w = Make(false);
    // Set before the wizard starts, so the storage page opens with this storage selected and Next
    // enabled.
    w.StoragePath = storages_.Folder() + c.storage + ".Storage";
    Begin(w);
    w.Next();
    ASSERT_EQ(PageOf(w), "pgStorage");
    EXPECT_TRUE(w.btnNext->isEnabled());
    w.Next();
    EXPECT_EQ(PageOf(w), c.next);
    EXPECT_NE(w.ChosenStorage(), nullptr);
    EXPECT_FALSE(w.NewStorageChosen());
    // The times box follows the filter of the chosen storage: ticked for "Known", not for "Plain".
    EXPECT_EQ(w.chkTimes->isChecked(), c.times);
    w.Back();
    EXPECT_EQ(PageOf(w), "pgStorage");
  }
}

TEST_F(ImportWizardTest, AnExistingFileIsReplacedOnlyAfterYes) {
  TTempFolder::Write(storages_.Folder() + "Old.Storage", "x");
  for (TModalResult answer : {TModalResult::No, TModalResult::Yes}) {
    TTestInputWizard& w = Make(false);
    Begin(w);
    w.Next();
    NameNewStorage(w, "Old");
    // The answer is prepared before Next, because the question is asked and answered within that
    // call.
    ui_.answers = {answer};
    const std::size_t boxes = ui_.boxes.size();
    w.Next();
    ASSERT_EQ(ui_.boxes.size(), boxes + 1);
    EXPECT_EQ(ui_.boxes.back().message, storages_.Folder() +
                                            "Old.Storage already exists.\r\nDo you want to "
                                            "replace it?");
    // No keeps the user on the storage page to choose another name; Yes goes on to the formats, as
    // for a new storage.
    EXPECT_EQ(PageOf(w), answer == TModalResult::Yes ? "pgFormats" : "pgStorage");
  }
  if (geteuid() == 0) return;  // root may write anywhere
  const std::string locked = storages_.File("locked");
  fs::create_directories(locked);
  // Without write permission no file can be created in the folder, though it can still be entered
  // and read.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  TTestInputWizard& w = Make(false);
  Begin(w);
  w.Next();
  // A name with a folder is used as a path of its own instead of being put under "Storages"; the
  // extension is still added.
  NameNewStorage(w, locked + "/New");
  w.Next();
  EXPECT_EQ(ui_.boxes.back().message,
            locked + "/New.Storage cannot be created.\r\nPlease choose another filename.");
  EXPECT_EQ(PageOf(w), "pgStorage");
  // Gives the permissions back so that the temporary folder can be cleared away.
  fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(ImportWizardTest, DatabaseImportsAreOfferedOnlyWithADatabaseLoader) {
  // The library holds the two database loaders, as does the tests' own set;
  // an engine of file loaders alone offers none.
  EXPECT_TRUE(HasDatabaseLoader(storages_.Module().LoaderEngine()));
  EXPECT_TRUE(HasDatabaseLoader(*import_view_testing::MakeTestLoaderEngine()));
  auto files_only = MakeRef<TLoaderEngine>();
  files_only->Registry().Add(&import_view_testing::TSquidTestLoader::ClassInfo(), "TfrmSquid");
  files_only->Registry().Add(&import_view_testing::TApacheTestLoader::ClassInfo(), "");
  EXPECT_FALSE(HasDatabaseLoader(*files_only));
}

class DatabaseImportWizardTest : public ImportWizardTest {
 protected:
  void SetUp() override {
    // Runs first because it creates settings_, which is changed next.
    ImportWizardTest::SetUp();
    // The library's database loaders.
    settings_->Loader = "Novell Nsure Audit (MySQL)";
  }
};

TEST_F(DatabaseImportWizardTest, AStorageOfAFileLoaderCannotReceiveTables) {
  storages_.Make("Files", 0, false, storages_.Module().LoaderEngine().LoaderFor("Squid Proxy"));
  TTestInputWizard& w = Make(true);
  w.StoragePath = storages_.Folder() + "Files.Storage";
  Begin(w);
  EXPECT_EQ(w.GetTitle(), "Database Import Wizard");
  EXPECT_EQ(w.pgFirst->Title(), "Welcome to the Database Import Wizard");
  w.Next();
  // In a file import a storage given beforehand enables Next. In database mode the loader must fit
  // too, and the Squid loader reads files.
  EXPECT_FALSE(w.btnNext->isEnabled());
}

TEST_F(DatabaseImportWizardTest, AFailedListingLeavesTheUserOnTheServerPageWithNextBack) {
  TTestInputWizard& w = Make(true);
  Begin(w);
  w.Next();
  NameNewStorage(w, "Unreachable");
  w.Next();
  PickFormat(w, "MySQL");
  w.Next();
  ASSERT_EQ(PageOf(w), "pgSqlServer");
  // Port 1 on loopback, where no server is expected to listen, so the attempt fails quickly and
  // without leaving the machine.
  w.edtServername->setText(QStringLiteral("127.0.0.1:1"));
  w.edtUsername->setText(QStringLiteral("nobody"));
  const std::size_t boxes = ui_.boxes.size();
  w.Next();  // as the button would after a test the server no longer passes
  EXPECT_EQ(PageOf(w), "pgSqlServer");
  // Exactly one box: the failure is told once.
  ASSERT_EQ(ui_.boxes.size(), boxes + 1);
  EXPECT_FALSE(ui_.boxes.back().message.empty());
  // The cursor is back, Next follows the connection test again, and no
  // half-listed host is kept.
  EXPECT_FALSE(w.GetBusy());
  EXPECT_EQ(w.btnNext->isEnabled(), w.ConnectionTested());
  EXPECT_EQ(w.Host(), nullptr);
}

TEST_F(DatabaseImportWizardTest, TestsTheConnectionAndChoosesTablesOnALoopbackServer) {
  mariadb_testing::TMariaDb server;
  // The test needs a real server, so it is skipped rather than failed where none can be started.
  if (!server.Ready()) GTEST_SKIP() << "no MariaDB server";
  ASSERT_TRUE(
      server.Sql("CREATE DATABASE logs2; CREATE TABLE logs2.hits (a INT); "
                 "CREATE TABLE logs2.other (a INT);"));
  TTestInputWizard& w = Make(true);
  Begin(w);
  Shot(w, "DatabaseWelcome");
  w.Next();
  NameNewStorage(w, "Tables");
  Shot(w, "DatabaseStorage");
  w.Next();
  // A new storage has no loader yet: the database formats alone are offered.
  ASSERT_EQ(PageOf(w), "pgFormats");
  EXPECT_EQ(w.fmeChooseFormat->fmeFormats->Choice().ListedCount(), 2);
  EXPECT_FALSE(w.fmeChooseFormat->btnCustom->isVisible());
  PickFormat(w, "MySQL");
  Shot(w, "DatabaseFormats");
  w.Next();
  ASSERT_EQ(PageOf(w), "pgSqlServer");
  EXPECT_FALSE(w.rbWindows->isVisible());  // not offered
  EXPECT_TRUE(w.rbSQL->isChecked());
  EXPECT_FALSE(w.btnNext->isEnabled());
  // Testing needs a user name, which is still missing.
  EXPECT_FALSE(w.btnTestAuthentication->isEnabled());
  w.edtServername->setText(QStringLiteral("127.0.0.1:1"));
  w.edtUsername->setText(QString::fromUtf8(mariadb_testing::kUser));
  // Qt sends textEdited for typing but not for setText, so the signal is sent by hand wherever the
  // page must react as to a user's edit.
  emit w.edtUsername->textEdited(w.edtUsername->text());
  EXPECT_TRUE(w.btnTestAuthentication->isEnabled());
  QTest::mouseClick(w.btnTestAuthentication, Qt::LeftButton);
  // Just the first 19 characters are compared, the fixed part of the message; the reason after
  // them comes from the driver and may vary.
  EXPECT_EQ(w.lblTestResult->text().left(19), QStringLiteral("Test unsuccessful: "));
  EXPECT_FALSE(w.btnNext->isEnabled());
  w.edtServername->setText(QString::fromStdString(server.Server()));
  w.edtPassword->setText(QString::fromUtf8(mariadb_testing::kPassword));
  emit w.edtPassword->textEdited(w.edtPassword->text());
  // Editing a field removes the result of the previous test, which no longer fits what is entered.
  EXPECT_TRUE(w.lblTestResult->text().isEmpty());
  QTest::mouseClick(w.btnTestAuthentication, Qt::LeftButton);
  EXPECT_EQ(w.lblTestResult->text().toStdString(),
            "Successfully connected to " + server.Server() + ".\n\rClick 'Next' to continue.");
  EXPECT_TRUE(w.btnNext->isEnabled());
  EXPECT_NE(std::find(w.TestedDatabases().begin(), w.TestedDatabases().end(), "logs2"),
            w.TestedDatabases().end());
  Shot(w, "DatabaseServer");
  // Any change makes the test stale.
  w.edtSQLTimeout->setText(QStringLiteral("abc"));
  emit w.edtSQLTimeout->textEdited(w.edtSQLTimeout->text());
  EXPECT_FALSE(w.btnNext->isEnabled());
  // "abc" is no number, so the timeout falls back to 60 seconds; the host made later gets the same
  // value.
  EXPECT_EQ(w.TimeoutSeconds(), 60);
  // The edit above cancelled the earlier success, so the connection is tested again before going
  // on.
  QTest::mouseClick(w.btnTestAuthentication, Qt::LeftButton);
  w.Next();
  ASSERT_EQ(PageOf(w), "pgDatabase");
  TSqlHost* host = w.Host();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->Timeout(), 60);
  EXPECT_EQ(host->Username(), mariadb_testing::kUser);
  EXPECT_FALSE(host->SearchForNew());
  TInput* database = host->Inputs()->FindByName("logs2");
  ASSERT_NE(database, nullptr);
  EXPECT_FALSE(database->Enabled());  // listed for the wizard, chosen by the user
  // Enabling a table enables its database; disabling the database, its tables.
  TfmeInputs& tree = *w.fmeSqlInputs;
  // Searches the rows shown at the moment, so an entry can be focused only after its parent has
  // been expanded. That sets the order below: host, then database, then table.
  const auto focus = [&](const std::string& name) {
    for (int32_t row = 0; row < tree.RowCount(); ++row) {
      if (tree.GetInputAt(row)->Name() == name) return tree.vewInputs->SetItemIndex(row);
    }
    ADD_FAILURE() << "no row " << name;
  };
  tree.ExpandFocused();
  focus("logs2");
  tree.ExpandFocused();
  focus("hits");
  // Sent by hand in place of opening the menu; it makes the menu decide between Enable and Disable
  // for the focused row.
  emit w.pmSqlInput->aboutToShow();
  EXPECT_TRUE(w.mnuSqlInputEnable->isVisible());
  EXPECT_FALSE(w.mnuSqlInputDisable->isVisible());
  w.mnuSqlInputEnable->trigger();
  // The table was enabled, not the database, which had to follow by itself.
  EXPECT_TRUE(database->Enabled());
  Shot(w, "DatabaseTables");
  w.Next();
  ASSERT_EQ(PageOf(w), "pgSelection");
  // Only the enabled table stays, in its database under the host.
  ASSERT_EQ(w.Inputs().Count(), 1);
  // The import list gets a host cut down to the chosen entries: one host, one database, one table,
  // although the server has more.
  const auto* copied = AdvCast<TSqlHost>(w.Inputs().GetInput(0));
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->Inputs()->Count(), 1);
  const auto* kept = AdvCast<TContainer>(copied->Inputs()->GetInput(0));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->Name(), "logs2");
  ASSERT_EQ(kept->Inputs()->Count(), 1);
  EXPECT_EQ(kept->Inputs()->GetInput(0)->Name(), "hits");
  Shot(w, "DatabaseSelection");
  w.Next();
  ASSERT_EQ(PageOf(w), "pgLast");
  Shot(w, "DatabaseLast");
  // With masks every matching database and table comes in.
  w.Back();
  // Two steps back: from the last page to the selection, then to the databases.
  w.Back();
  ASSERT_EQ(PageOf(w), "pgDatabase");
  w.rbMask->click();
  EXPECT_TRUE(w.edtDBMask->isEnabled());
  w.edtDBMask->setText(QStringLiteral("logs*"));
  // An empty table mask lets every table through, so "hits" and "other" both come in, whatever was
  // enabled in the tree before.
  w.edtTableMask->setText(QString());
  w.Next();
  ASSERT_EQ(PageOf(w), "pgSelection");
  const auto* masked = AdvCast<TSqlHost>(w.Inputs().GetInput(0));
  ASSERT_NE(masked, nullptr);
  EXPECT_TRUE(masked->UseMask());
  const auto* listed = AdvCast<TContainer>(masked->Inputs()->FindByName("logs2"));
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->Inputs()->Count(), 2);
}

// A Microsoft server answering from memory: two databases of two tables
// each, or the refusal of a server that cannot be reached. It keeps what it
// was configured with.
class TWizardFakeMsSqlLayer : public TMsSqlLayer {
  ADV_CLASS(TWizardFakeMsSqlLayer, TMsSqlLayer)
 public:
  bool unreachable = false;
  bool configured = false;
  std::string configured_user;
  std::string configured_password;
  // Notes the login for the tests, then leaves the real work to the base class, whose result is
  // passed on.
  std::string Configure(std::string_view server, std::string_view database, std::string_view user,
                        std::string_view password) override {
    configured = true;
    configured_user.assign(user);
    configured_password.assign(password);
    return TMsSqlLayer::Configure(server, database, user, password);
  }
  void ListDatabases(std::vector<std::string>& list) override {
    // The refusal comes when databases are listed, not on configuring, so the login is already
    // noted by then.
    if (unreachable) throw std::runtime_error("Login failed for the server.");
    list = {"logs", "web"};
  }
  // Ignores which database is asked for: "logs" and "web" both get the same two tables.
  void ListTables(std::string_view, std::vector<std::string>& list) override {
    list = {"[dbo].[Hits]", "[dbo].[Other]"};
  }
};

// Focuses the row of the tree that shows the entry named so.
void FocusWizardSqlRow(TfmeInputs& tree, const std::string& name) {
  // Looks at shown rows only; a database or table must first be brought up by expanding its
  // parent. A missing name is recorded as a failure and leaves the focus alone.
  for (int32_t row = 0; row < tree.RowCount(); ++row) {
    if (tree.GetInputAt(row)->Name() == name) return tree.vewInputs->SetItemIndex(row);
  }
  ADD_FAILURE() << "no row " << name;
}

// "host/database/table" of every table the wizard will import, in order.
std::vector<std::string> WizardSqlTables(const TwizInput& w) {
  std::vector<std::string> tables;
  for (int32_t h = 0; h < w.Inputs().Count(); ++h) {
    const auto* host = AdvCast<TContainer>(w.Inputs().GetInput(h));
    // Inputs that hold no others are passed over, here and one level down, so the result lists
    // just tables three levels deep.
    if (!host) continue;
    for (int32_t d = 0; d < host->Inputs()->Count(); ++d) {
      const auto* database = AdvCast<TContainer>(host->Inputs()->GetInput(d));
      if (!database) continue;
      for (int32_t t = 0; t < database->Inputs()->Count(); ++t) {
        tables.push_back(host->Name() + "/" + database->Name() + "/" +
                         database->Inputs()->GetInput(t)->Name());
      }
    }
  }
  return tables;
}

// The SQL Server road of the database mode, the server reached through the
// fake layer the wizard's host hands it.
class MsSqlImportWizardTest : public ImportWizardTest {
 protected:
  void SetUp() override {
    ImportWizardTest::SetUp();
    // Added after the base set-up has loaded the library, so the format page also offers a
    // Microsoft loader.
    storages_.Module().LoaderEngine().Registry().Add(&TMsSqlTestLoader::ClassInfo(), "");
  }
  // The wizard on the SQL Server page with the fake layers.
  TTestInputWizard& OnServerPage(const std::string& storage) {
    TTestInputWizard& w = Make(true);
    // Set before the wizard starts, so that whenever it needs a layer it gets a fake one.
    w.SetSqlLayerMaker([this](bool ms_sql) {
      EXPECT_TRUE(ms_sql);
      TRef<TWizardFakeMsSqlLayer> layer = MakeRef<TWizardFakeMsSqlLayer>();
      // Read when the layer is made, so a test must set unreachable_ before the wizard asks for a
      // layer.
      layer->unreachable = unreachable_;
      // Keeps a reference of the test's own, so a layer can still be examined after the wizard has
      // dropped it. The other reference is passed on below.
      made_.push_back(layer);
      return TRef<TDbLayer>(layer.release());
    });
    Begin(w);
    w.Next();
    NameNewStorage(w, storage);
    w.Next();
    PickFormat(w, "microsoft");
    w.Next();
    // GoogleTest's ASSERT macros return without a value and cannot be used in a function that
    // returns one. Callers therefore assert the page again themselves.
    EXPECT_EQ(PageOf(w), "pgSqlServer");
    return w;
  }
  // Sets the text and sends the signal that Qt keeps for real typing, so the page reacts as to a
  // user.
  void TypeInto(QLineEdit* edit, const char* text) {
    edit->setText(QString::fromUtf8(text));
    emit edit->textEdited(edit->text());
  }
  // The last layer that was asked to reach a server.
  const TWizardFakeMsSqlLayer& LastLayer() const {
    // Searches from the newest. Layers never configured are passed over, since one may be made
    // without being asked to connect.
    for (auto made = made_.rbegin(); made != made_.rend(); ++made) {
      if ((*made)->configured) return **made;
    }
    // The function must return a reference even after a failure, so it needs an object that
    // outlives the call.
    static const TWizardFakeMsSqlLayer kNone;
    ADD_FAILURE() << "no layer was configured";
    return kNone;
  }

  bool unreachable_ = false;
  std::vector<TRef<TWizardFakeMsSqlLayer>> made_;
};

TEST_F(MsSqlImportWizardTest, ChoosesTablesOfAMicrosoftServer) {
  TTestInputWizard& w = OnServerPage("Microsoft");
  ASSERT_EQ(PageOf(w), "pgSqlServer");
  // The login as the current user is not offered, though the layer could
  // ask its driver for it: a user name and password are asked for.
  EXPECT_FALSE(w.rbWindows->isVisible());
  EXPECT_FALSE(w.rbWindows->isEnabled());
  EXPECT_TRUE(w.rbSQL->isChecked());
  EXPECT_TRUE(w.edtUsername->isEnabled());
  TypeInto(w.edtServername, "db.example");
  TypeInto(w.edtUsername, "sa");
  // The percent sign and the space test that the password arrives unchanged: a step that decoded
  // "%41" would turn it into "A".
  TypeInto(w.edtPassword, "p%41 w");
  {
    // The test asks the server on a worker under the progress window,
    // which has no Stop: the driver's wait cannot be broken off.
    view_testing::TWorkProgressWatch watch([](TdlgWorkProgress& progress) {
      EXPECT_EQ(progress.lblStatus->text().toStdString(),
                "Listing the databases of 'db.example' (waiting up to 60 seconds) ...");
      EXPECT_FALSE(progress.btnStop->isEnabled());
      EXPECT_FALSE(
          view_testing::SaveScreenshot(progress, "import", "wizard-sql-test-waiting", QSize()).empty());
    });
    QTest::mouseClick(w.btnTestAuthentication, Qt::LeftButton);
    // Shows that the window really appeared; otherwise the checks inside the watch would never
    // have run.
    EXPECT_TRUE(watch.Seen());
  }
  EXPECT_EQ(w.lblTestResult->text().toStdString(),
            "Successfully connected to db.example.\n\rClick 'Next' to continue.");
  EXPECT_EQ(LastLayer().configured_user, "sa");
  EXPECT_EQ(LastLayer().configured_password, "p%41 w");
  EXPECT_EQ(w.TestedDatabases(), (std::vector<std::string>{"logs", "web"}));
  EXPECT_TRUE(w.btnNext->isEnabled());
  Shot(w, "DatabaseMsSqlServer");
  w.Next();
  ASSERT_EQ(PageOf(w), "pgDatabase");
  TSqlHost* host = w.Host();
  ASSERT_NE(host, nullptr);
  // The host lists its databases through a fake layer too, not just the connection test.
  EXPECT_NE(AdvCast<TWizardFakeMsSqlLayer>(host->Layer()), nullptr);
  EXPECT_EQ(host->Username(), "sa");
  ASSERT_EQ(host->Inputs()->Count(), 2);
  for (const char* name : {"logs", "web"}) {
    const auto* database = AdvCast<TContainer>(host->Inputs()->FindByName(name));
    ASSERT_NE(database, nullptr) << name;
    // Databases are listed switched off, so nothing is imported until the user chooses it.
    EXPECT_FALSE(database->Enabled()) << name;
    EXPECT_EQ(database->Inputs()->Count(), 2) << name;
  }
  // A table switched on takes its database with it; a database switched
  // off takes its tables.
  TfmeInputs& tree = *w.fmeSqlInputs;
  tree.ExpandFocused();  // the host
  FocusWizardSqlRow(tree, "web");
  emit w.pmSqlInput->aboutToShow();
  ASSERT_TRUE(w.mnuSqlInputEnable->isVisible());
  // Enables a whole database, which is switched off again below, to show that no trace of it
  // reaches the import.
  w.mnuSqlInputEnable->trigger();
  FocusWizardSqlRow(tree, "logs");
  tree.ExpandFocused();
  FocusWizardSqlRow(tree, "[dbo].[Hits]");  // only the tables of "logs" show
  emit w.pmSqlInput->aboutToShow();
  ASSERT_TRUE(w.mnuSqlInputEnable->isVisible());
  w.mnuSqlInputEnable->trigger();
  const auto* logs = AdvCast<TContainer>(host->Inputs()->FindByName("logs"));
  ASSERT_NE(logs, nullptr);
  // Enabled through its table "[dbo].[Hits]" alone.
  EXPECT_TRUE(logs->Enabled());
  FocusWizardSqlRow(tree, "web");
  emit w.pmSqlInput->aboutToShow();
  ASSERT_TRUE(w.mnuSqlInputDisable->isVisible());
  w.mnuSqlInputDisable->trigger();
  const auto* web = AdvCast<TContainer>(host->Inputs()->FindByName("web"));
  ASSERT_NE(web, nullptr);
  EXPECT_FALSE(web->Enabled());
  // Disabling the database must reach down to its tables, or they would stay marked under a parent
  // that is off.
  for (int32_t i = 0; i < web->Inputs()->Count(); ++i) {
    EXPECT_FALSE(web->Inputs()->GetInput(i)->Enabled());
  }
  Shot(w, "DatabaseMsSqlTables");
  w.Next();
  ASSERT_EQ(PageOf(w), "pgSelection");
  // Only the chosen table stays, in its database under the host.
  EXPECT_EQ(WizardSqlTables(w), std::vector<std::string>{"db.example/logs/[dbo].[Hits]"});
  // Masks bring in what matches, listed through the same layer.
  w.Back();
  ASSERT_EQ(PageOf(w), "pgDatabase");
  w.rbMask->click();
  // "w*" matches "web" but not "logs", and "*Other*" one of its two tables. So one table comes in,
  // from the database switched off in the tree a moment ago.
  w.edtDBMask->setText(QStringLiteral("w*"));
  w.edtTableMask->setText(QStringLiteral("*Other*"));
  w.Next();
  ASSERT_EQ(PageOf(w), "pgSelection");
  EXPECT_EQ(WizardSqlTables(w), std::vector<std::string>{"db.example/web/[dbo].[Other]"});
}

TEST_F(MsSqlImportWizardTest, AServerThatRefusesKeepsTheUserOnItsPage) {
  // Set before the server page is reached, so each layer made in this test refuses.
  unreachable_ = true;
  struct Case {
    bool integrated;  // the hidden choice clicked all the same
    const char* user;
  } const kCases[] = {{true, "ann"}, {false, "sa"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.integrated);
    // Each round builds a new wizard, so no field or result is left over from the first case.
    TTestInputWizard& w = OnServerPage("Refused");
    ASSERT_EQ(PageOf(w), "pgSqlServer");
    (c.integrated ? w.rbWindows : w.rbSQL)->click();
    // Clicking the hidden choice has no effect: the login by user name stays selected and its
    // field usable.
    EXPECT_TRUE(w.rbSQL->isChecked());
    EXPECT_TRUE(w.edtUsername->isEnabled());
    TypeInto(w.edtServername, "db.example");
    EXPECT_FALSE(w.btnTestAuthentication->isEnabled()) << "no test without a user name";
    TypeInto(w.edtUsername, c.user);
    ASSERT_TRUE(w.btnTestAuthentication->isEnabled());
    QTest::mouseClick(w.btnTestAuthentication, Qt::LeftButton);
    EXPECT_EQ(w.lblTestResult->text().toStdString(),
              "Test unsuccessful: Login failed for the server.");
    // The layer did get the name entered on the page before it refused, also after the click on
    // the hidden choice.
    EXPECT_EQ(LastLayer().configured_user, c.user);
    EXPECT_FALSE(w.btnNext->isEnabled());
    EXPECT_FALSE(w.ConnectionTested());
    // Listing anyway ends with the reason, back on the page, no host kept.
    const std::size_t boxes = ui_.boxes.size();
    // Calls the step directly, as the button itself is disabled after a failed test.
    w.Next();
    EXPECT_EQ(PageOf(w), "pgSqlServer");
    ASSERT_EQ(ui_.boxes.size(), boxes + 1);
    EXPECT_NE(ui_.boxes.back().message.find("Login failed for the server."), std::string::npos);
    // The failed listing must not leave a host behind that a later step could take for a usable
    // one.
    EXPECT_EQ(w.Host(), nullptr);
  }
}

}  // namespace
