// The import wizard road of the storages dock, walked offscreen inside the
// running program over the real loader library: the wizard scripted as a
// user walks it, the storage made and shown, the import on the input
// module's worker with its summary and issues, and the analysis after it.

#include "views/storages/StorageWizardImports.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/AnalysisModules.h"
#include "app/ModuleHooks.h"
#include "app/Settings.h"
#include "app/modules/InputModules.h"
#include "app/imports/LoaderActions.h"
#include "app/modules/StoragesModules.h"
#include "controls/CheckBoxes.h"
#include "controls/QelView.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/loaders/LoaderClasses.h"
#include "model/loaders/Loaders.h"
#include "model/selection/HitFilters.h"
#include "model/selection/PeriodFilters.h"
#include "model/selection/ValueFilters.h"
#include "model/selection/Synopses.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/streams/AdvMemories.h"
#include "model/inputs/Containers.h"
#include "model/inputs/SQLTables.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/storage/Storages.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/DrilldownTasks.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/Paths.h"
#include "reports/tasks/ReportModules.h"
#include "reports/templates/Styles.h"
#include "tests/app/ProgramTesting.h"
#include "tests/foundation/compression/CompressionSamples.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/model/inputs/MariaDbTesting.h"
#include "tests/model/selection/TempFolder.h"
#include "tests/views/ProgramViewTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/app/imports/ImportTesting.h"
#include "tests/views/storages/WizardPrograms.h"
#include "tests/views/storages/WizardWalks.h"
#include "views/docks/BusyStates.h"
#include "views/import/ChooseStorageFrames.h"
#include "views/import/FormatChoices.h"
#include "views/import/FormatListFrames.h"
#include "views/import/FormatFrames.h"
#include "views/import/LocationFrames.h"
#include "views/import/WizardInput.h"
#include "views/storages/InputsDialogs.h"
#include "views/storages/StorageImports.h"

namespace {

namespace fs = std::filesystem;

using import_testing::SquidLinesWithBadOnes;
using storages_testing::TWizardWalk;
using storages_testing::Walk;
using storages_testing::WizardOf;

// Sets a string setting of a loader of the bound library (whose classes this
// program knows only as TLoader) through its stored XML form.
void SetLoaderStringSetting(TLoader& loader, const std::string& name, const std::string& value) {
  // The setting is changed by a round trip: the loader is written out as XML, the text is edited,
  // and the same loader reads it back.
  auto memory = MakeRef<TAdvStretchMemory>();
  loader.SaveToStreamWith(memory.get(), &TAdvXMLWriter::ClassInfo());
  std::string text(reinterpret_cast<const char*>(memory->GetData()),
                   static_cast<std::size_t>(memory->GetSize()));
  // The search matches an element that is still empty, so a setting that already has a value
  // cannot be replaced this way. The value is put into a CDATA section as it stands and therefore
  // must not contain the characters that close one.
  const std::string empty = "<string name=\"" + name + "\"><![CDATA[]]></string>";
  const std::size_t at = text.find(empty);
  // A fatal check ends this helper but not the test that called it. The whole XML is printed, to
  // show how the setting was really written.
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, empty.size(), "<string name=\"" + name + "\"><![CDATA[" + value + "]]></string>");
  auto edited = MakeRef<TAdvStretchMemory>();
  edited->Write(text.data(), static_cast<int32_t>(text.size()));
  // Back to the first byte, so that the loader reads the text from its beginning.
  edited->SetPosition(0);
  loader.LoadFromStreamWith(edited.get(), &TAdvXMLReader::ClassInfo());
}

// The table inputs of a storage's database hosts.
std::vector<TSQLTable*> WizardSqlTables(TInputs& inputs) {
  // Walks the tree depth first, going into each container by recursion and appending what it finds
  // there. The pointers are borrowed from the inputs and are good for as long as those inputs
  // live.
  std::vector<TSQLTable*> tables;
  for (int32_t i = 0; i < inputs.Count(); ++i) {
    TInput* input = inputs.GetInput(i);
    if (auto* table = AdvCast<TSQLTable>(input)) tables.push_back(table);
    if (auto* container = AdvCast<TContainer>(input)) {
      for (TSQLTable* table : WizardSqlTables(*container->Inputs())) tables.push_back(table);
    }
  }
  return tables;
}

