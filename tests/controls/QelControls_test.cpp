/*
 * Checks the text of control errors and the repainting of a part of a scroll control.
 */
#include "controls/QelControls.h"

#include <cerrno>

#include <QCoreApplication>
#include <QPaintEvent>
#include <gtest/gtest.h>

namespace {

TEST(QelControls, ErrorNamesTheControlAndMethod) {
  TQelControl control;
  try {
    control.Error("Paint", "no rows");
    FAIL();
  } catch (const EQelControl& error) {
    EXPECT_STREQ(error.what(), "(TQelControl.Paint): no rows");
    EXPECT_EQ(error.Control(), &control);
  }
  // Without a control the class name and its dot are left out.
  EXPECT_STREQ(EQelControl(nullptr, "Paint", "no rows").what(), "(Paint): no rows");
}

TEST(QelControls, EmptyMessageCarriesTheLastSystemError) {
  TQelScrollControl control;
  // Set right before the call, since other library calls may change errno; the empty message then
  // takes the system's text for it.
  errno = ENOENT;
  try {
    control.Error("Open", "");
    FAIL();
  } catch (const EQelControl& error) {
    EXPECT_NE(std::string(error.what()).find("TQelScrollControl.Open"), std::string::npos);
    EXPECT_NE(std::string(error.what()).find("No such file"), std::string::npos) << error.what();
  }
}

TEST(QelControls, InvalidateAreaRepaintsThatArea) {
  // A scroll control paints in its viewport: the area is repainted there.
  class TProbe : public TQelScrollControl {
   public:
    QRegion painted;

   protected:
    void paintEvent(QPaintEvent* event) override { painted += event->region(); }
  };
  TProbe probe;
  probe.resize(200, 100);
  probe.show();
  QCoreApplication::processEvents();
  // Forgets the full paint of the first show, which would cover any area.
  probe.painted = QRegion();
  probe.InvalidateArea(MakeRect(10, 20, 30, 40));
  QCoreApplication::processEvents();
  // QRect takes width and height, so this is the rectangle from 10,20 to 30,40.
  EXPECT_TRUE(probe.painted.contains(QRect(10, 20, 20, 20)));
  EXPECT_FALSE(probe.painted.contains(QPoint(100, 80)));
}

}  // namespace
