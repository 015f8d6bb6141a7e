/*
 * Tests the storage frames and their dialogs by clicking, typing and calling their handlers, then
 * reading back widgets and chosen paths. The first fixture supplies three storages, one locked and
 * one without hits, which the tests hand to each frame. A frame is given its storages and folder
 * first, then filled or loaded, and only then used. Dialogs opened by a button are answered by
 * scripts queued before the click. The last fixture starts the whole program, where the frames
 * find storages, settings and tasks by themselves.
 */
#include "views/import/StorageFrames.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>

#include "app/Settings.h"
#include "app/TalladorAmbertins.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/TasksModules.h"
#include "controls/CheckBoxes.h"
#include "controls/Help.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "foundation/support/Clocks.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtApplications.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/Paths.h"
#include "tests/app/ProgramTesting.h"
#include "model/storage/StorageNames.h"
#include "tests/views/ProgramViewTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/import/ImportViewTesting.h"
#include "views/import/ChooseStorageFrames.h"
#include "views/import/NewStorageFrames.h"

namespace {

using import_view_testing::MakeTestLoaderEngine;
using import_view_testing::TTestStorages;

// Reads the names in the current order of the collection, so a sort that only rearranged the rows
// on screen would not show here.
std::vector<std::string> Names(const TStorages& storages) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < storages.Count(); ++i) names.push_back(storages.DisplayName(storages.GetStorage(i)->Path()));
  return names;
}

class StorageFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = MakeTestLoaderEngine();
    // The numbers 30, 10 and 0 all differ, so sorting by them gives one definite order, and it is
    // not the alphabetical one.
    web_ = storages_.Make("Web", 30, false, engine_->LoaderFor("Squid Proxy"));
    locked_ = storages_.Make("Locked", 10, true);
    mail_ = storages_.Make("Mail", 0);
  }
  // Drops answers that no dialog used, so they cannot reach the next test.
  void TearDown() override { ClearModalScripts(); }

  TRef<TLoaderEngine> engine_;
  TTestStorages storages_;
  TStorage* web_ = nullptr;
  TStorage* locked_ = nullptr;
  TStorage* mail_ = nullptr;
};

TEST_F(StorageFramesTest, TheChooserListsALockedStorageButNeverChoosesIt) {
  TLifePtr<TfmeChooseStorage> frame = CreateInitialised<TfmeChooseStorage>();
  frame->SetStorages(&storages_.Storages());
  frame->Chooser().SetStoragesFolder(storages_.Folder());
  // No open storage has this path, so the radio for the last storage has to be disabled after
  // loading.
  frame->Chooser().SetLastStorage(storages_.Folder() + "Gone.Storage");
  int changes = 0;
  frame->OnChange = [&](TfmeChooseStorage*) { ++changes; };
  frame->LoadStorages();
  EXPECT_GT(changes, 0);
  EXPECT_FALSE(frame->rbLast->isEnabled());
  // The frame has not been shown yet, so isVisible() would be false for every child. isVisibleTo()
  // tells whether the child would appear together with the frame.
  EXPECT_TRUE(frame->fmeStorages->isVisibleTo(frame.get()));
  EXPECT_FALSE(frame->pnlStoragesHelp->isVisibleTo(frame.get()));
  EXPECT_EQ(frame->fmeStorages->vewStorages->ItemCount(), 3);

  frame->fmeStoragesvewStoragesSelect(0);
  EXPECT_EQ(frame->ChoiceKind(), TStorageChoiceKind::Existing);
  EXPECT_FALSE(frame->rbNamed->isChecked());
  // A click on the new-storage radio, then a typed name.
  frame->resize(500, 400);
  // Shown before the mouse and keyboard are used, since a click needs the real layout.
  frame->show();
  // On the indicator: a radio button takes clicks on its mark and text only.
  QTest::mouseClick(frame->rbNamed, Qt::LeftButton, {}, QPoint(6, frame->rbNamed->height() / 2));
  EXPECT_TRUE(frame->rbNamed->isChecked());
  EXPECT_TRUE(frame->IsNewChosen());
  QTest::keyClicks(frame->edtLocation, QStringLiteral("Fresh"));
  EXPECT_EQ(frame->ChoiceKind(), TStorageChoiceKind::Named);
  // Typing the bare name is enough: "Fresh" gets the folder in front and the extension behind.
  EXPECT_EQ(frame->GetStoragePath(), storages_.Folder() + "Fresh.Storage");
  // The locked row: the ticked radio stays the choice.
  frame->fmeStoragesvewStoragesSelect(1);
  EXPECT_TRUE(frame->rbNamed->isChecked());
  EXPECT_EQ(frame->ChoiceKind(), TStorageChoiceKind::Named);
  // State 3 marks the locked row, which stays in the list although it cannot be chosen.
  EXPECT_EQ(frame->fmeStorages->vewStorages->GetItem(1).State, 3);

  QCoreApplication::processEvents();  // the list's scroll bars settle
  EXPECT_FALSE(frame->fmeStorages->vewStorages->verticalScrollBar()->isVisible());
  EXPECT_TRUE(view_testing::UnnamedControls(*frame).empty());
  const std::vector<std::string> order = view_testing::TabOrder(*frame->fmeStorages->vewStorages);
  // The order starts at the list and ends at the browse button. The disabled radio for the last
  // storage is no tab stop.
  EXPECT_EQ(order, (std::vector<std::string>{"vewStorages", "rbNamed", "edtLocation", "btnBrowse"}));
  EXPECT_FALSE(view_testing::SaveScreenshot(*frame, "import", "storage-chooser", QSize(500, 400)).empty());
}

