/*
 * Measures and draws UTF-8 text for the markup renderer, decoding it one character at a time.
 * SetFonts and SetBaseFont just drop the cached fonts; the next measuring or drawing call rebuilds
 * all four through Current, so changing the font costs nothing until text is used. Measuring adds
 * up cached advances and needs no painter. Drawing measures first, then picks between a direct
 * baseline draw and a clipped or elided one. Begin and End bracket a paint, because drawing
 * changes the painter's font and pen.
 */
#include "controls/QtHtmlCanvases.h"

#include <cstdlib>

#include <QPainter>

#include "foundation/gui/QtColors.h"
#include "foundation/gui/QtRects.h"
#include "foundation/widgets/QtStrings.h"

namespace {

// The code point of the UTF-8 sequence of `length` bytes at `text`.
char32_t DecodeSequence(const char* text, std::size_t length) {
  // Goes through unsigned char, since a plain char may be signed and bytes from 0x80 up would turn
  // negative before the masking.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  switch (length) {
    case 2:
      return ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
    case 3:
      // Example: E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
      return ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
    case 4:
      return ((byte(0) & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) |
             (byte(3) & 0x3Fu);
    default:
      return byte(0) < 0x80 ? byte(0) : 0xFFFD;
  }
}

// Calls `each(code)` for every character of `text`, in order, until it
// answers false.
template <class Each>
void ForEachCharacter(std::string_view text, Each&& each) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text.substr(i));
    if (!each(DecodeSequence(text.data() + i, length))) return;
    i += length;
  }
}

}  // namespace

TQtHtmlCanvas::TQtHtmlCanvas(const QFont& base) : base_(base) {}

void TQtHtmlCanvas::SetBaseFont(const QFont& base) {
  base_ = base;
  // The cached metrics and advances belong to the old font, so they go with it.
  fonts_.clear();
}

void TQtHtmlCanvas::SetFonts(std::string_view face, int32_t height) {
  // An empty cache has nothing to keep, so the values are stored even when they equal the current
  // ones.
  if (!fonts_.empty() && face == face_ && height == height_) return;
  face_.assign(face);
  height_ = height;
  fonts_.clear();
}

void TQtHtmlCanvas::MakeFonts() {
  QFont normal = base_;
  if (!face_.empty()) normal.setFamily(ToQString(face_));
  // The sign of the height is dropped: -13 and 13 both give 13 pixels. Zero keeps the size of the
  // base font.
  if (height_ != 0) normal.setPixelSize(std::abs(height_));
  normal.setKerning(false);  // text is measured character by character
  QFont bold = normal;
  bold.setWeight(QFont::Bold);
  QFont italic = normal;
  italic.setItalic(true);
  QFont hover = bold;
  hover.setUnderline(true);
  fonts_.clear();
  // Current uses the THtmlFont value as an index, so this order must match that enumeration.
  for (const QFont& font : {normal, bold, italic, hover}) {
    fonts_.push_back(TFontSet{font, QFontMetrics(font), {}, {}});
    // Zero is a real advance for some characters, so "not measured yet" has to be a negative
    // value.
    fonts_.back().latin1.fill(-1);
  }
}

TQtHtmlCanvas::TFontSet& TQtHtmlCanvas::Current() {
  if (fonts_.empty()) MakeFonts();
  return fonts_[static_cast<std::size_t>(selected_)];
}

void TQtHtmlCanvas::SelectFont(THtmlFont font) { selected_ = font; }

// The result refers to the shared buffer and holds until the next call.
const QString& TQtHtmlCanvas::Convert(std::string_view text) {
  buffer_.resize(static_cast<qsizetype>(text.size()));  // never more units than bytes
  QChar* out = buffer_.data();
  qsizetype units = 0;
  ForEachCharacter(text, [&](char32_t code) {
    if (code >= 0x10000) {
      // Above U+FFFF a character takes a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D and
      // 0xDE00.
      out[units++] = QChar(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      out[units++] = QChar(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      out[units++] = QChar(static_cast<char16_t>(code));
    }
    return true;
  });
  buffer_.resize(units);
  return buffer_;
}

int32_t TQtHtmlCanvas::Advance(TFontSet& font, char32_t code) {
  if (code < font.latin1.size()) {
    int32_t& advance = font.latin1[code];
    if (advance < 0) advance = font.metrics.horizontalAdvance(QChar(static_cast<char16_t>(code)));
    return advance;
  }
  // One lookup both finds and inserts; the placeholder 0 is replaced below when the character is
  // new.
  const auto [place, added] = font.others.try_emplace(code, 0);
  if (added) {
    const char32_t one[] = {code};
    place->second = font.metrics.horizontalAdvance(QString::fromUcs4(one, 1));
  }
  return place->second;
}

THtmlExtent TQtHtmlCanvas::TextExtent(std::string_view text) {
  TFontSet& set = Current();
  int32_t width = 0;
  ForEachCharacter(text, [&](char32_t code) {
    width += Advance(set, code);
    return true;
  });
  return {width, set.metrics.height()};
}

// Stops at the first character that passes max_width. That character is counted in the returned
// width but not in fit: with advances of 10 and a limit of 25, the width is 30 and fit is 2.
THtmlExtent TQtHtmlCanvas::TextExtentFit(std::string_view text, int32_t max_width, int32_t& fit) {
  TFontSet& set = Current();
  int32_t width = 0;
  int32_t characters = 0;
  ForEachCharacter(text, [&](char32_t code) {
    width += Advance(set, code);
    if (width > max_width) return false;
    ++characters;
    return true;
  });
  fit = characters;
  return {width, set.metrics.height()};
}

void TQtHtmlCanvas::DrawText(std::string_view text, const TRect& rect, TColor color,
                             bool single_line) {
  if (painter_ == nullptr) return;
  TFontSet& set = Current();
  const THtmlExtent size = TextExtent(text);
  const QRect box = ToQRect(rect);
  painter_->setFont(set.font);
  painter_->setPen(ToQColor(color, palette_));
  if (size.width <= box.width() && size.height <= box.height()) {
    // Whole: drawn at its baseline, without the layout of a formatted text.
    painter_->drawText(QPoint(box.left(), box.top() + set.metrics.ascent()), Convert(text));
    return;
  }
  // Cut or elided: only the characters that reach past the box can show, so
  // a long text is laid out no further than that.
  int32_t fit = 0;
  TextExtentFit(text, box.width(), fit);
  // One character more than fits, so the text still overflows: it is then cut at the box edge or
  // gets its ellipsis.
  const QString& shown = Convert(text.substr(0, Utf8Prefix(text, fit + 1)));
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
  if (single_line && size.width > box.width()) {
    painter_->drawText(box, flags, set.metrics.elidedText(shown, Qt::ElideRight, box.width()));
  } else {
    painter_->drawText(box, flags, shown);  // cut at the box
  }
}

// There is one saved font and pen, so pairs of Begin and End must not nest, and the painter must
// stay the same between them.
void TQtHtmlCanvas::Begin() {
  if (painter_ == nullptr) return;
  saved_font_ = painter_->font();
  saved_pen_ = painter_->pen();
}

void TQtHtmlCanvas::End() {
  if (painter_ == nullptr) return;
  painter_->setFont(saved_font_);
  painter_->setPen(saved_pen_);
}
