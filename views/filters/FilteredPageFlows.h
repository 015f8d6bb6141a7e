#pragma once

// The page flow of the filtered wizards, apart from the widgets so it is
// tested without a display: which page follows "Selection", the date, time
// and filter pages, and which one Back from the last page returns to; the
// checks that keep the user on "Select Dates"; how the four date boxes
// exclude one another; the walk over the enabled criteria; and the Enabled
// flags the task's filters take after Finish. Qt-free.

#include <cstdint>
#include <string>
#include <vector>

enum class TFilteredPage : uint8_t {
  Selection,  // "Selection"
  Periods,    // "Select Dates"
  Dates,      // "Custom Date Selection"
  Times,      // "Time Selection"
  Filters,    // "Custom Filters"
  Criterion,  // "Criteria", once per enabled criterion
  Output,     // the subclass's page after the filter pages
  Last,       // the wizard's last page
};

// The three boxes of "Selection".
struct TFilterKinds {
  bool dates = false;     // "Select dates."
  bool times = false;     // "Select times."
  bool advanced = false;  // "Select custom filters."
};

// The four boxes of "Select Dates".
struct TDateBoxes {
  bool absolute = false;      // "Start date"
  bool relative = false;      // "Show past"
  bool days_of_week = false;  // "Days of the week"
  bool custom = false;        // individually chosen days
  friend bool operator==(const TDateBoxes&, const TDateBoxes&) = default;
};

enum class TDateBox : uint8_t { Absolute, Relative, DaysOfWeek, Custom };

// Next from "Selection": dates, else times, else filters, else the output.
TFilteredPage PageAfterSelection(const TFilterKinds& kinds);
// Next from "Select Dates" and "Custom Date Selection": times, else
// filters, else the output.
TFilteredPage PageAfterDates(const TFilterKinds& kinds);
// Next from "Time Selection": filters, else the output.
TFilteredPage PageAfterTimes(const TFilterKinds& kinds);
// Back from the last page: the last enabled criterion's visit ("Custom
// Filters" when none is enabled) with custom filters chosen, else times,
// else dates, else "Selection".
TFilteredPage PageBeforeLast(const TFilterKinds& kinds, bool any_criterion_enabled);

// What the frames of "Select Dates" answer.
struct TDateValidity {
  bool absolute = false;
  bool relative = false;
  bool days_of_week = false;
};
// Next is enabled on "Select Dates" when a ticked box has a valid frame, or
// the custom box is visible and ticked.
bool PeriodsNextEnabled(const TDateBoxes& boxes, const TDateValidity& valid, bool custom_visible);
// The message of the first failing check on "Select Dates"; empty when they
// all pass.
std::string PeriodsCheckMessage(const TDateBoxes& boxes, const TDateValidity& valid);

// The boxes after a click on `box` (whose new state `ticked` the click set):
// the custom days stand alone, "Start date" and "Show past" exclude each
// other, and "Days of the week" goes with either.
TDateBoxes ClickDateBox(TDateBoxes boxes, TDateBox box, bool ticked);

// The walk over the criteria: indexes into the criteria list, -1 when there
// is none.
int32_t FirstEnabled(const std::vector<bool>& enabled);
int32_t LastEnabled(const std::vector<bool>& enabled);
int32_t NextEnabled(const std::vector<bool>& enabled, int32_t index);
int32_t PreviousEnabled(const std::vector<bool>& enabled, int32_t index);

// The Enabled flags of the task's filters after Finish.
struct TFilterEnables {
  bool days_of_week = false;
  bool dates = false;
  bool relative = false;
  bool absolute = false;
  bool times = false;
  bool criteria = false;
  friend bool operator==(const TFilterEnables&, const TFilterEnables&) = default;
};
TFilterEnables EnablesAfterFinish(const TFilterKinds& kinds, const TDateBoxes& boxes);

// The messages that keep the user on a page.
inline constexpr const char* kNeedDateRange = "You need to select a valid date range to continue.";
inline constexpr const char* kNeedRelative =
    "You need to make a valid relative date selection to continue.";
inline constexpr const char* kNeedWeekDay =
    "You need to select at least one day of the week to continue.";
inline constexpr const char* kNeedPeriod = "You need to select at least one period to continue.";
inline constexpr const char* kNeedTimeRange =
    "You need to add at least one time range to continue.";
inline constexpr const char* kNeedFilter = "You must select at least one filter to continue.";
inline constexpr const char* kNeedCriterionItem =
    "You need to select at least one item for this filter criteria before you continue";