TEST_F(StorageFramesTest, BrowsingNamesTheFileAndTicksTheNewStorageRadio) {
  TLifePtr<TfmeChooseStorage> frame = CreateInitialised<TfmeChooseStorage>();
  frame->SetStorages(&storages_.Storages());
  frame->Chooser().SetStoragesFolder(storages_.Folder());
  frame->LoadStorages();
  frame->SetOpenExisting(true);
  EXPECT_EQ(frame->rbNamed->text(), QStringLiteral("Open an existing storage from disk"));
  const std::string far = storages_.File("Far.Storage");
  // The file is put on disk first, because the dialog here opens an existing storage.
  TTempFolder::Write(far, "x");
  // Queued before the click, which returns only after the dialog has closed. The checks on its
  // title and filters therefore run in the middle of btnBrowseClick().
  PushModalScript([&](QDialog& dialog) {
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->objectName(), QStringLiteral("odStorage"));
    EXPECT_EQ(files->windowTitle(), QStringLiteral("Open Storage ..."));
    EXPECT_EQ(files->nameFilters(),
              (QStringList{QStringLiteral("Storages (*.Storage)"), QStringLiteral("Any File (*)")}));
    files->selectFile(QString::fromStdString(far));
    dialog.accept();
  });
  frame->btnBrowseClick();
  EXPECT_TRUE(frame->rbNamed->isChecked());
  // This path lies outside the set of open storages, so the field shows it whole and it comes back
  // unchanged.
  EXPECT_EQ(frame->edtLocation->text().toStdString(), far);
  EXPECT_EQ(frame->GetStoragePath(), far);
  // Cancel changes nothing.
  PushModalScript([](QDialog& dialog) { dialog.reject(); });
  frame->btnBrowseClick();
  EXPECT_EQ(frame->GetStoragePath(), far);
}

TEST_F(StorageFramesTest, WithoutOpenStoragesTheHelpPaneShows) {
  // Declared before the frame that points to its storages, so it is destroyed after the frame.
  TTestStorages none;
  TLifePtr<TfmeChooseStorage> frame = CreateInitialised<TfmeChooseStorage>();
  frame->SetStorages(&none.Storages());
  frame->LoadStorages();
  EXPECT_FALSE(frame->fmeStorages->isVisibleTo(frame.get()));
  EXPECT_TRUE(frame->pnlStoragesHelp->isVisibleTo(frame.get()));
  // With no storage to pick, the new one is the choice from the start, without a click.
  EXPECT_TRUE(frame->IsNewChosen());
  // Switching the new storage off has to reach both ways of naming it, the field and the browse
  // button.
  frame->SetNewEnabled(false);
  EXPECT_FALSE(frame->edtLocation->isEnabled());
  EXPECT_FALSE(frame->btnBrowse->isEnabled());
}

