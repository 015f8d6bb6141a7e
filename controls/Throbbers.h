#pragma once

// A busy bar that grows from the centre and shrinks back as Step is called.
// Main thread only.

#include <QWidget>

#include "foundation/gui/Colors.h"
#include "foundation/support/AdvRectangles.h"

// The bar of a throbber of the size at the position: at most half the width
// minus 2 on each side of the centre, one pixel inside top and bottom.
TRect ThrobberBar(int32_t width, int32_t height, double position);

class TVorThrobber : public QWidget {
  Q_OBJECT
 public:
  explicit TVorThrobber(QWidget* parent = nullptr);

  // Moves the bar by Step, turning back at 0 and 1; repaints.
  void Step();

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  double Position() const { return position_; }
  double StepSize() const { return step_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TColor color_ = clHighlight;
  double position_ = 0.1;
  double step_ = 0.05;
};
