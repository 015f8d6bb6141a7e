/*
 * Checks the process-wide theme switch, the holder that follows it, and the drawing done by a
 * theme manager. A manager draws through the painter set as its DC, into its Rect, with the theme
 * class that a scope opened. Leaving the scope closes that class again. The drawing tests paint
 * into an image and read back its pixels and the manager's Rect.
 */
#include "controls/ThemeManagers.h"

#include <stdexcept>

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Restores the switch after a test.
struct ThemesSwitch {
  // The switch outlives a test, so it is put back in a destructor, which also runs when an ASSERT
  // leaves the test early.
  ~ThemesSwitch() { SetThemesEnabled(true); }
};

TEST(ThemeManagers, MadeOnlyWhileThemesAreOn) {
  ThemesSwitch restore;
  EXPECT_TRUE(ThemesActive());
  EXPECT_TRUE(CreateThemeManager());
  SetThemesEnabled(false);
  EXPECT_FALSE(ThemesActive());
  EXPECT_FALSE(CreateThemeManager());
  EXPECT_TRUE(IsThemeChangeEvent(QEvent(QEvent::StyleChange)));
  EXPECT_TRUE(IsThemeChangeEvent(QEvent(QEvent::ThemeChange)));
  EXPECT_FALSE(IsThemeChangeEvent(QEvent(QEvent::Resize)));
}

TEST(ThemeManagers, HolderDrawsClassicallyAtOnceWhenThemesGoOff) {
  ThemesSwitch restore;
  TThemeHolder holder;
  ASSERT_NE(holder.Manager(), nullptr);
  SetThemesEnabled(false);
  // Turning the switch does not touch the holder by itself. A resize is no theme change, so the
  // old manager stays until the ThemeChange event below.
  EXPECT_FALSE(holder.HandleEvent(QEvent(QEvent::Resize)));
  EXPECT_NE(holder.Manager(), nullptr);
  EXPECT_TRUE(holder.HandleEvent(QEvent(QEvent::ThemeChange)));
  EXPECT_EQ(holder.Manager(), nullptr);
  SetThemesEnabled(true);
  holder.HandleEvent(QEvent(QEvent::StyleChange));
  EXPECT_NE(holder.Manager(), nullptr);
}

TEST(ThemeManagers, DrawsPartsAndNarrowsToTheContent) {
  QImage image(120, 60, QImage::Format_RGB32);
  image.fill(QColor(1, 2, 3));
  QPainter painter(&image);
  auto theme = MakeRef<TThemeManager>();
  theme->DC = &painter;
  {
    TThemeScope scope(*theme, "listview");  // class names ignore case
    ASSERT_NE(theme->Theme(), nullptr);
    theme->Rect = MakeRect(0, 0, 120, 60);
    theme->DrawFrame();
  }
  EXPECT_EQ(theme->Theme(), nullptr);
  // Rect keeps its value after the scope closes. DrawFrame has narrowed it from the full 120 by 60
  // to the area inside the frame.
  const TRect content = theme->Rect;
  EXPECT_GT(content.left, 0);
  EXPECT_LT(content.right, 120);
  EXPECT_NE(image.pixelColor(60, 30), QColor(1, 2, 3));  // the background is filled

  for (const char* name : {"Header", "Status", "Button", "Toolbar", "Scrollbar"}) {
    SCOPED_TRACE(name);
    TThemeScope scope(*theme, name);
    theme->Rect = MakeRect(0, 0, 60, 20);
    theme->DrawCaption(2, "Caption");
    theme->DrawState(3);
    // The theme must still be open after both calls; how the parts look is not checked here.
    EXPECT_NE(theme->Theme(), nullptr);
  }
  {
    TThemeScope scope(*theme, "Header");
    theme->Rect = MakeRect(0, 0, 60, 20);
    theme->DrawHeaderPart(1, false);
    // Unlike DrawFrame, drawing a header part leaves Rect as it was.
    EXPECT_EQ(theme->Rect, MakeRect(0, 0, 60, 20));
    theme->DrawPane();  // a header has no pane: draws its item
  }
  painter.end();
}

TEST(ThemeManagers, UnknownClassDrawsNothingAndScopesCloseOnFailure) {
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  auto theme = MakeRef<TThemeManager>();
  theme->DC = &painter;
  {
    TThemeScope scope(*theme, "Rebar");
    // A class without a theme opens as null, and drawing then changes neither Rect nor the image.
    EXPECT_EQ(theme->Theme(), nullptr);
    theme->Rect = MakeRect(0, 0, 20, 20);
    theme->DrawFrame();
    EXPECT_EQ(theme->Rect, MakeRect(0, 0, 20, 20));
  }
  painter.end();
  EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
  try {
    TThemeScope scope(*theme, "Button");
    throw std::runtime_error("drawing failed");
  } catch (const std::runtime_error&) {
  }
  // Unwinding destroyed the scope, which closed the theme just as a normal exit would.
  EXPECT_EQ(theme->Theme(), nullptr);
}

}  // namespace