TEST_F(StorageFramesTest, TheNewStorageExampleFollowsEveryKeystroke) {
  const TFixedClock noon(1781524800000);  // 2026-06-15
  // Fixes today's date for the length of the test, since the example text begins with it.
  TClockScope scope(noon);
  TLifePtr<TdlgNewStorage> dialog = CreateInitialised<TdlgNewStorage>();
  TfmeNewStorage& frame = *dialog->fmeNewStorage;
  frame.SetStoragesFolder(storages_.Folder());
  int changes = 0;
  frame.OnChange = [&](TfmeNewStorage*) { ++changes; };
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New Storage"));
  QTest::keyClicks(frame.edtStorageName, QStringLiteral("Web"));
  // Three letters typed give three notifications, one for each keystroke and not one at the end.
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(frame.lblNameExample->text(), QStringLiteral("e.g. 2026-06-15 Web.Storage"));
  EXPECT_EQ(frame.StorageName().Name(), storages_.Folder() + "Web.Storage");
  frame.edtStorageName->setText(QStringLiteral("/tmp/x/Mail.storage"));
  // A full path is not moved into the storages folder, and its lower-case extension counts as
  // present.
  EXPECT_EQ(frame.StorageName().Name(), "/tmp/x/Mail.storage");
  frame.edtStorageName->clear();
  // An empty field gives an empty name. It is not completed to the folder plus a bare extension,
  // so nothing typed can be told from something typed.
  EXPECT_EQ(frame.StorageName().Name(), "");
  QTest::mouseClick(frame.chkPrefixDate, Qt::LeftButton);
  EXPECT_TRUE(frame.StorageName().PrefixDate());
  QTest::keyClicks(frame.edtStorageName, QStringLiteral("Daily"));
  EXPECT_TRUE(view_testing::UnnamedControls(*dialog).empty());
  const std::vector<std::string> order = view_testing::TabOrder(*frame.edtStorageName);
  EXPECT_EQ(order.front(), "edtStorageName");
  EXPECT_NE(std::find(order.begin(), order.end(), "chkPrefixDate"), order.end());
  EXPECT_FALSE(view_testing::SaveScreenshot(*dialog, "import", "new-storage-dialog", QSize(480, 220)).empty());
}

TEST_F(StorageFramesTest, TheStorageListSortsByTheClickedColumnAndTotalsInTheFooter) {
  TLifePtr<TfmeStorages> frame = CreateInitialised<TfmeStorages>();
  frame->SetStorages(&storages_.Storages());
  frame->UpdateControls();
  TQelColumns& columns = *frame->vewStorages->Columns();
  EXPECT_EQ(columns.GetColumn(0)->Footer, "Total: 3");
  EXPECT_EQ(columns.GetColumn(1)->Header.rfind("Data Size (", 0), 0u);
  // The storages were made as Web, Locked, Mail, so the alphabetical order comes from the frame's
  // own first sort.
  EXPECT_EQ(Names(storages_.Storages()), (std::vector<std::string>{"Locked", "Mail", "Web"}));
  // The first click on a column sorts upwards: 0 for Mail, 10 for Locked, 30 for Web. A second
  // click on the same column turns the order round.
  frame->vewStoragesColumnClick(columns.GetColumn(3));
  EXPECT_EQ(Names(storages_.Storages()), (std::vector<std::string>{"Mail", "Locked", "Web"}));
  frame->vewStoragesColumnClick(columns.GetColumn(3));
  EXPECT_EQ(Names(storages_.Storages()), (std::vector<std::string>{"Web", "Locked", "Mail"}));
  // After the second click Web is in row 0 and Locked in row 1; the row checks and searches below
  // depend on that order.
  TQelItem& row = frame->vewStorages->GetItem(0);
  EXPECT_EQ(row.Captions()->GetString(0), "<b><a>Web</a></b>");
  EXPECT_EQ(frame->vewStorages->GetItem(1).Image, 1);  // locked
  EXPECT_EQ(frame->FormatName("x", true), "<b>x</b>");
  // Preset to a row that is not the answer, so the check shows that the search wrote its result.
  // Typed letters match the start of a name in either case: "lo" finds Locked in row 1, "WE" finds
  // Web in row 0.
  int32_t found = 2;
  EXPECT_TRUE(frame->vewStoragesFind("lo", found));
  EXPECT_EQ(found, 1);
  found = 2;
  EXPECT_TRUE(frame->vewStoragesFind("WE", found));
  EXPECT_EQ(found, 0);
  EXPECT_FALSE(frame->vewStoragesFind("zz", found));
  EXPECT_TRUE(frame->HasFocusedStorage());
  EXPECT_TRUE(view_testing::UnnamedControls(*frame).empty());
  EXPECT_FALSE(view_testing::SaveScreenshot(*frame, "import", "storages-list", QSize(600, 200)).empty());
}

