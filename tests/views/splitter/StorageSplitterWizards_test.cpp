// The storage splitter's wizard walked offscreen over a fixture storage: its
// pages and texts, the folder it offers and asks about, the summaries it
// offers, the split with its three endings (done, stopped, failed), the
// settings Finish keeps, task mode, and a picture of every page.

#include "views/splitter/StorageSplitterWizards.h"

#include <filesystem>
#include <string>
#include <vector>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "app/modules/StoragesModules.h"
#include "app/splits/SplitActions.h"
#include "controls/ComboBoxes.h"
#include "controls/LifeCycles.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "model/summaries/DrilldownCatalogue.h"
#include "tests/app/splits/SplitTesting.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/import/ImportViewTesting.h"
#include "views/docks/ProgressFrames.h"
#include "views/splitter/SplitterRules.h"

namespace {

namespace fs = std::filesystem;

constexpr QSize kSplitterWizardSize(503, 385);
// Day numbers of this kind count from 30 December 1899, so adding 1 gives the next day. The
// fixture numbers its day stores this way, and the clock in the stop test starts from the same
// value.
constexpr int32_t kSplitterFirstDay = 46037;  // 2026-01-15

// Returns the entries in the order shown, so a test can check both the content and the order of a
// list.
std::vector<std::string> SplitterComboTexts(const QComboBox& combo) {
  std::vector<std::string> texts;
  for (int i = 0; i < combo.count(); ++i) texts.push_back(ToStdString(combo.itemText(i)));
  return texts;
}

// An empty string means that no page is current, which lets a comparison fail with readable text.
std::string SplitterPageOf(const TwizStorageSplitter& wizard) {
  return wizard.Current() ? wizard.Current()->objectName().toStdString() : "";
}

// Sets up one open storage called "Proxy", a catalogue and settings, and makes wizards over them.
// The wizard gets plain pointers into the fixture, so each test declares the fixture first and the
// wizard after it, and the wizard is destroyed before what it points to.
struct SplitterWizardFixture {
  // "Proxy": `days` day stores of `per_day` hits by four users.
  explicit SplitterWizardFixture(int days = 2, int per_day = 4) {
    std::vector<split_testing::TSourceHit> hits;
    const char* users[] = {"ann", "bob", "cy", "dee"};
    for (int day = 0; day < days; ++day) {
      // Hits go round the four users in turn. With the defaults, 2 days of 4 hits make 8 hits, one
      // per user and day, so each user's output should hold 2.
      for (int n = 0; n < per_day; ++n) hits.push_back({users[n % 4], kSplitterFirstDay + day});
    }
    const std::string path = storages.Folder() + "Proxy.Storage";
    split_testing::WriteSourceStorage(path, hits, hits.size(), 1000);
    proxy = storages.Module().OpenStorage(path);
    settings = MakeRef<TSettings>();
    settings->ColourPale = 0xF5F3F3;
    // Both groups are tied to Users, so that summary has two alias lists to offer while
    // Departments has none. The walk checks both cases on the criteria page.
    auto& departments = *static_cast<TGroupAliases*>(catalogue->ForceGroupPlain("Departments"));
    departments.Drilldowns().Add("Users");
    auto& usernames = *static_cast<TGroupAliases*>(catalogue->ForceGroupPlain("Usernames"));
    usernames.Drilldowns().Add("Users");
  }
  // Everything the wizard works with is set before RunInitialise. A test that changes the settings
  // or TaskMode does so before Begin, which runs BeforeExecute.
  TLifePtr<TwizStorageSplitter> Make() {
    TLifePtr<TwizStorageSplitter> wizard(new TwizStorageSplitter());
    wizard->Storages = &storages.Storages();
    wizard->Catalogue = catalogue.get();
    wizard->Drilldowns = &StandardDrilldowns();
    wizard->Settings = settings.get();
    wizard->StoragesFolder = storages.Folder();
    wizard->RunInitialise();
    wizard->resize(kSplitterWizardSize);
    return wizard;
  }
  void Begin(TwizStorageSplitter& wizard) {
    wizard.BeforeExecute();
    wizard.show();
    wizard.Start();
  }
  // To the summary page, splitting by `summary`.
  void ToSummary(TwizStorageSplitter& wizard, const std::string& summary) {
    Begin(wizard);
    wizard.Next();
    wizard.Next();
    ASSERT_EQ(SplitterPageOf(wizard), "pgCriteria");
    // The change handler is called by hand after the index is set, so the page has taken up the
    // new summary whether or not setting the index moved it.
    wizard.cbDrilldown->setCurrentIndex(wizard.cbDrilldown->findText(ToQString(summary)));
    wizard.cbDrilldownChange();
    wizard.Next();
    ASSERT_EQ(SplitterPageOf(wizard), "pgSummary");
  }
  // Refuses a page that has a control without a name before saving its picture, and labels that
  // failure with the picture's name.
  void Shot(TwizStorageSplitter& wizard, const std::string& name) {
    EXPECT_EQ(view_testing::UnnamedControls(wizard), std::vector<std::string>{}) << name;
    EXPECT_FALSE(view_testing::SaveScreenshot(wizard, "splitter", name, kSplitterWizardSize).empty());
  }

