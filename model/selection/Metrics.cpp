/*
 * Converts sizes, times and counts between stored integers and the text people read or type, and
 * prices them. Sizes are held in bytes and times in milliseconds; a unit is an index into one of
 * the tables below, and for plain units it is also the number of decimals shown. Parsing first
 * strips the locale's grouping, then scales by the unit's divisor, while formatting divides by the
 * same divisor. TMetrics keeps the chosen units, the columns to show and the two cost settings,
 * whose Metric indexes the same tables.
 */
#include "model/selection/Metrics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/support/Locales.h"

namespace {

// A unit with its divisor, which is the number of bytes or milliseconds in one of it.
struct TUnit {
  std::string_view name;
  std::string_view short_name;
  int64_t divisor;
};

// The position in the table is the unit number that settings store, so the entries must keep their
// order.
constexpr std::array<TUnit, kSizeUnitCount> kSizeUnits = {{
    {"Bytes", "B", 1},
    {"Kilobytes", "KB", 1024},
    {"Megabytes", "MB", 1048576},
    {"Gigabytes", "GB", 1073741824},
}};

// The last two entries are clock forms and not multiples. Their divisor of 1 leaves the
// milliseconds as they are, and ParseTime and FormatTime treat them separately.
constexpr std::array<TUnit, kTimeUnitCount> kTimeUnits = {{
    {"Milliseconds", "ms", 1},
    {"Seconds", "secs", 1000},
    {"Minutes", "mins", 60000},
    {"Hours", "hrs", 3600000},
    {"h:m:s", "h:m:s", 1},
    {"h:m:s.ms", "h:m:s.ms", 1},
}};

constexpr std::array<std::string_view, kTrafficKindCount> kTrafficKinds = {"Incoming", "Outgoing",
                                                                           "Total"};

// A unit out of range takes the nearest entry, so -1 means bytes and 9 means gigabytes.
const TUnit& SizeUnitAt(int32_t unit) {
  return kSizeUnits[static_cast<size_t>(std::clamp(unit, 0, kSizeUnitCount - 1))];
}

// Unlike sizes, an unknown time unit has no entry; the callers answer with an empty name or a
// divisor of 1.
const TUnit* TimeUnitAt(int32_t unit) {
  return unit >= 0 && unit < kTimeUnitCount ? &kTimeUnits[static_cast<size_t>(unit)] : nullptr;
}

void EraseAll(std::string& text, std::string_view piece) {
  // An empty piece is found at every position and erasing it changes nothing, so the loop would
  // not end.
  if (piece.empty()) return;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) {
    text.erase(at, piece.size());
  }
}

// The text without thousand separators (and blanks beside a no-break-space
// separator) and without "," unless "," is the decimal separator.
std::string Ungrouped(std::string_view text) {
  const TLocale& locale = Locale();
  std::string plain(text);
  EraseAll(plain, LocaleCharacterText(locale.thousand_separator));
  if (locale.thousand_separator == '\xA0') EraseAll(plain, " ");
  if (locale.decimal_separator != ',') EraseAll(plain, ",");
  return plain;
}

// The value times the divisor, rounded half to even; 0 when not a number.
int64_t ScaledNumber(std::string_view text, int64_t divisor) {
  const double value = StringToRealDefault(Ungrouped(text), std::nan(""));
  if (std::isnan(value)) return 0;
  // "1.5" in kilobytes gives 1536 where the decimal separator is a point; a product of 2.5 rounds
  // to 2 and one of 3.5 to 4.
  const double scaled = std::nearbyint(value * static_cast<double>(divisor));
  // The bound lies just under the largest int64_t, since converting a double beyond that range is
  // undefined. Infinity fails the test too and gives 0.
  if (!(std::fabs(scaled) < 9.2e18)) return 0;
  return static_cast<int64_t>(scaled);
}

std::string Number(double value, int decimals) { return RealToStringNumber(value, decimals); }

// Units of `divisor` priced at `multiplier` each.
double Cost(int64_t amount, int64_t divisor, double multiplier) {
  return static_cast<double>(amount) / static_cast<double>(divisor) * multiplier;
}

