/*
 * Builds the drilldowns the program offers and the analysis styles that group them. Reset fills
 * the drilldown list from the model's catalogue, registers the classes with the factory and then
 * derives the styles by matching class names against that list, so the list must be filled first.
 * Register can add further drilldowns until Finish, which puts the whole list into the full style.
 * The offered styles start empty on each Reset and link to the same style objects as the main
 * list, so a change to a style shows in both.
 */
#include "reports/tasks/DrilldownModules.h"

#include <array>
#include <initializer_list>

#include "foundation/persistence/AdvFactories.h"
#include "model/summaries/DrilldownCatalogue.h"
#include "reports/templates/Styles.h"

namespace {

struct TStyleRow {
  std::string_view name;
  // Only points at a backing array. The rows are initialised in place inside a static table, which
  // gives those arrays the table's lifetime; a row built elsewhere and copied in would be left
  // pointing at freed storage.
  std::initializer_list<std::string_view> classes;
};

// The three "Ambertin Analysis" styles differ only by their trailing blanks.
const std::array<TStyleRow, 9>& StyleRows() {
  static const std::array<TStyleRow, 9> rows = {{
      {"Ambertin Analysis ",
       {"TDepartments", "TUsers", "TSites", "TProtocols", "TMonths", "TDays", "TDates", "THours",
        "TCategories", "TExtensions", "TSucceededs", "TBlockeds", "TCacheds", "TKeywords",
        "TResources", "TURLs", "TSessions"}},
      {"Ambertin Analysis",
       {"TDepartments", "TUsers", "TSites", "TProtocols", "TMonths", "TDays", "TDates", "THours",
        "TCategories", "TExtensions", "TSucceededs", "TBlockeds", "TCacheds", "TKeywords",
        "TResources", "TURLs", "TSessions", "TEmails", "TSenders", "TRecipients", "TSubjects"}},
      {"Ambertin Analysis  ",
       {"TDepartments", "TUsers", "TSourceAddresses", "TSites", "TProtocols", "TYears", "TMonths",
        "TWeeks", "TDays", "TDates", "THours", "TCategories", "THttpMethods", "TBrowsers",
        "TExtensions", "TResources", "TURLs", "TSessions", "TWebsiteDomains", "TSuffixes"}},
      {"Web Browsing Analysis",
       {"TDepartments", "TUsers", "TSites", "TProtocols", "TMonths", "TWeeks", "TDays", "TDates",
        "THours", "TCategories", "TExtensions", "TBrowsers", "TReferers", "TSucceededs",
        "TBlockeds", "TCacheds", "TStatusCodes", "THttpMethods", "TSuffixes", "TKeywords",
        "TResources", "TQueries", "TURLs", "TSessions", "TInternetUsers", "TWebsiteDomains"}},
      {"Internet Server Analysis",
       {"TDepartments", "TUsers", "TSites", "TMonths", "TWeeks", "TDays", "TDates", "THours",
        "TExtensions", "TBrowsers", "TReferers", "TSucceededs", "TStatusCodes", "THttpMethods",
        "TSuffixes", "TKeywords", "TResources", "TQueries", "TURLs", "TSessions"}},
      {"Email Analysis",
       {"TDepartments", "TMonths", "TWeeks", "TDays", "TDates", "THours", "TCategories",
        "TEmails", "TSenders", "TRecipients", "TSubjects", "TSenderDomains",
        "TRecipientDomains"}},
      {"Coursemeter Analysis",
       {"TSourceAddresses", "TDestinationAddresses", "TSourcePorts", "TDestinationPorts",
        "TMonths", "TWeeks", "TDays", "TDates", "THours", "TSessions"}},
      {TDrilldownModule::kFullAnalysis, {"TInternetUsers", "TYears"}},
      {"Custom Analysis", {}},
  }};
  return rows;
}

}  // namespace