  support_testing::TRecordingUiServices ui;
  import_view_testing::TTestStorages storages;
  TRef<TCatalogue> catalogue = MakeRef<TCatalogue>();
  TRef<TSettings> settings;
  TStorage* proxy = nullptr;
};

}  // namespace

// The rules behind the wizard's pages, checked without a window: which summaries can split a
// storage, the folder proposed, and the texts shown.
TEST(SplitterRules, OffersFoldersTextsAndSummaries) {
  for (const char* kind : {"TURLs", "TResources", "TQueries", "TSubjects", "TSessions",
                           "TInternetUsers", "TEmails"}) {
    EXPECT_FALSE(CanSplitBy(kind)) << kind;
  }
  for (const char* kind : {"TUsers", "TSites", "TMonths", "TDepartments", "TSenders"}) {
    EXPECT_TRUE(CanSplitBy(kind)) << kind;
  }
  EXPECT_EQ(SplitDefaultFolder("/data/Storages", "Proxy"), "/data/Storages/Proxy (Split)/");
  // The storages folder is cut off although it is written here in another case and with a trailing
  // slash, so neither difference counts when the two are compared.
  EXPECT_EQ(SplitFolderCaption("/data/Storages/Proxy (Split)/", "/data/storages/"), "Proxy (Split)");
  // A folder outside the storages folder keeps its full path and loses just the closing slash.
  EXPECT_EQ(SplitFolderCaption("/elsewhere/out/", "/data/Storages"), "/elsewhere/out");
  // The entry "(no aliases)" is the page's way of saying none, so the text leaves out the bracket
  // that a real group gets in the case below.
  EXPECT_EQ(SplitSummaryText("Proxy", "/out/", "Departments", "(no aliases)"),
            "Input storage:\r\n  Proxy\r\n\r\nOutput folder:\r\n  /out/\r\n\r\n"
            "Split criteria:\r\n  Departments\r\n\r\n");
  EXPECT_EQ(SplitSummaryText("Proxy", "/out/", "Users", "Usernames"),
            "Input storage:\r\n  Proxy\r\n\r\nOutput folder:\r\n  /out/\r\n\r\n"
            "Split criteria:\r\n  Users (aliased with Usernames)\r\n\r\n");
}