// Takes the names of the top-level lines in their order; lines nested below them are not visited.
std::vector<std::string> WizardSynopsisLines(const TSynopsis& synopsis) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < synopsis.Count(); ++i) lines.push_back(synopsis.GetChild(i)->Name());
  return lines;
}

// Plays the dock around the wizard flow: the host callbacks read and write the fixture's fields,
// and the tests look at those fields afterwards. The program, its modules and the import flow are
// real, while message boxes go to a recorder.
class StorageWizardImportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view_testing::UseScreenshotFont();
    app_ = view_testing::StartTestProgram();
    ui_ = std::make_unique<support_testing::TRecordingUiServices>();
    // If preparing fails, googletest skips the test body but still runs TearDown, which copes
    // because resetting an empty pointer does nothing.
    ASSERT_TRUE(program_.Prepare(*app_));
    storages_ = program_.storages;
    input_ = program_.input;
    folder_ = program_.folder;
    loaders_ = program_.loaders;
    owner_ = std::make_unique<QWidget>();
    owner_->setObjectName(QStringLiteral("dckStoragesStandIn"));

    // The first callback raises the busy count and keeps its highest value; the next two both
    // lower it. A highest value of 1 after a test means that no two levels were stacked.
    imports_ = std::make_unique<TStorageImports>(*input_, TStorageImports::THost{
        [this] {
          busy_.SetBusy(true);
          most_busy_ = std::max(most_busy_, busy_.Count());
        },
        [this] { busy_.SetBusy(false); },
        [this] { busy_.SetBusy(false); },
        {},
        {}});
    TStorageWizardImports::THost host;
    host.owner = [this] { return owner_.get(); };
    host.busy = [this] { return busy_.IsBusy(); };
    host.current_storage = [this] { return current_; };
    host.selected_storages = [this] { return selected_; };
    // Choosing a storage does two things: the tests see it as current_, and the import flow gets
    // it as the storage that its next import and summary belong to.
    host.select_storage = [this](TStorage* storage) {
      current_ = storage;
      imports_->SetStorage(storage);
    };
    // The idle handler is set for the length of one import and taken away afterwards, so ticks_
    // counts just the idle calls made while an import runs.
    host.run_import_action = [this](const std::function<void()>& work) {
      // The input module's idle tick is the dock's progress refresh.
      input_->SetOnIdle([this] {
        ++ticks_;
        EXPECT_TRUE(busy_.IsBusy());
        // The count is not reset between imports, so the extra line is written on the first tick
        // of a test and not again.
        if (note_during_import_ && ticks_ == 1) input_->AddSynopsis("Read <b>clean.log</b>", 0);
      });
      imports_->Nesting().RunImport(work);
      input_->SetOnIdle({});
    };
    // Wraps the work of another module: busy goes up and the module is reset before the work, and
    // both are undone after it.
    host.run_module_action = [this](TModule& module, const std::function<void()>& work) {
      busy_.SetBusy(true);
      module.Reset();
      // A guard object does the closing part, so Finish runs and the busy count drops even when
      // the work leaves by an exception. Finish comes first, while the state is still busy.
      struct End {
        TModule& module;
        TBusyState& busy;
        ~End() {
          module.Finish();
          busy.SetBusy(false);
        }
      } end{module, busy_};
      work();
    };
    host.go_to_path = [this](const std::string& path) { paths_.push_back(path); };
    host.show_synopsis = [this](TSynopsis& synopsis) {
      // The names are copied before Clear, which empties the synopsis they come from.
      shown_ = WizardSynopsisLines(synopsis);
      synopsis.Clear();
    };
    host.end_first_run = [this] { ++first_run_ended_; };
    road_ = std::make_unique<TStorageWizardImports>(*app_, host);
  }
  // Taken down from the users to the used: the wizard flow calls into imports_ and owner_, and
  // everything here depends on the program, which therefore ends last. The storage pointers are
  // dropped before that, since they point into it.
  void TearDown() override {
    ClearModalScripts();
    road_.reset();
    imports_.reset();
    owner_.reset();
    ui_.reset();
    current_ = nullptr;
    selected_.clear();
    view_testing::EndTestProgram(app_);
  }

  void BindLoaders() { program_.BindLoaders(); }
  // A log with three bad lines and its gzip copy.
  std::vector<std::string> LogsWithBadLines() {
    // Both files hold the same seven lines, four good and three bad, one of them as plain text and
    // one as a gzip member.
    const std::string text = SquidLinesWithBadOnes(7, {1, 3, 5});
    return {program_.WriteLog("proxy.log", text),
            program_.WriteLog("proxy.log.gz", samples::GzipMember(text))};
  }
  // Five good lines, so a full import gives 5 hits and no issue.
  std::string CleanLog() {
    return program_.WriteLog("clean.log", SquidLinesWithBadOnes(5, {}));
  }

  TTestHome home_;
  storages_testing::TWizardProgram program_;
  // After the program, whose own message boxes it stands in for.
  std::unique_ptr<support_testing::TRecordingUiServices> ui_;
  TRef<TTalladorAmbertin> app_;
  TStoragesModule* storages_ = nullptr;
  TInputModule* input_ = nullptr;
  std::string folder_;
  std::string loaders_;
  std::unique_ptr<QWidget> owner_;
  std::unique_ptr<TStorageImports> imports_;
  std::unique_ptr<TStorageWizardImports> road_;
  TBusyState busy_;
  int most_busy_ = 0;
  int ticks_ = 0;
  bool note_during_import_ = false;
  int first_run_ended_ = 0;
  TStorage* current_ = nullptr;
  // No test here fills this list, so a wizard that starts on a storage takes it from current_.
  std::vector<TStorage*> selected_;
  // The paths the flow asked the dock to open, in order; it stays empty when no analysis follows.
  std::vector<std::string> paths_;
  std::vector<std::string> shown_;
};

