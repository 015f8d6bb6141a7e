/*
 * Checks how the lists of storages offered to the user are filled, marked and changed. The fixture
 * makes two open storages, one with hits and one without, and gives their list and a temporary
 * folder to a selection before each test. Filling merges the open storages with the entries
 * already present; with ShowAll it also draws on the folder's files and on names found in tasks.
 * The tests then pick rows by index and compare one text of row names and states, so order and
 * marks are checked together. The single-choice variant goes through the same text.
 */
#include "views/import/StorageSelections.h"

#include <gtest/gtest.h>

#include "app/tasks/BatchTasks.h"
#include "app/tasks/TaskItems.h"
#include "model/storage/StorageNames.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/ReportTasks.h"
#include "tests/views/import/ImportViewTesting.h"

namespace {

using import_view_testing::TTestStorages;

// Gives "name:state;" per row. In a plain selection 0 is unselected, 1 unusable and 2 selected; in
// the name choice 1 marks the chosen row, so the same digit reads differently there.
std::string Rows(const TStorageSelection& selection) {
  std::string rows;
  for (int32_t i = 0; i < selection.Count(); ++i) {
    rows += selection.RowName(i) + ":" + std::to_string(selection.RowState(i)) + ";";
  }
  return rows;
}

class StorageSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    full_ = storages_.Make("Full", 5);
    empty_ = storages_.Make("Empty", 0);
    selection_.SetStorages(&storages_.Storages());
    selection_.SetStoragesFolder(storages_.Folder());
  }
  // Declared before selection_, which receives its address, so it is destroyed after it.
  TTestStorages storages_;
  TStorage* full_ = nullptr;
  TStorage* empty_ = nullptr;
  TStorageSelection selection_;
};

TEST_F(StorageSelectionTest, OnlyOpenStoragesWithHitsAreUsableForReading) {
  selection_.Fill();
  EXPECT_EQ(Rows(selection_), "Empty:1;Full:0;");
  EXPECT_FALSE(selection_.IsUsable(0));
  EXPECT_EQ(selection_.RowImage(0), 1);
  EXPECT_FALSE(selection_.Toggle(0));
  // There are two rows, so 7 is out of range: the call reports no change instead of failing.
  EXPECT_FALSE(selection_.Toggle(7));
  EXPECT_TRUE(selection_.Toggle(1));
  EXPECT_EQ(Rows(selection_), "Empty:1;Full:2;");
  EXPECT_TRUE(selection_.HasSelection());
  EXPECT_TRUE(selection_.Toggle(1));
  EXPECT_FALSE(selection_.HasSelection());

  selection_.SelectAll();
  EXPECT_EQ(Rows(selection_), "Empty:1;Full:2;");
  selection_.Invert();
  EXPECT_EQ(Rows(selection_), "Empty:1;Full:0;");
  // This second inversion selects "Full" again, so that ClearSelection has something to clear.
  selection_.Invert();
  selection_.ClearSelection();
  EXPECT_FALSE(selection_.HasSelection());
  // For writing every entry may be picked.
  selection_.ForWrite = true;
  selection_.SelectAll();
  EXPECT_EQ(Rows(selection_), "Empty:2;Full:2;");
  selection_.Invert();
  EXPECT_EQ(Rows(selection_), "Empty:0;Full:0;");
}

TEST_F(StorageSelectionTest, FillingUnselectsUnusableEntriesAndAddsNothingTwice) {
  selection_.Entries().AddSelect(empty_->Path(), false, true);
  selection_.Entries().AddSelect(full_->Path(), false, true);
  selection_.Fill();
  // A repeated fill must neither duplicate rows nor select "Empty" again after the first one
  // unselected it.
  selection_.Fill();
  EXPECT_EQ(Rows(selection_), "Full:2;Empty:1;");  // selected first
}

// A task may name an open storage by its file name, without its extension
// or in another case: filling does not list that storage a second time.
TEST_F(StorageSelectionTest, FillingAddsNoOpenStorageThatAnEntryNamesAnotherWay) {
  struct TCase {
    std::string name;
    bool prefix_date;
    std::string rows;
  };
  // The row keeps the entry's own spelling: "full.storage" shows as "full", and no second row
  // "Full" appears beside it.
  const TCase cases[] = {
      {"Full", false, "Full:2;Empty:1;"},
      {"full.storage", false, "full:2;Empty:1;"},
      {storages_.Folder() + "FULL.STORAGE", false, "FULL:2;Empty:1;"},
      // A dated name is another storage each day.
      {"Full", true, "[date] Full:1;Empty:1;Full:0;"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name + (c.prefix_date ? " dated" : ""));
    TStorageSelection selection;
    selection.SetStorages(&storages_.Storages());
    selection.SetStoragesFolder(storages_.Folder());
    selection.AddSelected(c.name, c.prefix_date);
    selection.Fill();
    EXPECT_EQ(Rows(selection), c.rows);
  }
}

