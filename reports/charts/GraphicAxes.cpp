/*
 * Measures and draws a chart's axes on the chart's own canvas. Measure comes first: it sets Size,
 * the axis's height or width in pixels, and for a horizontal category axis the label angle that
 * Draw then relies on. A value axis picks its steps while drawing: NiceStep proposes a step, and
 * FitSteps turns it into a count and moves Maximum to the last tick. Both kinds finish with
 * DrawAxis, which adds the line and title.
 */
#include "reports/charts/GraphicAxes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QFontMetrics>
#include <QPainter>

#include "foundation/support/AdvFormats.h"
#include "foundation/widgets/QtStrings.h"
#include "reports/charts/GraphicCharts.h"

namespace {

constexpr double kPi = std::numbers::pi;


std::string Cut(const std::string& text, std::size_t count) { return text.substr(0, count); }

std::string Trim(const std::string& text) {
  auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

TGraphicChartAxis::TGraphicChartAxis(TGraphicChart* owner, uint8_t orientation)
    : TAdvChartAxis(owner), Orientation(orientation), chart_(owner) {}

int32_t TGraphicChartAxis::TitleTextHeight() const { return chart_->TextHeight(true); }

int32_t TGraphicChartAxis::BlankWidth() const { return chart_->TextWidth(" "); }

void TGraphicChartAxis::TextOutRotated(int32_t x, int32_t y, double degrees,
                                       const std::string& text) {
  QPainter& canvas = chart_->Canvas();
  canvas.save();
  // Moving the origin before turning makes the text rotate about x, y. Qt turns clockwise for
  // positive angles, hence the minus sign.
  canvas.translate(x, y);
  canvas.rotate(-degrees);
  chart_->TextOut(0, 0, text);
  canvas.restore();
}

void TGraphicChartAxis::DrawAxis(const TRect& rect) {
  QPainter& canvas = chart_->Canvas();
  canvas.setPen(QPen(Qt::black, 1));
  chart_->SetBold(true);
  std::string title = Cut(Title, 100);
  int32_t width = chart_->TextWidth(title);
  if (Orientation == kHorizontal) {
    canvas.drawLine(rect.left, rect.top, rect.right - 1, rect.top);
    int32_t x = std::max(0, rect.left + (rect.right - rect.left - width) / 2);
    chart_->TextOut(x, rect.bottom - chart_->TextHeight(), title);
  } else {
    canvas.drawLine(rect.right - 1, rect.top, rect.right - 1, rect.bottom - 1);
    title = Cut(title, 80);
    width = chart_->TextWidth(title);
    // Turned text runs upwards from y. In a rect from 0 to 200, a title 60 wide gets y 130 and
    // spans 130 to 70; a title longer than the rect overruns its bottom, not its top.
    int32_t y = std::max(rect.top + (rect.bottom - rect.top + width) / 2, rect.top + width);
    TextOutRotated(0, y, 90, title);
  }
  chart_->SetBold(false);
}

// Category axis.

void TGraphicChartNamedAxis::Reset() {
  inherited::Reset();
  Labels.clear();
}

std::string TGraphicChartNamedAxis::LabelText(int32_t index) {
  std::string text = Labels[index];
  if (OnLabel) OnLabel(*this, text);
  return Cut(text, 80);
}

// Takes the steeper of two needs. Neighbouring labels must clear each other: 12 pixel text in 24
// pixel slots needs asin(0.5), 30 degrees. No label may reach past the left edge either, where g
// is the room up to the label's end. Slots no wider than the text height return upright at once,
// which also keeps asin within its range.
double TGraphicChartNamedAxis::RotatedAngle(double slot, int32_t space_left) const {
  int32_t height = Chart().TextHeight();
  if (slot <= height) return kPi / 2;
  double angle = std::asin(height / slot);
  double left = std::max(space_left, 0);
  for (std::size_t i = 0; i < Labels.size(); ++i) {
    double width = Chart().TextWidth(Cut(Labels[i], 80));
    double diagonal = std::hypot(height, width);
    double g = slot * (i + 0.66) + left;
    if (g < diagonal && width > 0) {
      angle = std::max(angle, std::atan(height / width) + std::acos(g / diagonal));
    }
  }
  // Angles between 40.5 and 45 degrees become 45, and those above 75 become upright.
  if (angle > 0.225 * kPi && angle < kPi / 4) angle = kPi / 4;
  if (angle > 5 * kPi / 12) angle = kPi / 2;
  return angle;
}

void TGraphicChartNamedAxis::Measure(int32_t space_left) {
  int32_t c = 1;
  if (Visible) {
    int32_t widest = 0;
    for (const auto& label : Labels) widest = std::max(widest, Chart().TextWidth(Cut(label, 80)));
    c = widest + 4;
  }
  int32_t title = TitleTextHeight();
  if (Orientation == kVertical) {
    Size = c + BlankWidth() + title + 1;
    return;
  }
  double slot = 1;
  if (!Labels.empty()) {
    int32_t clip = Chart().Bitmap().width();
    double room = space_left >= 0 ? clip - space_left : 0.9 * clip;
    slot = room / static_cast<double>(Labels.size());
  }
  if (c < slot) {
    Angle = 0;
    Size = BlankWidth() + 2 * title + 1;
    return;
  }
  Angle = RotatedAngle(slot, space_left);
  // The height of the turned labels, then the title's line, plus one more line while the cosine
  // rounds to 1; upright labels add the title's line alone.
  Size = RoundToPixel(c * std::sin(Angle)) + BlankWidth() + RoundToPixel(std::cos(Angle) + 1) * title + 1;
}

void TGraphicChartNamedAxis::Draw(const TRect& rect) {
  QPainter& canvas = Chart().Canvas();
  canvas.setPen(Qt::black);
  int32_t count = static_cast<int32_t>(Labels.size());
  if (Visible && count > 0) {
    if (Orientation == kHorizontal) {
      double slot = (rect.right - rect.left) / static_cast<double>(count);
      int32_t height = Chart().TextHeight();
      for (int32_t i = 0; i < count; ++i) {
        std::string label = LabelText(i);
        int32_t slot_left = rect.left + RoundToPixel(i * slot);
        int32_t slot_right = rect.left + RoundToPixel((i + 1) * slot);
        if (Angle == 0) {
          int32_t width = Chart().TextWidth(label);
          Chart().TextOut(slot_left + (slot_right - slot_left - width) / 2, rect.top + 1, label);
          continue;
        }
        double width = Chart().TextWidth(label + " ");
        // The text ends at the axis two thirds into the slot, matching the 0.66 in RotatedAngle,
        // and runs down to the left from there.
        int32_t x = slot_right - RoundToPixel(std::cos(Angle) * width + std::sin(Angle) * height +
                                       slot / 3);
        int32_t y = rect.top + RoundToPixel(width * std::sin(Angle));
        TextOutRotated(x, y, Angle * 180 / kPi, label);
      }
    } else {
      double slot = (rect.bottom - rect.top) / static_cast<double>(count);
      int32_t blank = BlankWidth();
      int32_t width = rect.right - rect.left - blank - TitleTextHeight();
      QFontMetrics metrics(canvas.font(), &Chart().Bitmap());
      for (int32_t i = 0; i < count; ++i) {
        std::string wrapped = WrapText(LabelText(i), width);
        QStringList lines = ToQString(wrapped).split(QLatin1Char('\n'));
        // WrapText leaves text whole when the width is no more than that of "MM", so lines can
        // still be too long here.
        for (QString& line : lines) line = metrics.elidedText(line, Qt::ElideRight, width);
        QRect box(rect.left, rect.top + RoundToPixel(i * slot), rect.right - rect.left - blank,
                  RoundToPixel(slot));
        canvas.drawText(box, Qt::AlignRight | Qt::AlignVCenter, lines.join(QLatin1Char('\n')));
      }
    }
  }
  DrawAxis(rect);
}

// Moves words from rest to line while they fit and flushes line when one does not. The loop ends
// once the remainder fits, so short text stays on one line.
std::string TGraphicChartNamedAxis::WrapText(const std::string& text, int32_t width) const {
  static const std::string kBreaks = "./\\|-_ :;!@#$^&*)]}`?+=";
  std::string lines;
  std::string line;
  std::string rest = text;
  const TGraphicChart& chart = Chart();
  while (width > chart.TextWidth("MM") && width < chart.TextWidth(rest) && !rest.empty()) {
    std::size_t blank = rest.find(' ');
    std::string word = rest.substr(0, blank);
    rest = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
    if (chart.TextWidth(line + word) <= width) {
      line += word + " ";
      continue;
    }
    if (!line.empty()) {
      lines += Trim(line) + "\n";
      line.clear();
      if (chart.TextWidth(word) <= width) {
        line = word + " ";
        continue;
      }
    }
    // The longest prefix that fits (at least one character), a cut after
    // punctuation preferred.
    std::size_t low = 1;
    std::size_t high = word.size();
    while (low < high) {
      // Rounded up on purpose: with high one above low, rounding down would give low again and the
      // loop would not end.
      std::size_t middle = (low + high + 1) / 2;
      if (chart.TextWidth(word.substr(0, middle)) <= width) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    std::size_t cut = low;
    // Searches the second half of the fitting prefix: if 9 characters of "reports/2024" fit, the
    // cut moves back to 8, after the slash.
    for (std::size_t i = cut; i > cut / 2 && i > 0; --i) {
      if (kBreaks.find(word[i - 1]) != std::string::npos) {
        cut = i;
        break;
      }
    }
    lines += word.substr(0, cut) + "\n";
    rest = word.substr(cut) + (rest.empty() ? "" : " " + rest);
  }
  // With room for 10 equal characters, "alpha beta gamma" leaves the loop as "alpha " in line and
  // "beta gamma" in rest, which become two lines.
  if (!line.empty() && chart.TextWidth(line + rest) > width) {
    lines += Trim(line) + "\n";
    line.clear();
  }
  lines += line + rest;
  return Trim(lines);
}

// Value axis.

std::string TGraphicChartNumberedAxis::FormatValue(double maximum, double value) {
  std::string text;
  // OnFormatValue gets the plain number and takes precedence; OnFormat gets text already rounded
  // to the decimals chosen below.
  if (OnFormatValue) {
    text = Format("%g", {value});
    OnFormatValue(*this, text);
    return text;
  }
  int32_t decimals = 0;
  if (value != 0 && !Integral && maximum != 0) {
    // Decimals shrink as the maximum grows: 5 gives 2, 50 gives 1 and 500 gives none.
    decimals = std::max(0, 2 - static_cast<int32_t>(std::trunc(std::log10(std::fabs(maximum)))));
  }
  if (OnFormat) {
    text = Format("%.*f", {decimals, value});
    OnFormat(*this, text);
    return text;
  }
  return Format("%.*n", {decimals, value});
}

// A maximum of 70 in 5 intervals makes g 14, which the list raises to 15. One interval or fewer
// returns the maximum itself.
double TGraphicChartNumberedAxis::NiceStep(int32_t intervals, double maximum) {
  if (intervals <= 1 || maximum == 0) return maximum;
  if (ValueUnit == 0) ValueUnit = 1;
  double raw = maximum / intervals;
  double e = std::pow(10.0, std::trunc(std::log10(raw) - 1));
  double g = raw / ValueUnit / e;
  while (g > 0 && g < 10) g *= 10;
  for (double nice : {10, 15, 20, 25, 30, 40, 50, 60, 80, 100}) {
    if (nice >= g) {
      g = nice;
      break;
    }
  }
  // So far g is right only up to a power of ten. For a maximum of 3.5 in 5 intervals it is 80 here
  // and comes down to 0.8, below the maximum but at least a tenth of it.
  double units = maximum / ValueUnit;
  while (units <= g) g /= 10;
  while (g < units / 10) g *= 10;
  // Rounded in units, before the unit is multiplied in: a maximum of 12 in 5 intervals gives 2.5,
  // raised to 3.
  if (Integral) g = std::ceil(g);
  return g * ValueUnit;
}

// A maximum of 70 with a step of 15 gives 5 steps and a maximum of 75. A step that truncates to 0
// counts as one and leaves the maximum alone.
int32_t TGraphicChartNumberedAxis::FitSteps(double& step, double& maximum) {
  if (Integral) step = std::trunc(step);
  if (step <= 0) return 1;
  int32_t steps = std::min(10, static_cast<int32_t>(std::ceil(maximum / step)));
  steps = std::max(steps, 1);
  maximum = steps * step;
  return steps;
}

void TGraphicChartNumberedAxis::Measure(int32_t /*space_left*/) {
  int32_t title = TitleTextHeight();
  if (!Visible) {
    Size = BlankWidth() + title + 1;
  } else if (Orientation == kHorizontal) {
    Size = Chart().TextHeight() + title;
  } else {
    Size = Chart().TextWidth(FormatValue(Maximum, Maximum) + "  ") + title;
  }
}

void TGraphicChartNumberedAxis::Draw(const TRect& rect) {
  if (Visible) {
    QPainter& canvas = Chart().Canvas();
    canvas.setPen(Qt::black);
    if (Orientation == kHorizontal) {
      DrawHorizontal(rect);
    } else {
      DrawVertical(rect);
    }
  }
  DrawAxis(rect);
}

void TGraphicChartNumberedAxis::DrawHorizontal(const TRect& rect) {
  QPainter& canvas = Chart().Canvas();
  int32_t width = rect.right - rect.left;
  double step = Maximum;
  std::string line;
  // Tries fewer intervals until the labels fit side by side; a single interval is taken even if
  // they do not.
  for (int32_t k = 10; k >= 1; --k) {
    step = NiceStep(k, Maximum);
    line.clear();
    for (int32_t i = 0; i <= k; ++i) line += Format("%.0n  ", {i * step});
    if (Chart().TextWidth(line) < width || k == 1) break;
  }
  bool crowded = width < 1.5 * Chart().TextWidth(Trim(line));
  // This changes the member Maximum, so a scale taken from it before Draw may not match the ticks.
  int32_t steps = FitSteps(step, Maximum);
  QPen grid(QColor(128, 128, 128), 1, Qt::DotLine);
  int32_t top_of_grid = Chart().TextHeight();
  for (int32_t i = 0; i <= steps; ++i) {
    int32_t x = rect.left + RoundToPixel(static_cast<double>(i) * width / steps);
    canvas.setPen(grid);
    canvas.drawLine(x, top_of_grid, x, rect.top);
    std::string label = FormatValue(Maximum, i * step);
    int32_t label_width = Chart().TextWidth(label);
    int32_t left = x - label_width / 2;
    // When crowded, the extra shift grows from nothing at the first label to half a label at the
    // last, which always ends at the right edge.
    if (crowded || i == steps) left -= RoundToPixel(label_width / 2.0 * i / steps);
    canvas.setPen(Qt::black);
    Chart().TextOut(left, rect.top + 1, label);
  }
}

void TGraphicChartNumberedAxis::DrawVertical(const TRect& rect) {
  QPainter& canvas = Chart().Canvas();
  int32_t height = rect.bottom - rect.top;
  int32_t text_height = Chart().TextHeight();
  // At most one interval per line of text. A height below one line gives 0, which NiceStep answers
  // with the maximum itself.
  int32_t k = std::min(10, height / std::max(text_height, 1));
  double step = NiceStep(k, Maximum);
  int32_t steps = FitSteps(step, Maximum);
  int32_t right = rect.right - BlankWidth();
  QPen grid(QColor(128, 128, 128), 1, Qt::DotLine);
  auto label_at = [&](int32_t y, double value) {
    std::string label = FormatValue(Maximum, value);
    canvas.setPen(Qt::black);
    Chart().TextOut(right - Chart().TextWidth(label), y - text_height / 2, label);
  };
  label_at(rect.bottom, 0);
  int32_t bitmap_width = Chart().Bitmap().width();
  for (int32_t i = 1; i <= steps; ++i) {
    int32_t y = rect.bottom - RoundToPixel(static_cast<double>(i) * height / steps);
    label_at(y, i * step);
    // The top tick gets a label but no grid line.
    if (i < steps) {
      canvas.setPen(grid);
      canvas.drawLine(rect.right, y, bitmap_width - 1, y);
    }
  }
}
