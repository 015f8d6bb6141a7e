/*
 * Draws a marked-up caption and turns mouse movement and clicks over its links into highlighting
 * and a signal. Every paint lays the caption out afresh through LayoutHTMLCaption() and keeps the
 * link rectangles in links_. The mouse handlers and the hover code read those rectangles, so they
 * see the links as last painted, not as last set. Setters store a value and ask for a repaint;
 * those that affect the text's size also go through AdjustBounds().
 */
#include "foundation/widgets/HTMLLabel.h"

#include <array>

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"

namespace {

// The label's font in its four emphases, measured on the label.
class TQtLabelMetrics final : public THTMLLabelMetrics {
 public:
  // The order plain, bold, italic, bold italic must match Slot().
  TQtLabelMetrics(const QFont& base, const QPaintDevice* device)
      : fonts_{Styled(base, false, false), Styled(base, true, false), Styled(base, false, true),
               Styled(base, true, true)},
        metrics_{QFontMetrics(fonts_[0], device), QFontMetrics(fonts_[1], device),
                 QFontMetrics(fonts_[2], device), QFontMetrics(fonts_[3], device)} {}

  int TextWidth(std::string_view text, bool bold, bool italic) const override {
    return metrics_[Slot(bold, italic)].horizontalAdvance(ToQString(text));
  }
  int TextHeight(bool bold, bool italic) const override {
    return metrics_[Slot(bold, italic)].height();
  }
  const QFont& Font(bool bold, bool italic) const { return fonts_[Slot(bold, italic)]; }
  int Ascent(bool bold, bool italic) const { return metrics_[Slot(bold, italic)].ascent(); }

 private:
  static QFont Styled(QFont font, bool bold, bool italic) {
    // Emphasis is added to the label's font, never taken away.
    if (bold) font.setBold(true);
    if (italic) font.setItalic(true);
    return font;
  }
  // Bold counts 1 and italic 2, so bold italic is slot 3.
  static int Slot(bool bold, bool italic) { return (bold ? 1 : 0) + (italic ? 2 : 0); }

