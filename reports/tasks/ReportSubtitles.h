#pragma once

// The subtitles of a report's title page that say what was analysed: the
// date range of the analysed days, the time range and the custom filters.
// The template and export modules write them alike.

#include <string>
#include <vector>

class TAdvDocument;
class TCatalogue;
class THitFilters;
class TStorage;

// The days stored in the periods of `storages` that the filters' period
// filters accept (the dates filter, else the absolute, else the relative
// filter, then the days of the week): one day's short date, or "first -
// last (n days)"; empty when no day is left. `catalogue` opens the filters;
// none: an empty one.
std::string FilteredDateRange(const std::vector<const TStorage*>& storages,
                              const THitFilters& filters, TCatalogue* catalogue);

// "Subtitle" paragraphs: "Date range: " with `date_range` when it is not
// empty, "Time range: " with the times filter's description when it is
// active, and "Custom filters: " with the criteria's description when they
// are active and not hidden.
void WriteRangeSubtitles(TAdvDocument& writer, const std::string& date_range,
                         const THitFilters& filters, bool hide_filters);