TEST_F(StorageSelectionTest, ShowAllAddsTheFolderFilesAndEveryTasksNamesWithDashes) {
  TTempFolder::Write(storages_.Folder() + "Closed.storage", "x");
  TTempFolder::Write(storages_.Folder() + "notes.txt", "x");
  TTempFolder::Write(storages_.Folder() + ".~split-12-3.storage", "x");  // a split's working file
  TRef<TBatchTasks> tasks = MakeRef<TBatchTasks>();
  TRef<TBatchTask> task = MakeRef<TBatchTask>();
  TRef<TTaskImportIntoNewStorage> import = MakeRef<TTaskImportIntoNewStorage>();
  import->StorageName().SetName(storages_.Folder() + "Monthly %m");
  import->StorageName().SetPrefixDate(true);
  task->ImportIntoNewStorages().Add(import.release());
  task->Check().StorageNames().AddNew(storages_.Folder() + "Checked.Storage", false);
  task->Reload().StorageNames().AddNew(full_->Path(), false);  // open already
  TRef<TReportTask> report = MakeRef<TReportTask>();
  report->StorageNames().AddNew(storages_.Folder() + "Reported <1>.Storage", false);
  task->Reports().Add(report.release());
  tasks->Add(task.release());
  // This task is not added to the list of tasks, so "Split" can reach the rows through SetTask
  // alone.
  TRef<TBatchTask> edited = MakeRef<TBatchTask>();
  TRef<TTaskSplitStorage> split = MakeRef<TTaskSplitStorage>();
  split->StorageName().SetName(storages_.Folder() + "Split.Storage");
  edited->SplitStorages().Add(split.release());

  selection_.SetTasks(tasks.get());
  selection_.SetTask(edited.get());
  selection_.ShowAll = true;
  selection_.Fill();
  // Row names come out escaped for HTML, hence "&lt;1&gt;" for "<1>". The text file and the
  // split's working file are left out.
  EXPECT_EQ(Rows(selection_),
            "[date] Monthly %m:0;Checked:0;Closed:0;Empty:0;Full:0;Reported &lt;1&gt;:0;Split:0;");
  for (int32_t i = 0; i < selection_.Count(); ++i) {
    const TStorageFigures figures = selection_.RowFigures(i);
    const bool open = selection_.RowName(i) == "Empty" || selection_.RowName(i) == "Full";
    EXPECT_EQ(figures.hits == "-", !open) << selection_.RowName(i);
    EXPECT_EQ(figures.size == "-" && figures.logs == "-", !open) << selection_.RowName(i);
  }
  // Row 4 is "Full", counting from 0 in the order expected above.
  EXPECT_EQ(selection_.RowFigures(4).hits, FiguresOfStorage(*full_, nullptr).hits);
  EXPECT_NE(selection_.RowFigures(4).logs.find(" / "), std::string::npos);
}

TEST_F(StorageSelectionTest, TheNameChoiceKeepsOneChosenEntryAndAddingChoosesTheNewName) {
  TStorageNameChoice choice;
  choice.SetStorages(&storages_.Storages());
  choice.SetStoragesFolder(storages_.Folder());
  choice.Fill();
  EXPECT_EQ(Rows(choice), "Empty:0;Full:0;");
  choice.Choose(1);
  EXPECT_EQ(choice.Chosen()->Name(), full_->Path());
  choice.Choose(0);
  EXPECT_EQ(Rows(choice), "Empty:1;Full:0;");
  choice.Choose(9);  // nothing
  EXPECT_EQ(choice.Chosen()->Name(), empty_->Path());
  // Filling again keeps the choice made before it.
  choice.Fill();
  EXPECT_EQ(Rows(choice), "Empty:1;Full:0;");
  choice.AddChosen(storages_.Folder() + "Added.Storage", false);
  EXPECT_EQ(choice.Chosen()->Name(), storages_.Folder() + "Added.Storage");
  EXPECT_EQ(choice.Entries().GetSelectedCount(), 1);
  TRef<TStorageNames> names = MakeRef<TStorageNames>();
  names->AddNew("Other", false);
  // Assigning replaces the entries, the chosen one included, so nothing is chosen afterwards.
  choice.Assign(*names);
  EXPECT_EQ(choice.Chosen(), nullptr);
  EXPECT_EQ(Rows(choice), "Other:0;");
}

}  // namespace
