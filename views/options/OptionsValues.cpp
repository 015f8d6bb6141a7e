/*
 * Converts between the settings and the texts, ticks and indexes the options dialog shows, and
 * supplies its captions and drop-down items. LoadOptionsValues formats stored numbers as text and
 * SaveOptionsValues parses them back, replacing unreadable text with defaults instead of failing.
 * ValidateOptionsValues uses the same parsing helpers, so it judges the numbers a save would
 * store; it is to be called before saving, because SaveOptionsValues does no checking itself.
 */
#include "views/options/OptionsValues.h"

#include <array>
#include <cmath>

#include "app/Settings.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/support/DateTimeFormats.h"
#include "model/selection/Metrics.h"
#include "reports/charts/ChartSettings.h"
#include "reports/tasks/EmailSettings.h"

namespace {

struct TOptionsPageRow {
  const char* caption;
  int32_t help_context;
};

// Indexed by the value of TOptionsPage, so the rows must keep the order of its enumerators.
constexpr std::array<TOptionsPageRow, kOptionsPageCount> kOptionsPages = {{
    {"General", 110},
    {"Inputs", 111},
    {"Summaries", 115},
    {"Sorting", 117},
    {"Charts", 108},
    {"Publish", 113},
    {"Email", 109},
    {"Locations", 112},
    {"Appearance", 107},
    {"Reports", 120},
}};

struct TChartKeepRow {
  const char* caption;
  int32_t keep;
};

// The captions serve both ways, as drop-down items and as the texts ChartKeepValue looks up.
constexpr std::array<TChartKeepRow, 6> kChartKeeps = {{
    {"Show 200", 200},
    {"Show 50", 50},
    {"Show 25", 25},
    {"Show 10", 10},
    {"Show 5", 5},
    {"Show None", 0},
}};

constexpr const char* kSessionFormat = "hh:nn:ss";
constexpr int32_t kSessionThresholdMinutes = 10;

constexpr int32_t kDefaultLimitShown = 5;
constexpr int32_t kDefaultPageThreshold = 10;
// In milliseconds: 300000 is five minutes.
constexpr int64_t kDefaultSessions = 300000;
constexpr int32_t kDefaultChartKeep = 200;
constexpr int64_t kBytesPerKilobyte = 1024;

// A page outside the table gets the first row, "General"; a negative value turns into a huge
// unsigned index and ends there too.
const TOptionsPageRow& OptionsPageRow(TOptionsPage page) {
  const auto index = static_cast<std::size_t>(page);
  return kOptionsPages[index < kOptionsPages.size() ? index : 0];
}

// Four decimals are shown and then saved, so a finer multiplier is rounded: 0.123456 becomes
// "0.1235".
std::string MultiplierText(double value) { return Format("%.4f", {value}); }

// Unreadable text counts as 0, which validation rejects while that cost is switched on.
double MultiplierValue(const std::string& text) { return StringToRealDefault(text, 0); }

// Unreadable text counts as 5, so validation stops only numbers of zero or below.
int32_t LimitValue(const std::string& text) {
  return StringToIntegerGroupedDefault(text, kDefaultLimitShown);
}

// A count without a row of its own shows as a bare number: 50 gives "Show 50", 15 gives "15".
std::string ChartKeepText(int32_t keep) {
  for (const TChartKeepRow& row : kChartKeeps) {
    if (row.keep == keep) return row.caption;
  }
  return IntegerToString(keep);
}

// Captions are tried first because "Show None" holds no number and would otherwise fall to the
// default. Other text is read without its "Show": "Show 15" leaves " 15", trimmed to 15. What is
// still no number gives 200.
int32_t ChartKeepValue(const std::string& text) {
  for (const TChartKeepRow& row : kChartKeeps) {
    if (text == row.caption) return row.keep;
  }
  return StringToIntegerDefault(StringTrim(StringReplace(text, "Show", "", true)),
                                kDefaultChartKeep);
}

// The names of the indexes 0 .. count - 1.
std::vector<std::string> OptionsNames(int32_t count, std::string_view (*name)(int32_t)) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < count; ++i) names.emplace_back(name(i));
  return names;
}

// The index as a stored byte, the first item for none.
uint8_t OptionsItemIndex(int32_t index) { return static_cast<uint8_t>(index < 0 ? 0 : index); }

}  // namespace

std::string OptionsPageCaption(TOptionsPage page) { return OptionsPageRow(page).caption; }

