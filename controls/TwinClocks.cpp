/*
 * Holds the state of the twin clock widget and joins it to the range list and geometry. Changes to
 * the ranges go to ranges_ and end in a repaint. A drag or key selection lives in drag_start_,
 * drag_current_ and the adding_ and removing_ flags until Commit applies it; only Commit raises
 * OnChange here, so AddRange, RemoveRange and DeleteRange stay silent.
 */
#include "controls/TwinClocks.h"

#include <algorithm>

#include <QPalette>

#include "foundation/gui/QtColors.h"
#include "foundation/support/DateTimeFormats.h"

TTwinClock::TTwinClock(QWidget* parent) : QWidget(parent) {
  resize(400, 200);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(false);
  // Qt does not erase the background under this attribute, so painting has to cover the whole
  // widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTwinClock::SetAMImage(const QImage& value) {
  am_image_ = value;
  update();
}

void TTwinClock::SetPMImage(const QImage& value) {
  pm_image_ = value;
  update();
}

TColor TTwinClock::Color() const { return FromQColor(palette().color(QPalette::Window)); }

void TTwinClock::SetColor(TColor value) {
  QPalette colors = palette();
  colors.setColor(QPalette::Window, ToQColor(value));
  setPalette(colors);
  update();
}

void TTwinClock::AddRange(double start, double end) {
  ranges_.AddRange(start, end);
  update();
}

void TTwinClock::RemoveRange(double start, double end) {
  ranges_.RemoveRange(start, end);
  update();
}

void TTwinClock::GetRange(int32_t index, double& start, double& end) const {
  const TClockRange range = ranges_.GetRange(index);
  start = range.start;
  end = range.end;
}

void TTwinClock::DeleteRange(int32_t index) {
  ranges_.DeleteRange(index);
  update();
}

void TTwinClock::SetMarker(double time) {
  // A delta of 0 uses the wrapping alone: 1.25 becomes 0.25.
  marker_ = WrapMarker(time, 0);
  update();
}

int32_t TTwinClock::LabelWidth() const {
  switch (clock_format_) {
    case TClockFmt::cf24:
      return fontMetrics().horizontalAdvance(QStringLiteral("12"));
    case TClockFmt::cfampm:
      return fontMetrics().horizontalAdvance(QStringLiteral("12 pm"));
    case TClockFmt::cfNone:
      break;
  }
  return 1;
}

TClockGeometry TTwinClock::Geometry() const {
  const int32_t title_height =
      title_visible_ ? fontMetrics().height() + 1 : 0;  // the line of TitleAM + TitlePM
  // Computed afresh on each call, so a new size, font or label format needs no stored layout to be
  // updated.
  return TClockGeometry::Make(width(), height(), title_height, LabelWidth());
}

double TTwinClock::TimeAtPoint(int32_t x, int32_t y) const {
  return Geometry().TimeAtPoint(x, y, Snap ? SnapTo : 0);
}

std::string ClockHourLabel(TClockFmt format, int32_t hour) {
  switch (format) {
    case TClockFmt::cf24:
      return std::to_string(hour);
    case TClockFmt::cfampm:
      // The hour is passed as a fraction of a day, 15 as 0.625; dividing by the integer 24 would
      // give 0 for every hour.
      return FormatDateTime("h am/pm", hour / 24.0);
    case TClockFmt::cfNone:
      break;
  }
  return std::string();
}

void TTwinClock::Commit() {
  const double lo = std::min(drag_start_, drag_current_);
  const double hi = std::max(drag_start_, drag_current_);
  // Remembered before the flags are cleared, so that OnChange runs with the ranges already edited
  // and Adding and Removing false.
  const bool changed = adding_ || removing_;
  if (adding_) ranges_.AddRange(lo, hi);
  if (removing_) ranges_.RemoveRange(lo, hi);
  adding_ = false;
  removing_ = false;
  if (changed && OnChange) OnChange(this);
  update();
}