// The amount (bytes, milliseconds) that `cost` buys; 0 when nothing is
// priced or the amount does not fit.
int64_t AmountFor(double cost, int64_t divisor, double multiplier) {
  if (multiplier == 0) return 0;
  const double amount = std::nearbyint(static_cast<double>(divisor) * cost / multiplier);
  // The same bound as in ScaledNumber. At 1.5 per megabyte, a cost of 3 buys 2 * 1048576 = 2097152
  // bytes.
  return std::fabs(amount) < 9.2e18 ? static_cast<int64_t>(amount) : 0;
}

}  // namespace

std::string_view SizeUnitName(int32_t unit) { return SizeUnitAt(unit).name; }
std::string_view SizeUnitShortName(int32_t unit) { return SizeUnitAt(unit).short_name; }
int64_t SizeUnitDivisor(int32_t unit) { return SizeUnitAt(unit).divisor; }

std::string_view TimeUnitName(int32_t unit) {
  const TUnit* entry = TimeUnitAt(unit);
  return entry ? entry->name : std::string_view();
}
std::string_view TimeUnitShortName(int32_t unit) {
  const TUnit* entry = TimeUnitAt(unit);
  return entry ? entry->short_name : std::string_view();
}
int64_t TimeUnitDivisor(int32_t unit) {
  const TUnit* entry = TimeUnitAt(unit);
  return entry ? entry->divisor : 1;
}

std::string_view TrafficKindName(int32_t kind) {
  return kind >= 0 && kind < kTrafficKindCount ? kTrafficKinds[static_cast<size_t>(kind)]
                                               : std::string_view();
}

// ---- Parsing ---------------------------------------------------------------------

uint64_t ParseCount64(std::string_view text) {
  if (!text.empty() && text.front() == '-') return 0;
  uint64_t value = 0;
  for (char c : text) {
    // Reading ends at the first character that is no digit: "120 KB" gives 120, and a text without
    // leading digits gives 0.
    if (c < '0' || c > '9') break;
    const auto digit = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, because unsigned overflow would wrap silently. The largest value,
    // 18446744073709551615, still passes; one more gives 0.
    if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return 0;
    value = value * 10 + digit;
  }
  return value;
}

int64_t ParseSize(std::string_view text, int32_t unit) {
  return ScaledNumber(text, SizeUnitDivisor(unit));
}

int64_t ParseTime(std::string_view text, int32_t unit) {
  if (unit >= 0 && unit <= 3) return ScaledNumber(text, TimeUnitDivisor(unit));
  if (unit == 4) return StringToDuration(text);
  if (unit == 5) {
    const TLocale& locale = Locale();
    std::string clock(text);
    const std::string_view decimal = LocaleCharacterText(locale.decimal_separator);
    const std::string_view separator = LocaleCharacterText(locale.time_separator);
    // Turns the decimal separator into a time separator, so "1:02:03.250" is read as
    // "1:02:03:250". The search resumes behind the inserted text; otherwise a locale using one
    // character for both would loop for ever.
    for (size_t at = clock.find(decimal); at != std::string::npos;
         at = clock.find(decimal, at + separator.size())) {
      clock.replace(at, decimal.size(), separator);
    }
    return StringToDuration(clock);
  }
  return 0;
}

int32_t ParseCount(std::string_view text) {
  std::string plain = Ungrouped(text);
  // A count has no use for a comma, so it goes whatever the locale. "1,234.9" becomes "1234.9" and
  // is then cut at the point to 1234, without rounding.
  EraseAll(plain, ",");
  const size_t dot = plain.find('.');
  if (dot != std::string::npos) plain.resize(dot);
  return StringToIntegerDefault(plain, 0);
}

// ---- Formatting ------------------------------------------------------------------

std::string FormatSize(int32_t unit, int64_t bytes) {
  // Clamped here as well because the index also serves as the number of decimals: 1572864 bytes in
  // unit 2 are shown with two, as 1.5 megabytes to the hundredth.
  const int32_t index = std::clamp(unit, 0, kSizeUnitCount - 1);
  return Number(static_cast<double>(bytes) / static_cast<double>(SizeUnitDivisor(index)), index);
}

std::string FormatTime(int32_t unit, int64_t milliseconds) {
  if (unit >= 0 && unit <= 3) {
    // The unit doubles as the number of decimals: 90000 ms are 90 seconds with one decimal or 1.5
    // minutes with two.
    return Number(static_cast<double>(milliseconds) / static_cast<double>(TimeUnitDivisor(unit)),
                  unit);
  }
  if (unit == 4) return DurationToString(milliseconds);
  if (unit == 5) return DurationToStringMilliseconds(milliseconds);
  return {};
}

