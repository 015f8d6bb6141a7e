#pragma once

// TChartSettings: the user's chart choices, kept by the application
// settings under "Charts" and read by the chart adapter and the chart frame.
//
// Stored form (Define), keys in this order: "View3D" Boolean, "Style"
// Enumerated (0 vertical columns, 1 horizontal bars, 2 pie), "Labels" and
// "Hovers" Enumerated (0 none, 1 captions, 2 values, 3 percent; carried, not
// acted on), "AxisX" and "AxisY" Boolean (axis labels shown), "Rotate"
// Boolean (carried), "Color" Boolean (points by the series gradient rather
// than the fixed palette), "Keep" Integer (items charted; 0 no chart).

#include <cstdint>

#include "foundation/persistence/AdvPersistents.h"

class TAdvChart;

class TChartSettings : public TAdvPersistent {
  ADV_CLASS(TChartSettings, TAdvPersistent)

  TChartSettings() { Clear(); }

  bool View3D = false;
  uint8_t Style = 1;
  uint8_t Labels = 0;
  uint8_t Hovers = 2;
  bool AxisX = true;
  bool AxisY = true;
  bool Rotate = false;
  bool Color = false;
  int32_t Keep = 25;

  // The defaults.
  void Clear();
  bool ShowsChart() const { return Keep > 0; }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
};

// The style of a graphic chart by its class: 0 vertical columns, 1
// horizontal bars, 2 anything else.
uint8_t ChartStyleOf(const TAdvChart* chart);
