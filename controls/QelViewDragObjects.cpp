#include "controls/QelViewDragObjects.h"

#include <QByteArray>
#include <QWidget>

const char* TQelViewDragObject::MimeType() { return "application/x-tallador-qelview"; }

TQelViewDragObject::TQelViewDragObject(QWidget* source) : source_(source) {
  // The data is only a marker: the object itself carries the source.
  setData(QString::fromLatin1(MimeType()), QByteArray());
}

const TQelViewDragObject* TQelViewDragObject::Of(const QMimeData* data) {
  return qobject_cast<const TQelViewDragObject*>(data);
}
