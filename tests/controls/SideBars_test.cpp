/*
 * Drives a side bar widget with simulated mouse input and checks which events it raises. The
 * fixture builds three bands of six buttons, and every handler appends a line to one shared log,
 * so a test can check both which handlers ran and in what order. Click points are computed from
 * the bar's current layout, not fixed in advance. The last test needs no widget and copies a band
 * collection directly.
 */
#include "controls/SideBars.h"

#include <string>

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct SideBarFixture : testing::Test {
  SideBarFixture() {
    bar.resize(64, 400);
    for (const char* name : {"Logs", "Reports", "Tools"}) {
      TQelSideBarBand* band = bar.Bands().Add();
      band->Name = name;
      band->OnActivate = [this](TQelSideBarBand* b) { log += "activate " + b->Name + "\n"; };
      for (int i = 0; i < 6; ++i) {
        TQelSideBarButton* button = band->Buttons.Add();
        button->Name = std::string(name) + std::to_string(i);
        button->OnClick = [this](TQelSideBarButton* b) { log += "click " + b->Name + "\n"; };
      }
    }
    bar.OnBandActivate = [this](TQelSideBar*, int32_t band) {
      log += "band " + std::to_string(band) + "\n";
    };
    bar.OnButtonClick = [this](TQelSideBar*, int32_t band, int32_t button) {
      log += "button " + std::to_string(band) + "." + std::to_string(button) + "\n";
    };
    bar.OnButtonHover = [this](TQelSideBar*, int32_t band, int32_t button) {
      log += "hover " + std::to_string(band) + "." + std::to_string(button) + "\n";
    };
    bar.show();
  }
  // Asks the layout at each call, so the point follows titles that move when another band opens.
  // The same holds for Button, whose index counts from the band's first button, not the first
  // visible one.
  QPoint Title(int32_t band) const {
    const TRect r = bar.Layout().BandRect(band);
    return QPoint(10, (r.top + r.bottom) / 2);
  }
  QPoint Button(int32_t index) const {
    return QPoint(bar.Layout().IconLeft() + 10, bar.Layout().ButtonTop(index) + 10);
  }

  TQelSideBar bar;
  std::string log;
};

TEST_F(SideBarFixture, ClicksOpenBandsAndRunButtons) {
  QTest::mouseClick(&bar, Qt::LeftButton, {}, Title(1));
  EXPECT_EQ(bar.ActiveBand(), 1);
  QTest::mouseClick(&bar, Qt::LeftButton, {}, Button(1));
  // The item's own handler runs before the bar's, for bands and buttons alike. Comparing the whole
  // string also rules out hover lines, as these clicks are sent without a mouse move.
  EXPECT_EQ(log, "activate Reports\nband 1\nclick Reports1\nbutton 1.1\n");
  log.clear();
  // Press on one title (or button), release on another: nothing.
  QTest::mousePress(&bar, Qt::LeftButton, {}, Title(0));
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, Title(2));
  QTest::mousePress(&bar, Qt::LeftButton, {}, Button(0));
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, Button(1));
  EXPECT_EQ(bar.ActiveBand(), 1);
  EXPECT_EQ(log, "");
}

TEST_F(SideBarFixture, DisabledButtonHoversButDoesNotClick) {
  bar.Bands().GetItem(0)->Buttons.GetItem(0)->Enabled = false;
  QTest::mouseMove(&bar, Button(0));
  EXPECT_EQ(bar.HotButton(), 0);
  QTest::mouseClick(&bar, Qt::LeftButton, {}, Button(0));
  // "click" would come from the button's handler and "button" from the bar's, so both routes must
  // stay silent while the hover line is still logged.
  EXPECT_EQ(log.find("click"), std::string::npos);
  EXPECT_EQ(log.find("button"), std::string::npos);
  EXPECT_NE(log.find("hover 0.0"), std::string::npos);
}

TEST_F(SideBarFixture, ArrowsScrollUntilTheLastButtonShows) {
  ASSERT_TRUE(bar.Layout().ShowsDown());
  const TRect down = bar.Layout().DownHitBox();
  const QPoint at((down.left + down.right) / 2, (down.top + down.bottom) / 2);
  // Six buttons need at most five steps, so ten clicks also press on after the end is reached,
  // where the scroll position must stay put.
  for (int i = 0; i < 10; ++i) QTest::mouseClick(&bar, Qt::LeftButton, {}, at);
  const TSideBarLayout layout = bar.Layout();
  EXPECT_EQ(layout.LastVisible(), 5);
  // The first visible index is six less the number of buttons showing: with buttons 2 to 5 in
  // view, 6 - 4 = 2.
  EXPECT_EQ(bar.FirstVisible(), 6 - (layout.LastVisible() - layout.first + 1));
  EXPECT_FALSE(layout.ShowsDown());
  const TRect up = layout.UpHitBox();
  QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(up.left + 2, up.top + 2));
  // The local layout is a copy taken before this click, so its first still holds the old position
  // to compare with.
  EXPECT_EQ(bar.FirstVisible(), layout.first - 1);
  // Opening another band starts at its first button; the bar paints.
  bar.SetActiveBand(2);
  EXPECT_EQ(bar.FirstVisible(), 0);
  EXPECT_FALSE(bar.grab().isNull());
}

TEST(SideBars, AssignCopiesBandsAndButtons) {
  TQelSideBarBands bands;
  TQelSideBarBand* band = bands.Add();
  band->Name = "A";
  TQelSideBarButton* button = band->Buttons.Add();
  button->Name = "b";
  button->ImageIndex = 3;
  button->Tag = 7;
  TQelSideBarBands copy = bands;
  // Renaming the source after the copy shows that the copy holds bands of its own.
  band->Name = "changed";
  EXPECT_EQ(copy.GetItem(0)->Name, "A");
  EXPECT_EQ(copy.GetItem(0)->Buttons.GetItem(0)->ImageIndex, 3);
  EXPECT_EQ(copy.GetItem(0)->Buttons.GetItem(0)->Tag, 0);  // Tag is not copied
}

}  // namespace
