/*
 * Checks the painting functions by drawing on a small white image and comparing single pixels.
 * Each test hands a lambda to Painted, which runs it on a painter and returns the finished image;
 * ExpectPixels then compares chosen positions. Rectangles exclude their right and bottom edges, so
 * a pixel that is still white there shows that nothing was drawn outside. The expected colours
 * follow from kBase by the shade arithmetic, with kDark 64 below it in each channel.
 */
#include "foundation/gui/Painters.h"

#include <functional>

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

constexpr TColor kBase = 0x806040;  // red 0x40, green 0x60, blue 0x80
const QColor kWhite(255, 255, 255);
const QColor kDark(0, 32, 64);
const QColor kPale(128, 144, 160);

// An 8 x 8 white image with `paint` applied.
QImage Painted(const std::function<void(QPainter&)>& paint) {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(kWhite);
  QPainter painter(&image);
  paint(painter);
  // The return value is formed before the locals are destroyed, so without this the painter would
  // still be active on the image at that point.
  painter.end();
  return image;
}

QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

struct PixelCase {
  int x;
  int y;
  QColor color;
};

void ExpectPixels(const QImage& image, std::initializer_list<PixelCase> cases) {
  for (const PixelCase& c : cases) {
    // Names the position in a failure, since all pixels are compared by the same line.
    SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
    EXPECT_EQ(At(image, c.x, c.y), c.color);
  }
}

// The upper half has a dark frame around a gradient that starts at pale; the lower half runs over
// the full width and gains 32 per channel and row from dark. Pixel 2,2 is halfway from pale (128,
// 144, 160) to soft (51, 77, 102) with fractions cut off: 89.5 gives 89 and 110.5 gives 110.
TEST(Painters, ShadedRectPixelByPixel) {
  const QImage image = Painted([](QPainter& p) { PaintShadedRect(p, MakeRect(0, 0, 6, 6), kBase); });
  ExpectPixels(image, {
                          {0, 0, kDark},  {5, 0, kDark},  {0, 1, kDark},  {5, 2, kDark},
                          {1, 1, kDark},  {4, 1, kDark},  // the corners
                          {2, 1, kPale},  {3, 1, kPale},  {2, 2, QColor(89, 110, 131)},
                          {0, 3, kDark},  {3, 3, kDark},  {0, 4, QColor(32, 64, 96)},
                          {5, 5, QColor(64, 96, 128)},    {6, 0, kWhite}, {0, 6, kWhite},
                      });
}

TEST(Painters, ShadedRectOfSmallWidths) {
  // A rectangle one pixel wide leaves the image white at its first and last row.
  const QImage one = Painted([](QPainter& p) { PaintShadedRect(p, MakeRect(1, 1, 2, 6), kBase); });
  EXPECT_EQ(At(one, 1, 1), kWhite);
  EXPECT_EQ(At(one, 1, 5), kWhite);
  // Four wide: the upper half shows pale where five wide would have corners.
  const QImage four = Painted([](QPainter& p) { PaintShadedRect(p, MakeRect(0, 0, 4, 6), kBase); });
  ExpectPixels(four, {{1, 1, kPale}, {2, 1, kPale}, {0, 1, kDark}});
  const QImage five = Painted([](QPainter& p) { PaintShadedRect(p, MakeRect(0, 0, 5, 6), kBase); });
  ExpectPixels(five, {{1, 1, kDark}, {2, 1, kPale}, {3, 1, kDark}});
}

TEST(Painters, ShadedRectSideways) {
  // The same picture turned on its side: the framed pale part is on the left, and columns 3 to 5
  // climb from dark by 32 per channel. A height of one draws nothing, like a width of one above.
  const QImage image =
      Painted([](QPainter& p) { PaintShadedRectSideways(p, MakeRect(0, 0, 6, 4), kBase); });
  ExpectPixels(image, {
                          {1, 1, kDark},  {1, 2, kDark},  // the corners
                          {2, 1, QColor(89, 110, 131)},   {3, 0, kDark},
                          {4, 0, QColor(32, 64, 96)},     {5, 3, QColor(64, 96, 128)},
                          {0, 0, kDark},  {2, 0, kDark},  {2, 3, kDark}, {6, 0, kWhite},
                      });
  const QImage flat =
      Painted([](QPainter& p) { PaintShadedRectSideways(p, MakeRect(0, 0, 6, 1), kBase); });
  EXPECT_EQ(At(flat, 0, 0), kWhite);
}

