/*
 * Provides the picture, font, text and gradient drawing that the chart renderers share. Render
 * opens a painter on the picture, paints the background and title, computes the maxima and hands
 * over to the virtual PaintChart, closing the painter on every way out. MeasureAxes works without
 * a painter and keeps its result in MinWidth and MinHeight, where -1 stands for not yet measured.
 * The font's bold state is shared by drawing and measuring, so code that draws bold text has to
 * switch it on before it measures.
 */
#include "reports/charts/GraphicCharts.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>

#include "foundation/gui/QtColors.h"
#include "foundation/widgets/QtStrings.h"
#include "reports/charts/GraphicAxes.h"

namespace {

// 96 dots per inch, so that point sizes do not follow the platform plugin.
constexpr int kDotsPerMetre = 3780;

// Rounds before clamping, so the result always fits a colour byte.
int Channel(double value) { return std::clamp(static_cast<int>(std::lround(value)), 0, 255); }

}  // namespace

// The weight belongs to the first colour: with 0.25, channels of 200 and 100 give 50 + 75 = 125.
TColor BlendColour(TColor a, TColor b, double w) {
  w = std::clamp(w, 0.0, 1.0);
  auto mix = [w](uint8_t x, uint8_t y) { return Channel(x * w + y * (1 - w)); };
  return RGBColor(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
                  mix(GetBValue(a), GetBValue(b))) |
         0x02000000;
}

TColor HighlightColour(TColor colour) { return BlendColour(colour, clWhite, 0.5); }

QFont ChartFont() {
  // The substitution is registered before the font is constructed, so that the font can resolve to
  // it.
  QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
  QFont font(QStringLiteral("Verdana"));
  font.setPointSize(8);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// The picture starts as a single pixel so that text can be measured against its resolution before
// a size is set. 3780 dots per metre times 0.0254 is 96 per inch.
TGraphicChart::TGraphicChart() : bitmap_(1, 1, QImage::Format_RGB888), font_(ChartFont()) {
  bitmap_.setDotsPerMeterX(kDotsPerMetre);
  bitmap_.setDotsPerMeterY(kDotsPerMetre);
}

TGraphicChart::~TGraphicChart() = default;

void TGraphicChart::Clear() {
  inherited::Clear();
  MinWidth = -1;
  MinHeight = -1;
}

// An unchanged size keeps the picture and its content. A new QImage starts with its default
// resolution, so the dots per metre are set again; otherwise text would change size. The painter
// draws on bitmap_, so this must not be called while a rendering is under way.
void TGraphicChart::SetBitmapSize(int32_t width, int32_t height) {
  if (bitmap_.width() == width && bitmap_.height() == height) return;
  bitmap_ = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB888);
  bitmap_.setDotsPerMeterX(kDotsPerMetre);
  bitmap_.setDotsPerMeterY(kDotsPerMetre);
}

// Measures with a copy of the font, leaving the current one alone. Text counts as bold when asked
// for or when SetBold(true) is in force.
int32_t TGraphicChart::TextWidth(const std::string& text, bool bold) const {
  QFont font = font_;
  font.setBold(bold || font_.bold());
  return QFontMetrics(font, &bitmap_).horizontalAdvance(ToQString(text));
}

int32_t TGraphicChart::TextHeight(bool bold) const {
  QFont font = font_;
  font.setBold(bold || font_.bold());
  return QFontMetrics(font, &bitmap_).height();
}

void TGraphicChart::SetBold(bool bold) {
  font_.setBold(bold);
  // Outside Render there is no painter; the font alone is changed and affects only measuring.
  if (canvas_) canvas_->setFont(font_);
}

void TGraphicChart::TextOut(int32_t x, int32_t y, const std::string& text) {
  QFontMetrics metrics(font_, &bitmap_);
  // QPainter places text by its baseline, so the ascent is added to make y the top.
  canvas_->drawText(x, y + metrics.ascent(), ToQString(text));
}

void TGraphicChart::BeginCanvas() {
  canvas_ = new QPainter(&bitmap_);
  canvas_->setRenderHint(QPainter::Antialiasing, false);
  canvas_->setRenderHint(QPainter::TextAntialiasing, false);
  // font_ outlives a rendering, and one that threw while painting bold text would have left it
  // bold.
  font_.setBold(false);
  canvas_->setFont(font_);
}

