#pragma once

// TChartSettings: how summaries are charted, kept with the settings.
//
// Stored form (Define, the order is the format): "View3D" Boolean, "Style"
// Enumerated (0 vertical columns, 1 horizontal bars, 2 pie), "Labels"
// Enumerated, "Hovers" Enumerated (0 none, 1 captions, 2 values, 3
// percent), "AxisX" Boolean, "AxisY" Boolean, "Rotate" Boolean, "Color"
// Boolean, "Keep" Integer (items charted; 0 shows no chart).

#include <cstdint>

#include "foundation/persistence/AdvPersistents.h"

class TChartSettings : public TAdvPersistent {
  ADV_CLASS(TChartSettings, TAdvPersistent)

  TChartSettings() = default;

  bool View3D = false;
  uint8_t Style = 1;
  uint8_t Labels = 0;
  uint8_t Hovers = 2;
  bool AxisX = true;
  bool AxisY = true;
  bool Rotate = false;
  bool Color = false;
  int32_t Keep = 25;

  // The defaults above.
  void Clear();
  bool ShowsChart() const { return Keep > 0; }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
};
