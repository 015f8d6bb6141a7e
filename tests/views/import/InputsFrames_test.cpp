#include "views/import/InputsFrames.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <string>
#include <vector>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/modules/InputModules.h"
#include "controls/CheckBoxes.h"
#include "controls/QelColumns.h"
#include "controls/QelImageLists.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/GenericFolders.h"
#include "model/inputs/SQLServers.h"
#include "model/inputs/StreamInputs.h"
#include "model/storage/StorageInputs.h"
#include "model/selection/Metrics.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/ViewTesting.h"
#include "views/import/InputDialogs.h"
#include "views/import/InputImages.h"
#include "views/import/InputRows.h"

namespace {

constexpr auto kYes = TModalResult::Yes;
constexpr auto kNo = TModalResult::No;

// A file at the top and a folder searching subfolders with two files, one
// of them with hits.
struct TInputsFrameFixture {
  TInputsFrameFixture() {
    tree = MakeRef<TInputs>();
    auto* top = new TGenericFile();
    top->SetName("/top.log");
    tree->Add(top);
    folder = new TGenericFolder();
    folder->SetName("/logs/");
    folder->SetRecurse(true);
    tree->Add(folder);
    for (const char* name : {"/logs/a.log", "/logs/b.log"}) {
      auto* file = new TGenericFile();
      file->SetName(name);
      file->SetCount(2048);
      folder->AddInput(file);
    }
    folder->GetInput(0)->SetHits(5);
    frame = CreateInitialised<TfmeInputs>();
    frame->SetMetrics(metrics.get());
    frame->SetInputModule(module.get());
    frame->SetInputs(tree.get());
    frame->UpdateControls();
  }
  std::string RowNames() const {
    std::string names;
    for (int32_t row = 0; row < frame->RowCount(); ++row)
      names += frame->GetInputAt(row)->Name() + ";";
    return names;
  }
  void SelectOnly(std::initializer_list<int32_t> rows) {
    frame->vewInputs->ClearSelection(false);
    for (int32_t row : rows) frame->vewInputs->Select(row);
    frame->vewInputs->SetItemIndex(*rows.begin());
  }

