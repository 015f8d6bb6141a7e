#pragma once

// The twin clock: two clock faces side by side on which the user picks the
// hours of a day (left face 0:00 to 12:00, right face 12:00 to 24:00).
// Dragging with the left button adds a range, with the right button removes
// one; the arrow keys move a marker round the faces and Shift (with Ctrl to
// remove) selects from where Shift went down. The ranges and geometry are
// in TwinClockRanges.h. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include <QImage>
#include <QWidget>

#include "controls/TwinClockRanges.h"
#include "foundation/gui/Colors.h"

class QPainter;

enum class TClockFmt : uint8_t { cfNone, cf24, cfampm };

// The label of `hour` (0 to 23): the number (cf24), the hour as "h am/pm"
// formats it (cfampm), or none (cfNone).
std::string ClockHourLabel(TClockFmt format, int32_t hour);

class TTwinClock : public QWidget {
  Q_OBJECT
 public:
  using TNotifyEvent = std::function<void(TTwinClock* sender)>;

  explicit TTwinClock(QWidget* parent = nullptr);

  // Drawn at rest: setting them repaints.
  TColor BorderColor() const { return border_color_; }
  void SetBorderColor(TColor value) { SetAndRepaint(border_color_, value); }
  TColor FillColor() const { return fill_color_; }
  void SetFillColor(TColor value) { SetAndRepaint(fill_color_, value); }
  TColor BackColor() const { return back_color_; }
  void SetBackColor(TColor value) { SetAndRepaint(back_color_, value); }
  TColor CursorColor() const { return cursor_color_; }
  void SetCursorColor(TColor value) { SetAndRepaint(cursor_color_, value); }
  TClockFmt ClockFormat() const { return clock_format_; }
  void SetClockFormat(TClockFmt value) { SetAndRepaint(clock_format_, value); }
  bool Control3D() const { return control_3d_; }
  void SetControl3D(bool value) { SetAndRepaint(control_3d_, value); }
  const std::string& TitleAM() const { return title_am_; }
  void SetTitleAM(const std::string& value) { SetAndRepaint(title_am_, value); }
  const std::string& TitlePM() const { return title_pm_; }
  void SetTitlePM(const std::string& value) { SetAndRepaint(title_pm_, value); }
  bool TitleVisible() const { return title_visible_; }
  void SetTitleVisible(bool value) { SetAndRepaint(title_visible_, value); }
  const QImage& AMImage() const { return am_image_; }
  void SetAMImage(const QImage& value);
  const QImage& PMImage() const { return pm_image_; }
  void SetPMImage(const QImage& value);
  // The background of the control and of the inner discs (the widget's
  // window colour).
  TColor Color() const;
  void SetColor(TColor value);

  // Only stored: used while dragging or picking.
  TColor HighlightColor = clBlue;  // a range being added
  TColor HLDelColor = clBlack;     // a range being removed
  bool Snap = false;               // snap mouse times to multiples of SnapTo
  double SnapTo = 0;               // snap step; also the keyboard step when not 0

  // After a drag or a Shift selection changed the ranges.
  TNotifyEvent OnChange;

  void AddRange(double start, double end);
  void RemoveRange(double start, double end);
  void ClearFirstHalf() { RemoveRange(0, 0.5); }
  void ClearSecondHalf() { RemoveRange(0.5, 1); }
  int32_t GetRangeCount() const { return ranges_.GetRangeCount(); }
  // Raises "Index out of bounds." outside the ranges.
  void GetRange(int32_t index, double& start, double& end) const;
  void DeleteRange(int32_t index);

  double Marker() const { return marker_; }
  // The marker becomes the value's fraction of a day (0 <= marker < 1).
  void SetMarker(double time);

  // The time under the point (snapped when Snap is set and SnapTo > 0).
  double TimeAtPoint(int32_t x, int32_t y) const;
  // The current layout, from the size, titles, labels and font.
  TClockGeometry Geometry() const;

  bool Adding() const { return adding_; }
  bool Removing() const { return removing_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  template <class T>
  void SetAndRepaint(T& field, const T& value) {
    if (field == value) return;
    field = value;
    update();
  }
  void Commit();
  int32_t LabelWidth() const;
  void PaintRange(QPainter& painter, const TClockGeometry& g, const TClockRange& range,
                  TColor color) const;
  void PaintLabels(QPainter& painter, const TClockGeometry& g) const;
  void PaintMarker(QPainter& painter, const TClockGeometry& g, double time) const;
  void PaintBevel(QPainter& painter, int32_t x, int32_t y, int32_t radius, bool raised) const;

  TClockRanges ranges_;
  TColor border_color_ = clBlack;
  TColor fill_color_ = clMaroon;
  TColor back_color_ = clWhite;
  TColor cursor_color_ = clBlack;
  TClockFmt clock_format_ = TClockFmt::cf24;
  bool control_3d_ = false;
  std::string title_am_;
  std::string title_pm_;
  bool title_visible_ = false;
  QImage am_image_;
  QImage pm_image_;
  double drag_start_ = 0;
  double drag_current_ = 0;
  bool adding_ = false;
  bool removing_ = false;
  double marker_ = 0;
};