TEST_F(StorageWizardImportsTest, ANewStorageImportsOnTheWorkerAndOffersContinue) {
  BindLoaders();
  const std::vector<std::string> logs = LogsWithBadLines();
  std::string road;
  PushModalScript([&](QDialog& shown) {
    road += "wizard ";
    TwizInput& w = WizardOf(shown);
    EXPECT_EQ(w.fmeChooseStorage->lblLastStorage->text(), QStringLiteral("(none)"));
    EXPECT_FALSE(w.fmeChooseStorage->lblLastStorage->isEnabled());
    // The two flags of a walk ask for the import and for the analysis after it: here the logs are
    // imported and nothing is analysed.
    Walk(w, {"Proxy", logs, true, false});
  });
  PushModalScript([&](QDialog& shown) {
    road += "summary ";
    auto& summary = dynamic_cast<TdlgInputs&>(shown);
    // The issue limit stopped the import: it may go on.
    EXPECT_TRUE(summary.btnContinue->isVisible());
    // The summary opens inside the import action, so the dock still counts as busy while the user
    // reads it.
    EXPECT_TRUE(busy_.IsBusy());
    EXPECT_EQ(view_testing::UnnamedControls(summary), std::vector<std::string>{});
    EXPECT_EQ(view_testing::ListFaults(*summary.fmeSynopsis->vewSynopsis), "");
    EXPECT_FALSE(view_testing::SaveScreenshot(shown, "storages", "inputs-summary-continue",
                                              QSize())
                     .empty());
    // Close instead of Continue ends the import with what has come in so far, which is why the
    // hits are checked below as more than 0 and not as an exact number.
    summary.btnClose->click();
  });
  EXPECT_TRUE(road_->RunImport(false));
  EXPECT_EQ(road, "wizard summary ");
  EXPECT_EQ(PendingModalScripts(), 0);

  const std::string path = folder_ + "Proxy.Storage";
  EXPECT_TRUE(fs::exists(path));
  ASSERT_NE(current_, nullptr);
  EXPECT_EQ(current_->Path(), path);
  EXPECT_EQ(storages_->Storages().Find(path), current_);
  ASSERT_NE(current_->Loader(), nullptr);
  EXPECT_EQ(current_->Loader()->FormatName(), "Squid Proxy");
  EXPECT_EQ(current_->Inputs()->Count(), 1);  // the folder of both logs
  EXPECT_GT(current_->GetHits(), 0u);
  // A finished wizard leaves its choices in the settings: the format, whether to analyse and the
  // storage used. The second run below reads the last storage from there.
  EXPECT_EQ(app_->Settings().Loader, "Squid Proxy");
  EXPECT_FALSE(app_->Settings().QuickAnalysis);
  EXPECT_EQ(app_->Settings().LastStorage, path);
  EXPECT_EQ(first_run_ended_, 1);
  EXPECT_GT(ticks_, 0);
  EXPECT_EQ(most_busy_, 1);
  EXPECT_FALSE(busy_.IsBusy());
  EXPECT_TRUE(paths_.empty());

  // The next run names the last storage and starts on the one in view,
  // lending it that storage's filters.
  current_->Filters()->Times().SetEnabled(true);
  // Gives the storage an enabled time filter. The script below finds the time filter of the
  // settings' input task enabled, so the filters were handed over before the wizard opened.
  current_->Filters()->Times().AddRange(1000, 2000);
  PushModalScript([&](QDialog& shown) {
    TwizInput& w = WizardOf(shown);
    EXPECT_EQ(w.fmeChooseStorage->lblLastStorage->text(), QStringLiteral("(Proxy)"));
    EXPECT_TRUE(w.fmeChooseStorage->lblLastStorage->isEnabled());
    EXPECT_EQ(w.StoragePath, path);
    EXPECT_TRUE(app_->Settings().InputTask().Filters().Times().Enabled());
    shown.reject();
  });
  EXPECT_FALSE(road_->RunImport(false));
  EXPECT_EQ(PendingModalScripts(), 0);
  EXPECT_EQ(first_run_ended_, 1);  // a cancelled wizard changes nothing
}

