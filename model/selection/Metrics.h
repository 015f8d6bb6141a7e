#pragma once

// How amounts of traffic and time are parsed, shown in summary tables and
// priced. Texts follow the locale in force (Locales.h): "%.*n" below is the
// number form with thousand separators and that many decimals.
//
// Size units, by index: 0 bytes, 1 kilobytes, 2 megabytes, 3 gigabytes.
// Time units: 0 milliseconds, 1 seconds, 2 minutes, 3 hours, 4 the clock
// form h:m:s, 5 the clock form with milliseconds. A size unit outside 0..3
// (a damaged setting) is read as the nearest valid one.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/persistence/AdvPersistents.h"

inline constexpr int32_t kSizeUnitCount = 4;
inline constexpr int32_t kTimeUnitCount = 6;
inline constexpr int32_t kTrafficKindCount = 3;

// "Bytes" .. "Gigabytes", "B" .. "GB", 1 .. 1073741824.
std::string_view SizeUnitName(int32_t unit);
std::string_view SizeUnitShortName(int32_t unit);
int64_t SizeUnitDivisor(int32_t unit);
// "Milliseconds" .. "h:m:s.ms", "ms" .. "h:m:s.ms". The clock forms count in
// milliseconds (divisor 1).
std::string_view TimeUnitName(int32_t unit);
std::string_view TimeUnitShortName(int32_t unit);
int64_t TimeUnitDivisor(int32_t unit);
// "Incoming", "Outgoing", "Total"; empty for other kinds.
std::string_view TrafficKindName(int32_t kind);

// The leading decimal digits; 0 for a text beginning with "-" or a value
// beyond 64 bits.
uint64_t ParseCount64(std::string_view text);
// Bytes of a number of size units: thousand separators dropped (blanks too
// when the separator is the no-break space), "," dropped unless it is the
// decimal separator; 0 when the rest is not a number.
int64_t ParseSize(std::string_view text, int32_t unit);
// Milliseconds of a number of time units (0..3 as ParseSize), of a clock
// text (4), or of a clock text whose milliseconds follow the decimal
// separator (5); 0 for other units. A clock text that is not one raises the
// conversion error.
int64_t ParseTime(std::string_view text, int32_t unit);
// A 32-bit count: separators dropped as above, cut at the first ".".
int32_t ParseCount(std::string_view text);

std::string FormatSize(int32_t unit, int64_t bytes);
std::string FormatTime(int32_t unit, int64_t milliseconds);
std::string FormatCount(int64_t count);
// "name (short unit)".
std::string FormatUnitCaption(std::string_view name, int32_t unit);
std::string FormatTimeUnitCaption(std::string_view name, int32_t unit);
std::string FormatTextColumn(std::string_view name, int32_t unit);
std::string FormatSizeWithUnit(int32_t unit, int64_t bytes);
// The short unit follows except for the clock forms.
std::string FormatTimeWithUnit(int32_t unit, int64_t milliseconds);
std::string FormatCountColumn(int32_t unit, int64_t count);
// The ratio as a whole percentage clamped to 0..100, as "42%".
std::string FormatPercent(double ratio);
// "12.5%".
std::string FormatPercentage(double value);
// The part's percentage of the total; "0.0%" when the total is not positive.
std::string FormatShare(double total, double part);
// A real number of days in words: "1 day, 12 hours, 0.00 seconds".
std::string FormatDuration(double days);
// The largest unit not above the value, truncated: "1023 KB", "1 MB", "0 B".
std::string FormatSizeShort(int64_t bytes);

// The price of traffic: Multiplier per unit of Metric, applied to the
// traffic kind Measure.
class TCostSize : public TAdvPersistent {
  ADV_CLASS(TCostSize, TAdvPersistent)

  TCostSize() = default;

  bool Enabled = false;
  double Multiplier = 1.0;
  uint8_t Measure = 0;
  uint8_t Metric = 2;

  void SetDefaults();
  double ComputeCost(int64_t bytes) const;
  // The cost in the locale's currency form with 2 decimals.
  std::string FormatCost(int64_t bytes) const;
  // The bytes that cost `amount`; 0 when the price is 0.
  int64_t SizeForCost(double amount) const;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
};

// The price of time: Multiplier per unit of Metric.
class TCostTime : public TAdvPersistent {
  ADV_CLASS(TCostTime, TAdvPersistent)

  TCostTime() = default;

  bool Enabled = false;
  double Multiplier = 15.0;
  uint8_t Metric = 3;

  void SetDefaults();
  double ComputeCost(int64_t milliseconds) const;
  std::string FormatCost(int64_t milliseconds) const;
  // The milliseconds that cost `amount`; 0 when the price is 0.
  int64_t TimeForCost(double amount) const;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
};

// How summary tables show amounts; the settings keep one ("Metrics").
class TMetrics : public TAdvPersistent {
  ADV_CLASS(TMetrics, TAdvPersistent)

  TMetrics();

  uint8_t SizeUnit = 2;
  uint8_t HitsFormat = 0;
  uint8_t TimeUnit = 4;
  bool ShowPercent = true;
  bool ShowIncoming = true;
  bool ShowOutgoing = true;
  bool ShowTotal = false;

  TCostSize& CostSize() const { return *cost_size_; }
  TCostTime& CostTime() const { return *cost_time_; }

  // The defaults above, both costs included.
  void SetDefaults();
  // Whether the traffic kind's column is shown; true for kinds beyond 2.
  bool Shows(int32_t kind) const;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  TRef<TCostSize> cost_size_;
  TRef<TCostTime> cost_time_;
};
