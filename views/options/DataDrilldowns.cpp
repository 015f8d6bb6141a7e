/*
 * Draws the drilldown pictures into one image list and keeps that list in a single shared
 * instance. dmDrilldowns makes the instance when needed through CreateDrilldownsData, and
 * FreeDrilldownsData drops it, after which references handed out earlier are no longer valid. A
 * later request builds a new one.
 */
#include "views/options/DataDrilldowns.h"

#include <QColor>
#include <QPainter>

#include "controls/QelImageLists.h"

namespace {

// The holder is a local static, so it exists from the first call and starts empty.
std::unique_ptr<TdmDrilldowns>& DrilldownsDataInstance() {
  static std::unique_ptr<TdmDrilldowns> instance;
  return instance;
}

// A rounded tile of the index's own hue, spread round the colour wheel so
// that neighbouring indexes differ.
QPixmap DrawDrilldownImage(int index) {
  const int size = TdmDrilldowns::kImageSize;
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Index 0 gives hue 0, 1 gives 47 and 8 gives 376 % 360 = 16. As 47 and 360 share no factor, the
  // 36 pictures get 36 different hues.
  const QColor fill = QColor::fromHsv((index * 47) % 360, 150, 215);
  painter.setPen(fill.darker(160));
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(1.5, 1.5, size - 3, size - 3), 3, 3);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill.lighter(140));
  painter.drawRect(QRectF(4, 4, size - 8, 3));
  return pixmap;
}

}  // namespace

TdmDrilldowns::TdmDrilldowns() : images_(std::make_unique<TQelImageList>(kImageSize, kImageSize)) {
  for (int i = 0; i < kImageCount; ++i) images_->Add(DrawDrilldownImage(i));
}

TdmDrilldowns::~TdmDrilldowns() = default;

QPixmap TdmDrilldowns::Image(int index) const {
  if (index < 0 || index >= images_->Count()) return {};
  QPixmap pixmap(kImageSize, kImageSize);
  // A new pixmap has undefined contents, so it is cleared before the picture is drawn over it.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  images_->Draw(painter, 0, 0, index, true);
  return pixmap;
}

TdmDrilldowns& dmDrilldowns() {
  CreateDrilldownsData();
  return *DrilldownsDataInstance();
}

void CreateDrilldownsData() {
  if (!DrilldownsDataInstance()) DrilldownsDataInstance() = std::make_unique<TdmDrilldowns>();
}

void FreeDrilldownsData() { DrilldownsDataInstance().reset(); }