TEST_F(StorageWizardImportsTest, WithoutLoaderClassesTheMessageShowsAndNothingStarts) {
  // The loader folder holds no library.
  storages_->LoaderEngine().SetLibraryFolder(loaders_);
  storages_->Load();
  // Fatal, because with a loader class present the wizard would open and the rest of the test
  // would mean nothing. The test leaves out BindLoaders for the same reason.
  ASSERT_EQ(storages_->LoaderEngine().Registry().Count(), 0);
  PushModalScript([](QDialog&) { ADD_FAILURE() << "no window was to show"; });
  EXPECT_FALSE(road_->RunImport(false));
  ASSERT_EQ(ui_->boxes.size(), 1u);
  // The message names the folder searched, which the locations list only shows.
  EXPECT_EQ(ui_->boxes.back().message,
            "Unable to locate any Loaders. Loader libraries (*.so) are looked for in the "
            "program's folder:\r\r" +
                PathIncludeTrailingDelimiter(loaders_) +
                "\r\rThis folder is listed as \"Loaders\" in Tools | Options | Locations.");
  // The trap script is still waiting, so the message box was all that appeared.
  EXPECT_EQ(PendingModalScripts(), 1);
  // A refused start does not end the first run, and no storage is made.
  EXPECT_EQ(first_run_ended_, 0);
  EXPECT_EQ(storages_->Storages().Count(), 0);
}