std::string FormatCount(int64_t count) { return Number(static_cast<double>(count), 0); }

std::string FormatUnitCaption(std::string_view name, int32_t unit) {
  return Format("%s (%s)", {name, SizeUnitShortName(unit)});
}

std::string FormatTimeUnitCaption(std::string_view name, int32_t unit) {
  return Format("%s (%s)", {name, TimeUnitShortName(unit)});
}

// Takes a unit it does not use so that its parameters match those of the two caption functions
// above.
std::string FormatTextColumn(std::string_view name, int32_t /*unit*/) { return std::string(name); }

std::string FormatSizeWithUnit(int32_t unit, int64_t bytes) {
  return FormatSize(unit, bytes) + " " + std::string(SizeUnitShortName(unit));
}

std::string FormatTimeWithUnit(int32_t unit, int64_t milliseconds) {
  std::string text = FormatTime(unit, milliseconds);
  // The clock forms explain themselves, and their short names are patterns, not suffixes.
  if (unit != 4 && unit != 5) text += " " + std::string(TimeUnitShortName(unit));
  return text;
}

std::string FormatCountColumn(int32_t /*unit*/, int64_t count) { return FormatCount(count); }

std::string FormatPercent(double ratio) {
  // Halves go to the even number: a ratio of 0.125 gives 12% and 0.375 gives 38%.
  double percent = std::nearbyint(ratio * 100.0);
  // Written as a negated comparison because NaN fails every comparison; it must be gone before the
  // conversion to an integer.
  if (!(percent >= 0)) percent = 0;  // NaN too
  percent = std::min(percent, 100.0);
  return Format("%d%%", {static_cast<int32_t>(percent)});
}

std::string FormatPercentage(double value) { return Format("%.1f%%", {value}); }

std::string FormatShare(double total, double part) {
  // A total of zero or less yields a share of zero instead of a division by it. A part of 1 in a
  // total of 8 is 12.5%.
  return FormatPercentage(total > 0 ? part / total * 100.0 : 0.0);
}

std::string FormatDuration(double days) {
  const double whole_days = std::trunc(days);
  // The fraction of the day is split from the largest unit down, each step leaving the remainder
  // to the next. For 1.5 days it is 43200 seconds, that is 12 hours with nothing left.
  double seconds = (days - whole_days) * 86400.0;
  const double hours = std::trunc(seconds / 3600.0);
  seconds -= hours * 3600.0;
  const double minutes = std::trunc(seconds / 60.0);
  seconds -= minutes * 60.0;

  std::string text;
  const auto add = [&](double count, std::string_view word) {
    // Parts that are zero are left out. The seconds are written in any case, so the text is never
    // empty and the last ", " is always followed by something.
    if (count <= 0) return;
    text += Number(count, 0) + " " + StringPlural(word, static_cast<int64_t>(count)) + ", ";
  };
  add(whole_days, "day");
  add(hours, "hour");
  add(minutes, "minute");
  return text + Format("%.2n seconds", {seconds});
}

std::string FormatSizeShort(int64_t bytes) {
  // Goes from the largest unit down and takes the first that fits at least once. Plain bytes,
  // including zero and negative amounts, fall through to the last line.
  for (int32_t unit = kSizeUnitCount - 1; unit > 0; --unit) {
    const int64_t divisor = SizeUnitDivisor(unit);
    if (bytes >= divisor) {
      // Integer division drops the rest, so 1536 bytes read as "1 KB".
      return Format("%d %s", {bytes / divisor, SizeUnitShortName(unit)});
    }
  }
  return Format("%d B", {bytes});
}

// ---- Costs -----------------------------------------------------------------------

void TCostSize::SetDefaults() {
  Enabled = false;
  Multiplier = 1.0;
  Measure = 0;
  // Together with the multiplier this is a price of 1 per megabyte.
  Metric = 2;
}

double TCostSize::ComputeCost(int64_t bytes) const {
  // Enabled is not consulted here, so a caller that respects the switch has to test it.
  return Cost(bytes, SizeUnitDivisor(Metric), Multiplier);
}

std::string TCostSize::FormatCost(int64_t bytes) const {
  return RealToStringCurrency(ComputeCost(bytes), 2);
}

int64_t TCostSize::SizeForCost(double amount) const {
  return AmountFor(amount, SizeUnitDivisor(Metric), Multiplier);
}