TDrilldownModule::TDrilldownModule()
    : drilldowns_(MakeRef<TDrilldowns>()),
      styles_(MakeRef<TStyles>()),
      offered_styles_(MakeRef<TStyles>()) {}

TDrilldownModule::~TDrilldownModule() = default;

// Drilldowns added through Register before this call are dropped by the Clear, so extra ones must
// be registered afterwards.
void TDrilldownModule::Reset() {
  inherited::Reset();
  drilldowns_->Clear();
  FillDrilldowns(*drilldowns_);
  for (int32_t i = 0; i < drilldowns_->Count(); ++i) {
    const TDrilldown& drilldown = *drilldowns_->GetDrilldown(i);
    Factory().Register(&drilldown.SummaryClass()->info);
    Factory().Register(drilldown.ViewClass());
  }
  // Has to follow the filling of drilldowns_, because a class name without a matching drilldown
  // adds nothing to its style.
  RegisterStyles();
  offered_styles_->Clear();
}

// Items enter a style in the order of the row's class names, not in the drilldowns' own Order,
// because the row is the outer loop. Matching runs only during Reset, so a drilldown registered
// later reaches no style until Finish.
void TDrilldownModule::RegisterStyles() {
  for (const TStyleRow& row : StyleRows()) {
    // Force makes the style even for a row without classes, so "Custom Analysis" exists by name
    // although nothing is added to it here.
    TStyle& style = *styles_->Force(row.name);
    for (std::string_view name : row.classes) {
      for (int32_t i = 0; i < drilldowns_->Count(); ++i) {
        TSummariesClass summary_class = drilldowns_->GetDrilldown(i)->SummaryClass();
        // The row holds class names, while the style stores the summary's default name; an unknown
        // class name is passed over silently.
        if (name == summary_class->info.name) style.Add(summary_class->DefaultName());
      }
    }
    style.DescribeFromItems();
  }
}

// Runs over the list as it stands now, so it also covers drilldowns that Register added after
// Reset had filled the styles.
void TDrilldownModule::Finish() {
  TStyle& full = *styles_->Force(kFullAnalysis);
  for (int32_t i = 0; i < drilldowns_->Count(); ++i) full.Add(drilldowns_->GetDrilldown(i)->GetName());
  full.DescribeFromItems();
  inherited::Finish();
}

TDrilldown* TDrilldownModule::Register(TSummariesClass summary_class, TAdvClass view_class,
                                       int32_t order, int32_t kind) {
  TRef<TDrilldown> drilldown = MakeRef<TDrilldown>();
  drilldown->SetSummaryClass(summary_class);
  drilldown->SetViewClass(view_class);
  drilldown->SetOrder(order);
  drilldown->SetImageIndex(kind);
  Factory().Register(&summary_class->info);
  Factory().Register(view_class);
  // Taken before release() empties the reference; the list owns the object from then on. A pointer
  // is returned and not an index, since the sort that follows may move the entry.
  TDrilldown* added = drilldown.get();
  drilldowns_->Add(drilldown.release());
  drilldowns_->SortedBy();
  return added;
}

void TDrilldownModule::OfferAllStyles() {
  for (int32_t i = 0; i < styles_->Count(); ++i) offered_styles_->Add(AdvLink(styles_->GetStyle(i)));
}

// The name must match to the last blank: a trimmed "Ambertin Analysis " picks another style, and a
// misspelt one creates a new style in styles_.
void TDrilldownModule::OfferStyle(std::string_view name) {
  offered_styles_->Add(AdvLink(styles_->Force(name)));
}

TDrilldown* TDrilldownModule::FindDrilldown(std::string_view name) const {
  return drilldowns_->GetByName(name);
}

int32_t TDrilldownModule::GetKind(const TSummaries* summaries) const {
  const TDrilldown* drilldown = drilldowns_->GetByInstance(summaries);
  // Register stores the kind as the image index, so this reads the same value back.
  return drilldown ? drilldown->ImageIndex() : -1;
}
