/*
 * Resets, copies and stores the user's chart choices, and tells a chart's style from its class.
 * The reset, the copy and the stored form each go through the same nine fields, so a new field
 * belongs in all three.
 */
#include "reports/charts/ChartSettings.h"

#include "foundation/persistence/AdvFilers.h"
#include "reports/charts/GraphicBarCharts.h"

void TChartSettings::Clear() {
  View3D = false;
  Style = 1;
  Labels = 0;
  Hovers = 2;
  AxisX = true;
  AxisY = true;
  Rotate = false;
  Color = false;
  Keep = 25;
}

void TChartSettings::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // The cast is unchecked, so the source must be a TChartSettings.
  const auto* other = static_cast<const TChartSettings*>(source);
  View3D = other->View3D;
  Style = other->Style;
  Labels = other->Labels;
  Hovers = other->Hovers;
  AxisX = other->AxisX;
  AxisY = other->AxisY;
  Rotate = other->Rotate;
  Color = other->Color;
  Keep = other->Keep;
}

void TChartSettings::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("View3D").DefineBoolean(View3D);
  filer.Field("Style").DefineEnumerated(Style);
  filer.Field("Labels").DefineEnumerated(Labels);
  filer.Field("Hovers").DefineEnumerated(Hovers);
  filer.Field("AxisX").DefineBoolean(AxisX);
  filer.Field("AxisY").DefineBoolean(AxisY);
  filer.Field("Rotate").DefineBoolean(Rotate);
  filer.Field("Color").DefineBoolean(Color);
  filer.Field("Keep").DefineInteger(Keep);
}

// Anything that is neither bar class counts as a pie, so the answer can index TChart's three
// renderers.
uint8_t ChartStyleOf(const TAdvChart* chart) {
  if (IsA<TGraphicVBarChart>(chart)) return TAdvChart::kVerticalColumns;
  if (IsA<TGraphicHBarChart>(chart)) return TAdvChart::kHorizontalBars;
  return TAdvChart::kPie;
}
