/*
 * Holds the task pad's settings and keeps its layout, scroll bar and renderer in step with them.
 * The setters store a value and leave the geometry to Relayout, which painting, resizing and mouse
 * handling run. Relayout prepares the renderer, measures the descriptions, clamps the offset and
 * updates the bar, each step needing the one before. User scrolling comes back through the bar's
 * valueChanged into ScrollTo, and wheel events are sent to the bar to take the same path.
 */
#include "controls/TaskPads.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "controls/QelImageLists.h"
#include "controls/QtHtmlCanvases.h"
#include "foundation/widgets/QtGuards.h"

namespace {

// Scrolling by a line moves this many pixels.
constexpr int32_t kLineStep = 4;

int32_t HeightOf(const QFont& font) { return QFontMetrics(font).boundingRect(QStringLiteral("Wg")).height(); }

}  // namespace

TQelTaskpad::TQelTaskpad(QWidget* parent)
    : TQelControl(parent),
      scroll_bar_(new QScrollBar(Qt::Vertical, this)),
      regions_(MakeRef<THTMLRegions>()),
      renderer_(MakeRef<THtmlRenderer>()),
      canvas_(std::make_unique<TQtHtmlCanvas>(font())) {
  resize(200, height());
  setMouseTracking(true);
  header_.Font = font();
  header_.Color = clCaptionText;
  header_.Background = clActiveCaption;
  body_.Font = font();
  body_.Color = clWindowText;
  body_.Background = clWindow;
  scroll_bar_->hide();
  scroll_bar_->setSingleStep(kLineStep);
  connect(scroll_bar_, &QScrollBar::valueChanged, this,
          [this](int value) { GuardQtCall("TQelTaskpad.Scroll", [&] { ScrollTo(value); }); });
  renderer_->Canvas = canvas_.get();
}

// Defined here because the header only declares TQtHtmlCanvas, and the unique_ptr needs the full
// type to delete it.
TQelTaskpad::~TQelTaskpad() = default;

void TQelTaskpad::SetColor(TColor value) {
  color_ = value;
  update();
}

void TQelTaskpad::SetImages(TQelImageList* images) {
  images_ = images;
  update();
}

void TQelTaskpad::SetButtons(TQelImageList* buttons) {
  buttons_ = buttons;
  update();
}

void TQelTaskpad::SetScrollStyle(TQelScrollStyle value) { scroll_style_ = value; }

void TQelTaskpad::SetHeader(const TQelFont& value) {
  header_.Assign(value);
  update();
}

void TQelTaskpad::SetBody(const TQelFont& value) {
  body_.Assign(value);
  update();
}

void TQelTaskpad::SetMarginInner(int32_t value) {
  margin_inner_ = value;
  update();
}

void TQelTaskpad::SetMarginOuter(int32_t value) {
  margin_outer_ = value;
  update();
}

void TQelTaskpad::SetLinkColor(TColor value) {
  link_color_ = value;
  update();
}

void TQelTaskpad::SetGroups(const TQelGroups& groups) {
  groups_ = groups;
  update();
}

void TQelTaskpad::DoLink(int32_t group, const std::string& link) {
  if (OnLink) OnLink(this, group, link);
}

QFont TQelTaskpad::HeaderFont() const { return header_.Font.resolve(font()); }

QFont TQelTaskpad::BodyFont() const { return body_.Font.resolve(font()); }

TTaskPadMetrics TQelTaskpad::Metrics() const {
  TTaskPadMetrics m;
  const int32_t image_height = images_ ? images_->Height() : 0;
  // The taller of font and image decides, plus 4 pixels of air: a font height of 15 with 16 pixel
  // images gives 20. Without images the font decides alone.
  m.title_height = std::max(HeightOf(HeaderFont()), image_height) + 4;
  m.line_height = std::max(HeightOf(BodyFont()), image_height) + 4;
  m.margin_inner = margin_inner_;
  m.margin_outer = margin_outer_;
  // The bar covers the right edge only while shown. Otherwise the groups get the full width.
  m.client_width = width() - (scroll_bar_->isVisible() ? scroll_bar_->width() : 0);
  m.client_height = height();
  return m;
}

// Must run before descriptions are measured, since the canvas's base font decides where their
// lines break and so how high they are.
void TQelTaskpad::PrepareRenderer() {
  canvas_->SetPalette(palette());
  // The details in the very font the actions are drawn in: the canvas's
  // base font as it is, in points or pixels (0 keeps its size).
  const QFont body = BodyFont();
  canvas_->SetBaseFont(body);
  renderer_->FontName = body.family().toStdString();
  renderer_->FontHeight = 0;
  // A disabled pad's details read as disabled too.
  renderer_->TextColor = isEnabled() ? clBlack : clGrayText;
  renderer_->LinkColor = isEnabled() ? link_color_ : clGrayText;
}

void TQelTaskpad::Relayout() {
  PrepareRenderer();
  const TTaskPadMetrics metrics = Metrics();
  // Measured here, not only while painting: a click before the first paint
  // must find the actions where they will be drawn.
  MeasureDescriptions(groups_, metrics, *renderer_);
  const TTaskPadLayout layout(groups_, metrics);
  // Folding a group can leave the old offset past the end: offset 300 with content 600 in a client
  // of 400 comes back to 200.
  offset_ = layout.ClampOffset(offset_);
  const TTaskPadScroll scroll =
      layout.Scroll(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_bar_));
  // Without the block, setRange and setValue could emit valueChanged and run ScrollTo in the
  // middle of this update.
  const QSignalBlocker block(scroll_bar_);
  if (scroll.visible != scroll_bar_->isVisible()) scroll_bar_->setVisible(scroll.visible);
  scroll_bar_->setGeometry(width() - scroll_bar_->sizeHint().width(), 0,
                           scroll_bar_->sizeHint().width(), height());
  scroll_bar_->setRange(0, scroll.max);
  // A page is one client height, and at least 1 when the pad has no height.
  scroll_bar_->setPageStep(std::max(1, metrics.client_height));
  scroll_bar_->setValue(offset_);
}

void TQelTaskpad::ScrollTo(int32_t offset) {
  const TTaskPadLayout layout(groups_, Metrics());
  const int32_t clamped = layout.ClampOffset(offset);
  // An unchanged offset ends here, without a repaint.
  if (clamped == offset_) return;
  offset_ = clamped;
  update();
}

void TQelTaskpad::resizeEvent(QResizeEvent* event) {
  TQelControl::resizeEvent(event);
  GuardQtCall("TQelTaskpad.Resize", [&] { Relayout(); });
}

void TQelTaskpad::wheelEvent(QWheelEvent* event) {
  // The bar applies its own step and range, so when the content fits and the range is 0..0 the
  // wheel moves nothing.
  QApplication::sendEvent(scroll_bar_, event);
}

bool TQelTaskpad::event(QEvent* event) {
  if (event->type() == QEvent::FontChange && ParentFont) {
    // Only the family follows the pad. Sizes, weights and colours given through SetHeader and
    // SetBody stay.
    header_.Font.setFamily(font().family());
    body_.Font.setFamily(font().family());
  }
  return TQelControl::event(event);
}