TEST_F(StorageWizardImportsTest, EachModeOpensItsWizardAndCancelChangesNothing) {
  BindLoaders();
  // The same entry point serves both wizards; its argument picks the mode, which the title and
  // DatabaseMode must reflect.
  for (const bool database : {false, true}) {
    PushModalScript([&](QDialog& shown) {
      TwizInput& w = WizardOf(shown);
      EXPECT_EQ(w.DatabaseMode(), database);
      EXPECT_EQ(w.GetTitle(), database ? "Database Import Wizard" : "Import Wizard");
      // The wizard works on the settings' own input task, compared here by address, and not on a
      // copy of it.
      EXPECT_EQ(w.Task, &app_->Settings().InputTask());
      shown.reject();
    });
    EXPECT_FALSE(road_->RunImport(database)) << database;
  }
  EXPECT_EQ(PendingModalScripts(), 0);
  EXPECT_EQ(first_run_ended_, 0);
  EXPECT_EQ(storages_->Storages().Count(), 0);
  EXPECT_TRUE(app_->Settings().LastStorage.empty());
}

TEST_F(StorageWizardImportsTest, NothingStartsWhileTheDockIsBusy) {
  BindLoaders();
  // Raised by hand to imitate a dock at work. Both ways in, the wizard and dropped files, must
  // refuse before any window opens.
  busy_.SetBusy(true);
  PushModalScript([](QDialog&) { ADD_FAILURE() << "no window was to show"; });
  EXPECT_FALSE(road_->RunImport(false));
  EXPECT_FALSE(road_->ImportDroppedFiles({CleanLog()}));
  EXPECT_EQ(PendingModalScripts(), 1);
  busy_.SetBusy(false);
}

TEST_F(StorageWizardImportsTest, DroppedFilesStartTheWizardWithThemAndOnlyAddWhenAsked) {
  BindLoaders();
  const std::string log = CleanLog();
  // Minimised beforehand, so that the check in the script can tell whether the drop restored the
  // window.
  owner_->showMinimized();
  PushModalScript([&](QDialog& shown) {
    // The program came to the front before the wizard opened.
    EXPECT_FALSE(owner_->isMinimized());
    TwizInput& w = WizardOf(shown);
    ASSERT_EQ(w.Inputs().Count(), 1);  // the log's folder, its mask the file
    EXPECT_EQ(w.Inputs().GetInput(0)->Kind(), "Folder");
    // No files are given to the walk, since the dropped log is already an input. Both flags are
    // off, so the location is added without being read.
    Walk(w, {"Dropped", {}, false, false});
  });
  PushModalScript([](QDialog&) { ADD_FAILURE() << "adding locations reports nothing"; });
  EXPECT_TRUE(road_->ImportDroppedFiles({log}));
  EXPECT_EQ(PendingModalScripts(), 1);
  ClearModalScripts();
  ASSERT_NE(current_, nullptr);
  EXPECT_EQ(current_->Path(), folder_ + "Dropped.Storage");
  EXPECT_EQ(current_->Inputs()->Count(), 1);
  // The input is in the storage but no line was read, so the hits stay at 0.
  EXPECT_EQ(current_->GetHits(), 0u);  // added, not imported
  EXPECT_EQ(app_->Settings().LastStorage, folder_ + "Dropped.Storage");
}

