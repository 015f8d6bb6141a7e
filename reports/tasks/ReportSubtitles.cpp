/*
 * Works out which stored days an analysis covers and writes the title page lines that describe its
 * range and filters. FilteredDateRange gathers the days of the storages, passes them through the
 * period filters and returns a text, which WriteRangeSubtitles takes as its date range. An empty
 * text means no day was left, and the date line is then omitted.
 */
#include "reports/tasks/ReportSubtitles.h"

#include <set>

#include "foundation/support/AdvDates.h"
#include "model/inputs/Periods.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Criteria.h"
#include "model/selection/HitFilters.h"
#include "model/selection/Metrics.h"
#include "model/selection/ValueFilters.h"
#include "model/storage/Storages.h"
#include "model/summaries/Selects.h"
#include "reports/documents/AdvDocuments.h"

std::string FilteredDateRange(const std::vector<const TStorage*>& storages,
                              const THitFilters& filters, TCatalogue* catalogue) {
  // The set merges days found in several storages and keeps them ascending, so the first and last
  // accepted days are the ends of the range.
  std::set<int32_t> stored;
  for (const TStorage* storage : storages) {
    const TPeriods* periods = storage->Periods();
    for (int32_t i = 0; periods && i < periods->Count(); ++i) {
      stored.insert(periods->GetPeriod(i)->Date());
    }
  }
  // The period filters, prepared as a run prepares them; opening needs a
  // catalogue.
  auto selects = MakeRef<TSelects>();
  TRef<TCatalogue> opened = TRef<TCatalogue>::Linked(catalogue);
  if (!opened) opened = MakeRef<TCatalogue>();
  selects->SetCatalogue(opened.get());
  selects->AddHitFilters(filters);
  std::vector<int32_t> days;
  selects->Open();
  for (int32_t day : stored) {
    // Half a day is added to test noon, well inside the day rather than on its boundary.
    if (selects->PeriodFilters().AcceptsDate(day + 0.5)) days.push_back(day);
  }
  selects->Close();
  if (days.empty()) return {};
  std::string text = DateFormatShort(days.front());
  if (days.size() > 1) {
    // The count is of accepted days, not of the span: days 1, 2 and 5 give "(3 days)".
    text += " - " + DateFormatShort(days.back()) + " (" +
            FormatCount(static_cast<int64_t>(days.size())) + " days)";
  }
  return text;
}

void WriteRangeSubtitles(TAdvDocument& writer, const std::string& date_range,
                         const THitFilters& filters, bool hide_filters) {
  if (!date_range.empty()) writer.Style("Subtitle").Paragraph("Date range: " + date_range);
  if (filters.Times().IsActive()) {
    writer.Style("Subtitle").Paragraph("Time range: " + filters.Times().GetDescription());
  }
  if (filters.Criteria().IsActive() && !hide_filters) {
    writer.Style("Subtitle").Paragraph("Custom filters: " + filters.Criteria().GetDescription());
  }
}
