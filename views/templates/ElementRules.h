#pragma once

// The rules of the element dialogs that need no widget: which summaries an
// element may show below its ancestors, which pages a dialog shows, the
// chart's item counts, how the overview options are saved, the column ticks
// of a detail's table, and the overview list's edits. Qt-free.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TAdvBooleans;
class TCatalogue;
class TDrilldownManager;
class TDrilldowns;
class TElement;
class TOverviewDisplay;
class TOverviewSelects;

// The pages "Analysis", "Selection" and "Order": only an element with a
// parent has them; the root has "General" (and a drilldown's own pages).
bool ElementHasAnalysisPages(const TElement& element);

// Loads the manager with every drilldown of the catalogue and resets it;
// then, from the element's parent up to the root, follows each ancestor's
// summary as a step of the path and withdraws it when the ancestor has no
// alias, so that it is not offered again (an aliased "Users" may be shown by
// user again below the groups of users). Offered is what the element may
// show.
void PrepareElementDrilldowns(TDrilldownManager& manager, const TDrilldowns& catalogue,
                              const TElement& element);
// What a drilldown's overview may list: the element's offer and, below the
// root, what may follow the summary chosen for the element.
void PrepareOverviewDrilldowns(TDrilldownManager& overview, const TDrilldownManager& element,
                               bool has_parent, std::string_view chosen_summary);

// The alias groups of the catalogue that apply to the summary, in
// catalogue order.
std::vector<std::string> AliasGroupsFor(const TCatalogue* catalogue, std::string_view summary);

// The chart's drop-downs: styles by their Style value, item counts with
// their Keep.
struct TChartKeepEntry {
  const char* caption;
  int32_t keep;
};
std::span<const char* const> ChartStyleNames();
std::span<const TChartKeepEntry> ChartKeepEntries();
// The entry of the Keep; -1 when it is none of them.
int32_t ChartKeepEntryOf(int32_t keep);
// A typed item count: without a leading "Show" (case ignored), trimmed, as
// an integer; 200 when it is not one.
int32_t ParseChartKeep(std::string_view text);

// The Keep of the items box's text: the entry's value when the text is an
// entry, else the typed number (ParseChartKeep).
int32_t ChartKeepOfText(std::string_view text);

// The "Overview" page shows while either box is ticked.
bool OverviewPageShown(bool primaries, bool overalls);
// Primaries and Overalls from the boxes; the overview visible when either is
// ticked, then listing `chosen`, else listing nothing.
void SaveOverviewChoice(bool primaries, bool overalls, const TOverviewSelects& chosen,
                        TOverviewDisplay& overview);
// Deletes the pairs at the rows (invalid rows ignored); false when none was.
bool DeleteOverviewPairs(TOverviewSelects& list, std::vector<int32_t> rows);

// The ticks of a detail's table, one per column of the summary view; the
// list shows the captioned columns only.
class TColumnTicks {
 public:
  // Every captioned column ticked, the others not, when the summary or
  // alias differs from those of the last rebuild (or there was none), so
  // that ticking a display box keeps the user's choices. Answers whether it
  // rebuilt.
  bool Rebuild(std::string_view summary, std::string_view alias,
               const std::vector<std::string>& captions);
  // The table's booleans, index by index, as far as both lists reach.
  void Load(const TAdvBooleans& shown);
  void SaveTo(TAdvBooleans& shown) const;

  int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }
  const std::string& CaptionOfRow(int32_t row) const;
  int32_t ColumnOfRow(int32_t row) const;
  bool Ticked(int32_t row) const;
  void Toggle(int32_t row);
  const std::vector<bool>& Columns() const { return shown_; }

 private:
  struct TCaptioned {
    std::string caption;
    int32_t column;
  };
  std::vector<bool> shown_;
  std::vector<TCaptioned> rows_;
  std::string summary_;
  std::string alias_;
  bool built_ = false;
};
