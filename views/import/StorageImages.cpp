/*
 * Paints the small pictures of the storage lists in memory. One helper lets the given style draw a
 * check box or radio button, the other draws a stack of disks by hand, and three makers collect
 * the results into new lists that the caller owns. A picture's place in its list is its meaning,
 * because the selection rules answer with bare index numbers. Reordering the Add calls would
 * therefore show wrong states without any error.
 */
#include "views/import/StorageImages.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>

#include "controls/QelImageLists.h"

namespace {

constexpr int kStorageImageSize = 16;

QPixmap StorageIndicator(QStyle* style, QStyle::PrimitiveElement element, bool on, bool enabled) {
  QPixmap pixmap(kStorageImageSize, kStorageImageSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  QStyleOptionButton option;
  option.palette = QApplication::palette();
  option.rect = QRect(1, 1, kStorageImageSize - 2, kStorageImageSize - 2);
  option.state = (on ? QStyle::State_On : QStyle::State_Off) |
                 (enabled ? QStyle::State_Enabled : QStyle::State_None);
  style->drawPrimitive(element, &option, &painter);
  return pixmap;
}

// A storage drawn as a stack of disks; a locked one carries a padlock.
QPixmap StorageRowPicture(bool locked) {
  QPixmap pixmap(kStorageImageSize, kStorageImageSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QColor(40, 70, 120));
  painter.setBrush(QColor(120, 160, 220));
  // The lowest disk comes first, at y 9.5, then 6 and 2.5. Each is 5 high but only 3.5 apart, so
  // an upper disk covers part of the one below.
  for (int disk = 2; disk >= 0; --disk) painter.drawEllipse(QRectF(1.5, 2.5 + disk * 3.5, 11, 5));
  if (locked) {
    painter.setPen(QPen(QColor(150, 20, 20), 1.5));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree: this is the upper half of the ellipse,
    // ending at y 9.5 where the padlock's body begins.
    painter.drawArc(QRectF(8.5, 6.5, 5, 6), 0, 180 * 16);
    painter.setPen(QColor(120, 10, 10));
    painter.setBrush(QColor(210, 40, 40));
    painter.drawRect(QRectF(7.5, 9.5, 7, 5.5));
  }
  return pixmap;
}

}  // namespace

std::unique_ptr<TQelImageList> MakeStorageRowImages(QStyle* /*style*/) {
  auto images = std::make_unique<TQelImageList>(kStorageImageSize, kStorageImageSize);
  images->Add(StorageRowPicture(false));
  images->Add(StorageRowPicture(true));
  return images;
}

// The order follows TStorageSelection::RowState, 2 x selected + 1 when unusable.
std::unique_ptr<TQelImageList> MakeStorageCheckImages(QStyle* style) {
  auto images = std::make_unique<TQelImageList>(kStorageImageSize, kStorageImageSize);
  const auto element = QStyle::PE_IndicatorCheckBox;
  images->Add(StorageIndicator(style, element, false, true));
  images->Add(StorageIndicator(style, element, false, false));
  images->Add(StorageIndicator(style, element, true, true));
  images->Add(StorageIndicator(style, element, true, false));
  return images;
}

// The order differs from the check boxes: TStorageNameChoice::RowState returns 0, 1 or 3.
std::unique_ptr<TQelImageList> MakeStorageRadioImages(QStyle* style) {
  auto images = std::make_unique<TQelImageList>(kStorageImageSize, kStorageImageSize);
  const auto element = QStyle::PE_IndicatorRadioButton;
  images->Add(StorageIndicator(style, element, false, true));
  images->Add(StorageIndicator(style, element, true, true));
  images->Add(StorageIndicator(style, element, true, false));
  images->Add(StorageIndicator(style, element, false, false));
  return images;
}
