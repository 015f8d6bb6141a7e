/*
 * Exercises a set of small widgets and helpers: check boxes, tray icons, the help viewer, the
 * browse dialog, the throbber, button strips and tool buttons. Most tests stand alone: they build
 * a control, drive it by calls or synthetic input, and check its state or count its events. The
 * button strip click test shares two helpers that build mouse events by hand, while the others
 * rely on QTest. No test needs a person at the screen, so any menu that opens must be closed by
 * the test itself.
 */
#include <fstream>
#include <initializer_list>
#include <string>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/BrowseDialogs.h"
#include "controls/ButtonStrips.h"
#include "controls/CheckBoxes.h"
#include "controls/Help.h"
#include "controls/Throbbers.h"
#include "controls/ToolBars.h"
#include "controls/TrayIcons.h"
#include "foundation/widgets/QtStrings.h"

namespace {

TEST(CheckBoxes, OnClickOnlyForTheUser) {
  TQelCheckBox check;
  TQelRadioButton radio;
  int check_clicks = 0;
  int radio_clicks = 0;
  check.OnClick = [&](QObject*) { ++check_clicks; };
  radio.OnClick = [&](QObject*) { ++radio_clicks; };
  // Setting the state from code must stay silent. Only the later mouse click and the click() call
  // count, which makes two for the check box.
  check.SetChecked(true);
  radio.SetChecked(true);
  EXPECT_EQ(check_clicks, 0);
  EXPECT_EQ(radio_clicks, 0);
  check.resize(80, 20);
  QTest::mouseClick(&check, Qt::LeftButton, {}, QPoint(5, 10));
  check.click();
  EXPECT_EQ(check_clicks, 2);
  radio.setChecked(false);
  radio.click();
  EXPECT_EQ(radio_clicks, 1);
  EXPECT_TRUE(radio.isChecked());
  int double_clicks = 0;
  radio.OnDblClick = [&](QObject*) { ++double_clicks; };
  radio.resize(80, 20);
  // mouseDClick also sends ordinary presses and releases, so the count of single clicks is checked
  // before this point.
  QTest::mouseDClick(&radio, Qt::LeftButton, {}, QPoint(5, 10));
  EXPECT_EQ(double_clicks, 1);
}

TEST(TrayIcons, TipIsCutAt127CharactersOnACharacterBoundary) {
  const QString short_hint = QStringLiteral("Tallador");
  EXPECT_EQ(TrayTip(short_hint), short_hint);
  const QString long_hint(200, QLatin1Char('a'));
  EXPECT_EQ(TrayTip(long_hint).size(), 127);
  // A character outside the basic plane straddling the cut is dropped whole.
  const QString straddling = QString(126, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600") +
                             QStringLiteral("tail");
  const QString tip = TrayTip(straddling);
  EXPECT_EQ(tip.size(), 126);
  EXPECT_FALSE(tip.back().isHighSurrogate());
}

TEST(TrayIcons, NeverFailsWithoutANotificationArea) {
  TQelTrayIcon tray;
  tray.SetHint(QString(300, QLatin1Char('x')));
  tray.Show();
  tray.SetVisible(false);
  tray.SetVisible(true);
  tray.Update();
  QCoreApplication::processEvents();
  // Visible reports what was last asked for, even on a desktop that has nowhere to show the icon.
  EXPECT_TRUE(tray.Visible());
  EXPECT_EQ(tray.Hint().size(), 300);  // kept whole; only the tip is cut
}

TEST(Help, ShowsLocalPagesOnly) {
  QTemporaryDir folder;
  const QString page = folder.filePath(QStringLiteral("index.htm"));
  // The stream is a temporary that closes at the end of this statement, so the page is fully
  // written before DisplayTopic reads it.
  std::ofstream(ToStdString(page)) << "<html><body><p>Help <a href='other.htm'>x</a></p></body></html>";
  TVorHelp help;
  help.SetToolbar(true);
  help.DisplayTopic(ToStdString(page) + "#top");
  EXPECT_NE(help.CurrentTopic().find("index.htm"), std::string::npos);
  EXPECT_TRUE(help.Browser()->toPlainText().contains(QStringLiteral("Help")));
  // A remote address is ignored: the local page stays current, and below, a remote image loads as
  // an invalid value.
  help.DisplayTopic("http://example.com/page.htm");
  EXPECT_NE(help.CurrentTopic().find("index.htm"), std::string::npos);
  EXPECT_FALSE(help.Browser()->loadResource(QTextDocument::ImageResource,
                                            QUrl(QStringLiteral("http://example.com/a.png")))
                   .isValid());
}

TEST(BrowseDialogs, CancellingEmptiesTheFolder) {
  TQelBrowseDialog dialog;
  // A folder is preset so that the clearing shows: after a cancel, the caller must not find the
  // old path still there.
  dialog.Folder = "/tmp";
  // The headless services cancel every browse.
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Folder, "");
}

TEST(Throbbers, BarGrowsToHalfTheWidthMinusTwoAndTurnsBack) {
  // The bar spreads evenly from the centre at 50: five pixels each way at 0.1 and 48 at 1.0, with
  // one row left free above and below.
  EXPECT_EQ(ThrobberBar(100, 10, 0.1), (TRect{45, 1, 55, 9}));
  EXPECT_EQ(ThrobberBar(100, 10, 1.0), (TRect{2, 1, 98, 9}));
  TVorThrobber throbber;
  double highest = 0;
  for (int i = 0; i < 20; ++i) {
    throbber.Step();
    highest = std::max(highest, throbber.Position());
  }
  // The sign of the step is the direction. Twenty steps are enough to reach full width and turn,
  // and twenty more to shrink and turn again.
  EXPECT_LT(throbber.StepSize(), 0);
  EXPECT_NEAR(highest, 1.0, 1e-9);
  for (int i = 0; i < 20; ++i) throbber.Step();
  EXPECT_GT(throbber.StepSize(), 0);
}

TEST(ButtonStrips, HeightAndHitTest) {
  TVorButtonStrip strip;
  strip.resize(200, 10);
  for (const char* caption : {"One", "Two", "Three"}) strip.AddItem(caption, 0);
  strip.AdjustHeight();
  // A grip of 6 pixels plus three items of 19 gives 63. Folded, one row of 19 remains under the
  // grip, which gives 25.
  EXPECT_EQ(strip.height(), 63);
  EXPECT_EQ(strip.ItemAt(50, 3), -1);
  EXPECT_EQ(strip.ItemAt(50, 6), 0);
  EXPECT_EQ(strip.ItemAt(50, 6 + 19 * 2 + 5), 2);
  strip.SetCollapsed(true);
  EXPECT_EQ(strip.height(), 25);
  // Folded items stand side by side against the right edge, 19 pixels each: they start at 200 - 57
  // = 143, so 142 misses and 181 is the third.
  EXPECT_EQ(strip.ItemAt(200 - 3 * 19 - 1, 10), kButtonStripNone);
  EXPECT_EQ(strip.ItemAt(200 - 19, 10), 2);
}

// Qt separates the button that caused an event from those held after it. A press has the left
// button in both, a release only as the cause, and a move in neither.
void Send(QWidget* widget, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Moves the pointer to each point before pressing or releasing there, so the strip can update the
// item under the mouse first.
void Click(QWidget* widget, QPoint press, QPoint release) {
  Send(widget, QEvent::MouseMove, press);
  Send(widget, QEvent::MouseButtonPress, press);
  Send(widget, QEvent::MouseMove, release);
  Send(widget, QEvent::MouseButtonRelease, release);
}

TEST(ButtonStrips, ClickRaisesOnlyWhenPressAndReleaseAgree) {
  TVorButtonStrip strip;
  strip.resize(200, 10);
  strip.AddItem("One", 0);
  strip.AddItem("Two", 1);
  strip.AdjustHeight();
  std::vector<int32_t> clicked;
  strip.OnClick = [&](QObject*, int32_t button) { clicked.push_back(button); };
  Click(&strip, QPoint(50, 10), QPoint(50, 10));
  // Below the 6-pixel grip, y = 10 falls on item 0 and y = 30 on item 1, since (30 - 6) / 19 is 1.
  Click(&strip, QPoint(50, 10), QPoint(50, 30));  // pressed on one, released on another
  EXPECT_EQ(clicked, (std::vector<int32_t>{0}));
  // A click on the grip folds the strip.
  Click(&strip, QPoint(50, 2), QPoint(50, 2));
  EXPECT_TRUE(strip.Collapsed());
}

}  // namespace

namespace {

TEST(ToolBars, DropDownButtonIsRaisedAfterItsMenuCloses) {
  TQelToolBar bar;
  QAction action(QStringLiteral("Open"));
  QMenu menu;
  menu.addAction(QStringLiteral("Recent"));
  TQelToolButton* button = bar.AddButton(&action);
  button->setMenu(&menu);
  button->setPopupMode(QToolButton::InstantPopup);
  button->resize(40, 24);
  // The press below opens the menu and does not return until it closes. The timer must be set
  // first, so that it fires inside the menu's own event loop.
  QTimer::singleShot(0, &menu, &QMenu::close);
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(button->isDown());
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
  // A plain button still clicks as usual.
  TAdvToolButton plain;
  plain.resize(40, 24);
  QSignalSpy clicked(&plain, &QToolButton::clicked);
  QTest::mouseClick(&plain, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(clicked.count(), 1);
}

// A split button clicks from its face, by the mouse, Space and Enter, for
// both kinds of tool button.
TEST(ToolBars, SplitButtonClicksFromItsFace) {
  QMenu menu;
  menu.addAction(QStringLiteral("File"));
  TQelToolButton qel;
  TAdvToolButton adv;
  for (QToolButton* button : std::initializer_list<QToolButton*>{&qel, &adv}) {
    SCOPED_TRACE(button->metaObject()->className());
    button->setText(QStringLiteral("Add"));
    button->setMenu(&menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->resize(60, 24);
    QSignalSpy clicked(button, &QToolButton::clicked);
    // The point lies on the left, away from the arrow part on the right that would open the menu.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 12));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_FALSE(button->isDown());
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 2);
  }
  // A fresh spy starts from zero, so the two keys must add exactly two. Return and the keypad's
  // Enter are separate key codes, checked here for TQelToolButton only.
  QSignalSpy clicked(&qel, &QToolButton::clicked);
  QTest::keyClick(&qel, Qt::Key_Return);
  QTest::keyClick(&qel, Qt::Key_Enter);
  EXPECT_EQ(clicked.count(), 2);
}

}  // namespace
