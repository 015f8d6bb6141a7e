#pragma once

// What a TQelView drags: an in-process MIME type that names its source view.
// Other programs see nothing they can take; views of this program find the
// source (and its selection) through Source. Main (GUI) thread only.

#include <QMimeData>
#include <QPointer>
#include <QWidget>

class QWidget;

class TQelViewDragObject : public QMimeData {
  Q_OBJECT

 public:
  // The MIME type, only meaningful inside this process.
  static const char* MimeType();

  explicit TQelViewDragObject(QWidget* source);

  // The view the drag began in; none once it is gone.
  QWidget* Source() const { return source_; }

  // The drag object of a drop or drag event, or none for other data.
  static const TQelViewDragObject* Of(const QMimeData* data);

 private:
  QPointer<QWidget> source_;
};