  TRef<TInputs> tree;
  TGenericFolder* folder = nullptr;
  TRef<TMetrics> metrics = MakeRef<TMetrics>();
  TRef<TInputModule> module = MakeRef<TInputModule>();
  TLifePtr<TfmeInputs> frame;
  support_testing::TRecordingUiServices ui;
};

TEST(InputsFrame, RowsColumnsAndExpandStatesFollowTheTree) {
  TInputsFrameFixture f;
  EXPECT_EQ(f.RowNames(), "/top.log;/logs/;/logs/a.log;/logs/b.log;");
  TQelColumns* columns = f.frame->vewInputs->Columns();
  EXPECT_EQ(columns->GetColumn(1)->Header, "Size (MB)");
  EXPECT_EQ(columns->GetColumn(0)->Footer, "Files: 3");
  EXPECT_EQ(columns->SortColumn(), 0);
  TQelItem& folder_row = f.frame->vewInputs->GetItem(1);
  EXPECT_EQ(folder_row.State, kInputStateExpanded);
  EXPECT_EQ(folder_row.Image, 1);
  EXPECT_EQ(folder_row.Color, kInputContainerColor);
  TQelItem& file_row = f.frame->vewInputs->GetItem(2);
  EXPECT_EQ(file_row.Indent, 1);
  EXPECT_EQ(file_row.Captions()->GetString(0), "a.log");
  EXPECT_EQ(file_row.Captions()->GetString(1), "0.00 MB");

  f.frame->vewInputsStateClick(f.frame->vewInputs, 1);
  EXPECT_EQ(f.RowNames(), "/top.log;/logs/;");
  f.frame->vewInputsStateClick(f.frame->vewInputs, 0);  // a file has no state
  EXPECT_EQ(f.frame->RowCount(), 2);
  f.frame->vewInputsStateClick(f.frame->vewInputs, 1);
  EXPECT_EQ(f.frame->RowCount(), 4);

  f.frame->vewInputsColumnClick(f.frame->vewInputs, columns->GetColumn(3));  // hits
  EXPECT_EQ(f.RowNames(), "/top.log;/logs/;/logs/b.log;/logs/a.log;");
  f.frame->vewInputsColumnClick(f.frame->vewInputs, columns->GetColumn(3));
  EXPECT_EQ(f.RowNames(), "/top.log;/logs/;/logs/a.log;/logs/b.log;");

  f.SelectOnly({1});
  EXPECT_TRUE(f.frame->CollapseFocused());
  f.frame->UpdateControls();
  EXPECT_EQ(f.frame->RowCount(), 2);
  EXPECT_TRUE(f.frame->ExpandFocused());
  f.frame->UpdateControls();
  EXPECT_EQ(f.frame->RowCount(), 4);
  f.SelectOnly({0});
  EXPECT_FALSE(f.frame->ExpandFocused());
  EXPECT_FALSE(f.frame->GetInputAt(9));
}

// While a run owns the tree the rows show what they showed when it began,
// whatever the tree does meanwhile; the run's caption goes to the footer;
// its end rebuilds the rows.
TEST(InputsFrame, ARunKeepsTheRowsItBeganWithUntilItEnds) {
  TInputsFrameFixture f;
  f.frame->BeginRun();
  f.folder->GetInput(1)->SetHits(7);
  auto* added = new TGenericFile();
  added->SetName("/added.log");
  f.tree->Add(added);
  f.frame->UpdateControls();
  f.frame->vewInputsStateClick(f.frame->vewInputs, 1);  // no collapse mid-run
  f.frame->ShowRunProgress("Reading input 1 of 3: 12 hits (40%)");
  EXPECT_TRUE(f.frame->Running());
  EXPECT_EQ(f.frame->RowCount(), 4);
  EXPECT_FALSE(f.folder->Collapsed());
  EXPECT_EQ(f.frame->vewInputs->GetItem(3).Captions()->GetString(0), "b.log");
  EXPECT_EQ(f.frame->vewInputs->GetItem(3).Captions()->GetString(3), "0");
  EXPECT_EQ(f.frame->vewInputs->GetItem(1).State, kInputStateExpanded);
  EXPECT_EQ(f.frame->vewInputs->Columns()->GetColumn(0)->Footer,
            "Reading input 1 of 3: 12 hits (40%)");
  f.frame->EndRun();
  EXPECT_FALSE(f.frame->Running());
  EXPECT_EQ(f.frame->RowCount(), 5);
  EXPECT_EQ(f.frame->vewInputs->Columns()->GetColumn(0)->Footer, "Files: 4");
  EXPECT_EQ(f.RowNames(), "/top.log;/logs/;/logs/a.log;/logs/b.log;/added.log;");
  EXPECT_EQ(f.frame->vewInputs->GetItem(3).Captions()->GetString(0), "b.log");
  EXPECT_EQ(f.frame->vewInputs->GetItem(3).Captions()->GetString(3), "7");
}

TEST(InputsFrame, DeleteAsksOnceAndTheFolderQuestionNeverKeepsTheInput) {
  struct TCase {
    const char* what;
    std::vector<int32_t> rows;
    std::vector<TModalResult> answers;
    bool result;
    const char* left;
    size_t questions;
    bool recurse_after;
  };
  const TCase cases[] = {
      {"one input without hits", {0}, {kYes}, true, "/logs/;/logs/a.log;/logs/b.log;", 1, true},
      {"the answer No", {0}, {kNo}, false, "/top.log;/logs/;/logs/a.log;/logs/b.log;", 1, true},
      {"a file of a recursing folder, keep searching",
       {2},
       {kYes, kNo},
       true,
       "/top.log;/logs/;/logs/b.log;",
       2,
       true},
      {"a file of a recursing folder, stop searching",
       {2},
       {kYes, kYes},
       true,
       "/top.log;/logs/;/logs/b.log;",
       2,
       false},
      {"several inputs", {0, 3}, {kYes, kNo}, true, "/logs/;/logs/a.log;", 2, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TInputsFrameFixture f;
    f.frame->vewInputs->ClearSelection(false);
    for (int32_t row : c.rows) f.frame->vewInputs->Select(row);
    f.frame->vewInputs->SetItemIndex(c.rows.front());
    f.ui.answers.assign(c.answers.begin(), c.answers.end());
    f.ui.answer = TModalResult::Cancel;
    EXPECT_EQ(f.frame->Delete(), c.result);
    f.frame->UpdateControls();
    EXPECT_EQ(f.RowNames(), c.left);
    ASSERT_EQ(f.ui.boxes.size(), c.questions);
    const bool long_form = c.rows.size() > 1 || c.rows.front() == 2;
    EXPECT_EQ(f.ui.boxes[0].message.find("This will not erase") != std::string::npos, long_form);
    if (c.questions > 1 && c.rows.front() == 2) {
      EXPECT_NE(f.ui.boxes[1].message.find("Search subfolders for files"), std::string::npos);
    }
    EXPECT_EQ(f.folder->Recurse(), c.recurse_after);
    EXPECT_TRUE(f.frame->vewInputs->ValidRow(f.frame->vewInputs->ItemIndex()));
  }
  TInputsFrameFixture none;
  none.frame->vewInputs->ClearSelection(false);
  EXPECT_FALSE(none.frame->Delete());
  EXPECT_TRUE(none.ui.boxes.empty());
}

TEST(InputsFrame, EditOpensTheDialogTheFactoryNamesAndNothingForOthers) {
  TInputsFrameFixture f;
  f.SelectOnly({2});
  QString title;
  PushModalScript([&title](QDialog& dialog) {
    auto& input = dynamic_cast<TdlgInput&>(dialog);
    title = input.windowTitle();
    input.chkEnabled->setChecked(false);
    input.btnOk->click();
  });
  EXPECT_TRUE(f.frame->EditInput());
  EXPECT_EQ(title, QStringLiteral("File Properties"));
  EXPECT_FALSE(f.frame->GetInputAt(2)->Enabled());

  PushModalScript([](QDialog& dialog) { dynamic_cast<TdlgInput&>(dialog).btnCancel->click(); });
  EXPECT_FALSE(f.frame->EditInput(f.folder));
  EXPECT_EQ(PendingModalScripts(), 0);

  // A database has no entry in the factory: no dialog, no failure.
  TRef<TSqlDatabase> database = MakeRef<TSqlDatabase>();
  EXPECT_FALSE(f.frame->EditInput(database.get()));
}

TEST(InputsFrame, UpdateSearchesTheSelectedFoldersAgainAndClearAllEmpties) {
  support_testing::TTempFolder logs;
  std::ofstream(logs.Path() + "new.log") << "line\n";
  TInputsFrameFixture f;
  f.folder->SetName(logs.Path());
  f.folder->ClearInputs();
  f.folder->SetSearch(true);
  f.frame->UpdateControls();
  f.frame->vewInputs->ClearSelection(false);
  EXPECT_FALSE(f.frame->UpdateSelected());
  f.SelectOnly({1});
  EXPECT_TRUE(f.frame->UpdateSelected());
  EXPECT_EQ(f.folder->GetInputCount(), 1);
  EXPECT_FALSE(f.frame->vewInputs->IsSelected(1));
  EXPECT_TRUE(f.frame->ClearAll());
  EXPECT_FALSE(f.frame->ClearAll());
  f.frame->UpdateControls();
  EXPECT_EQ(f.frame->RowCount(), 0);
  EXPECT_EQ(f.frame->vewInputs->Columns()->GetColumn(0)->Footer, "Files: 0");
  f.frame->SetInputs(nullptr);
  f.frame->UpdateControls();
  EXPECT_EQ(f.frame->vewInputs->Columns()->GetColumn(0)->Footer, "");
}

// Update looks at a selected log as it is now, not as an earlier check of
// the session found it: one moved away since is left out with its reason.
TEST(InputsFrame, UpdateChecksASelectedLogAgain) {
  support_testing::TTempFolder logs;
  logs.Write("top.log", "line\n");
  TInputsFrameFixture f;
  TRef<TStorageInputs> tree = MakeRef<TStorageInputs>();
  TInput& top = *tree->AddFile(logs.File("top.log"));
  f.frame->SetInputs(tree.get());
  f.frame->UpdateControls();
  int32_t row = 0;
  while (row < f.frame->RowCount() && f.frame->GetInputAt(row) != &top) ++row;
  ASSERT_LT(row, f.frame->RowCount());
  f.SelectOnly({row});
  EXPECT_TRUE(f.frame->UpdateSelected());
  EXPECT_TRUE(top.Enabled());
  std::filesystem::remove(logs.File("top.log"));
  f.SelectOnly({row});
  EXPECT_TRUE(f.frame->UpdateSelected());
  EXPECT_FALSE(top.Enabled());
  EXPECT_TRUE(top.FailedCheck());
  f.frame->SetInputs(nullptr);
}

TEST(InputsFrame, ImagesAreDrawnForEveryKindAndState) {
  TInputsFrameFixture f;
  std::unique_ptr<TQelImageList> states = MakeInputStateImages();
  for (int index : {kInputStateCollapsed, kInputStateExpanded}) {
    QImage canvas(16, 16, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    states->Draw(painter, 0, 0, index, true);
    painter.end();
    EXPECT_EQ(canvas.pixelColor(6, 7), QColor(Qt::black)) << "the box's bar";
    EXPECT_EQ(canvas.pixelColor(7, 5) == QColor(Qt::black), index == kInputStateCollapsed);
  }
  std::unique_ptr<TQelImageList> images = MakeInputImages(f.frame->style());
  EXPECT_EQ(images->Count(), 16);
}

TEST(InputsFrame, AFileOnDiskShowsItsTimeAndTheSizeColumnHoldsReadOverTotal) {
  support_testing::TTempFolder root;
  root.Write("access.log", "a log line\n");
  const struct timespec stamp = {1741064767, 0};  // 2025-03-04 05:06:07 UTC
  const struct timespec times[2] = {stamp, stamp};
  ASSERT_EQ(utimensat(AT_FDCWD, root.File("access.log").c_str(), times, 0), 0);
  TRef<TStorageInputs> tree = MakeRef<TStorageInputs>();
  auto* file = AdvCast<TStreamInput>(tree->AddFile(root.File("access.log")));
  ASSERT_NE(file, nullptr);
  // A large log read part way: the longest sizes the column holds.
  file->SetCount(987'654'321'098);
  file->SetIndex(123'456'789'012);
  TRef<TMetrics> metrics = MakeRef<TMetrics>();
  TLifePtr<TfmeInputs> frame = CreateInitialised<TfmeInputs>();
  frame->SetMetrics(metrics.get());
  frame->SetInputs(tree.get());
  frame->SetShowUsed(true);
  frame->UpdateControls();
  frame->resize(720, 240);
  int32_t row = 0;
  while (row < frame->RowCount() && frame->GetInputAt(row) != file) ++row;
  ASSERT_LT(row, frame->RowCount());
  TQelItem& item = frame->vewInputs->GetItem(row);
  const std::string modified = item.Captions()->GetString(2);
  EXPECT_NE(modified.find("2025"), std::string::npos) << modified;
  const std::string size = item.Captions()->GetString(1);
  ASSERT_NE(size.find(" / "), std::string::npos) << size;
  const QFontMetrics metrics_of_view(frame->vewInputs->font());
  for (const std::string& text : {size, frame->vewInputs->Columns()->GetColumn(1)->Footer}) {
    EXPECT_LE(metrics_of_view.horizontalAdvance(QString::fromStdString(text)) + 4,
              frame->vewInputs->Columns()->GetColumn(1)->Width)
        << text;
  }
  EXPECT_FALSE(
      view_testing::SaveScreenshot(*frame, "import", "fmeInputs-file-on-disk", QSize(720, 240))
          .empty());
}

TEST(InputsFrame, IsNamedReachableAndPictured) {
  TInputsFrameFixture f;
  f.folder->GetInput(1)->Issues()->AddException(std::runtime_error("bad line"));
  f.frame->SetShowUsed(true);
  f.frame->UpdateControls();
  EXPECT_EQ(view_testing::UnnamedControls(*f.frame), std::vector<std::string>{});
  const std::vector<std::string> order = view_testing::TabOrder(*f.frame->vewInputs);
  EXPECT_EQ(order.front(), "vewInputs");
  EXPECT_FALSE(
      view_testing::SaveScreenshot(*f.frame, "import", "fmeInputs", QSize(720, 240)).empty());
}

}  // namespace