// One pass over every page with the automatic folder, through a real split to Finish. It checks
// what each page offers, what the outputs contain, and which choices the settings remember.
TEST(StorageSplitterWizard, WalksEveryPageSplitsAndKeepsTheChoices) {
  view_testing::UseScreenshotFont();
  SplitterWizardFixture f;
  auto wizard = f.Make();
  TwizStorageSplitter& w = *wizard;
  f.Begin(w);
  EXPECT_EQ(w.GetTitle(), "Storage Splitter Wizard");
  f.Shot(w, "SplitterFirst");
  w.Next();
  ASSERT_EQ(SplitterPageOf(w), "pgStorage");
  EXPECT_EQ(SplitterComboTexts(*w.cbStorages), std::vector<std::string>{"Proxy"});
  // The proposed folder is the storage's name with " (Split)" added, inside the storages folder.
  // It does not count as edited, which is why the wizard makes it without asking.
  const std::string folder = f.storages.Folder() + "Proxy (Split)/";
  EXPECT_EQ(ToStdString(w.edtOutput->text()), folder);
  EXPECT_FALSE(w.OutputEdited());
  const std::vector<std::string> tabs = view_testing::TabOrder(*w.cbStorages);
  for (const char* control : {"cbStorages", "edtOutput", "btnBrowse"}) {
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), control), tabs.end()) << control;
  }
  f.Shot(w, "SplitterStorage");
  w.Next();  // the automatic folder is made without a question
  ASSERT_EQ(SplitterPageOf(w), "pgCriteria");
  EXPECT_TRUE(f.ui.boxes.empty());
  const std::vector<std::string> summaries = SplitterComboTexts(*w.cbDrilldown);
  for (const char* offered : {"Users", "Departments", "Sites", "Months"}) {
    EXPECT_NE(std::find(summaries.begin(), summaries.end(), offered), summaries.end()) << offered;
  }
  for (const char* left_out : {"URLs", "Resources", "Queries", "Subjects", "Sessions", "Emails"}) {
    EXPECT_EQ(std::find(summaries.begin(), summaries.end(), left_out), summaries.end()) << left_out;
  }
  // Chosen from the keyboard, a summary brings its own aliases.
  ASSERT_EQ(summaries.front(), "Departments");
  // Starts from the first entry so that one press of Down reaches Users. Departments has no alias
  // group of its own here, so its list holds just the "(no aliases)" entry.
  w.cbDrilldown->setCurrentIndex(0);
  w.cbDrilldownChange();
  EXPECT_EQ(SplitterComboTexts(*w.cbAliases), std::vector<std::string>{"(no aliases)"});
  w.activateWindow();
  w.cbDrilldown->setFocus();
  // A real key press with no handler called by the test, so the alias list below can only have
  // been filled by the combo box's own signal.
  QTest::keyClick(w.cbDrilldown, Qt::Key_Down);
  EXPECT_EQ(ToStdString(w.cbDrilldown->currentText()), "Users");
  EXPECT_EQ(SplitterComboTexts(*w.cbAliases),
            (std::vector<std::string>{"(no aliases)", "Departments", "Usernames"}));
  // The summary's own alias group is chosen for it.
  EXPECT_EQ(ToStdString(w.cbAliases->currentText()), "Usernames");
  // Sets the aliases aside, so the output storages are named after the plain users: ann, bob, cy
  // and dee.
  w.cbAliases->setCurrentIndex(0);
  f.Shot(w, "SplitterCriteria");
  w.Next();
  ASSERT_EQ(SplitterPageOf(w), "pgSummary");
  // The editor keeps the text's line breaks as its own.
  EXPECT_EQ(w.memSummary->toPlainText(),
            ToQString(SplitSummaryText("Proxy", folder, "Users", "(no aliases)"))
                .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  f.Shot(w, "SplitterSummary");
  // This Next does not return until the split has ended, so the completed page can be checked at
  // once without waiting.
  w.Next();  // splits
  ASSERT_EQ(SplitterPageOf(w), "pgProgress");
  EXPECT_EQ(ToStdString(w.lblComplete->text()),
            "Storage Split completed successfully. Click Next to continue.");
  EXPECT_TRUE(w.lblComplete->isVisibleTo(&w));
  EXPECT_FALSE(w.btnStop->isVisibleTo(&w));
  EXPECT_EQ(w.fmeProgress->pbStatus->value(), w.fmeProgress->pbStatus->maximum());
  EXPECT_EQ(ToStdString(w.lblOutputFolder->text()), "Proxy (Split)");
  EXPECT_EQ(ToStdString(w.lblOutputFolder->toolTip()), folder);
  // Once the split has run there is no way back to the choices, as the outputs are already
  // written.
  EXPECT_FALSE(w.btnBack->isEnabled());
  EXPECT_TRUE(w.btnNext->isEnabled());
  f.Shot(w, "SplitterCompleted");
  for (const char* user : {"ann", "bob", "cy", "dee"}) {
    EXPECT_EQ(split_testing::ReadOutput(folder + user + ".Storage").hits, 2) << user;
  }
  w.Next();
  ASSERT_EQ(SplitterPageOf(w), "pgLast");
  EXPECT_FALSE(w.btnBack->isEnabled());
  f.Shot(w, "SplitterLast");
  // Finish is what stores the choices. SplitUserFolder stays false because the folder was the
  // proposed one and was not typed.
  w.Finish();
  EXPECT_EQ(f.settings->SplitFolder, folder);
  EXPECT_FALSE(f.settings->SplitUserFolder);
  EXPECT_EQ(f.settings->LastStorageSplit, "Proxy");
  EXPECT_EQ(f.settings->LastSplitCriteria, "Users");
  EXPECT_EQ(f.settings->LastSplitAliases, "(no aliases)");
}