TEST_F(StorageFramesTest, TheSelectListPicksOnlyUsableStoragesThroughItsButtons) {
  TLifePtr<TfmeSelectStorages> frame = CreateInitialised<TfmeSelectStorages>();
  frame->SetStorages(&storages_.Storages());
  frame->SetStoragesFolder(storages_.Folder());
  int refreshes = 0;
  frame->OnRefresh = [&](TfmeSelectStorages*) { ++refreshes; };
  frame->Fill();
  frame->UpdateControls();
  EXPECT_FALSE(frame->btnAdd->isVisible());
  // Locked (hits), Mail (none), Web (hits).
  frame->btnAll->trigger();
  // In this list 2 is a ticked row and 1 an unticked one. Mail has no hits and stays unticked even
  // when all are asked for, while the locked storage can be picked here, unlike in the chooser.
  EXPECT_EQ(frame->vewStorages->GetItem(0).State, 2);
  EXPECT_EQ(frame->vewStorages->GetItem(1).State, 1);
  EXPECT_EQ(frame->vewStorages->GetItem(2).State, 2);
  frame->btnInvert->trigger();
  // Inverting unticks Locked and Web, and Mail still cannot be ticked, so nothing remains
  // selected.
  EXPECT_FALSE(frame->HasSelection());
  frame->vewStoragesStateClick(1);  // not usable
  EXPECT_FALSE(frame->HasSelection());
  frame->vewStoragesStateClick(2);
  EXPECT_TRUE(frame->HasSelection());
  frame->btnClear->trigger();
  EXPECT_FALSE(frame->HasSelection());
  EXPECT_EQ(frame->vewStorages->Columns()->GetColumn(0)->Footer, "Total: 3");
  // A lower limit only: filling and updating may refresh as well, so the exact number is not
  // fixed.
  EXPECT_GE(refreshes, 5);
  EXPECT_TRUE(view_testing::UnnamedControls(*frame).empty());
  EXPECT_FALSE(view_testing::SaveScreenshot(*frame, "import", "select-storages", QSize(600, 220)).empty());
}

