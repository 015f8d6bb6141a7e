/*
 * Drives a task pad widget with synthetic mouse events and off-screen grabs, and checks what it
 * runs, folds, scrolls and draws. Handlers append to one string log, so a test reads the log to
 * learn which actions or links fired and in what order. Click points are never fixed numbers: they
 * come from a layout built from the pad's own groups, metrics and scroll offset at that moment. A
 * point must therefore be asked for after any change that moves things.
 */
#include "controls/TaskPads.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A pad of two groups of three actions that logs what runs.
struct TaskPadRig {
  // The handlers capture this, so a rig has to stay where it was built; a copy or a moved rig
  // would log into the old object.
  TaskPadRig() {
    pad.resize(200, 400);
    for (int g = 0; g < 2; ++g) {
      TQelGroup* group = pad.Groups().Add();
      group->Name = "Group " + std::to_string(g);
      for (int a = 0; a < 3; ++a) {
        TQelAction* action = group->Actions.Add();
        action->Name = "Action " + std::to_string(g) + "." + std::to_string(a);
        action->OnClick = [this](TQelAction* sender) { log += sender->Name + "\n"; };
      }
    }
    pad.OnLink = [this](TQelTaskpad*, int32_t group, const std::string& link) {
      log += "link " + std::to_string(group) + " " + link + "\n";
    };
  }
  // The middle of action `a` of group `g`, as the layout places it.
  QPoint Action(int32_t g, int32_t a) {
    // Metrics and offset are read again on each call, so after a scroll, a fold or a font change
    // the next call gives the new place.
    const TTaskPadMetrics m = pad.Metrics();
    const TTaskPadLayout layout(pad.Groups(), m);
    const TRect line = layout.ActionLine(g, layout.GroupTop(g, pad.Offset()), a);
    return QPoint(line.left + 10, (line.top + line.bottom) / 2);
  }
  // A point five pixels below the group's top edge, which falls on its title; a click there folds
  // the group.
  QPoint Title(int32_t g) {
    const TTaskPadLayout layout(pad.Groups(), pad.Metrics());
    return QPoint(40, layout.GroupTop(g, pad.Offset()) + 5);
  }

  TQelTaskpad pad;
  std::string log;
};

// Each test gets a fresh rig, so neither the log nor a folded or disabled group carries over.
struct TaskPadFixture : TaskPadRig, testing::Test {};

TEST_F(TaskPadFixture, ClicksRunActionsAndFoldGroups) {
  pad.show();
  QTest::mouseClick(&pad, Qt::LeftButton, {}, Action(1, 2));
  EXPECT_EQ(log, "Action 1.2\n");
  // Press on one action, release on another: neither runs.
  QTest::mousePress(&pad, Qt::LeftButton, {}, Action(0, 0));
  // Running needs press and release on the same action. The log still holds just the first click's
  // line.
  QTest::mouseRelease(&pad, Qt::LeftButton, {}, Action(0, 1));
  EXPECT_EQ(log, "Action 1.2\n");
  // A disabled group neither folds nor runs its (enabled) actions.
  pad.Groups().GetItem(0)->Enabled = false;
  QTest::mouseClick(&pad, Qt::LeftButton, {}, Action(0, 0));
  QTest::mouseClick(&pad, Qt::LeftButton, {}, Title(0));
  EXPECT_TRUE(pad.Groups().GetItem(0)->Expanded);
  EXPECT_EQ(log, "Action 1.2\n");
  pad.Groups().GetItem(0)->Enabled = true;
  QTest::mouseClick(&pad, Qt::LeftButton, {}, Title(0));
  EXPECT_FALSE(pad.Groups().GetItem(0)->Expanded);
  // Group 0 is folded by now. Action() lays the groups out again, so the click goes to where group
  // 1 stands after the fold.
  QTest::mouseClick(&pad, Qt::LeftButton, {}, Action(1, 0));
  EXPECT_EQ(log, "Action 1.2\nAction 1.0\n");
  // The right button only presses.
  QTest::mouseClick(&pad, Qt::RightButton, {}, Action(1, 1));
  EXPECT_EQ(log, "Action 1.2\nAction 1.0\n");
}

TEST_F(TaskPadFixture, ClickBeforeTheFirstPaintFindsActionsBelowADescription) {
  const char* description = "A long description that wraps over a few lines";
  // Where action 0.2 is drawn, from a pad that was painted.
  TaskPadRig painted;
  painted.pad.Groups().GetItem(0)->Description = description;
  // grab() paints the pad into a pixmap without showing it, which is enough to get the description
  // measured.
  painted.pad.grab();
  const QPoint target = painted.Action(0, 2);
  // Guards the test itself: with a description of no height, the target would be the same with or
  // without one, and the click below would prove nothing.
  ASSERT_GT(painted.pad.Groups().GetItem(0)->DescriptionHeight, 0);
  // This pad was never painted: the click must still reach action 0.2.
  pad.Groups().GetItem(0)->Description = description;
  // The target comes from the painted rig on purpose. A point computed from this pad could be
  // wrong in the same way as its hit test, and the test would still pass.
  QTest::mouseClick(&pad, Qt::LeftButton, {}, target);
  EXPECT_EQ(log, "Action 0.2\n");
}

