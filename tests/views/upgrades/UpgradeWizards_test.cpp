// The upgrade wizard walked offscreen over a fake installation tree: every
// page with its texts, the two information boxes, the pages of the checked
// kinds forwards and back, the file frames' commands, the run with its row
// marks and a failed storage's reason in view, Stop; a picture of every
// page.

#include "views/upgrades/UpgradeWizards.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/modules/StoragesModules.h"
#include "controls/LifeCycles.h"
#include "controls/QelView.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/import/ImportViewTesting.h"
#include "tests/views/upgrades/UpgradeWizardTesting.h"
#include "views/docks/ProgressFrames.h"
#include "views/upgrades/UpgradeWizardSelectFiles.h"

namespace {

// Make resizes the wizard to this and Shot passes the same size on with each picture, so the size
// the pages are laid out in and the size of their pictures stay together.
constexpr QSize kUpgradeWizardSize(503, 385);

// Gives an empty string while the wizard has no current page, so a comparison with a page name
// fails with a readable message instead of reading through a null pointer.
std::string UpgradePageOf(const TwizUpgrade& wizard) {
  return wizard.Current() ? wizard.Current()->objectName().toStdString() : "";
}

// Keeps the list's own row order; a caller that does not care about the order sorts the result
// itself.
std::vector<std::string> UpgradeListTexts(const QListWidget& list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.count(); ++i) texts.push_back(ToStdString(list.item(i)->text()));
  return texts;
}