void TGraphicChart::EndCanvas() {
  delete canvas_;
  canvas_ = nullptr;
}

// Uses absolute values, so -30 and 20 give 30. Without points both maxima are 0, which callers
// turn into 1.
void TGraphicChart::ComputeMaxima() {
  Maximum1 = 0;
  Maximum2 = 0;
  for (const auto& series : GetSerieses()) {
    for (const auto& point : series->Points) {
      Maximum1 = std::max(Maximum1, std::fabs(point->Value1));
      Maximum2 = std::max(Maximum2, std::fabs(point->Value2));
    }
  }
}

int32_t TGraphicChart::MostPoints() {
  int32_t most = 0;
  for (const auto& series : GetSerieses()) most = std::max(most, series->Count());
  return most;
}

int32_t TGraphicChart::TitleHeight() { return TextHeight(true); }

void TGraphicChart::Render() {
  BeginCanvas();
  try {
    PaintBackground();
    PaintChart();
  } catch (...) {
    // Without this the painter would stay open on the picture, and the next Render would overwrite
    // the only pointer to it.
    EndCanvas();
    throw;
  }
  EndCanvas();
}

void TGraphicChart::PaintBackground() {
  canvas_->fillRect(bitmap_.rect(), ToQColor(Background));
  std::string title = Title().substr(0, 100);
  SetBold(true);
  canvas_->setPen(Qt::black);
  TextOut((bitmap_.width() - TextWidth(title)) / 2, 0, title);
  SetBold(false);
  // Must come before PaintChart, where the axis charts take their scales from these maxima.
  ComputeMaxima();
}

// Either axis may be null, and a fixed 40 or 30 then stands in for that dimension. The y axis is
// handled first because the x axis is measured with its Size. Columns need h + 8 pixels of width
// per point: with h = 12, 5 points, a y axis of 40 and a short title, the width is 20 * 5 + 40 +
// 64 = 204. Bars need the same room per point in height.
void TGraphicChart::MeasureAxes(TGraphicChartAxis* x_axis, TGraphicChartAxis* y_axis,
                                int32_t& width, int32_t& height) {
  if (MinWidth != -1 && MinHeight != -1) {
    width = MinWidth;
    height = MinHeight;
    return;
  }
  ComputeMaxima();
  // The labels are refreshed before the axes are measured, as in a rendering.
  RefreshLabels();
  int32_t h = TextHeight();
  int32_t n = MostPoints();
  if (x_axis) x_axis->Maximum = Maximum1 == 0 ? 1 : Maximum1;
  if (y_axis) y_axis->Maximum = Maximum2 == 0 ? 1 : Maximum2;
  if (y_axis) {
    if (y_axis->Size == -1) y_axis->Measure(-1);
    switch (Layout()) {
      case TLayout::Columns:
        width = (h + 8) * n + y_axis->Size + std::max(64, TextWidth(y_axis->Title, true));
        break;
      case TLayout::Bars: width = h + y_axis->Size + 64; break;
      case TLayout::Other: width = y_axis->Size + 10; break;
    }
  } else {
    width = 40;
  }
  if (x_axis) {
    if (x_axis->Size == -1) x_axis->Measure(y_axis ? y_axis->Size : -1);
    switch (Layout()) {
      case TLayout::Bars: height = 2 * h + x_axis->Size + (TextHeight() + 8) * n; break;
      case TLayout::Columns:
        height = h + x_axis->Size + std::max(64, TextWidth(x_axis->Title, true));
        break;
      case TLayout::Other: height = x_axis->Size + 10; break;
    }
  } else {
    height = 30;
  }
  MinWidth = width;
  MinHeight = height;
}

int32_t TGraphicChart::SeriesAt(int32_t x, int32_t y) {
  int32_t series = -1;
  int32_t point = -1;
  HitTest(x, y, series, point);
  return series;
}

int32_t TGraphicChart::PointAt(int32_t x, int32_t y) {
  int32_t series = -1;
  int32_t point = -1;
  HitTest(x, y, series, point);
  return point;
}

void TGraphicChart::HitTest(int32_t /*x*/, int32_t /*y*/, int32_t& series, int32_t& point) {
  series = -1;
  point = -1;
}

