#pragma once

// The drilldown catalogue: every dimension a user can drill into, with its
// view, its place (Order), its picture and the dimensions drilling into it
// brings in or takes away. Held once, here, as a table; the report layer's
// drilldown module registers its drilldowns from it, and the model's own
// catalogue (the one the levels make missing source collections through
// when no program installs another) is filled from it.
//
// Classes are named, not linked: they are found in the class factory when
// the catalogue is filled, so the model's class registration must have run.

#include <cstdint>
#include <span>
#include <string_view>

#include "model/summaries/Drilldowns.h"

struct TDrilldownRow {
  std::string_view summaries;  // the collection class, "TUsers"
  std::string_view view;       // its view class, "TUserView"
  int32_t order;
  int32_t image_index;
};

// Entering a drilldown offers its includes and withdraws its excludes.
struct TDrilldownRule {
  std::string_view entered;
  std::span<const std::string_view> includes;
  std::span<const std::string_view> excludes;
};

// In registration order (not sorted).
std::span<const TDrilldownRow> DrilldownRows();
// In the order they are applied.
std::span<const TDrilldownRule> DrilldownRules();

// A new drilldown of the row, its classes found in the class factory;
// raises ESummaries "Unknown drilldown class %s" for a class not registered.
TRef<TDrilldown> MakeDrilldown(const TDrilldownRow& row);
// The includes and excludes of every rule added to the drilldowns of
// `drilldowns` (rules of dimensions not listed change nothing).
void ApplyDrilldownRules(TDrilldowns& drilldowns);
// Every row added, the rules applied, then sorted by Order.
void FillDrilldowns(TDrilldowns& drilldowns);

// The model's own catalogue, filled once on first use; only read afterwards,
// so any thread may read it.
const TDrilldowns& StandardDrilldowns();
