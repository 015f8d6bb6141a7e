/*
 * Pins down the colour arithmetic and the conversions to and from Qt as exact numbers. A plain
 * colour is an integer with red in its lowest byte, so 0x332211 is red 0x11, green 0x22 and blue
 * 0x33. The arithmetic tests mostly use plain values, while the palette test reads the
 * application's palette and so needs the QGuiApplication to exist first.
 */
#include "foundation/gui/Colors.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include "foundation/gui/QtColors.h"

namespace {

TColor Gray(uint8_t value) { return RGBColor(value, value, value); }

TEST(Colors, ChannelArithmetic) {
  struct Case {
    const char* what;
    TColor got;
    TColor expected;
  };
  // With the flag true the amount is a percentage (0x80 * 50 / 100 = 0x40); with false it is taken
  // off or added per channel and clamped (0x30 - 64 gives 0). Blending rounds the offset, not the
  // sum: from 1 to 2 by 1/2 the offset 0.5 rounds to 0 and gives 1, where rounding 1.5 would give
  // 2.
  const Case cases[] = {
      {"darken proportional", DarkenColor(0x808080, 50, true), 0x404040},
      {"darken clamps at 0", DarkenColor(0x303030, 64, false), 0x000000},
      {"darken per channel", DarkenColor(0x102030, 16, false), 0x001020},
      {"lighten clamps at 255", LightenColor(0xF0F0F0, 32, false), 0xFFFFFF},
      {"lighten proportional", LightenColor(0x000000, 50, true), Gray(127)},
      {"blend half to even up", BlendColor(0x000000, 0xFFFFFF, 5, 10), Gray(128)},
      {"blend half to even down", BlendColor(Gray(1), Gray(2), 1, 2), Gray(1)},
      {"blend .5 below even", BlendColor(Gray(0), Gray(5), 1, 2), Gray(2)},
      {"blend downward", BlendColor(Gray(255), Gray(0), 1, 2), Gray(127)},
      {"blend beyond clamps", BlendColor(Gray(200), Gray(255), 3, 1), Gray(255)},
      {"blend zero denominator", BlendColor(Gray(9), Gray(200), 1, 0), Gray(9)},
      {"palette marker ignored", DarkenColor(0x02808080, 50, true), 0x404040},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.got, c.expected);
  }
}

TEST(Colors, RoundHalfEvenOnBothSides) {
  EXPECT_EQ(RoundHalfEven(5, 2), 2);
  EXPECT_EQ(RoundHalfEven(7, 2), 4);
  EXPECT_EQ(RoundHalfEven(-5, 2), -2);
  EXPECT_EQ(RoundHalfEven(-7, 2), -4);
  EXPECT_EQ(RoundHalfEven(-7, -2), 4);
  EXPECT_EQ(RoundHalfEven(8, 3), 3);
  EXPECT_EQ(RoundHalfEven(-8, 3), -3);
}

TEST(Colors, ShadeColorsOfOneBase) {
  // Dark is 64 less and light 32 more in each channel. Pale lies 5/10 of the way from dark to
  // white: green is 32 + 111.5, the offset rounded to 112, which makes 144.
  const TShadeColors shades = ShadeColors(0x806040);
  EXPECT_EQ(shades.dark, 0x402000);
  EXPECT_EQ(shades.light, 0xA08060);
  EXPECT_EQ(shades.pale, BlendColor(0x402000, clWhite, 5, 10));
  EXPECT_EQ(shades.soft, BlendColor(0x402000, clWhite, 2, 10));
  EXPECT_EQ(shades.pale, RGBColor(128, 144, 160));
}

TEST(Colors, SystemColoursResolveThroughTheApplicationPalette) {
  const QPalette palette = QGuiApplication::palette();
  EXPECT_EQ(ResolveColor(clWindow), FromQColor(palette.color(QPalette::Active, QPalette::Base)));
  EXPECT_EQ(ResolveColor(clHighlight),
            FromQColor(palette.color(QPalette::Active, QPalette::Highlight)));
  EXPECT_EQ(ResolveColor(0x123456), 0x123456);
  // The arithmetic works on the resolved colour.
  EXPECT_EQ(DarkenColor(clWindow, 0, false), ResolveColor(clWindow));
}

TEST(Colors, ConversionToQtColours) {
  // Each role gets its own colour, so that a mix-up of roles shows.
  QPalette palette(QColor(10, 20, 30));
  palette.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
  palette.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(4, 5, 6));
  EXPECT_EQ(ToQColor(clWindow, palette), QColor(1, 2, 3));
  EXPECT_EQ(ToQColor(clInfoBk, palette), QColor(4, 5, 6));
  EXPECT_EQ(ToQColor(0x00332211, palette), QColor(0x11, 0x22, 0x33));
  EXPECT_EQ(ToQColor(0x02332211, palette), QColor(0x11, 0x22, 0x33));
  EXPECT_EQ(ToQColor(clNone, palette).alpha(), 0);
  // With the high bit set the low byte is not read as red 255; this value comes out black.
  EXPECT_EQ(ToQColor(static_cast<TColor>(0x800000FFu), palette), QColor(0, 0, 0));
  EXPECT_EQ(FromQColor(QColor(0x11, 0x22, 0x33)), 0x332211);
  EXPECT_EQ(FromQColor(QColor(Qt::transparent)), clNone);
}

}  // namespace