// An empty folder is refused with a message, while a folder that does not exist leads to a
// question. No keeps the wizard on the storage page and Yes lets it go on.
TEST(StorageSplitterWizard, AskedAboutATypedFolderAndRefusesAnEmptyOne) {
  SplitterWizardFixture f;
  auto wizard = f.Make();
  TwizStorageSplitter& w = *wizard;
  f.Begin(w);
  w.Next();
  w.edtOutput->setText(QString());
  // Called by hand after the text is set. It is this handler's result that OutputEdited reports
  // further down, once a path has been typed.
  w.edtOutputChange();
  w.Next();
  EXPECT_EQ(SplitterPageOf(w), "pgStorage");
  ASSERT_EQ(f.ui.boxes.size(), 1u);
  EXPECT_EQ(f.ui.boxes[0].message, "You must select a valid output folder");
  const std::string typed = f.storages.File("typed") + "/";
  w.edtOutput->setText(ToQString(typed));
  w.edtOutputChange();
  EXPECT_TRUE(w.OutputEdited());
  // The answers are used up in order, No by the first Next and Yes by the second, with the page
  // checked after each.
  f.ui.answers = {TModalResult::No, TModalResult::Yes};
  w.Next();
  EXPECT_EQ(SplitterPageOf(w), "pgStorage");
  ASSERT_EQ(f.ui.boxes.size(), 2u);
  EXPECT_EQ(f.ui.boxes[1].message,
            "The selected output folder does not exist. If you continue, the folder will be "
            "created.\r\nDo you want to continue?");
  w.Next();
  EXPECT_EQ(SplitterPageOf(w), "pgCriteria");
  // Back from the criteria returns to the storage page.
  w.Back();
  EXPECT_EQ(SplitterPageOf(w), "pgStorage");
}

// Stop at a quarter of the work: the outputs so far are kept, an earlier
// split's storage is left as it was, and the page says the split was
// interrupted and names the storage it did not write.
TEST(StorageSplitterWizard, StopAtAQuarterSaysTheSplitWasInterrupted) {
  view_testing::UseScreenshotFont();
  // 40 days of 3000 hits make 120000 hits, 30000 for each user. The split has to last long enough
  // for a poll to find it between a quarter and a half.
  SplitterWizardFixture f(40, 3000);
  fs::create_directories(f.storages.Folder() + "Proxy (Split)");
  const std::string earlier = f.storages.Folder() + "Proxy (Split)/ann.Storage";
  // A storage with one hit, placed where the split would write ann's output. Its bytes are kept so
  // that the end of the test can prove it was not touched.
  split_testing::WriteSourceStorage(earlier, {{"ann", kSplitterFirstDay}}, 1, 10);
  const std::string earlier_bytes = split_testing::FileBytes(earlier);
  auto wizard = f.Make();
  TwizStorageSplitter& w = *wizard;
  f.ToSummary(w, "Users");
  // A clock that passes a second and a tenth at every look, so that the
  // frame shows every reading.
  uint64_t ticks = 0;
  // Both clocks read one counter of milliseconds, and just the second one advances it. 1100 ms
  // divided by the 86400000 in a day adds about 0.0000127 to the day number.
  w.fmeProgress->SetClock([&] { return 46037.0 + static_cast<double>(ticks) / 86400000.0; },
                          [&] { return ticks += 1100; });
  bool shot = false;
  w.OnPoll = [&](TSplitEngine& engine) {
    // Polled often, so that the quarter is caught as it passes.
    engine.SetSleepInterval(1);
    // Polling may go on after the stop, so the flag lets the block below run a single time, at the
    // first poll that finds a quarter done.
    if (shot || engine.Progress() < 0.25) return;
    shot = true;
    // Stopped first, so that the picture shows where the worker stood.
    w.btnStopClick();
    w.fmeProgress->Update();
    // The worker may have moved on a little since the quarter was seen, so the bar is checked
    // against a range from 25 to below 50 and not for one value.
    EXPECT_GE(w.fmeProgress->pbStatus->value(), 25);
    EXPECT_LT(w.fmeProgress->pbStatus->value(), 50);
    EXPECT_TRUE(w.btnStop->isVisibleTo(&w));
    EXPECT_FALSE(w.btnNext->isEnabled());
    f.Shot(w, "SplitterProgress");
  };
  // The whole split runs inside this call, and the poll above with its picture happens during it.
  // The flag checked next proves that the quarter was caught.
  w.Next();
  EXPECT_TRUE(shot);
  EXPECT_EQ(ToStdString(w.lblComplete->text()),
            "Storage Split failed due to user interruption. Click Next to continue.\n"
            "Not written, as storages of these names were already in the folder: ann.");
  EXPECT_EQ(split_testing::FileBytes(earlier), earlier_bytes);
  EXPECT_FALSE(w.btnBack->isEnabled());
  f.Shot(w, "SplitterStopped");
}