TEST(Painters, GradientRowsRoundHalfToEven) {
  // The step is the difference divided by the number of rows, so the end colour is not reached: 10
  // over 4 rows gives 0, 2.5, 5 and 7.5, rounded to 0, 2, 5 and 8. Going down from 10 the offsets
  // -2.5 and -7.5 round to -2 and -8, which gives 8 and 2.
  const QImage down = Painted(
      [](QPainter& p) { PaintGradientRows(p, MakeRect(2, 0, 4, 4), RGBColor(0, 0, 0), RGBColor(10, 10, 10)); });
  const int expected_down[] = {0, 2, 5, 8};
  const QImage up = Painted(
      [](QPainter& p) { PaintGradientRows(p, MakeRect(0, 0, 2, 4), RGBColor(10, 0, 0), RGBColor(0, 0, 0)); });
  const int expected_up[] = {10, 8, 5, 2};
  for (int y = 0; y < 4; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(At(down, 2, y), QColor(expected_down[y], expected_down[y], expected_down[y]));
    EXPECT_EQ(At(down, 3, y), At(down, 2, y));
    EXPECT_EQ(At(up, 1, y), QColor(expected_up[y], 0, 0));
  }
  EXPECT_EQ(At(down, 4, 0), kWhite);
  EXPECT_EQ(At(down, 2, 4), kWhite);
  // Top equals bottom, so the rectangle is empty and row 3 must stay white.
  const QImage none = Painted(
      [](QPainter& p) { PaintGradientRows(p, MakeRect(0, 3, 4, 3), clBlack, clBlack); });
  EXPECT_EQ(At(none, 0, 3), kWhite);
}

TEST(Painters, GradientsOfTheFillFunction) {
  const QImage vertical = Painted(
      [](QPainter& p) { PaintGradientV(p, MakeRect(0, 0, 3, 4), RGBColor(0, 100, 0), RGBColor(255, 0, 0)); });
  // 16-bit channels truncated: i * 255 / 4 and 100 - i * 100 / 4.
  ExpectPixels(vertical, {{0, 0, QColor(0, 100, 0)},
                          {2, 1, QColor(63, 75, 0)},
                          {1, 2, QColor(127, 50, 0)},
                          {0, 3, QColor(191, 25, 0)},
                          {0, 4, kWhite}});
  // Four columns share a difference of 200, so each adds 50 and the last one stops at 150.
  const QImage horizontal = Painted(
      [](QPainter& p) { PaintGradientH(p, MakeRect(0, 0, 4, 2), RGBColor(0, 0, 0), RGBColor(0, 0, 200)); });
  ExpectPixels(horizontal, {{0, 1, QColor(0, 0, 0)}, {1, 0, QColor(0, 0, 50)}, {3, 1, QColor(0, 0, 150)}});
  const QImage thin = Painted(
      [](QPainter& p) { PaintGradientV(p, MakeRect(0, 0, 1, 4), clBlack, clBlack); });
  EXPECT_EQ(At(thin, 0, 0), kWhite);
}

TEST(Painters, Points) {
  EXPECT_EQ(MakePoint(3, -4), (TPoint{3, -4}));
  EXPECT_EQ(OffsetPoint(MakePoint(3, -4), 2, 5), (TPoint{5, 1}));
}

}  // namespace

namespace {

TEST(Painters, Frame3DRings) {
  const QColor light(255, 0, 0);
  const QColor shadow(0, 0, 255);
  TRect inner;
  const QImage image = Painted([&](QPainter& p) {
    // The returned rectangle is what remains inside the frame, here one pixel less on each side.
    inner = Frame3D(p, MakeRect(0, 0, 5, 4), RGBColor(255, 0, 0), RGBColor(0, 0, 255), 1);
  });
  EXPECT_EQ(inner, MakeRect(1, 1, 4, 3));
  // The shadow is on top where the sides meet: the top right and bottom left corners both have its
  // colour, so the light top row ends at x = 3.
  ExpectPixels(image, {{0, 0, light},   {3, 0, light},  {4, 0, shadow}, {0, 2, light},
                       {0, 3, shadow},  {4, 3, shadow}, {4, 1, shadow}, {1, 1, kWhite},
                       {5, 0, kWhite}});
  // A width of 2 draws a second ring one pixel further in, with the same rule for its corners; 2,2
  // is the first pixel left free.
  const QImage two = Painted([](QPainter& p) {
    Frame3D(p, MakeRect(0, 0, 6, 6), RGBColor(255, 0, 0), RGBColor(0, 0, 255), 2);
  });
  ExpectPixels(two, {{1, 1, light}, {4, 1, shadow}, {1, 4, shadow}, {2, 2, kWhite}});
}

}  // namespace
