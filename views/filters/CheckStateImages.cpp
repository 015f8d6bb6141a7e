#include "views/filters/CheckStateImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include "controls/QelImageLists.h"

std::unique_ptr<TQelImageList> MakeCheckStateImages(QWidget& widget) {
  // Drawn by hand: a style's check box primitive may draw nothing outside a
  // real button (the offscreen platform's style does not).
  const QPalette& palette = widget.palette();
  auto images = std::make_unique<TQelImageList>(16, 16);
  for (bool on : {false, true}) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.color(QPalette::Dark), 1));
    painter.setBrush(palette.color(QPalette::Base));
    painter.drawRect(QRectF(1.5, 1.5, 13, 13));
    if (on) {
      QPainterPath tick;
      tick.moveTo(4, 8);
      tick.lineTo(7, 11);
      tick.lineTo(12, 5);
      painter.setPen(QPen(palette.color(QPalette::Text), 2));
      painter.setBrush(Qt::NoBrush);
      painter.drawPath(tick);
    }
    painter.end();
    images->Add(pixmap);
  }
  return images;
}
