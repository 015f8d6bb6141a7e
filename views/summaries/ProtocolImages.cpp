/*
 * Draws the protocol pictures at run time and gathers them in an image list. ProtocolPicture
 * paints one from the letter and tint tables, which share the protocol as index;
 * MakeProtocolImages calls it for the plain set and then for the flagged set.
 */
#include "views/summaries/ProtocolImages.h"

#include <array>

#include <QPainter>
#include <QPixmap>

#include "controls/QelImageLists.h"
#include "views/summaries/HitRows.h"

namespace {

constexpr int kProtocolImageSize = 16;

// A letter on a tint per protocol.
constexpr std::array<char, kHitProtocolImages> kProtocolLetters = {'W', 'M', 'T', 'F', 'S', 'V',
                                                                   'H', 'D', 'G', 'N', '?'};
// In the order of the letters. An entry left out of either table still compiles and is filled with
// zero, so extend both together. The values carry no alpha, which QColor ignores here: the tints
// are opaque.
constexpr std::array<QRgb, kHitProtocolImages> kProtocolTints = {
    0x2F6FBF, 0xBF8F2F, 0x3F3F3F, 0x5F9F3F, 0x7F5FAF, 0xAF3F7F,
    0x1F8F8F, 0x6F6F9F, 0x8F6F3F, 0x3F7F5F, 0x8F8F8F};

QPixmap ProtocolPicture(int protocol, bool flagged) {
  QPixmap picture(kProtocolImageSize, kProtocolImageSize);
  // A new pixmap's contents are undefined, so the corners outside the rounded tile must be
  // cleared.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(kProtocolTints[static_cast<std::size_t>(protocol)]));
  painter.drawRoundedRect(1, 1, kProtocolImageSize - 2, kProtocolImageSize - 2, 3, 3);
  QFont font = painter.font();
  font.setPixelSize(10);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, kProtocolImageSize, kProtocolImageSize), Qt::AlignCenter,
                   QString(QLatin1Char(kProtocolLetters[static_cast<std::size_t>(protocol)])));
  if (flagged) {
    // A red stroke across: failed or blocked.
    painter.setPen(QPen(QColor(0xD0, 0x10, 0x10), 2.5));
    // Drawn last to lie over the letter, from (2,2) to (13,13) and from (13,2) to (2,13).
    painter.drawLine(2, 2, kProtocolImageSize - 3, kProtocolImageSize - 3);
    painter.drawLine(kProtocolImageSize - 3, 2, 2, kProtocolImageSize - 3);
  }
  return picture;
}

}  // namespace

std::unique_ptr<TQelImageList> MakeProtocolImages() {
  auto list = std::make_unique<TQelImageList>(kProtocolImageSize, kProtocolImageSize);
  // The order of the loops fixes the index: the protocol, plus 11 when flagged. Protocol 3 is
  // picture 3 plain and picture 14 flagged.
  for (bool flagged : {false, true}) {
    for (int protocol = 0; protocol < kHitProtocolImages; ++protocol) {
      list->Add(ProtocolPicture(protocol, flagged));
    }
  }
  return list;
}