TEST_F(StorageFramesTest, TheNameListChoosesOneAndCancellingNewStorageKeepsTheChoice) {
  TLifePtr<TfmeChooseStorageName> frame = CreateInitialised<TfmeChooseStorageName>();
  frame->SetStorages(&storages_.Storages());
  frame->SetStoragesFolder(storages_.Folder());
  frame->Fill();
  frame->UpdateControls();
  EXPECT_FALSE(frame->btnAll->isVisible());
  // From here on isVisible() can be true for a child, which the check on the add button needs.
  frame->show();
  EXPECT_TRUE(frame->btnAdd->isVisible());
  frame->vewStoragesStateClick(2);
  ASSERT_NE(frame->Chosen(), nullptr);
  // Kept as a string of its own, so the comparison does not depend on the chosen entry still being
  // there after the dialog.
  const std::string chosen = frame->Chosen()->Name();
  PushModalScript([](QDialog& dialog) { dialog.reject(); });
  frame->btnAddClick();
  EXPECT_EQ(frame->Chosen()->Name(), chosen);
  // Cancelling leaves both the choice and the number of entries as they were.
  EXPECT_EQ(frame->Entries().GetSelectedCount(), 1);
  EXPECT_EQ(frame->Entries().Count(), 3);

  // The second script goes the whole way: it types a name into the dialog's own frame and presses
  // OK, so the name passes through the same completion as typed input.
  PushModalScript([&](QDialog& dialog) {
    auto* added = qobject_cast<TdlgNewStorage*>(&dialog);
    ASSERT_NE(added, nullptr);
    QTest::keyClicks(added->fmeNewStorage->edtStorageName, QStringLiteral("Added"));
    EXPECT_FALSE(view_testing::SaveScreenshot(dialog, "import", "new-storage-from-list", QSize(480, 220)).empty());
    added->btnOk->click();
  });
  frame->btnAddClick();
  EXPECT_EQ(frame->Chosen()->Name(), storages_.Folder() + "Added.Storage");
  // Only one name can be chosen, so the added one takes over the choice from the earlier one
  // instead of joining it.
  EXPECT_EQ(frame->Entries().GetSelectedCount(), 1);
  // In this list 1 marks the chosen row, whereas the list with several ticks uses 2. The new entry
  // sits at index 3, behind the three storages.
  EXPECT_EQ(frame->vewStorages->GetItem(3).State, 1);  // the new, last entry
  EXPECT_FALSE(view_testing::SaveScreenshot(*frame, "import", "choose-storage-name", QSize(600, 220)).empty());
}

}  // namespace

namespace {

// The frames inside the running program take its storages, settings and
// batch tasks themselves.
class StorageFramesInProgramTest : public ::testing::Test {
 protected:
  // The temporary home is a member, so it exists before the program starts and is destroyed only
  // after TearDown has ended the program.
  void SetUp() override { app_ = view_testing::StartTestProgram(); }
  void TearDown() override { view_testing::EndTestProgram(app_); }
  TTestHome home_;
  TRef<TTalladorAmbertin> app_;
};

TEST_F(StorageFramesInProgramTest, TheListsOfferTheStoragesFolderAndTheBatchTasksNames) {
  const std::string folder = app_->Settings().Paths().GetMatch("Storages");
  ASSERT_FALSE(folder.empty());
  std::filesystem::create_directories(folder);
  // The name is appended without a separator, which relies on the configured folder ending in a
  // slash.
  TTempFolder::Write(folder + "Filed.Storage", "x");
  auto* tasks = AdvCast<TTasksModule>(app_->Module(TModuleKind::Tasks));
  ASSERT_NE(tasks, nullptr);
  TRef<TBatchTask> task = MakeRef<TBatchTask>();
  // This name exists only in the task and no such file is written, so finding it in the list
  // proves that the tasks were asked as well as the folder.
  task->Check().StorageNames().AddNew(folder + "Tasked.Storage", false);
  // release() hands the task over to the list, so the local reference no longer owns it.
  tasks->Tasks().Add(task.release());

  // No storages or folder are set on the frame here; inside the program it has to find them
  // itself.
  TLifePtr<TfmeSelectStorages> list = CreateInitialised<TfmeSelectStorages>();
  list->SetShowAll(true);
  list->Fill();
  std::vector<std::string> names;
  for (int32_t i = 0; i < list->Entries().Count(); ++i) names.push_back(list->Selection().RowName(i));
  // Each source gives one name: "Filed" comes from the file on disk and "Tasked" from the batch
  // task. Both are shown without folder and extension.
  EXPECT_EQ(names, (std::vector<std::string>{"Filed", "Tasked"}));

  TLifePtr<TfmeChooseStorage> chooser = CreateInitialised<TfmeChooseStorage>();
  EXPECT_EQ(chooser->Chooser().StoragesFolder(), folder);
}

}  // namespace
