#pragma once

// The values the selection frames show and read back, by the column of a
// summary view they apply to: column 2 holds a count, 3 to 5 a size, 6 and
// 7 a duration, 8 the cost of a size and 9 the cost of a duration. Sizes
// are stored in bytes and durations in milliseconds, costs too (the amount
// typed is turned back into what it buys through the cost rate), so that a
// threshold keeps its meaning when the units change. Texts follow the
// locale in force. Qt-free.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TMetrics;

enum class TThresholdKind : uint8_t { None, Count, Size, Duration, SizeCost, TimeCost };

TThresholdKind ThresholdKindOf(int32_t column);

// The value in the column's unit: a count with thousand separators; a size
// in the size unit; a duration in the time unit; a cost in the currency
// form with 2 decimals. A column of no kind shows the plain number.
std::string FormatThreshold(int32_t column, double value, const TMetrics& metrics);
// The text read in the column's unit into `value` (bytes, milliseconds or
// a count), 0 when the text is not one; false, `value` unchanged, for a
// column of no kind.
bool ParseThreshold(int32_t column, std::string_view text, const TMetrics& metrics, double& value);

// The number of items kept: the text without thousand separators as an
// integer, 25 when it is not one.
inline constexpr int32_t kDefaultKeptItems = 25;
int32_t ParseKeptItems(std::string_view text);

// A column may be chosen in a column drop-down when its caption is not
// empty and holds no "%" (percentages rank and compare nothing).
bool ChoosableColumnCaption(std::string_view caption);

// The entry a column drop-down shows after loading: `given` when it is an
// enabled entry, else the previous position (at most the last entry) when
// that is enabled, else the first enabled entry; -1 when none is.
int32_t ChosenColumnEntry(const std::vector<bool>& enabled, int32_t given, int32_t previous);
