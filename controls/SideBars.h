#pragma once

// The side bar at the left of the main window: a stack of bands, one open,
// the open one showing a column of large icon buttons that scrolls with two
// arrows. Geometry and hit tests are in SideBarLayouts.h, the bands in
// SideBarBands.h. Main thread only.

#include <cstdint>
#include <functional>

#include <QWidget>

#include "controls/SideBarBands.h"
#include "controls/SideBarLayouts.h"
#include "controls/ThemeManagers.h"
#include "foundation/gui/Colors.h"

class QPainter;
class TQelImageList;

class TQelSideBar : public QWidget {
  Q_OBJECT
 public:
  using TBandEvent = std::function<void(TQelSideBar* sender, int32_t band)>;
  using TButtonEvent = std::function<void(TQelSideBar* sender, int32_t band, int32_t button)>;

  explicit TQelSideBar(QWidget* parent = nullptr);

  // The bands; owned. Change them through the reference, then update().
  TQelSideBarBands& Bands() { return bands_; }
  void SetBands(const TQelSideBarBands& bands);

  int32_t ActiveBand() const { return active_; }
  // Opens band `index`: ignored when it is open already or no band; raises
  // the band's OnActivate and OnBandActivate, scrolls to its first button
  // and repaints at once.
  void SetActiveBand(int32_t index);

  TColor Color() const { return color_; }
  void SetColor(TColor value);
  // The button icons (32 x 32 expected); borrowed, must outlive the bar.
  TQelImageList* Images() const { return images_; }
  void SetImages(TQelImageList* images);

  TBandEvent OnBandActivate;
  TButtonEvent OnButtonClick;
  TBandEvent OnBandHover;
  TButtonEvent OnButtonHover;

  // The layout for the current size, font, bands and scrolling.
  TSideBarLayout Layout() const;
  int32_t FirstVisible() const { return first_; }
  int32_t HotBand() const { return hot_band_; }
  int32_t HotButton() const { return hot_button_; }
  int32_t HotArrow() const { return hot_arrow_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void PaintBands(QPainter& painter, const TSideBarLayout& layout);
  void PaintButtons(QPainter& painter, const TSideBarLayout& layout);
  void PaintArrows(QPainter& painter, const TSideBarLayout& layout);
  void Release(int32_t x, int32_t y);

  TQelSideBarBands bands_;
  int32_t active_ = 0;
  TColor color_ = clGrayText;
  TQelImageList* images_ = nullptr;
  TThemeHolder theme_;
  int32_t first_ = 0;
  int32_t hot_band_ = -1;
  int32_t hot_button_ = -1;
  int32_t hot_arrow_ = -1;
  bool pressed_ = false;
  int32_t pressed_band_ = -1;
  int32_t pressed_button_ = -1;
  int32_t pressed_arrow_ = -1;
};