TEST_F(StorageWizardImportsTest, TheAnalysisAfterACleanImportCarriesItsSynopsis) {
  BindLoaders();
  const std::string log = CleanLog();
  TReportModule* report = ReportModuleOf(*app_);
  ASSERT_NE(report, nullptr);
  TDrilldownModule* drilldowns = DrilldownModuleOf(*app_);
  ASSERT_NE(drilldowns, nullptr);
  drilldowns->Reset();  // the analysis styles, as the program loads them
  // Gives the analysis task an empty style and an old storage to begin with. The checks after the
  // run can then show that both were replaced and not merely left as they were.
  report->Task()->Style().Clear();
  report->Task()->StorageNames().AddNew("/elsewhere/Old.Storage", false);
  PushModalScript([&](QDialog& shown) { Walk(WizardOf(shown), {"Analysed", {log}, true, true}); });
  // A clean import reports nothing itself: a line stands for what one
  // reports, written as the import runs.
  note_during_import_ = true;
  PushModalScript([](QDialog&) { ADD_FAILURE() << "no inputs summary before the analysis"; });
  EXPECT_TRUE(road_->RunImport(false));
  EXPECT_EQ(PendingModalScripts(), 1);
  ClearModalScripts();
  EXPECT_TRUE(app_->Settings().QuickAnalysis);
  ASSERT_NE(current_, nullptr);
  EXPECT_EQ(current_->GetHits(), 5u);
  // The analysis ran over the new storage alone, with the default style.
  const TDrilldownTask& task = *report->Task();
  ASSERT_EQ(task.StorageNames().Count(), 1);
  EXPECT_EQ(task.Style().Name(), "Ambertin Analysis");
  // The synopsis is moved, not copied: the input module's is empty afterwards, and the line
  // written during the import comes first in the report's.
  EXPECT_EQ(input_->Synopsis().Count(), 0);
  const std::vector<std::string> lines = WizardSynopsisLines(report->Synopsis());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Read <b>clean.log</b>");
  // One jump, to the summaries, is expected. On failure the lines given to show_synopsis are
  // printed, to tell whether a synopsis was shown instead.
  EXPECT_EQ(paths_, std::vector<std::string>{"Summaries"}) << testing::PrintToString(shown_);
  EXPECT_TRUE(report->Ready());
}

