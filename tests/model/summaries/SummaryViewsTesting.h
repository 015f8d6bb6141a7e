#pragma once

// Collections of totals built from a table of values, and a view printed as
// text: the visible columns' titles, the rows, then the footers.

#include <cstdint>
#include <string>
#include <vector>

#include "model/summaries/TotalViews.h"
#include "tests/model/summaries/SummaryTesting.h"

struct TTestTotal {
  const char* name;
  uint64_t hits;
  int64_t incoming;
  int64_t outgoing;
  int64_t download_time;
};

inline TRef<TTestSites> MakeSites(const std::vector<TTestTotal>& totals) {
  auto sites = MakeRef<TTestSites>();
  for (const TTestTotal& fields : totals) {
    auto* total = static_cast<TTotal*>(sites->Force(fields.name));
    total->SetHits(fields.hits);
    total->SetIncoming(fields.incoming);
    total->SetOutgoing(fields.outgoing);
    total->SetDownloadTime(fields.download_time);
  }
  return sites;
}

// "title | title" over the visible columns, a line per row, "footer | ...".
inline std::string PrintTable(TAdvTable& table) {
  auto line = [&table](auto&& cell) {
    std::string text;
    bool first = true;
    for (int32_t i = 0; i < table.GetColumnCount(); ++i) {
      if (!table.Columns()->GetColumn(i)->Visible()) continue;
      if (!first) text += " | ";
      first = false;
      text += cell(i);
    }
    return text + "\n";
  };
  std::string out = line([&](int32_t i) { return table.Columns()->GetColumn(i)->Title(); });
  table.First();
  while (table.More()) {
    out += line([&](int32_t i) { return table.GetText(i); });
    table.Next();
  }
  if (table.Columns()->ShowFooter()) {
    out += line([&](int32_t i) { return table.Columns()->GetColumn(i)->Footer(); });
  }
  return out;
}

// The names of the view's rows, in row order, joined by blanks.
inline std::string RowNames(const TSummaryView& view) {
  std::string out;
  for (int32_t i = 0; i < view.GetCount(); ++i) {
    if (i > 0) out += " ";
    out += view.GetSummaryRow(i)->GetName();
  }
  return out;
}
