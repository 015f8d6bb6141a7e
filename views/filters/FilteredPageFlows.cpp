/*
 * Decides the wizard's moves purely from the arguments, with no state kept between calls. The
 * PageAfter functions form a chain: each tests its own kind and hands on to the next, so a page
 * whose box is clear is skipped. The date-box functions judge and adjust the ticks, and the walk
 * functions find enabled criteria by index.
 */
#include "views/filters/FilteredPageFlows.h"

#include <algorithm>

TFilteredPage PageAfterSelection(const TFilterKinds& kinds) {
  return kinds.dates ? TFilteredPage::Periods : PageAfterDates(kinds);
}

TFilteredPage PageAfterDates(const TFilterKinds& kinds) {
  return kinds.times ? TFilteredPage::Times : PageAfterTimes(kinds);
}

TFilteredPage PageAfterTimes(const TFilterKinds& kinds) {
  return kinds.advanced ? TFilteredPage::Filters : TFilteredPage::Output;
}

// Tests the kinds in the reverse of the forward order, so Back lands on the latest chosen page.
TFilteredPage PageBeforeLast(const TFilterKinds& kinds, bool any_criterion_enabled) {
  if (kinds.advanced)
    return any_criterion_enabled ? TFilteredPage::Criterion : TFilteredPage::Filters;
  if (kinds.times) return TFilteredPage::Times;
  if (kinds.dates) return TFilteredPage::Periods;
  return TFilteredPage::Selection;
}

// One valid ticked box is enough here, while PeriodsCheckMessage wants every ticked one valid: a
// good date range plus "Days of the week" with no day enables Next, yet gives kNeedWeekDay.
bool PeriodsNextEnabled(const TDateBoxes& boxes, const TDateValidity& valid, bool custom_visible) {
  return (boxes.absolute && valid.absolute) || (boxes.relative && valid.relative) ||
         (boxes.days_of_week && valid.days_of_week) || (custom_visible && boxes.custom);
}

std::string PeriodsCheckMessage(const TDateBoxes& boxes, const TDateValidity& valid) {
  if (boxes.absolute && !valid.absolute) return kNeedDateRange;
  if (boxes.relative && !valid.relative) return kNeedRelative;
  if (boxes.days_of_week && !valid.days_of_week) return kNeedWeekDay;
  return {};
}

// Only a tick clears other boxes. With absolute and days_of_week set, ticking Relative leaves
// relative and days_of_week.
TDateBoxes ClickDateBox(TDateBoxes boxes, TDateBox box, bool ticked) {
  switch (box) {
    case TDateBox::Custom:
      boxes.custom = ticked;
      if (ticked) boxes.absolute = boxes.relative = boxes.days_of_week = false;
      break;
    case TDateBox::Relative:
      boxes.relative = ticked;
      if (ticked) boxes.custom = boxes.absolute = false;
      break;
    case TDateBox::Absolute:
      boxes.absolute = ticked;
      if (ticked) boxes.custom = boxes.relative = false;
      break;
    case TDateBox::DaysOfWeek:
      boxes.days_of_week = ticked;
      if (ticked) boxes.custom = false;
      break;
  }
  return boxes;
}

int32_t FirstEnabled(const std::vector<bool>& enabled) { return NextEnabled(enabled, -1); }

int32_t LastEnabled(const std::vector<bool>& enabled) {
  return PreviousEnabled(enabled, static_cast<int32_t>(enabled.size()));
}

// Searches after index, so -1 starts at the first entry. For {false, true, false, true}, index 1
// gives 3 and index 3 gives -1.
int32_t NextEnabled(const std::vector<bool>& enabled, int32_t index) {
  for (auto i = static_cast<std::size_t>(std::max(index + 1, 0)); i < enabled.size(); ++i)
    if (enabled[i]) return static_cast<int32_t>(i);
  return -1;
}

int32_t PreviousEnabled(const std::vector<bool>& enabled, int32_t index) {
  const int32_t size = static_cast<int32_t>(enabled.size());
  // An index past the end is cut to the size, so the search starts at the last entry.
  for (int32_t i = std::min(index, size) - 1; i >= 0; --i)
    if (enabled[static_cast<std::size_t>(i)]) return i;
  return -1;
}

// kinds.dates gates the four date flags, so ticks left on "Select Dates" count for nothing once
// dates are not chosen.
TFilterEnables EnablesAfterFinish(const TFilterKinds& kinds, const TDateBoxes& boxes) {
  TFilterEnables enables;
  enables.days_of_week = kinds.dates && boxes.days_of_week;
  enables.dates = kinds.dates && boxes.custom;
  enables.relative = kinds.dates && boxes.relative;
  enables.absolute = kinds.dates && boxes.absolute;
  enables.times = kinds.times;
  enables.criteria = kinds.advanced;
  return enables;
}