  // Must stay declared before metrics_, which is built from these fonts; members are initialized
  // in declaration order.
  std::array<QFont, 4> fonts_;
  std::array<QFontMetrics, 4> metrics_;
};

// The right and bottom edges of THTMLRect are exclusive, so plain differences give the size: left
// 10 and right 30 make a width of 20.
QRect ToQRect(const THTMLRect& r) {
  return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace

// Without tracking, Qt sends move events only while a button is held, and links would not light
// up.
THTMLLabel::THTMLLabel(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void THTMLLabel::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  AdjustBounds();
  update();
}

void THTMLLabel::SetAlignment(THTMLAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  update();
}

void THTMLLabel::SetLayout(TTextLayout layout) {
  if (layout == layout_) return;
  layout_ = layout;
  update();
}

void THTMLLabel::SetWordWrap(bool word_wrap) {
  if (word_wrap == word_wrap_) return;
  word_wrap_ = word_wrap;
  AdjustBounds();
  update();
}

void THTMLLabel::SetAutoSize(bool auto_size) {
  if (auto_size == auto_size_) return;
  auto_size_ = auto_size;
  AdjustBounds();
}

void THTMLLabel::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  update();
}

// As long as no valid colour is set, the answer follows later palette changes.
QColor THTMLLabel::Color() const {
  return color_.isValid() ? color_ : palette().color(QPalette::Window);
}

void THTMLLabel::SetColor(const QColor& color) {
  color_ = color;
  update();
}

void THTMLLabel::SetLinkColor(const QColor& color) {
  link_color_ = color;
  update();
}

void THTMLLabel::SetNormalColor(const QColor& color) {
  normal_color_ = color;
  update();
}

void THTMLLabel::SetHoverColor(const QColor& color) {
  if (color == hover_color_) return;
  hover_color_ = color;
  update();
}

QString THTMLLabel::LinkAt(const QPoint& point) const {
  return ToQString(LinkAtPoint(links_, point.x(), point.y()));
}

int THTMLLabel::IndexOfLink(const QString& id) const {
  return IndexOfLinkID(links_, ToStdString(id));
}

// Both calls use the rectangles of the last paint. update() only schedules painting, so hover_
// already holds the new identifier when the paint runs.
void THTMLLabel::SetHover(const QString& id) {
  if (id == hover_) return;
  InvalidateLink(hover_);
  InvalidateLink(id);
  hover_ = id;
}

void THTMLLabel::InvalidateLink(const QString& id) {
  const int index = IndexOfLink(id);
  if (index < 0) return;
  for (const THTMLRect& r : links_[static_cast<std::size_t>(index)].rects) update(ToQRect(r));
}

// The rectangle starts at 0,0, so its right and bottom edges are the width and height. When
// wrapping, the current width is the wrapping width, so the height answered depends on it.
QSize THTMLLabel::sizeHint() const {
  const THTMLRect measured = LayOut({0, 0, width(), height()}, true).rect;
  return QSize(measured.right, measured.bottom);
}

THTMLLayout THTMLLabel::LayOut(const THTMLRect& rect, bool measuring) const {
  return LayOut(rect, measuring, TQtLabelMetrics(font(), this));
}

// Takes the metrics from outside so that a paint, which may lay out twice, builds the four fonts
// only once.
THTMLLayout THTMLLabel::LayOut(const THTMLRect& rect, bool measuring,
                               const THTMLLabelMetrics& metrics) const {
  THTMLLayoutOptions options;
  options.word_wrap = word_wrap_;
  options.alignment = alignment_;
  options.measuring = measuring;
  return LayoutHTMLCaption(ToStdString(caption_), rect, metrics, options);
}

void THTMLLabel::AdjustBounds() {
  if (!auto_size_) return;
  const THTMLRect measured = LayOut({0, 0, width(), height()}, true).rect;
  int left = x();
  // Keeps the right edge in place: at x 20 and width 100, a measured width of 60 moves the label
  // to x 60, and the edge stays at 120. This has to be worked out before setGeometry() changes
  // width().
  if (alignment_ == THTMLAlignment::Right) left += width() - measured.right;
  setGeometry(left, y(), measured.right, measured.bottom);
  updateGeometry();
}

void THTMLLabel::paintEvent(QPaintEvent*) {
  GuardQtCall("THTMLLabel.Paint", [&] {
    QPainter painter(this);
    if (!transparent_) painter.fillRect(rect(), Color());
    const TQtLabelMetrics metrics(font(), this);
    THTMLRect area{0, 0, width(), height()};
    if (layout_ != TTextLayout::Top) {
      // Measured from top 0, the bottom edge is the text's height. A label 60 high with 20 of text
      // has 40 to spare: Center shifts by 20, Bottom by 40. Text taller than the label makes the
      // shift negative, so Bottom keeps the last lines in view and cuts the first.
      const int spare = height() - LayOut(area, true, metrics).rect.bottom;
      const int shift = layout_ == TTextLayout::Bottom ? spare : spare / 2;
      area.top += shift;
      area.bottom += shift;
    }
    THTMLLayout layout = LayOut(area, false, metrics);
    for (const THTMLRun& run : layout.runs) {
      // A link with an empty identifier is never highlighted, since an empty hover_ means no
      // hover.
      const bool hover = run.in_link && !hover_.isEmpty() && ToQString(run.link_id) == hover_;
      QFont run_font = metrics.Font(run.bold, run.italic);
      if (hover) run_font.setUnderline(true);
      painter.setFont(run_font);
      painter.setPen(hover ? hover_color_ : run.in_link ? link_color_ : normal_color_);
      // drawText() takes the baseline, while run.y is the top of the line, hence the added ascent.
      painter.drawText(QPoint(run.x, run.y + metrics.Ascent(run.bold, run.italic)),
                       ToQString(run.text));
    }
    // Replaced only after all runs are drawn, so if the layout throws, the former links stay in
    // use.
    links_ = std::move(layout.links);
  });
}

void THTMLLabel::mouseMoveEvent(QMouseEvent* event) {
  GuardQtCall("THTMLLabel.MouseMove", [&] {
    const QString link = LinkAt(event->position().toPoint());
    // A move within the same link takes neither branch and repaints nothing. The mouse grab keeps
    // moves coming after the pointer has left the label, so the highlight can still be cleared.
    if (link != hover_) {
      // Held until a move finds neither a link nor a hover link, so leaving a
      // link takes a second move to release the mouse.
      if (mouseGrabber() != this) grabMouse();
      setCursor(Qt::PointingHandCursor);
      SetHover(link);
    } else if (link.isEmpty()) {
      ReleaseHover();
      QWidget::mouseMoveEvent(event);
    }
  });
}

void THTMLLabel::mouseReleaseEvent(QMouseEvent* event) {
  GuardQtCall("THTMLLabel.MouseUp", [&] {
    const QString link = LinkAt(event->position().toPoint());
    // Only the place of the release counts, not where the button was pressed.
    if (link.isEmpty() || event->button() != Qt::LeftButton) {
      QWidget::mouseReleaseEvent(event);
      return;
    }
    // Done before the signal, so a handler that opens a window does not run with the mouse still
    // grabbed by this label.
    ReleaseHover();
    emit OnHyperLink(this, link);
  });
}

void THTMLLabel::ReleaseHover() {
  if (mouseGrabber() == this) releaseMouse();
  unsetCursor();
  SetHover({});
}

void THTMLLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    GuardQtCall("THTMLLabel.FontChanged", [&] {
      // A new font changes the text's size, so the bounds are measured again before the repaint.
      AdjustBounds();
      update();
    });
  }
  QWidget::changeEvent(event);
}
