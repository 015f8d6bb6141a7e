/*
 * Measures hint text and shows it in a parentless label that exists only between Show and Hide.
 * The public fields are copied to the label by Show, so later changes to them appear at the next
 * Show.
 */
#include "controls/QelHints.h"

#include <climits>

#include <QFontMetrics>
#include <QLabel>

#include "foundation/gui/QtColors.h"
#include "foundation/gui/QtRects.h"
#include "foundation/widgets/QtStrings.h"

namespace {

// Room around the text: the width grows by 6 and the height by 2.
constexpr int32_t kExtraWidth = 6;
constexpr int32_t kExtraHeight = 2;
// Matches the label's wrapping and alignment, so that CalcRect measures the text as it will be
// laid out.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

}  // namespace

TQelHint::TQelHint() = default;

// Defined here because destroying the unique_ptr needs the complete QLabel type, which the header
// only declares.
TQelHint::~TQelHint() = default;

void TQelHint::Show() {
  if (!window_) {
    window_ = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    window_->setTextFormat(Qt::PlainText);  // the text is shown as it is, never as markup
    window_->setWordWrap(true);
    window_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    window_->setAutoFillBackground(true);
    window_->setContentsMargins(kExtraWidth / 2, kExtraHeight / 2, kExtraWidth / 2,
                                kExtraHeight / 2);
  }
  QPalette palette = window_->palette();
  palette.setColor(QPalette::Window, ToQColor(Color));
  palette.setColor(QPalette::WindowText, ToQColor(FontColor));
  window_->setPalette(palette);
  window_->setFont(Font);
  window_->setText(ToQString(Text));
  window_->setGeometry(ToQRect(Rect));
  window_->show();
  visible_ = true;
}

void TQelHint::Hide() {
  window_.reset();
  visible_ = false;
}

TRect TQelHint::CalcRect(int32_t max_width, const std::string& text) const {
  const QRect needed =
      QFontMetrics(Font).boundingRect(QRect(0, 0, max_width, INT_MAX / 2), kTextFlags, ToQString(text));
  // Text measuring 100 by 30 gives 106 by 32, leaving the label's margins of 3 at the sides and 1
  // above and below.
  return MakeRect(0, 0, needed.width() + kExtraWidth, needed.height() + kExtraHeight);
}