// An older installation beside the program folder, with a file of every
// kind, and a newer one beside the settings folder with nothing to take.
struct UpgradeWizardFixture {
  // Lays out the files first and then points the places at them. The two installations are found
  // from different starting points: "Tallador 3" is a neighbour of the program folder, and version
  // 4.1 is a neighbour of the settings folder.
  UpgradeWizardFixture() {
    tree.Put("programs/Current/TalladorAmbertin43.exe");
    tree.PutProfiles("programs/Tallador 3/Profiles/Web.Profiles", "Web", "news");
    tree.PutProfiles("programs/Tallador 3/Profiles/Mail.Profiles", "Mail", "inbox");
    tree.PutAliases("programs/Tallador 3/Aliases/Staff.Aliases", "Sitenames", "Intranet", "intra");
    tree.PutTemplates("programs/Tallador 3/Templates/Weekly.Templates", "Weekly");
    tree.PutTasks("programs/Tallador 3/Tasks/Night.Tasks");
    // 1,572,864 bytes are 1.5 times 1,048,576, which gives the storage page a file of real size to
    // list.
    tree.Put("programs/Tallador 3/Storages/Proxy.Storage", std::string(1572864, 'x'));
    // Offered as a storage beside Proxy.Storage but refused by the run as not being an old one. It
    // comes before the proxy file, so a test that wants the proxy converted has to delete it
    // first.
    tree.Put("programs/Tallador 3/Data/bad.Data");
    tree.Put("programs/Tallador 3/Tallador3.Settings");
    tree.Put("config/Vorlex/Tallador Ambertin 4.1/TalladorAmbertin41.Settings");
    places.program_folder = tree.Path("programs/Current/");
    places.settings_folder = tree.Folder("config/Vorlex/Tallador Ambertin 4.3");
    places.search.documents = tree.Folder("docs");
    const char* kinds[] = {"Profiles", "Aliases", "Templates", "Tasks"};
    // The index ties the arrays together: 0 is Profiles, 1 Aliases, 2 Templates and 3 Tasks, and
    // the checks after the run read targets.user by the same numbers. Storages have no folder
    // here, as they go through the module set below.
    for (std::size_t i = 0; i < 4; ++i) {
      places.search.user[i] =
          tree.Folder(std::string("docs/Vorlex/Tallador Ambertin 4.3/") + kinds[i]);
      // The folder searched for a kind is also the one its upgraded files land in, while the four
      // defaults share a single Configuration folder.
      places.targets.user[i] = places.search.user[i];
      places.targets.defaults[i] = tree.Folder("config/Vorlex/Tallador Ambertin 4.3/Configuration");
    }
    // A plain pointer into this fixture, so the fixture has to outlive the wizard. The tests
    // declare the wizard after the fixture, which destroys it first.
    places.targets.storages = &storages.Module();
  }
  // Places is filled before RunInitialise, so a test that wants other folders changes the
  // fixture's places before it calls this.
  TLifePtr<TwizUpgrade> Make() {
    TLifePtr<TwizUpgrade> wizard(new TwizUpgrade());
    wizard->Places = places;
    wizard->RunInitialise();
    wizard->resize(kUpgradeWizardSize);
    return wizard;
  }
  // To pgSettings with the older installation chosen.
  void ToSettings(TwizUpgrade& wizard) {
    wizard.show();
    wizard.Start();
    wizard.Next();
    // A failed ASSERT leaves this helper but not the test that called it. The macro also needs a
    // function that returns void.
    ASSERT_EQ(UpgradePageOf(wizard), "pgInstalled");
    // The row is looked up by its exact text because its position is not fixed, and the count is
    // checked before front() is used, which an empty result would not allow.
    const auto found =
        wizard.lbInstalled->findItems(QStringLiteral("Vorlex Tallador 3"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    wizard.lbInstalled->setCurrentItem(found.front());
    wizard.Next();
    ASSERT_EQ(UpgradePageOf(wizard), "pgSettings");
  }
  // Fails when a control has no accessible name or when no picture was saved. The picture itself
  // is not compared with an earlier one.
  void Shot(TwizUpgrade& wizard, const std::string& name) {
    EXPECT_EQ(view_testing::UnnamedControls(wizard), std::vector<std::string>{}) << name;
    EXPECT_FALSE(
        view_testing::SaveScreenshot(wizard, "upgrades", name, kUpgradeWizardSize).empty());
  }

  // Collects the message boxes in the order they were raised, so a test can check both their
  // number and their texts without anyone closing them.
  support_testing::TRecordingUiServices ui;
  upgrade_testing::TUpgradeModel model;
  import_view_testing::TTestStorages storages;
  upgrade_testing::TUpgradeTree tree;
  TUpgradeWizardPlaces places;
};

TEST(UpgradeWizard, WalksEveryPageAndUpgradesTheChosenFiles) {
  view_testing::UseScreenshotFont();
  UpgradeWizardFixture f;
  // A named local, so that it lasts until the run on pgProcess is over. The tests that end before
  // that page do without it.
  upgrade_testing::TRegisteredTestUpgrade registered;
  auto wizard = f.Make();
  TwizUpgrade& w = *wizard;
  EXPECT_EQ(w.GetTitle(), "Upgrade Wizard");
  w.show();
  w.Start();
  EXPECT_EQ(UpgradePageOf(w), "pgFirst");
  f.Shot(w, "first");

  w.Next();
  ASSERT_EQ(UpgradePageOf(w), "pgInstalled");
  auto names = UpgradeListTexts(*w.lbInstalled);
  // Sorted because the order in which installations are found is not part of the check. The digit
  // 3 sorts before the letter A, which puts "Tallador 3" first.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Vorlex Tallador 3", "Vorlex Tallador Ambertin 4.1"}));
  f.Shot(w, "installed");
  // Nothing chosen: the box, and the page stays.
  w.lbInstalled->setCurrentRow(-1);
  w.Next();
  EXPECT_EQ(UpgradePageOf(w), "pgInstalled");
  ASSERT_EQ(f.ui.boxes.size(), 1u);
  EXPECT_EQ(f.ui.boxes[0].message, kUpgradeSelectVersion);
  w.lbInstalled->setCurrentItem(
      w.lbInstalled->findItems(QStringLiteral("Vorlex Tallador 3"), Qt::MatchExactly).front());
  w.Next();
  ASSERT_EQ(UpgradePageOf(w), "pgSettings");
  ASSERT_NE(w.Chosen(), nullptr);
  EXPECT_EQ(w.Chosen()->Name, "Vorlex Tallador 3");

  // No kind: the box, and the page stays.
  w.Next();
  EXPECT_EQ(UpgradePageOf(w), "pgSettings");
  // The recorder keeps the earlier box, so this second one is at index 1.
  ASSERT_EQ(f.ui.boxes.size(), 2u);
  EXPECT_EQ(f.ui.boxes[1].message, kUpgradeSelectKind);
  // Five of these boxes are kinds. The sixth, chkSpecify, asks for a page of files per kind;
  // without it Next goes from the settings straight to the summary.
  for (QCheckBox* box :
       {w.chkProfile, w.chkAliases2, w.chkTemp, w.chkTasks, w.chkStorage, w.chkSpecify}) {
    box->setChecked(true);
  }
  f.Shot(w, "settings");
  // The kinds, then the wizard's Back, Next and Cancel.
  std::vector<std::string> order = view_testing::TabOrder(*w.chkProfile);
  // The size has to be asserted first, since resize(6) would pad a shorter list with empty names.
  // Nine entries less the three buttons leave the six check boxes.
  ASSERT_EQ(order.size(), 9u);
  order.resize(6);
  EXPECT_EQ(order, (std::vector<std::string>{"chkProfile", "chkAliases2", "chkTemp", "chkTasks",
                                             "chkStorage", "chkSpecify"}));

  // A page per kind, in order.
  const char* pages[] = {"pgProfiles", "pgAliases", "pgTemplates", "pgTasks", "pgStorage"};
  for (const char* page : pages) {
    w.Next();
    ASSERT_EQ(UpgradePageOf(w), page);
    f.Shot(w, page);
  }
  // The storage page shows sizes; its frame's commands work on the list.
  TfmeSelectFiles& storage = *w.fmeFiles[static_cast<std::size_t>(TUpgradeKind::Storages)];
  // The two are bad.Data and Proxy.Storage, so this page gathers files from the Data folder as
  // well as from Storages.
  ASSERT_EQ(storage.Files().Count(), 2);
  EXPECT_TRUE(storage.ShowSizes());
  // Clearing takes the selection to 0 of 2 and inverting brings it to 2 of 2. Both files have to
  // end up ticked, because the summary and the run below expect them.
  storage.btnClearSelection->trigger();
  EXPECT_EQ(storage.Files().SelectedCount(), 0);
  storage.btnInvertSelection->trigger();
  EXPECT_EQ(storage.Files().SelectedCount(), 2);
  EXPECT_EQ(view_testing::TabOrder(*storage.vewSelect).front(), "vewSelect");
  // Back through the kinds keeps what each page chose.
  w.Back();
  ASSERT_EQ(UpgradePageOf(w), "pgTasks");
  // Three more steps back, over pgTemplates and pgAliases to pgProfiles.
  w.Back();
  w.Back();
  w.Back();
  ASSERT_EQ(UpgradePageOf(w), "pgProfiles");
  TfmeSelectFiles& profiles = *w.fmeFiles[static_cast<std::size_t>(TUpgradeKind::Profiles)];
  ASSERT_EQ(profiles.Files().Count(), 2);
  // The keyboard ticks: Space on the focused row, "Mail.Profiles", turns
  // it off.
  profiles.vewSelect->setFocus();
  QTest::keyClick(profiles.vewSelect, Qt::Key_Space);
  // Row 0 is Mail and row 1 is Web, although the fixture wrote Web first.
  EXPECT_FALSE(profiles.Files().GetSelectedAt(0));
  EXPECT_TRUE(profiles.Files().GetSelectedAt(1));
  // Five steps: aliases, templates, tasks, storage and then the summary.
  for (int i = 0; i < 5; ++i) w.Next();
  ASSERT_EQ(UpgradePageOf(w), "pgSummary");
  const std::string old = f.tree.Path("programs/Tallador 3/");
  // Mail.Profiles is missing here, which shows that the tick removed above survived the walk
  // forwards. Data/bad.Data stands before Storages/Proxy.Storage, the order in which the run takes
  // them.
  EXPECT_EQ(ToStdString(w.memSummary->toPlainText()),
            "Upgrading : Vorlex Tallador 3\nFiles chosen for upgrade : \n" + old +
                "Profiles/Web.Profiles\n" + old + "Aliases/Staff.Aliases\n" + old +
                "Templates/Weekly.Templates\n" + old + "Tasks/Night.Tasks\n" + old +
                "Data/bad.Data\n" + old + "Storages/Proxy.Storage\n");
  f.Shot(w, "summary");

  // The run: every kind but storages done; the data file fails first, so
  // the storage after it is not converted, and the reason stays in view.
  w.Next();
  // Nothing is waited for, because the whole run takes place inside Next and the marks are final
  // once it returns.
  ASSERT_EQ(UpgradePageOf(w), "pgProcess");
  for (TUpgradeKind kind : {TUpgradeKind::Profiles, TUpgradeKind::Aliases, TUpgradeKind::Templates,
                            TUpgradeKind::Tasks}) {
    EXPECT_TRUE(w.RowSucceeded(kind)) << UpgradeKindRowCaption(kind);
  }
  EXPECT_FALSE(w.RowSucceeded(TUpgradeKind::Storages));
  // Index 4 is the fifth row, the storages. Its result is also given as an accessible name, so it
  // does not depend on seeing the mark.
  EXPECT_EQ(ToStdString(w.lblMarks[4]->accessibleName()), "Failed");
  EXPECT_TRUE(w.lblCurrentStorage->isVisibleTo(&w));
  EXPECT_EQ(ToStdString(w.lblCurrentStorage->text()), "The file <b>bad</b> is not an old storage.");
  EXPECT_FALSE(w.fmeStorageProgress->isVisibleTo(&w));
  EXPECT_FALSE(w.btnStop->isVisibleTo(&w));
  EXPECT_TRUE(w.lblCompleted->isVisibleTo(&w));
  EXPECT_TRUE(w.btnNext->isEnabled());
  EXPECT_FALSE(w.btnBack->isEnabled());
  EXPECT_FALSE(w.GetBusy());
  // The target folders end in a separator, so a file name can be appended directly.
  EXPECT_TRUE(std::filesystem::exists(f.places.targets.user[0] + "Web.Profiles"));
  EXPECT_FALSE(std::filesystem::exists(f.places.targets.user[0] + "Mail.Profiles"));
  EXPECT_TRUE(std::filesystem::exists(f.places.targets.user[1] + "Staff.Aliases"));
  EXPECT_TRUE(std::filesystem::exists(f.places.targets.user[2] + "Weekly.Templates"));
  EXPECT_TRUE(std::filesystem::exists(f.places.targets.user[3] + "Night.Tasks"));
  // A converted storage is stored under its old file name with "Upgraded " in front, so this name
  // must be absent when the proxy file was not reached.
  EXPECT_FALSE(std::filesystem::exists(f.storages.Folder() + "Upgraded Proxy.Storage"));
  f.Shot(w, "process");

  w.Next();
  ASSERT_EQ(UpgradePageOf(w), "pgLast");
  EXPECT_FALSE(w.btnBack->isEnabled());
  f.Shot(w, "last");
}

// With no earlier installation the page says that none was found, rather
// than asking to choose from an empty list.
TEST(UpgradeWizard, SaysThatNoEarlierInstallationWasFound) {
  view_testing::UseScreenshotFont();
  UpgradeWizardFixture f;
  // Both folders have to move, since each of them has an older installation as a neighbour. The
  // "Tallador 3" files still exist in the tree but are no longer beside the program folder.
  f.places.program_folder = f.tree.Folder("lonely/programs/Current");
  f.places.settings_folder = f.tree.Folder("lonely/config/Vorlex/Tallador Ambertin 4.3");
  auto wizard = f.Make();
  TwizUpgrade& w = *wizard;
  w.show();
  w.Start();
  w.Next();
  ASSERT_EQ(UpgradePageOf(w), "pgInstalled");
  EXPECT_EQ(w.lbInstalled->count(), 0);
  EXPECT_FALSE(w.lbInstalled->isEnabled());
  EXPECT_EQ(ToStdString(w.lblInstalled->text()), kUpgradeNoneFound);
  f.Shot(w, "installed-none");
  w.Next();
  EXPECT_EQ(UpgradePageOf(w), "pgInstalled");
  ASSERT_EQ(f.ui.boxes.size(), 1u);
  EXPECT_EQ(f.ui.boxes[0].message, kUpgradeNoneFound);
}

TEST(UpgradeWizard, ConvertsStoragesWithProgressAndStops) {
  view_testing::UseScreenshotFont();
  UpgradeWizardFixture f;
  upgrade_testing::TRegisteredTestUpgrade registered;
  // With the bad file gone the proxy file is the first to be converted, so the run gets as far as
  // its progress steps.
  std::filesystem::remove(f.tree.Path("programs/Tallador 3/Data/bad.Data"));
  auto wizard = f.Make();
  TwizUpgrade& w = *wizard;
  f.ToSettings(w);
  w.chkStorage->setChecked(true);
  w.chkSpecify->setChecked(true);
  w.Next();
  ASSERT_EQ(UpgradePageOf(w), "pgStorage");
  // Only storages: Back leads to the settings page.
  w.Back();
  ASSERT_EQ(UpgradePageOf(w), "pgSettings");
  // The boxes keep their ticks after Back, so the first Next shows pgStorage again and the second
  // reaches the summary.
  w.Next();
  w.Next();
  ASSERT_EQ(UpgradePageOf(w), "pgSummary");
  // While converting, the progress and Stop show; a picture of that.
  bool shown = false;
  // Called from within the Next below, while the locals it captures by reference are still alive.
  // The flag is set before the checks, so later steps return at once and Stop is clicked a single
  // time.
  upgrade_testing::TWizardTestUpgrade::on_step = [&] {
    if (shown) return;
    shown = true;
    EXPECT_TRUE(w.fmeStorageProgress->isVisibleTo(&w));
    EXPECT_TRUE(w.btnStop->isVisibleTo(&w));
    EXPECT_EQ(ToStdString(w.lblCurrentStorage->text()), "Upgrading <b>Proxy.Storage</b> ...");
    EXPECT_EQ(w.PointerRow(), static_cast<int>(TUpgradeKind::Storages));
    f.Shot(w, "process-running");
    w.btnStop->click();
  };
  w.Next();
  ASSERT_EQ(UpgradePageOf(w), "pgProcess");
  EXPECT_TRUE(shown);
  // A stopped storage counts as not succeeded, like a failed one, but its text says that it was
  // stopped, and no converted storage is left behind.
  EXPECT_FALSE(w.RowSucceeded(TUpgradeKind::Storages));
  EXPECT_EQ(ToStdString(w.lblCurrentStorage->text()),
            "The upgrade of <b>Proxy.Storage</b> was stopped.");
  EXPECT_FALSE(std::filesystem::exists(f.storages.Folder() + "Upgraded Proxy.Storage"));
  // The kinds not checked are marked done.
  EXPECT_TRUE(w.RowSucceeded(TUpgradeKind::Profiles));
}

TEST(UpgradeWizard, TasksAloneWithoutChoosingFilesGoStraightToTheSummary) {
  UpgradeWizardFixture f;
  auto wizard = f.Make();
  TwizUpgrade& w = *wizard;
  f.ToSettings(w);
  // chkSpecify stays off, so no file page is shown and the summary says "All Tasks" instead of
  // listing paths. Back then skips the file pages too.
  w.chkTasks->setChecked(true);
  w.Next();
  ASSERT_EQ(UpgradePageOf(w), "pgSummary");
  EXPECT_EQ(ToStdString(w.memSummary->toPlainText()),
            "Upgrading : Vorlex Tallador 3\nFiles chosen for upgrade : \nAll Tasks\n");
  w.Back();
  EXPECT_EQ(UpgradePageOf(w), "pgSettings");
}

}  // namespace