// Makes the split fail at its output folder and checks that the wizard still reaches its progress
// page, quotes the error and lets the user go on.
TEST(StorageSplitterWizard, AFailingSplitShowsItsError) {
  view_testing::UseScreenshotFont();
  SplitterWizardFixture f;
  auto wizard = f.Make();
  TwizStorageSplitter& w = *wizard;
  // A folder under a file cannot be made.
  const std::string file = f.storages.File("plain-file");
  std::ofstream(file) << "x";
  // A folder kept from an earlier run is offered again when SplitUserFolder is set, which brings
  // the impossible path in without typing it.
  f.settings->SplitFolder = file + "/out/";
  f.settings->SplitUserFolder = true;
  // The folder does not exist, so the wizard asks whether to create it. With Yes the failure comes
  // from the split and not from the storage page.
  f.ui.answer = TModalResult::Yes;
  f.ToSummary(w, "Users");
  w.Next();
  const std::string text = ToStdString(w.lblComplete->text());
  // Searching backwards from position 0 can match only at the start, so this is a test for the
  // prefix. The error's own words are left unchecked because they depend on the platform.
  EXPECT_EQ(text.rfind("Storage Split failed due to an error: \"", 0), 0u) << text;
  EXPECT_NE(text.find("\". Click Next to continue."), std::string::npos) << text;
  EXPECT_TRUE(w.btnNext->isEnabled());
  EXPECT_FALSE(w.btnStop->isVisibleTo(&w));
  f.Shot(w, "SplitterFailed");
}

TEST(StorageSplitterWizard, RefusesToStartWithoutAnOpenStorage) {
  SplitterWizardFixture f;
  // Closed before the wizard is made, so its storage list is empty when BeforeExecute looks. The
  // refusal comes as an exception, before any page is shown.
  f.storages.Module().CloseStorage(f.proxy);
  auto wizard = f.Make();
  try {
    wizard->BeforeExecute();
    FAIL() << "started without a storage";
  } catch (const EAdvanced& error) {
    EXPECT_EQ(error.Reason(),
              "You must have a storage open before you can run the Storage Splitter Wizard.");
  }
}

// In task mode the wizard ends at the summary and splits nothing.
TEST(StorageSplitterWizard, TaskModeKeepsTheChoicesWithoutSplitting) {
  SplitterWizardFixture f;
  auto wizard = f.Make();
  TwizStorageSplitter& w = *wizard;
  // Set before ToSummary, which begins the wizard. The summary page then shows Finish where the
  // ordinary walk goes on to split.
  w.TaskMode = true;
  f.ToSummary(w, "Departments");
  EXPECT_TRUE(w.btnFinish->isVisibleTo(&w));
  w.Finish();
  // The choice holds the storage's path, while the settings in the ordinary walk keep its name.
  EXPECT_EQ(w.Choice().storage, f.proxy->Path());
  EXPECT_EQ(w.Choice().summary, "Departments");
  // No aliases is an empty string in the choice, unlike the "(no aliases)" text that the settings
  // remember.
  EXPECT_EQ(w.Choice().alias, "");
  EXPECT_EQ(w.Choice().folder, f.storages.Folder() + "Proxy (Split)/");
  // The storage page was passed and still no folder was made: in task mode the output folder is
  // merely noted in the choice.
  EXPECT_FALSE(fs::exists(w.Choice().folder));
}

// In its window, Enter moves on a page and Esc cancels, keeping no choice.
TEST(StorageSplitterWizard, EnterGoesOnAndEscCancelsInItsWindow) {
  SplitterWizardFixture f;
  auto wizard = f.Make();
  TwizStorageSplitter& w = *wizard;
  std::vector<std::string> pages;
  // Queued before Execute, which opens the window and does not return until the script has closed
  // it with Esc.
  PushModalScript([&](QDialog& dialog) {
    pages.push_back(SplitterPageOf(w));
    QTest::keyClick(&dialog, Qt::Key_Return);
    pages.push_back(SplitterPageOf(w));
    QTest::keyClick(&dialog, Qt::Key_Return);
    pages.push_back(SplitterPageOf(w));
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_FALSE(w.Execute());
  EXPECT_EQ(pages, (std::vector<std::string>{"pgFirst", "pgStorage", "pgCriteria"}));
  EXPECT_EQ(f.settings->LastSplitCriteria, "");
  // No script is left over, so the window really opened and the keys were pressed in it.
  EXPECT_EQ(PendingModalScripts(), 0);
}
