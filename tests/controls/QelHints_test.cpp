/*
 * Checks that a hint window shows its text at the given rectangle, goes away on Hide, and wraps
 * long text.
 */
#include "controls/QelHints.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

TEST(QelHints, ShowsPlainTextOverItsRectAndHides) {
  auto hint = MakeRef<TQelHint>();
  hint->Text = "<b>not bold</b>";
  hint->Rect = MakeRect(10, 20, 110, 40);
  hint->Show();
  ASSERT_NE(hint->Window(), nullptr);
  EXPECT_TRUE(hint->Visible());
  // Plain text format keeps Qt from reading the tags as rich text.
  EXPECT_EQ(hint->Window()->textFormat(), Qt::PlainText);
  EXPECT_EQ(hint->Window()->text(), QStringLiteral("<b>not bold</b>"));
  EXPECT_EQ(hint->Window()->geometry(), QRect(10, 20, 100, 20));
  hint->Hide();
  // Hide gives the window up instead of just hiding it.
  EXPECT_EQ(hint->Window(), nullptr);
  EXPECT_FALSE(hint->Visible());
}

TEST(QelHints, CalcRectWrapsWithinTheWidth) {
  auto hint = MakeRef<TQelHint>();
  const TRect one = hint->CalcRect(400, "short");
  EXPECT_EQ(one.left, 0);
  // The width given limits the text; up to 6 pixels may come on top.
  EXPECT_LE(RectWidth(one), 400 + 6);
  const TRect many = hint->CalcRect(100, "a rather long text that needs several lines to show");
  EXPECT_LE(RectWidth(many), 100 + 6);
  EXPECT_GT(RectHeight(many), 2 * RectHeight(one) - 2);
}

}  // namespace
