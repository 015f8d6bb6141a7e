#pragma once

// The options dialog's controls as plain values, apart from the widgets:
// the pages and their help topics, the drop-down lists, the table that
// moves each setting into its control and back (with the fallback of each
// text that cannot be read), and the checks OK makes, in their order.
// Texts of numbers and times follow the locale in force. Qt-free; main
// thread only (the locale and the settings are read as they are).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "views/options/EmailValues.h"

class TSettings;

// The pages of the dialog, in their order.
enum class TOptionsPage : int32_t {
  General,
  Inputs,
  Summaries,
  Sorting,
  Charts,
  Publish,
  Email,
  Locations,
  Appearance,
  Reports,
};
inline constexpr int32_t kOptionsPageCount = 10;

// "General" .. "Reports".
std::string OptionsPageCaption(TOptionsPage page);
// The help topic shown while the page is active (110, 111, ...).
int32_t OptionsPageHelpContext(TOptionsPage page);

// The items of the drop-downs, in their order (the index is the stored
// value unless said otherwise).
std::vector<std::string> OptionsSizeUnits();          // "Bytes" .. "Gigabytes"
std::vector<std::string> OptionsTimeUnits();          // "Milliseconds" .. "h:m:s.ms"
std::vector<std::string> OptionsCostSizeUnits();      // "Byte" .. "Gigabyte"
std::vector<std::string> OptionsCostTimeUnits();      // singular time units but the last
std::vector<std::string> OptionsMeasures();           // "Incoming", "Outgoing", "Total"
std::vector<std::string> OptionsChartTypes();         // "Vertical Column", "Horizontal Bar", "Pie"
std::vector<std::string> OptionsChartKeeps();         // "Show 200" .. "Show None"
std::vector<std::string> OptionsSessionThresholds();  // 1 to 10 minutes as "hh:nn:ss"

struct TOptionsValues {
  // General.
  int32_t size_unit = 0;
  int32_t time_unit = 0;
  bool sound = false;
  bool sync = false;
  bool check_updates = false;
  bool unassigned_on_storages = false;
  // Inputs.
  bool limited = false;
  std::string limit;
  bool profile_on_import = false;
  bool anonymise_users = false;
  // Summaries.
  bool cost_size = false;
  std::string cost_size_multiplier;
  int32_t cost_size_metric = 0;
  int32_t cost_size_measure = 0;
  bool cost_time = false;
  std::string cost_time_multiplier;
  int32_t cost_time_metric = 0;
  std::string sessions;
  std::string page_threshold;
  bool percent = false;
  bool incoming = false;
  bool outgoing = false;
  bool total = false;
  // Charts.
  int32_t chart_type = 0;
  std::string chart_keep;
  bool axis_x = false;
  bool axis_y = false;
  bool view_3d = false;
  bool color = false;
  // Publish.
  std::string logo;
  std::string company;
  std::string description;
  std::string style;
  bool hide_filters = false;
  // Email.
  TEmailValues email;
  std::string max_email_size;  // kilobytes
};

// The settings' values as the controls show them.
TOptionsValues LoadOptionsValues(const TSettings& settings);
// The controls' values into the settings ("AnalysisOnOpen" is left as it
// is). Unreadable texts fall back: limit 5, port 25, page threshold 10,
// sessions 300000 ms, chart items 200, e-mail size 0, multipliers 0.
void SaveOptionsValues(const TOptionsValues& values, TSettings& settings);

// A check that keeps the dialog open: its message, the page to show and
// the object name of the control to focus.
struct TOptionsProblem {
  std::string message;
  TOptionsPage page;
  std::string control;
};
// The first failing check, in the order OK makes them; none when all pass.
std::optional<TOptionsProblem> ValidateOptionsValues(const TOptionsValues& values);
