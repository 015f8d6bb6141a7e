// The times frame and the "Times" dialog on the offscreen platform: ranges
// added, edited and deleted through the dialog, drawn on the clock with the
// mouse and the keys, and the dialog's refusal of a range it cannot take.

#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include "controls/LifeCycles.h"
#include "controls/QelView.h"
#include "controls/TwinClocks.h"
#include "foundation/collections/AdvSets.h"
#include "foundation/support/Locales.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/selection/ValueFilters.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/ViewTesting.h"
#include "views/filters/DialogTimes.h"
#include "views/filters/FrameTimes.h"
#include "views/options/FrameTime.h"

namespace {

// The times frame with the dialog's answers scripted.
class TScriptedTimes final : public TfmeTimes {
 public:
  using TfmeTimes::TfmeTimes;
  std::vector<std::pair<int64_t, int64_t>> answers;
  std::vector<std::pair<int64_t, int64_t>> shown;

 protected:
  bool ExecuteTimesDialog(int64_t& from, int64_t& to) override {
    shown.emplace_back(from, to);
    if (answers.empty()) return false;
    from = answers.front().first;
    to = answers.front().second;
    answers.erase(answers.begin());
    return true;
  }
};

std::vector<std::string> Rows(TfmeTimes& frame) {
  std::vector<std::string> rows;
  for (int32_t row = 0; row < frame.hvTimes->ItemCount(); ++row)
    rows.push_back(frame.hvTimes->GetItem(row).Captions()->GetString(0));
  return rows;
}

TEST(TimesFrame, ButtonsMouseAndKeysEditTheRanges) {
  TLocaleScope locale{TLocale{}};
  view_testing::UseScreenshotFont();
  auto frame = CreateInitialised<TScriptedTimes>();
  frame->resize(560, 300);
  frame->show();
  EXPECT_EQ(frame->tcTimes->ClockFormat(), TClockFmt::cf24);
  EXPECT_TRUE(frame->tcTimes->Snap);
  // Add twice; the second answer is cancelled.
  frame->answers = {{32400000, 43200000}};
  QTest::mouseClick(frame->tbTimes->widgetForAction(frame->btnAdd), Qt::LeftButton);
  QTest::mouseClick(frame->tbTimes->widgetForAction(frame->btnAdd), Qt::LeftButton);
  EXPECT_EQ(Rows(*frame), std::vector<std::string>{"09:00 - 12:00"});
  EXPECT_EQ(frame->tcTimes->GetRangeCount(), 1);
  // Edit shows the focused range and replaces it.
  frame->hvTimes->SetItemIndex(0);
  frame->answers = {{46800000, 61200000}};
  QTest::mouseClick(frame->tbTimes->widgetForAction(frame->btnEdit), Qt::LeftButton);
  EXPECT_EQ(frame->shown.back(), std::make_pair(int64_t{32400000}, int64_t{43200000}));
  EXPECT_EQ(Rows(*frame), std::vector<std::string>{"13:00 - 17:00"});
  EXPECT_TRUE(frame->IsValid());

  // Drawing with the keys from 9:00: Shift and eight quarter-hour steps.
  frame->tcTimes->setFocus();
  frame->tcTimes->SetMarker(0.375);
  QTest::keyPress(frame->tcTimes, Qt::Key_Shift, Qt::ShiftModifier);
  for (int i = 0; i < 8; ++i) QTest::keyClick(frame->tcTimes, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyRelease(frame->tcTimes, Qt::Key_Shift);
  EXPECT_EQ(Rows(*frame), (std::vector<std::string>{"09:00 - 11:00", "13:00 - 17:00"}));

  // Drawing with the mouse replaces the list by the clock's ranges.
  const TClockGeometry g = frame->tcTimes->Geometry();
  const TPoint from = g.PointAt(0.75, g.radius * 0.8);
  const TPoint to = g.PointAt(0.875, g.radius * 0.8);
  QTest::mousePress(frame->tcTimes, Qt::LeftButton, {}, QPoint(from.x, from.y));
  QMouseEvent move(QEvent::MouseMove, QPointF(to.x, to.y),
                   frame->tcTimes->mapToGlobal(QPointF(to.x, to.y)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(frame->tcTimes, &move);
  EXPECT_NEAR(frame->tcTimes->Marker(), 0.875, 1.0 / 96);
  QTest::mouseRelease(frame->tcTimes, Qt::LeftButton, {}, QPoint(to.x, to.y));
  EXPECT_EQ(Rows(*frame),
            (std::vector<std::string>{"09:00 - 11:00", "13:00 - 17:00", "18:00 - 21:00"}));
  EXPECT_EQ(frame->Filter().Sets().GetRange(2).Finish, 75600000);
  EXPECT_FALSE(
      view_testing::SaveScreenshot(*frame, "filters", "TimesClock", QSize(560, 300)).empty());
  EXPECT_EQ(view_testing::UnnamedControls(*frame), std::vector<std::string>{});

  // Delete the focused range, then clear all.
  frame->hvTimes->SetItemIndex(0);
  QTest::mouseClick(frame->tbTimes->widgetForAction(frame->btnDelete), Qt::LeftButton);
  EXPECT_EQ(Rows(*frame), (std::vector<std::string>{"13:00 - 17:00", "18:00 - 21:00"}));
  QTest::mouseClick(frame->tbTimes->widgetForAction(frame->btnClear), Qt::LeftButton);
  EXPECT_FALSE(frame->IsValid());
  EXPECT_EQ(frame->tcTimes->GetRangeCount(), 0);
}

// "Add" through the real dialog: a reversed range is refused with the
// message and the dialog stays open; "18:00 to 00:00" runs to midnight;
// Cancel adds nothing.
TEST(TimesDialog, RefusesAReversedRangeAndEndsAtMidnight) {
  TLocaleScope locale{TLocale{}};
  view_testing::UseScreenshotFont();
  support_testing::TRecordingUiServices ui;
  auto frame = CreateInitialised<TfmeTimes>();
  frame->show();
  bool stayed_open = false;
  PushModalScript([&](QDialog& window) {
    auto& dialog = dynamic_cast<TdlgTimes&>(window);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Times"));
    EXPECT_EQ(dialog.Scale, 86400000);
    dialog.fmeFrom->SetTime(0.75);
    dialog.fmeTo->SetTime(0.25);
    QTest::mouseClick(dialog.btnOk, Qt::LeftButton);
    stayed_open = dialog.isVisible();
    dialog.fmeTo->SetTime(0.0);
    EXPECT_EQ(view_testing::UnnamedControls(dialog), std::vector<std::string>{});
    EXPECT_FALSE(
        view_testing::SaveScreenshot(dialog, "filters", "TimesDialog", QSize(360, 120)).empty());
    QTest::mouseClick(dialog.btnOk, Qt::LeftButton);
  });
  QTest::mouseClick(frame->tbTimes->widgetForAction(frame->btnAdd), Qt::LeftButton);
  EXPECT_TRUE(stayed_open);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].message, "The time range specified is not valid.");
  ASSERT_EQ(frame->Filter().Sets().Count(), 1);
  EXPECT_EQ(frame->Filter().Sets().GetRange(0).Start, 64800000);
  EXPECT_EQ(frame->Filter().Sets().GetRange(0).Finish, 86400000);
  EXPECT_EQ(Rows(*frame), std::vector<std::string>{"18:00 - 00:00"});

  // Edit shows the range's times; Escape cancels and changes nothing.
  frame->hvTimes->SetItemIndex(0);
  PushModalScript([&](QDialog& window) {
    auto& dialog = dynamic_cast<TdlgTimes&>(window);
    EXPECT_EQ(dialog.GetFrom(), 64800000);
    EXPECT_EQ(dialog.GetTo(), 86400000);
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  frame->hvTimesDblClick();
  EXPECT_EQ(PendingModalScripts(), 0);
  EXPECT_EQ(frame->Filter().Sets().Count(), 1);
  EXPECT_EQ(ui.boxes.size(), 1u);
}

}  // namespace