// The database road over the real library: the wizard walked on a loopback
// MariaDB server into a new storage through the audit table loader, the
// storage's table imported, then imported again after rows were added, one
// of them at the last row's time: only the new rows come in.
TEST_F(StorageWizardImportsTest, ADatabaseStorageImportsItsTableAndThenOnlyTheNewRows) {
  mariadb_testing::TMariaDb server;
  if (!server.Ready()) GTEST_SKIP() << "no MariaDB server to test with";
  // Two rows one step apart, at 1709290800 and 1709290801, with the time kept as text. The later
  // value is what the table should remember as its last row.
  ASSERT_TRUE(server.Sql(
      "CREATE DATABASE audit; CREATE TABLE audit.events (ClientTimestamp VARCHAR(16), "
      "Text1 VARCHAR(32), Text2 VARCHAR(64), Value1 INT, Value2 VARCHAR(16), "
      "Signature VARCHAR(8));"
      "INSERT INTO audit.events VALUES ('1709290800','ann','http://a.example/',200,'10.0.0.1','s'),"
      "('1709290801','bob','http://b.example/x',404,'10.0.0.2','s');"));
  BindLoaders();
  // Walks the wizard page by page and checks the page after each Next, so a page that refuses to
  // go on is reported where it happened.
  PushModalScript([&](QDialog& shown) {
    TwizInput& w = WizardOf(shown);
    ASSERT_TRUE(w.DatabaseMode());
    w.Next();
    ASSERT_EQ(storages_testing::PageOf(w), "pgStorage");
    w.fmeChooseStorage->btnNewClick();
    w.fmeChooseStorage->edtLocation->setText(QStringLiteral("Audit"));
    w.Next();
    ASSERT_EQ(storages_testing::PageOf(w), "pgFormats");
    // Only the two database loaders of the library are offered.
    TFormatChoice& choice = w.fmeChooseFormat->fmeFormats->Choice();
    ASSERT_EQ(choice.ListedCount(), 2);
    // The row is found by its name and not by its position, so the test does not depend on the
    // order of the list.
    for (int32_t row = 0; row < choice.ListedCount(); ++row) {
      if (choice.RowName(row).find("Nsure") != std::string::npos) w.vewFormatsSelect(row);
    }
    ASSERT_EQ(w.LoaderName, kMySqlLoaderName);
    w.Next();
    ASSERT_EQ(storages_testing::PageOf(w), "pgSqlServer");
    w.edtServername->setText(QString::fromStdString(server.Server()));
    w.edtUsername->setText(QString::fromUtf8(mariadb_testing::kUser));
    w.edtPassword->setText(QString::fromUtf8(mariadb_testing::kPassword));
    // In Qt, setText does not emit textEdited, which is kept for changes made by the user. The
    // signal is sent by hand so that whatever listens for typing reacts.
    emit w.edtPassword->textEdited(w.edtPassword->text());
    // The login has to be tried before Next can be used; if it fails, the check below prints the
    // wizard's own result text.
    QTest::mouseClick(w.btnTestAuthentication, Qt::LeftButton);
    ASSERT_TRUE(w.btnNext->isEnabled()) << w.lblTestResult->text().toStdString();
    w.Next();
    ASSERT_EQ(storages_testing::PageOf(w), "pgDatabase");
    // Chooses by mask instead of by list: the database audit and any table in it, which matches
    // the single table events.
    QTest::mouseClick(w.rbMask, Qt::LeftButton);
    w.edtDBMask->setText(QStringLiteral("audit"));
    w.edtTableMask->setText(QStringLiteral("*"));
    w.Next();
    ASSERT_EQ(storages_testing::PageOf(w), "pgSelection");
    w.Next();
    ASSERT_EQ(storages_testing::PageOf(w), "pgLast");
    // The storage is made with its table; the time column is set before
    // the first import.
    w.chkImport->SetChecked(false);
    w.chkAnalysis->SetChecked(false);
    w.Finish();
  });
  // Closes a window if one should open after the wizard. It may go unused, so the scripts are
  // cleared once the run is over.
  PushModalScript([](QDialog& shown) { shown.reject(); });
  EXPECT_TRUE(road_->RunImport(true));
  ClearModalScripts();
  ASSERT_NE(current_, nullptr);
  EXPECT_EQ(current_->Path(), folder_ + "Audit.Storage");
  ASSERT_NE(current_->Loader(), nullptr);
  EXPECT_EQ(current_->Loader()->FormatName(), kMySqlLoaderName);
  const std::vector<TSQLTable*> tables = WizardSqlTables(*current_->Inputs());
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0]->Name(), "events");
  // Names the time column before the first import, because the later checks rely on the last row's
  // time: LastRow holds the highest ClientTimestamp read. The helper needs this setting to be
  // still empty, as it is in a new storage.
  SetLoaderStringSetting(*current_->Loader(), "TimeStamp", "ClientTimestamp");

  // One round of importing new rows into the current storage. A script is ready to reject a
  // summary, and clearing it afterwards keeps an unused one from answering a window in the next
  // round.
  auto import_new = [&] {
    PushModalScript([](QDialog& shown) { shown.reject(); });  // a summary, if one shows
    imports_->SetStorage(current_);
    imports_->Nesting().RunImport([&] { input_->ImportNew(); });
    ClearModalScripts();
  };
  import_new();
  EXPECT_EQ(current_->GetHits(), 2u);
  EXPECT_EQ(tables[0]->LastRow(), "1709290801");
  EXPECT_FALSE(tables[0]->HasIssues());

  // The first new row has the same time as the last imported one, 1709290801, and the second is
  // one later. Taking only later times would miss the first; taking that time again in full would
  // count bob's row twice.
  ASSERT_TRUE(server.Sql(
      "INSERT INTO audit.events VALUES ('1709290801','cy','http://c.example/',200,'10.0.0.3','s'),"
      "('1709290802','dee','http://d.example/',200,'10.0.0.4','s');"));
  import_new();
  // Two hits from before and the two new rows make 4.
  EXPECT_EQ(current_->GetHits(), 4u);
  EXPECT_EQ(tables[0]->LastRow(), "1709290802");
  // With nothing added, another import changes nothing, even though the last row's time is still
  // in the table.
  import_new();
  EXPECT_EQ(current_->GetHits(), 4u);
}

}  // namespace
