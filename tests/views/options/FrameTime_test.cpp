/*
 * Checks the time frame, whose drop-down offers the 24 hours and also takes typed text. Times pass
 * in and out as fractions of a day, 0.5 for noon, and the text is built and read by the current
 * locale. Each test therefore puts a locale scope in force before it creates the frame.
 */
#include "views/options/FrameTime.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include "foundation/support/Locales.h"
#include "foundation/widgets/QtStrings.h"
#include "tests/views/ViewTesting.h"

namespace {

TLocale TwentyFourHourLocale() {
  TLocale locale;
  locale.long_time_format = "hh:nn:ss";
  locale.short_time_format = "hh:nn";
  return locale;
}

std::vector<std::string> Items(const QComboBox& combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo.count(); ++i) items.push_back(ToStdString(combo.itemText(i)));
  return items;
}

TEST(FrameTime, ListsTheHoursInTheLocalesLongTimeFormatAndStartsAtNoon) {
  struct Case {
    TLocale locale;
    std::string first, thirteenth, last;
  } cases[] = {
      {TwentyFourHourLocale(), "00:00:00", "12:00:00", "23:00:00"},
      {TLocale(), "12:00:00 AM", "12:00:00 PM", "11:00:00 PM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.long_time_format);
    TLocaleScope scope(c.locale);
    auto frame = CreateInitialised<TfmeTime>();
    const std::vector<std::string> items = Items(*frame->cboTime);
    ASSERT_EQ(items.size(), 24u);
    EXPECT_EQ(items[0], c.first);
    EXPECT_EQ(items[12], c.thirteenth);
    EXPECT_EQ(items[23], c.last);
    EXPECT_EQ(frame->cboTime->maxVisibleItems(), 12);
    // Both locales start with this text, although row 12 of the second list reads "12:00:00 PM";
    // it still reads back as noon.
    EXPECT_EQ(frame->cboTime->currentText(), QStringLiteral("12:00:00"));
    EXPECT_TRUE(frame->IsValid());
    EXPECT_DOUBLE_EQ(frame->GetTime(), 0.5);
  }
}

TEST(FrameTime, ReadsTypedTimesAndKeepsOnlyTheTimeOfADateTime) {
  TLocaleScope scope(TwentyFourHourLocale());
  auto frame = CreateInitialised<TfmeTime>();
  // 18:30 is 18.5 of 24 hours; "8.15", with a dot for the colon, is 495 of 1440 minutes. A text
  // may follow another format than the locale's, as "6:00 PM" does here.
  struct Case {
    std::string text;
    bool valid;
    double fraction;  // of a day, when valid
  } cases[] = {
      {"18:30", true, 18.5 / 24}, {"8.15", true, (8 * 60 + 15) / 1440.0},
      {"6:00 PM", true, 0.75},    {"0:00:00", true, 0.0},
      {"", false, 0},             {"noon", false, 0},
      {"12:xx", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    frame->cboTime->setEditText(ToQString(c.text));
    EXPECT_EQ(frame->IsValid(), c.valid);
    if (c.valid) {
      EXPECT_NEAR(frame->GetTime(), c.fraction, 1e-9);
    } else {
      // There is no fallback time: an empty or unreadable text throws, so callers ask IsValid
      // first.
      EXPECT_THROW(frame->GetTime(), EDateTime);
    }
  }
  // A date-time shows its time only, in the long time format.
  frame->SetTime(46000 + 0.75);
  EXPECT_EQ(frame->cboTime->currentText(), QStringLiteral("18:00:00"));
  EXPECT_DOUBLE_EQ(frame->GetTime(), 0.75);
  // The day part is dropped and the fraction counts forward even in a negative date-time: -3.25 is
  // 06:00, not 18:00.
  frame->SetTime(-3.25);
  EXPECT_EQ(frame->cboTime->currentText(), QStringLiteral("06:00:00"));
}

TEST(FrameTime, IsReachedByKeyboardNamedAndPictured) {
  TLocaleScope scope(TwentyFourHourLocale());
  view_testing::UseScreenshotFont();
  auto frame = CreateInitialised<TfmeTime>();
  frame->resize(160, 30);
  EXPECT_EQ(view_testing::UnnamedControls(*frame), std::vector<std::string>{});
  EXPECT_EQ(view_testing::TabOrder(*frame), std::vector<std::string>{"cboTime"});
  // Arrow keys walk the hours from the one shown.
  frame->SetTime(0.25);
  // Row 6 is 06:00, the time just set, so Down has to land on row 7.
  frame->cboTime->setCurrentIndex(6);
  QTest::keyClick(frame->cboTime, Qt::Key_Down);
  EXPECT_EQ(frame->cboTime->currentText(), QStringLiteral("07:00:00"));
  EXPECT_NEAR(frame->GetTime(), 7.0 / 24, 1e-9);
  EXPECT_FALSE(view_testing::SaveScreenshot(*frame, "options", "time-frame", QSize(160, 30)).empty());
}

}  // namespace
