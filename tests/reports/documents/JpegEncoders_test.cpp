/*
 * Round-trips a two-coloured picture on white through EncodeJpeg at two qualities, comparing the
 * pixels Qt decodes with the source, then checks that a null picture is refused.
 */
#include "reports/documents/JpegEncoders.h"

#include <cstdlib>

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

TEST(JpegEncoders, EncodesAPictureThatDecodesBackClose) {
  QImage source(64, 48, QImage::Format_RGB888);
  source.fill(Qt::white);
  {
    // The inner scope ends the painter before the picture is read. It leaves red on the left,
    // white at top right and blue at bottom right, one probe in each.
    QPainter canvas(&source);
    canvas.fillRect(0, 0, 32, 48, QColor(200, 30, 30));
    canvas.fillRect(32, 24, 32, 24, QColor(20, 90, 220));
  }
  for (int quality : {80, 95}) {
    SCOPED_TRACE(quality);
    std::string bytes;
    ASSERT_TRUE(EncodeJpeg(source, quality, bytes));
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 0xFF);
    QImage decoded = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                      static_cast<int>(bytes.size()), "JPG");
    ASSERT_EQ(decoded.size(), source.size());
    // Away from the edges every channel is within 12 of the source.
    for (QPoint probe : {QPoint(10, 10), QPoint(50, 10), QPoint(50, 40)}) {
      QRgb a = source.pixel(probe);
      QRgb b = decoded.pixel(probe);
      EXPECT_LE(std::abs(qRed(a) - qRed(b)), 12);
      EXPECT_LE(std::abs(qGreen(a) - qGreen(b)), 12);
      EXPECT_LE(std::abs(qBlue(a) - qBlue(b)), 12);
    }
  }
  // Starts non-empty, so the last check shows that a refusal also clears the output.
  std::string bytes = "x";
  EXPECT_FALSE(EncodeJpeg(QImage(), 80, bytes));
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