int32_t OptionsPageHelpContext(TOptionsPage page) { return OptionsPageRow(page).help_context; }

std::vector<std::string> OptionsSizeUnits() { return OptionsNames(kSizeUnitCount, SizeUnitName); }

std::vector<std::string> OptionsTimeUnits() { return OptionsNames(kTimeUnitCount, TimeUnitName); }

std::vector<std::string> OptionsCostSizeUnits() {
  std::vector<std::string> units = OptionsSizeUnits();
  for (std::string& unit : units) unit = StringSingular(unit);
  return units;
}

// Leaves out the last time unit, so an index here means the same unit as in OptionsTimeUnits.
std::vector<std::string> OptionsCostTimeUnits() {
  std::vector<std::string> units = OptionsNames(kTimeUnitCount - 1, TimeUnitName);
  for (std::string& unit : units) {
    // The clock form "h:m:s" is no plural: cutting its "s" would show "h:m:".
    if (unit.find(':') == std::string::npos) unit = StringSingular(unit);
  }
  return units;
}

std::vector<std::string> OptionsMeasures() {
  return OptionsNames(kTrafficKindCount, TrafficKindName);
}

std::vector<std::string> OptionsChartTypes() {
  return {"Vertical Column", "Horizontal Bar", "Pie"};
}

std::vector<std::string> OptionsChartKeeps() {
  std::vector<std::string> keeps;
  for (const TChartKeepRow& row : kChartKeeps) keeps.emplace_back(row.caption);
  return keeps;
}

std::vector<std::string> OptionsSessionThresholds() {
  std::vector<std::string> items;
  for (int32_t minutes = 1; minutes <= kSessionThresholdMinutes; ++minutes) {
    // A day has 1440 minutes, so 5 / 1440.0 shows as "00:05:00"; the items run from "00:01:00" to
    // "00:10:00". The floating-point divisor matters, as whole-number division would give 0
    // throughout.
    items.push_back(FormatDateTime(kSessionFormat, minutes / 1440.0));
  }
  return items;
}

TOptionsValues LoadOptionsValues(const TSettings& settings) {
  TOptionsValues v;
  const TMetrics& metrics = settings.Metrics();
  v.size_unit = metrics.SizeUnit;
  v.time_unit = metrics.TimeUnit;
  v.sound = settings.Sound;
  v.sync = settings.SyncData;
  v.check_updates = settings.CheckUpdatesOnStartup;
  v.unassigned_on_storages = settings.UnassignedRunOnStorages;

  // A stored limit of 0 means no limit. The edit then shows 5, so that ticking the box starts from
  // a usable number.
  v.limited = settings.Limit > 0;
  v.limit = IntegerToString(v.limited ? settings.Limit : kDefaultLimitShown);
  v.profile_on_import = settings.ProfileOnImport;
  v.anonymise_users = settings.AnonymiseUsers;

  v.cost_size = metrics.CostSize().Enabled;
  v.cost_size_multiplier = MultiplierText(metrics.CostSize().Multiplier);
  v.cost_size_metric = metrics.CostSize().Metric;
  v.cost_size_measure = metrics.CostSize().Measure;
  v.cost_time = metrics.CostTime().Enabled;
  v.cost_time_multiplier = MultiplierText(metrics.CostTime().Multiplier);
  v.cost_time_metric = metrics.CostTime().Metric;
  v.sessions =
      FormatDateTime(kSessionFormat, settings.Sessions / static_cast<double>(kMillisecondsPerDay));
  v.page_threshold = IntegerToString(settings.PageThreshold);
  v.percent = metrics.ShowPercent;
  v.incoming = metrics.ShowIncoming;
  v.outgoing = metrics.ShowOutgoing;
  v.total = metrics.ShowTotal;

  const TChartSettings& charts = settings.Charts();
  v.chart_type = charts.Style;
  v.chart_keep = ChartKeepText(charts.Keep);
  v.axis_x = charts.AxisX;
  v.axis_y = charts.AxisY;
  v.view_3d = charts.View3D;
  v.color = charts.Color;

  v.logo = settings.Logo;
  v.company = settings.Company;
  v.description = settings.ReportDescription;
  v.style = settings.ReportStyle;
  v.hide_filters = settings.HideFilters;

  LoadEmailValues(settings.Emails(), v.email);
  // Stored in bytes and shown in whole kilobytes, rounded down: 1536 bytes shows as "1" and would
  // be saved as 1024.
  v.max_email_size = Int64ToString(settings.MaxEmailAttachmentSize / kBytesPerKilobyte);
  return v;
}