void TGraphicChart::GetMinimumSize(int32_t& width, int32_t& height) {
  if (MinWidth == -1 || MinHeight == -1) MeasureAxes(nullptr, nullptr, width, height);
  // The floors are applied to the returned values only; the stored minimum stays as measured.
  width = std::max(MinWidth, 40);
  height = std::max(MinHeight, 30);
}

void TGraphicChart::GradientFill(QPainter& canvas, const TRect& rect, bool vertical, TColor from,
                                 TColor to) {
  int32_t extent = vertical ? rect.bottom - rect.top : rect.right - rect.left;
  if (extent <= 0 || rect.right <= rect.left || rect.bottom <= rect.top) return;
  int32_t bands = std::min(extent, 256);
  // A single band would make the step below divide by zero, so it is filled with the end colour.
  if (bands <= 1) {
    canvas.fillRect(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top),
                    ToQColor(to));
    return;
  }
  auto step = [bands](int c0, int c1, int i) { return c0 + (c1 - c0) * i / (bands - 1); };
  for (int32_t i = 0; i < bands; ++i) {
    TColor colour = RGBColor(step(GetRValue(from), GetRValue(to), i),
                             step(GetGValue(from), GetGValue(to), i),
                             step(GetBValue(from), GetBValue(to), i));
    // Both edges come from the same integer formula, so bands meet without gaps or overlaps even
    // when their sizes differ. An extent of 600 in 256 bands gives 0 to 2, 2 to 4, 4 to 7 and so
    // on.
    int32_t near = extent * i / bands;
    int32_t far = extent * (i + 1) / bands;
    QRect band = vertical ? QRect(rect.left, rect.bottom - far, rect.right - rect.left, far - near)
                          : QRect(rect.right - far, rect.top, far - near, rect.bottom - rect.top);
    canvas.fillRect(band, ToQColor(colour));
  }
}

// The gradient is tied to the value scale and not to the bar's length, so a short bar shows only
// the lower colours. For a bar of 50 with stops at distances 20, 40 and 60, pixels 0 to 20 are
// low, 20 to 40 run from low to middle, and 40 to 50 run from middle to an even blend of middle
// and high, as (60 - 50) / 20 is 0.5. The last zone starts beyond the bar and is skipped.
void TGraphicChart::PaintValueBar(QPainter& canvas, const TRect& bar, bool vertical,
                                  const int32_t stops[3], const TColor colours[3]) {
  // Positions as distances from the bar's base: the bottom of a column, the
  // left of a bar.
  int32_t length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  if (length <= 0) return;
  double u[3];
  for (int i = 0; i < 3; ++i) u[i] = vertical ? bar.bottom - stops[i] : stops[i] - bar.left;
  // Zones from the base: low, low to middle, middle to high, high.
  struct TZone {
    double from, to;
    TColor c_from, c_to;
  };
  const TZone zones[] = {{-1e18, u[0], colours[0], colours[0]},
                         {u[0], u[1], colours[0], colours[1]},
                         {u[1], u[2], colours[1], colours[2]},
                         {u[2], 1e18, colours[2], colours[2]}};
  for (const TZone& zone : zones) {
    double a = std::max(zone.from, 0.0);
    double b = std::min(zone.to, static_cast<double>(length));
    int32_t pa = static_cast<int32_t>(std::lround(a));
    int32_t pb = static_cast<int32_t>(std::lround(b));
    if (pb <= pa) continue;
    // The colours at the clipped edges, in proportion to the distance.
    auto at = [&zone](double position) {
      // The outer zones have equal colours and leave here, so their huge sentinel limits never
      // enter the division. Nor does a zone without extent.
      if (zone.c_from == zone.c_to || zone.to <= zone.from) return zone.c_from;
      return BlendColour(zone.c_from, zone.c_to, (zone.to - position) / (zone.to - zone.from));
    };
    TColor base_side = at(a);
    TColor far_side = at(b);
    if (vertical) {
      GradientFill(canvas, {bar.left, bar.bottom - pb, bar.right, bar.bottom - pa}, true,
                   base_side, far_side);
    } else {
      // The colours are swapped against the vertical case because GradientFill starts at the
      // right, which is a horizontal bar's far end.
      GradientFill(canvas, {bar.left + pa, bar.top, bar.left + pb, bar.bottom}, false, far_side,
                   base_side);
    }
  }
}
