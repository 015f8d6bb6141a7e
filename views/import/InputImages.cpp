/*
 * Paints the pictures of the inputs view and packs them into image lists that the caller owns.
 * MakeInputImages takes its row pictures from the widget style and derives the issue variants by
 * drawing over them, while MakeInputStateImages draws the expand boxes by hand. The position in
 * each list is the number a row hands to the view, so the order of the Add calls must not change.
 */
#include "views/import/InputImages.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include "controls/QelImageLists.h"

namespace {

constexpr int kInputImageSize = 16;

QPixmap InputIconWithIssue(const QPixmap& base, QStyle* style) {
  // Painting detaches this copy from the shared pixmap data, so the plain picture stays unmarked.
  QPixmap marked = base;
  QPainter painter(&marked);
  const QPixmap warning =
      style->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(kInputImageSize / 2);
  // The warning is 8 pixels wide and starts at 8, 8, which puts it in the lower right quarter of
  // the 16-pixel picture.
  painter.drawPixmap(kInputImageSize / 2, kInputImageSize / 2, warning);
  return marked;
}

QPixmap InputStateBox(bool expanded) {
  QPixmap box(kInputImageSize, kInputImageSize);
  box.fill(Qt::transparent);
  QPainter painter(&box);
  painter.setPen(Qt::gray);
  painter.setBrush(Qt::white);
  painter.drawRect(3, 3, 9, 9);
  painter.setPen(Qt::black);
  painter.drawLine(5, 7, 10, 7);
  // The extra upright stroke turns the minus of an expanded container into the plus of a collapsed
  // one.
  if (!expanded) painter.drawLine(7, 5, 7, 10);
  return box;
}

}  // namespace

std::unique_ptr<TQelImageList> MakeInputImages(QStyle* style) {
  auto icon = [style](QStyle::StandardPixmap kind) {
    return style->standardIcon(kind).pixmap(kInputImageSize, kInputImageSize);
  };
  QPixmap blank(kInputImageSize, kInputImageSize);
  blank.fill(Qt::transparent);
  // Index: kind (with issues three on): 1 container, 2 file, 6 server or
  // database, 8 table, 12 host.
  QPixmap images[16];
  // Numbers without a kind stay transparent, so every list index still equals its image number.
  for (QPixmap& image : images) image = blank;
  images[1] = icon(QStyle::SP_DirIcon);
  images[2] = icon(QStyle::SP_FileIcon);
  images[6] = icon(QStyle::SP_DriveNetIcon);
  images[8] = icon(QStyle::SP_FileDialogDetailedView);
  images[12] = icon(QStyle::SP_ComputerIcon);
  // The marked pictures land on 4, 5, 9, 11 and 15, none of which is a plain kind; 15 is also the
  // last slot of the array.
  for (int kind : {1, 2, 6, 8, 12}) images[kind + 3] = InputIconWithIssue(images[kind], style);
  auto list = std::make_unique<TQelImageList>(kInputImageSize, kInputImageSize);
  for (const QPixmap& image : images) list->Add(image);
  return list;
}

std::unique_ptr<TQelImageList> MakeInputStateImages() {
  auto list = std::make_unique<TQelImageList>(kInputImageSize, kInputImageSize);
  list->Add(InputStateBox(false));
  list->Add(InputStateBox(true));
  return list;
}
