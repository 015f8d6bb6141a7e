/*
 * Turns a column's threshold into text and back, and picks valid entries for the column and
 * kept-items choices. ThresholdKindOf maps the column to a kind, and FormatThreshold and
 * ParseThreshold both switch on it, so a new kind needs a case in each. Cost thresholds are held
 * as the size or time that costs the amount, not as money.
 */
#include "views/templates/ThresholdValues.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "foundation/support/AdvConversions.h"
#include "model/selection/Metrics.h"

namespace {

// A clock text that is not one reads as 0, as a size that is no number does.
int64_t ThresholdDuration(std::string_view text, int32_t unit) {
  try {
    return ParseTime(text, unit);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

TThresholdKind ThresholdKindOf(int32_t column) {
  switch (column) {
    case 2:
      return TThresholdKind::Count;
    case 3:
    case 4:
    case 5:
      return TThresholdKind::Size;
    case 6:
    case 7:
      return TThresholdKind::Duration;
    case 8:
      return TThresholdKind::SizeCost;
    case 9:
      return TThresholdKind::TimeCost;
    default:
      return TThresholdKind::None;
  }
}

std::string FormatThreshold(int32_t column, double value, const TMetrics& metrics) {
  // Rounds halves away from zero, so 2.5 becomes 3. Columns without a kind skip this and show the
  // value unrounded.
  const auto whole = static_cast<int64_t>(std::llround(value));
  switch (ThresholdKindOf(column)) {
    case TThresholdKind::Count:
      return FormatCount(whole);
    case TThresholdKind::Size:
      return FormatSize(metrics.SizeUnit, whole);
    case TThresholdKind::Duration:
      return FormatTime(metrics.TimeUnit, whole);
    case TThresholdKind::SizeCost:
      return metrics.CostSize().FormatCost(whole);
    case TThresholdKind::TimeCost:
      return metrics.CostTime().FormatCost(whole);
    case TThresholdKind::None:
      break;
  }
  return RealToString(value);
}

// Answers false, with value untouched, only for a column without a kind. Cost text that is no
// amount reads as 0 and still answers true.
bool ParseThreshold(int32_t column, std::string_view text, const TMetrics& metrics, double& value) {
  switch (ThresholdKindOf(column)) {
    case TThresholdKind::Count:
      value = static_cast<double>(ParseSize(text, 0));
      return true;
    case TThresholdKind::Size:
      value = static_cast<double>(ParseSize(text, metrics.SizeUnit));
      return true;
    case TThresholdKind::Duration:
      value = static_cast<double>(ThresholdDuration(text, metrics.TimeUnit));
      return true;
    case TThresholdKind::SizeCost:
      value =
          static_cast<double>(metrics.CostSize().SizeForCost(StringCurrencyToRealDefault(text, 0)));
      return true;
    case TThresholdKind::TimeCost:
      value =
          static_cast<double>(metrics.CostTime().TimeForCost(StringCurrencyToRealDefault(text, 0)));
      return true;
    case TThresholdKind::None:
      break;
  }
  return false;
}

int32_t ParseKeptItems(std::string_view text) {
  return StringToIntegerGroupedDefault(text, kDefaultKeptItems);
}

bool ChoosableColumnCaption(std::string_view caption) {
  // A caption containing a percent sign can't be chosen, nor can an empty one.
  return !caption.empty() && caption.find('%') == std::string_view::npos;
}

int32_t ChosenColumnEntry(const std::vector<bool>& enabled, int32_t given, int32_t previous) {
  const auto count = static_cast<int32_t>(enabled.size());
  const auto usable = [&](int32_t entry) {
    return entry >= 0 && entry < count && enabled[static_cast<std::size_t>(entry)];
  };
  if (usable(given)) return given;
  // A previous entry past the end is pulled back to the last one. With {false, true, false, true},
  // given 0 and previous 9, entry 3 is tried and taken; with previous 2, which is disabled, the
  // first enabled entry, 1, is the answer. An empty list ends at -1.
  const int32_t kept = std::min(previous, count - 1);
  if (usable(kept)) return kept;
  const auto first = std::find(enabled.begin(), enabled.end(), true);
  return first == enabled.end() ? -1 : static_cast<int32_t>(first - enabled.begin());
}