void SaveOptionsValues(const TOptionsValues& v, TSettings& settings) {
  TMetrics& metrics = settings.Metrics();
  // An index of -1, a drop-down with nothing chosen, is stored as the first item.
  metrics.SizeUnit = OptionsItemIndex(v.size_unit);
  metrics.TimeUnit = OptionsItemIndex(v.time_unit);
  settings.Sound = v.sound;
  settings.SyncData = v.sync;
  settings.CheckUpdatesOnStartup = v.check_updates;
  settings.UnassignedRunOnStorages = v.unassigned_on_storages;

  // Clearing the tick stores 0, and the number typed in the edit is dropped.
  settings.Limit = v.limited ? LimitValue(v.limit) : 0;
  settings.ProfileOnImport = v.profile_on_import;
  settings.AnonymiseUsers = v.anonymise_users;

  metrics.CostSize().Enabled = v.cost_size;
  metrics.CostSize().Multiplier = MultiplierValue(v.cost_size_multiplier);
  metrics.CostSize().Metric = OptionsItemIndex(v.cost_size_metric);
  metrics.CostSize().Measure = OptionsItemIndex(v.cost_size_measure);
  metrics.CostTime().Enabled = v.cost_time;
  metrics.CostTime().Multiplier = MultiplierValue(v.cost_time_multiplier);
  metrics.CostTime().Metric = OptionsItemIndex(v.cost_time_metric);
  TDateTime sessions = 0;
  // Rounded because a fraction of a day is rarely exact in binary: five minutes may come out just
  // under 300000, and cutting it off would lose a millisecond.
  settings.Sessions = StringTryToTime(v.sessions, sessions)
                          ? std::llround(sessions * static_cast<double>(kMillisecondsPerDay))
                          : kDefaultSessions;
  settings.PageThreshold = StringToIntegerDefault(v.page_threshold, kDefaultPageThreshold);
  metrics.ShowPercent = v.percent;
  metrics.ShowIncoming = v.incoming;
  metrics.ShowOutgoing = v.outgoing;
  metrics.ShowTotal = v.total;

  TChartSettings& charts = settings.Charts();
  charts.Style = OptionsItemIndex(v.chart_type);
  charts.Keep = ChartKeepValue(v.chart_keep);
  charts.AxisX = v.axis_x;
  charts.AxisY = v.axis_y;
  charts.View3D = v.view_3d;
  charts.Color = v.color;

  settings.Logo = v.logo;
  settings.Company = v.company;
  settings.ReportDescription = v.description;
  settings.ReportStyle = v.style;
  settings.HideFilters = v.hide_filters;

  SaveEmailValues(v.email, settings.Emails());
  // Widened before the multiplication: 3000000 kilobytes make 3072000000 bytes, more than 32 bits
  // with a sign can hold. Unreadable text stores 0.
  settings.MaxEmailAttachmentSize =
      static_cast<int64_t>(StringToIntegerDefault(v.max_email_size, 0)) * kBytesPerKilobyte;
}

// Returns the first problem found, with the page and the control's name so that the caller can
// lead the user there. The page threshold, chart count, mail port and attachment size are not
// checked; unreadable text in them falls back to a default on saving.
std::optional<TOptionsProblem> ValidateOptionsValues(const TOptionsValues& v) {
  if (v.limited && LimitValue(v.limit) <= 0) {
    return TOptionsProblem{"The number of import issues entered is invalid.", TOptionsPage::Inputs,
                           "edtLimit"};
  }
  // A cost that is switched off may hold any text; its multiplier is judged only while it counts.
  if (v.cost_size && MultiplierValue(v.cost_size_multiplier) <= 0) {
    return TOptionsProblem{"The cost by size entered is invalid.", TOptionsPage::Summaries,
                           "edtCostSize"};
  }
  if (v.cost_time && MultiplierValue(v.cost_time_multiplier) <= 0) {
    return TOptionsProblem{"The cost by browsing time entered is invalid.", TOptionsPage::Summaries,
                           "edtCostTime"};
  }
  TDateTime sessions = 0;
  // Checked whatever else is chosen, as no tick switches the threshold off. It only has to read as
  // a time, so "00:00:00" passes.
  if (!StringTryToTime(v.sessions, sessions)) {
    return TOptionsProblem{"The session threshold entered is invalid.", TOptionsPage::Summaries,
                           "cboSessions"};
  }
  return std::nullopt;
}
