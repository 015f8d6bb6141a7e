/*
 * Checks text measuring and painting through TQtHtmlCanvas with real fonts. The first test asks
 * how many characters fit a given width, then measures the resulting prefixes to confirm the
 * answer. The second attaches a QPainter for an image, draws through a renderer, and inspects the
 * painter's state, the link region and the pixels.
 */
#include "controls/QtHtmlCanvases.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "controls/QelViewRenderers.h"

namespace {

QFont TestFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(13);
  return font;
}

TEST(QtHtmlCanvases, FitCountsCharactersThatFit) {
  TQtHtmlCanvas canvas(TestFont());
  canvas.SetFonts("", 0);
  canvas.SelectFont(THtmlFont::Normal);
  // The 13 characters take 19 UTF-8 bytes and 14 UTF-16 units, so a fit of 13 shows that whole
  // characters are counted.
  const std::string text = "caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80 words";  // 13 characters
  const THtmlExtent whole = canvas.TextExtent(text);
  int32_t fit = -1;
  EXPECT_EQ(canvas.TextExtentFit(text, whole.width, fit), whole);
  EXPECT_EQ(fit, 13);
  for (int32_t room : {0, 9, whole.width / 2, whole.width - 1}) {
    SCOPED_TRACE(room);
    canvas.TextExtentFit(text, room, fit);
    // Below 13, a prefix of fit + 1 characters still exists, which the overflow check two lines
    // down needs.
    ASSERT_LT(fit, 13);
    EXPECT_LE(canvas.TextExtent(text.substr(0, Utf8Prefix(text, fit))).width, room);
    EXPECT_GT(canvas.TextExtent(text.substr(0, Utf8Prefix(text, fit + 1))).width, room);
  }
  const int32_t normal = canvas.TextExtent("Wide words").width;
  canvas.SelectFont(THtmlFont::Bold);
  EXPECT_GT(canvas.TextExtent("Wide words").width, normal);
}

TEST(QtHtmlCanvases, RendersOntoAnImageAndRestoresThePainter) {
  QImage image(200, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const QFont painter_font(QStringLiteral("DejaVu Serif"), 20);
  painter.setFont(painter_font);
  painter.setPen(QColor(1, 2, 3));
  TQtHtmlCanvas canvas(TestFont());
  canvas.SetPainter(&painter);
  auto renderer = MakeRef<TQelViewRenderer>();
  renderer->Canvas = &canvas;
  renderer->FontName = "DejaVu Sans";
  renderer->FontHeight = -13;
  renderer->TextColor = clBlack;
  renderer->Text = "a <b>bold</b> <a Edit>link</a>";
  renderer->Bounds = MakeRect(0, 0, 200, 40);
  renderer->VAlign = TQelVAlign::Center;
  renderer->Render();
  EXPECT_EQ(painter.font(), painter_font);
  EXPECT_EQ(painter.pen().color(), QColor(1, 2, 3));
  // Painting ends before the pixels are read, and the canvas then lets go of the pointer to the
  // ended painter.
  painter.end();
  canvas.SetPainter(nullptr);

  ASSERT_EQ(renderer->Regions()->Count(), 1);
  const TRect link = renderer->Regions()->GetRegion(0)->Rect;
  EXPECT_GT(link.left, 20);
  EXPECT_GT(link.top, 0);  // centred vertically
  // Link text is drawn in the link colour (blue), plain text in black.
  bool blue = false;
  for (int x = link.left; x < link.right; ++x) {
    for (int y = link.top; y < link.bottom; ++y) {
      const QColor pixel = image.pixelColor(x, y);
      // White has red 255 and black has blue 0, so neither background nor plain text passes both
      // limits.
      blue = blue || (pixel.blue() > 128 && pixel.red() < 100);
    }
  }
  EXPECT_TRUE(blue);
}

}  // namespace