void TCostSize::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // Comes before the cast below, which checks nothing itself.
  CheckAssignable(source);
  const auto& other = static_cast<const TCostSize&>(*source);
  Enabled = other.Enabled;
  Multiplier = other.Multiplier;
  Measure = other.Measure;
  Metric = other.Metric;
}

void TCostSize::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Enabled").DefineBoolean(Enabled);
  filer.Field("Multiplier").DefineReal(Multiplier);
  filer.Field("Measure").DefineEnumerated(Measure);
  filer.Field("Metric").DefineEnumerated(Metric);
}

void TCostTime::SetDefaults() {
  Enabled = false;
  Multiplier = 15.0;
  // Prices an hour at 15, so 5400000 ms, or one and a half hours, cost 22.5.
  Metric = 3;
}

double TCostTime::ComputeCost(int64_t milliseconds) const {
  return Cost(milliseconds, TimeUnitDivisor(Metric), Multiplier);
}

std::string TCostTime::FormatCost(int64_t milliseconds) const {
  return RealToStringCurrency(ComputeCost(milliseconds), 2);
}

int64_t TCostTime::TimeForCost(double amount) const {
  // The inverse of ComputeCost up to rounding: with the default price, 7.5 buys 1800000 ms.
  return AmountFor(amount, TimeUnitDivisor(Metric), Multiplier);
}

void TCostTime::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  CheckAssignable(source);
  const auto& other = static_cast<const TCostTime&>(*source);
  Enabled = other.Enabled;
  Multiplier = other.Multiplier;
  Metric = other.Metric;
}

void TCostTime::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Enabled").DefineBoolean(Enabled);
  filer.Field("Multiplier").DefineReal(Multiplier);
  filer.Field("Metric").DefineEnumerated(Metric);
}

// ---- TMetrics --------------------------------------------------------------------

TMetrics::TMetrics() : cost_size_(MakeRef<TCostSize>()), cost_time_(MakeRef<TCostTime>()) {}

void TMetrics::SetDefaults() {
  // Megabytes for sizes, and h:m:s for the time unit below.
  SizeUnit = 2;
  HitsFormat = 0;
  TimeUnit = 4;
  ShowPercent = true;
  ShowIncoming = true;
  ShowOutgoing = true;
  ShowTotal = false;
  cost_size_->SetDefaults();
  cost_time_->SetDefaults();
}

bool TMetrics::Shows(int32_t kind) const {
  // The kinds are numbered as in kTrafficKinds. A number outside it is not a traffic direction and
  // has no switch, so it counts as shown.
  switch (kind) {
    case 0: return ShowIncoming;
    case 1: return ShowOutgoing;
    case 2: return ShowTotal;
    default: return true;
  }
}

void TMetrics::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  CheckAssignable(source);
  const auto& other = static_cast<const TMetrics&>(*source);
  SizeUnit = other.SizeUnit;
  HitsFormat = other.HitsFormat;
  TimeUnit = other.TimeUnit;
  ShowPercent = other.ShowPercent;
  ShowIncoming = other.ShowIncoming;
  ShowOutgoing = other.ShowOutgoing;
  ShowTotal = other.ShowTotal;
  // Copies the content, so each TMetrics keeps cost objects of its own and a later change to one
  // does not reach the other.
  cost_size_->Assign(other.cost_size_.get());
  cost_time_->Assign(other.cost_time_.get());
}

void TMetrics::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  // The stored keys differ from the member names; changing a key would keep existing data from
  // being read under it.
  filer.Field("Size").DefineEnumerated(SizeUnit);
  filer.Field("Hits").DefineEnumerated(HitsFormat);
  filer.Field("Time").DefineEnumerated(TimeUnit);
  filer.Field("Percent").DefineBoolean(ShowPercent);
  filer.Field("Incoming").DefineBoolean(ShowIncoming);
  filer.Field("Outgoing").DefineBoolean(ShowOutgoing);
  filer.Field("Total").DefineBoolean(ShowTotal);
  filer.Field("CostSize").DefineObject(cost_size_);
  filer.Field("CostTime").DefineObject(cost_time_);
  // A stored nil leaves the defaults, never none.
  if (!cost_size_) cost_size_ = MakeRef<TCostSize>();
  if (!cost_time_) cost_time_ = MakeRef<TCostTime>();
}
