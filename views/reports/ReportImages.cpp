/*
 * Paints the report list's pictures in memory, one pixmap for each entry of a fixed table, so that
 * an entry's place in the table becomes its image index in the new list handed to the caller.
 */
#include "views/reports/ReportImages.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

#include "controls/QelImageLists.h"

namespace {

constexpr int kReportImageSize = 16;

struct TReportPicture {
  QColor band;
  const char* mark;
};

// A page with a coloured band and the kind's mark.
QPixmap ReportRowPicture(const TReportPicture& picture) {
  QPixmap pixmap(kReportImageSize, kReportImageSize);
  // A new pixmap's pixels are undefined until filled; the clear ground also shows through beside
  // the page.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QColor(90, 90, 90));
  painter.setBrush(Qt::white);
  // The half-pixel offsets centre the one-pixel pen on whole pixels, so the outline stays sharp
  // under antialiasing: 2.5 to 13.5 paints columns 2 to 13.
  painter.drawRect(QRectF(2.5, 0.5, 11, 15));
  painter.setPen(Qt::NoPen);
  painter.setBrush(picture.band);
  // Fits inside the outline, covering columns 3 to 12 and rows 8 to 14.
  painter.drawRect(QRectF(3, 8, 10, 7));
  QFont font = painter.font();
  font.setPixelSize(7);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(3, 8, 10, 7), Qt::AlignCenter, QString::fromLatin1(picture.mark));
  return pixmap;
}

}  // namespace

std::unique_ptr<TQelImageList> MakeReportRowImages() {
  static const TReportPicture kPictures[] = {{QColor(128, 128, 128), "?"},  // 0 any other
                                             {QColor(40, 80, 170), "W"},    // 1 Word
                                             {QColor(30, 130, 60), "C"},    // 2 CSV
                                             {QColor(220, 110, 20), "<>"},  // 3 report container
                                             {QColor(120, 50, 150), "X"},   // 4 program
                                             {QColor(90, 90, 90), "T"},     // 5 text
                                             {QColor(20, 130, 140), "M"},   // 6 MHT
                                             {QColor(140, 100, 40), "Z"}};  // 7 zip
  auto images = std::make_unique<TQelImageList>(kReportImageSize, kReportImageSize);
  for (const TReportPicture& picture : kPictures) images->Add(ReportRowPicture(picture));
  return images;
}
