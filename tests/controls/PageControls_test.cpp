/*
 * Checks that the page area reaches out over the frame of a tab control, with a plain QTabWidget
 * of the same size as the measure.
 */
#include "controls/PageControls.h"

#include <QStackedWidget>
#include <gtest/gtest.h>

#include "foundation/gui/QtRects.h"

namespace {

QRect PageArea(QTabWidget& tabs) {
  tabs.resize(200, 150);
  tabs.addTab(new QWidget, QStringLiteral("One"));
  tabs.show();
  // The pages sit in a stacked widget that is a direct child of the tab widget.
  auto* stack = tabs.findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
  return stack ? stack->geometry() : QRect();
}

TEST(PageControls, PagesCoverTheFrameBorder) {
  EXPECT_EQ(EnlargedPageArea(MakeRect(10, 30, 90, 100)), MakeRect(8, 27, 92, 102));
  QTabWidget plain;
  TQelPageControl pages;
  const QRect base = PageArea(plain);
  ASSERT_FALSE(base.isEmpty());
  EXPECT_EQ(FromQRect(PageArea(pages)), EnlargedPageArea(FromQRect(base)));
  pages.SetColor(clRed);
  EXPECT_EQ(pages.Color(), clRed);
  // A colour of its own ends the following of the parent's.
  EXPECT_FALSE(pages.ParentColor());
}

}  // namespace
