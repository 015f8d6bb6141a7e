/*
 * Works the twin clock widget with mouse and keyboard and checks the ranges it stores, its marker,
 * its labels and its painted ring. A left drag or Shift with arrows adds a range; a right drag, or
 * Ctrl held as well, takes one out. While a selection is open the clock reports adding or
 * removing, and the range changes when the button or the Shift key is released. Mouse positions
 * are worked out from the clock's current geometry.
 */
#include "controls/TwinClocks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr double H = 1.0 / 24.0;

// One key event as the platform sends it: QTest's clicks with modifiers
// also press and release the modifier keys.
void Key(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers) {
  // sendEvent delivers the event before it returns and does not take ownership, so an event on the
  // stack will do.
  QKeyEvent event(type, key, modifiers);
  QApplication::sendEvent(widget, &event);
}

void Click(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
  Key(widget, QEvent::KeyPress, key, modifiers);
  Key(widget, QEvent::KeyRelease, key, modifiers);
}

// A point halfway between centre and rim, in the direction of the given time. Its whole-pixel
// coordinates cost some accuracy.
QPoint At(const TTwinClock& clock, double time) {
  const TPoint p = clock.Geometry().PointAt(time, clock.Geometry().radius / 2);
  return QPoint(p.x, p.y);
}

TEST(TwinClocks, LeftDragAddsAndRightDragRemoves) {
  TTwinClock clock;
  clock.show();
  int changes = 0;
  clock.OnChange = [&](TTwinClock*) { ++changes; };
  QTest::mousePress(&clock, Qt::LeftButton, {}, At(clock, 1 * H));
  EXPECT_TRUE(clock.Adding());
  QTest::mouseMove(&clock, At(clock, 4 * H));
  QTest::mouseRelease(&clock, Qt::LeftButton, {}, At(clock, 4 * H));
  ASSERT_EQ(clock.GetRangeCount(), 1);
  double start = 0;
  double end = 0;
  clock.GetRange(0, start, end);
  // Without snapping, the pixel position decides the time, so the test allows 1e-3 of a day, about
  // a minute and a half.
  EXPECT_NEAR(start, 1 * H, 1e-3);
  EXPECT_NEAR(end, 4 * H, 1e-3);
  // One finished drag reports one change; the press and the move report none.
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(clock.Adding());

  clock.Snap = true;
  clock.SnapTo = H;
  QTest::mousePress(&clock, Qt::RightButton, {}, At(clock, 2 * H));
  EXPECT_TRUE(clock.Removing());
  QTest::mouseMove(&clock, At(clock, 3 * H));
  QTest::mouseRelease(&clock, Qt::RightButton, {}, At(clock, 3 * H));
  // Taking 2:00 to 3:00 out of roughly 1:00 to 4:00 leaves a piece on either side.
  ASSERT_EQ(clock.GetRangeCount(), 2);
  clock.GetRange(1, start, end);
  // Snapping gives the whole hour itself, so the tolerance can be far tighter than for the free
  // drag above.
  EXPECT_NEAR(start, 3 * H, 1e-9);
  EXPECT_EQ(changes, 2);
}

TEST(TwinClocks, ShiftArrowsSelectFromTheMarker) {
  TTwinClock clock;
  clock.show();
  clock.setFocus();
  int changes = 0;
  clock.OnChange = [&](TTwinClock*) { ++changes; };
  // With the settings untouched an arrow moves the marker by one minute, and from midnight it
  // wraps to the end of the day.
  QTest::keyClick(&clock, Qt::Key_Left);
  EXPECT_NEAR(clock.Marker(), 1439.0 / 1440, 1e-12);  // 23:59
  QTest::keyClick(&clock, Qt::Key_Right);
  EXPECT_EQ(clock.Marker(), 0.0);

  // Arrow steps now follow SnapTo: Right and Up each add an hour, taking the marker from 8:00 to
  // 10:00.
  clock.SnapTo = H;
  clock.SetMarker(8 * H);
  Key(&clock, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  Click(&clock, Qt::Key_Right, Qt::ShiftModifier);
  Click(&clock, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_TRUE(clock.Adding());
  // Releasing Shift stores the range. Both arrow steps together count as a single change.
  Key(&clock, QEvent::KeyRelease, Qt::Key_Shift, {});
  ASSERT_EQ(clock.GetRangeCount(), 1);
  double start = 0;
  double end = 0;
  clock.GetRange(0, start, end);
  EXPECT_NEAR(start, 8 * H, 1e-12);
  EXPECT_NEAR(end, 10 * H, 1e-12);
  EXPECT_EQ(changes, 1);

  // With Ctrl the selection is taken out again.
  Key(&clock, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  // The marker still stands at 10:00, so one step left marks 9:00 to 10:00 and the stored range
  // shrinks to 8:00 to 9:00.
  Click(&clock, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_TRUE(clock.Removing());
  Key(&clock, QEvent::KeyRelease, Qt::Key_Shift, {});
  clock.GetRange(0, start, end);
  EXPECT_NEAR(end, 9 * H, 1e-12);
}

TEST(TwinClocks, HourLabels) {
  struct Case {
    TClockFmt format;
    int32_t hour;
    const char* label;
  };
  // Only the first element names its type, which is enough to fix the type of the whole list.
  // Hours 0 and 12 both show as 12, and 15 becomes 15 - 12 = 3.
  for (const Case& c : {Case{TClockFmt::cf24, 0, "0"}, {TClockFmt::cf24, 23, "23"},
                        {TClockFmt::cfampm, 0, "12 am"}, {TClockFmt::cfampm, 9, "9 am"},
                        {TClockFmt::cfampm, 12, "12 pm"}, {TClockFmt::cfampm, 15, "3 pm"},
                        {TClockFmt::cfNone, 5, ""}}) {
    EXPECT_EQ(ClockHourLabel(c.format, c.hour), c.label) << c.hour;
  }
}

TEST(TwinClocks, PaintsEveryFormatWithoutFailing) {
  TTwinClock clock;
  clock.SetTitleVisible(true);
  clock.SetTitleAM("AM");
  clock.SetTitlePM("PM");
  clock.SetControl3D(true);
  clock.AddRange(9 * H, 14 * H);
  QImage face(16, 16, QImage::Format_RGB32);
  face.fill(Qt::white);
  clock.SetAMImage(face);
  for (TClockFmt format : {TClockFmt::cfNone, TClockFmt::cf24, TClockFmt::cfampm}) {
    clock.SetClockFormat(format);
    const QImage shot = clock.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The selected ring spans noon: filled at 10:30 on the left face and
    // at 13:00 on the right one, not at 15:00.
    const TClockGeometry g = clock.Geometry();
    // Midway between the two radii, so a pixel of slack on either side still hits the ring.
    const int32_t ring = (g.radius + g.inner_radius) / 2;
    for (const double time : {10.5 * H, 13 * H, 15 * H}) {
      const TPoint p = g.PointAt(time, ring);
      // Comparing two truth values covers both directions: the first two times must have the
      // selection colour and 15:00 must not.
      EXPECT_EQ(shot.pixelColor(p.x, p.y) == QColor(0x80, 0, 0), time < 14 * H) << time * 24;
    }
  }
}

}  // namespace
