/*
 * Scales each added picture to the list's size and makes its disabled form at that moment, so that
 * Draw has just an index to check and a pixmap to choose.
 */
#include "controls/QelImageLists.h"

#include <QIcon>
#include <QPainter>

TQelImageList::TQelImageList(int32_t width, int32_t height) : width_(width), height_(height) {}

int32_t TQelImageList::Add(const QPixmap& image) {
  QPixmap normal =
      image.size() == QSize(width_, height_)
          ? image
          : image.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QPixmap disabled = QIcon(normal).pixmap(QSize(width_, height_), QIcon::Disabled);
  // Images are only ever appended, so an index once handed out keeps its picture.
  images_.push_back({std::move(normal), std::move(disabled)});
  return Count() - 1;
}

void TQelImageList::Draw(QPainter& painter, int32_t x, int32_t y, int32_t index,
                         bool enabled) const {
  if (index < 0 || index >= Count()) return;
  const Image& image = images_[static_cast<size_t>(index)];
  painter.drawPixmap(x, y, enabled ? image.normal : image.disabled);
}
