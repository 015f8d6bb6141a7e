/*
 * Runs the dialog for choosing stored days over two in-memory storages, with queued scripts
 * playing the user once Execute shows the window. The first run presses OK with nothing selected,
 * then selects everything and accepts; the second clears the selection and cancels. Both runs
 * share one dialog and one recorder of message boxes, so the later checks build on what the first
 * run left.
 */
#include "views/storages/PeriodsDialogs.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

#include "controls/LifeCycles.h"
#include "controls/QelView.h"
#include "foundation/collections/AdvSets.h"
#include "foundation/support/AdvDates.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/inputs/Periods.h"
#include "model/storage/Storages.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/ViewTesting.h"
#include "views/filters/FrameSelectPeriods.h"

namespace {

int32_t PeriodsDay(int year, int month, int day) {
  return static_cast<int32_t>(DateEncode(year, month, day));
}

TEST(PeriodsDialog, OkNeedsAChosenDayAndHandsTheDaysBack) {
  view_testing::UseScreenshotFont();
  // Records the message boxes, so that the refusal of OK can be read from ui.boxes after the
  // dialog has closed.
  support_testing::TRecordingUiServices ui;
  std::vector<TRef<TStorage>> storages{MakeRef<TStorage>(), MakeRef<TStorage>()};
  for (int day = 1; day <= 5; ++day) {
    storages[0]->Periods()->AddSize(PeriodsDay(2026, 11, day), 1048576 * day);
  }
  storages[1]->Periods()->AddSize(PeriodsDay(2026, 12, 1), 2097152);
  auto dialog = CreateInitialised<TdlgPeriods>();
  for (const auto& storage : storages) dialog->AddStorage(storage.get());
  // Queued before Execute, which returns when the dialog closes. Five November days and one
  // December day make the six rows.
  PushModalScript([&](QDialog& shown) {
    EXPECT_EQ(dialog->fmePeriods->vewPeriods->ItemCount(), 6);
    dialog->btnOk->click();
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(view_testing::UnnamedControls(shown), std::vector<std::string>{});
    dialog->fmePeriods->vewPeriods->setFocus();
    dialog->fmePeriods->SelectAll();
    view_testing::SaveScreenshot(shown, "storages", "delete-data", QSize(420, 420));
    dialog->btnOk->click();
  });
  EXPECT_TRUE(dialog->Execute());
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].message, "You need to select the periods you want to delete.");
  TRef<TAdvSet> days = MakeRef<TAdvSet>();
  dialog->SelectedDays(*days);
  for (int day = 1; day <= 5; ++day) EXPECT_TRUE(days->Contains(PeriodsDay(2026, 11, day)));
  EXPECT_TRUE(days->Contains(PeriodsDay(2026, 12, 1)));
  // A day that neither storage holds stays out of the set, although its month was selected.
  EXPECT_FALSE(days->Contains(PeriodsDay(2026, 12, 2)));
  // Cancel needs no day.
  PushModalScript([&](QDialog&) {
    dialog->fmePeriods->ClearSelection();
    dialog->btnCancel->click();
  });
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(ui.boxes.size(), 1u);
}

}  // namespace