TEST_F(TaskPadFixture, DescriptionLinksRaiseOnLinkWithNoGroup) {
  // The word after "<a" is the link's target, which OnLink receives; the text between the tags is
  // what the user sees.
  pad.Groups().GetItem(0)->Description = "<a Settings>Change the settings</a>";
  pad.show();
  // repaint() paints at once instead of waiting for the event loop, so the link has been drawn
  // before the mouse moves over it.
  pad.repaint();
  const TTaskPadLayout layout(pad.Groups(), pad.Metrics());
  const TRect area = layout.DescriptionArea(layout.TitleBox(layout.GroupTop(0, 0)).bottom);
  const QPoint link(area.left + 5, area.top + 5);
  QTest::mouseMove(&pad, link);
  EXPECT_GE(pad.HotLink(), 0);
  QTest::mouseClick(&pad, Qt::LeftButton, {}, link);
  // The description belongs to group 0, yet the handler gets -1 as its group.
  EXPECT_EQ(log, "link -1 Settings\n");
}

TEST_F(TaskPadFixture, ScrollsWhenLowerThanItsContent) {
  pad.resize(200, 120);
  pad.show();
  QScrollBar* bar = pad.ScrollBar();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->singleStep(), 4);
  bar->setValue(bar->maximum());
  EXPECT_EQ(pad.Offset(), bar->maximum());
  // The last action is reachable only because Action() takes the scrolled offset into account.
  QTest::mouseClick(&pad, Qt::LeftButton, {}, Action(1, 2));
  EXPECT_EQ(log, "Action 1.2\n");
  pad.resize(200, 1000);
  // At 1000 pixels everything fits, so the old offset must fall back to 0; otherwise the content
  // would stay shifted with no bar to bring it back.
  EXPECT_EQ(pad.Offset(), 0);
  EXPECT_FALSE(bar->isVisible());
}

TEST(TaskPads, DetailsAreDrawnAtThePadsOwnFontSize) {
  QFont points(QStringLiteral("DejaVu Sans"));
  points.setPointSize(10);
  QFont pixels(QStringLiteral("DejaVu Sans"));
  pixels.setPixelSize(13);
  QFont large(QStringLiteral("DejaVu Sans"));
  large.setPointSize(14);
  // As the docks give it: a face with no size of its own.
  const QFont plain(QStringLiteral("Verdana"));
  // If the bare font and the one completed from the widget's font had the same pixel size, the
  // last case below could not tell which of them was used.
  ASSERT_NE(QFontInfo(plain).pixelSize(), QFontInfo(plain.resolve(QWidget().font())).pixelSize());
  for (const QFont& font : {points, pixels, large, plain}) {
    SCOPED_TRACE(font.toString().toStdString());
    TaskPadRig rig;
    rig.pad.resize(400, 400);
    TQelFont body = rig.pad.Body();
    body.Font = font;
    rig.pad.SetBody(body);
    // Two letters cannot wrap in a pad 400 pixels wide, so the height measured is that of a single
    // line.
    rig.pad.Groups().GetItem(0)->Description = "Wg";
    rig.pad.grab();
    // One line of details is one line of the font the actions are drawn
    // in: the body font, its unset size the pad's own.
    const QFont drawn = font.resolve(rig.pad.font());
    const int line = QFontMetrics(drawn).height();
    // The description's height includes the inner margin twice, above and below the text, so both
    // are taken off before comparing.
    EXPECT_EQ(rig.pad.Groups().GetItem(0)->DescriptionHeight - 2 * rig.pad.MarginInner(), line);
    // An action line is the font's height plus 4: a font 15 pixels high gives lines of 19.
    EXPECT_EQ(rig.pad.Metrics().line_height, std::max(line, 0) + 4);
  }
}

TEST_F(TaskPadFixture, ADisabledPadDrawsItsDetailsAndActionsDisabled) {
  pad.Groups().GetItem(0)->Description = "Details of the group";
  pad.show();
  // The dark pixels of group 0's details and actions, below its title.
  const auto dark_pixels = [this] {
    const QImage image = pad.grab().toImage();
    const TTaskPadLayout layout(pad.Groups(), pad.Metrics());
    const int top = layout.TitleBox(layout.GroupTop(0, pad.Offset())).bottom;
    const int bottom = layout.GroupTop(1, pad.Offset());
    int count = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // Near-black pixels stand for text in its enabled colour. Disabled text has to be lighter
        // than this in at least one channel for the count to reach 0.
        if (c.red() < 64 && c.green() < 64 && c.blue() < 64) ++count;
      }
    }
    return count;
  };
  EXPECT_GT(dark_pixels(), 0);
  pad.setEnabled(false);
  EXPECT_EQ(dark_pixels(), 0);
  // Enabling the pad again shows that the zero came from the disabled state and not from text that
  // was lost.
  pad.setEnabled(true);
  EXPECT_GT(dark_pixels(), 0);
}

TEST(TaskPads, FontsCopyTheirBackgroundOnlyFromTaskPadFonts) {
  TQelFont font;
  TQelFont other;
  other.Background = clRed;
  other.Color = clBlue;
  font.Assign(other);
  EXPECT_EQ(font.Background, clRed);
  QFont plain;
  plain.setBold(true);
  // A plain QFont has no background to give, so the red taken from the other task pad font stays
  // while the bold face is copied.
  font.Assign(plain);
  EXPECT_EQ(font.Background, clRed);
  EXPECT_TRUE(font.Font.bold());
  TQelTaskpad pad;
  EXPECT_EQ(pad.width(), 200);
  EXPECT_EQ(pad.Header().Background, clActiveCaption);
  EXPECT_EQ(pad.Body().Background, clWindow);
  EXPECT_EQ(pad.Color(), clAppWorkSpace);
}

}  // namespace
