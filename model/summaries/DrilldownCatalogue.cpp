/*
 * Turns constant tables of class names into a list of drilldowns. Filling the list makes one
 * drilldown per row, then adds the includes and excludes of the rules, then sorts. Names are
 * resolved through the class factory only while filling, so the classes must be registered by
 * then, and an unknown name raises ESummaries. The rules are built once from the fixed ones plus
 * the mutual exclusion of web and mail dimensions, and the standard catalogue is filled once on
 * first use.
 */
#include "model/summaries/DrilldownCatalogue.h"

#include <array>
#include <string>

#include "foundation/persistence/AdvFactories.h"

namespace {

// The last two values of a row are its order and its image index. Orders must stay distinct,
// because the sorted lists of TDrilldownManager ignore a second entry of equal Order. Image
// indexes may repeat: 17 serves all four domain dimensions. The order 65535 puts TInternetUsers
// last.
constexpr std::array kDrilldownRows = {
    TDrilldownRow{"TDepartments", "TDepartmentView", 0, 0},
    TDrilldownRow{"TUsers", "TUserView", 2, 1},
    TDrilldownRow{"TSourceAddresses", "TSourceAddressView", 3, 2},
    TDrilldownRow{"TSites", "TSiteView", 4, 3},
    TDrilldownRow{"TDestinationAddresses", "TDestinationAddressView", 5, 4},
    TDrilldownRow{"TProtocols", "TProtocolView", 23, 18},
    TDrilldownRow{"TSourcePorts", "TSourcePortView", 24, 19},
    TDrilldownRow{"TDestinationPorts", "TDestinationPortView", 25, 20},
    TDrilldownRow{"TYears", "TYearView", 31, 23},
    TDrilldownRow{"TMonths", "TMonthView", 32, 24},
    TDrilldownRow{"TWeeks", "TWeekView", 33, 25},
    TDrilldownRow{"TDays", "TDayView", 34, 26},
    TDrilldownRow{"TDates", "TDateView", 35, 27},
    TDrilldownRow{"THours", "THourView", 36, 28},
    TDrilldownRow{"TCategories", "TCategoryView", 11, 8},
    TDrilldownRow{"TExtensions", "TExtensionView", 14, 12},
    TDrilldownRow{"TBrowsers", "TBrowserView", 28, 15},
    TDrilldownRow{"TReferers", "TRefererView", 22, 16},
    TDrilldownRow{"TSucceededs", "TSucceededView", 15, 21},
    TDrilldownRow{"TBlockeds", "TBlockedView", 16, 35},
    TDrilldownRow{"TCacheds", "TCachedView", 17, 34},
    TDrilldownRow{"TStatusCodes", "TStatusCodeView", 30, 33},
    TDrilldownRow{"THttpMethods", "THttpMethodView", 29, 32},
    TDrilldownRow{"TSuffixes", "TSuffixView", 20, 17},
    TDrilldownRow{"TKeywords", "TKeywordView", 27, 14},
    TDrilldownRow{"TResources", "TResourceView", 12, 9},
    TDrilldownRow{"TQueries", "TQueryView", 26, 13},
    TDrilldownRow{"TURLs", "TURLView", 13, 11},
    TDrilldownRow{"TSessions", "TSessionView", 10, 22},
    TDrilldownRow{"TWebsiteDomains", "TWebsiteDomainView", 19, 17},
    TDrilldownRow{"TEmails", "TEmailView", 6, 5},
    TDrilldownRow{"TSenders", "TSenderView", 7, 6},
    TDrilldownRow{"TRecipients", "TRecipientView", 8, 7},
    TDrilldownRow{"TSubjects", "TSubjectView", 9, 10},
    TDrilldownRow{"TInternetUsers", "TInternetUserView", 65535, 29},
    TDrilldownRow{"TSenderDomains", "TSenderDomainView", 18, 17},
    TDrilldownRow{"TRecipientDomains", "TRecipientDomainView", 21, 17},
};

// Stands for the side of a rule that adds nothing.
constexpr std::array<std::string_view, 0> kNone = {};
constexpr std::array<std::string_view, 1> kSessions = {"TSessions"};
constexpr std::array<std::string_view, 4> kDateParts = {"TYears", "TMonths", "TWeeks", "TDays"};
constexpr std::array<std::string_view, 7> kSessionExcludes = {
    "TUsers", "TSourceAddresses", "TYears", "TMonths", "TWeeks", "TDays", "TDates"};
constexpr std::array<std::string_view, 1> kExtensions = {"TExtensions"};
constexpr std::array<std::string_view, 1> kDepartments = {"TDepartments"};
constexpr std::array<std::string_view, 1> kEmails = {"TEmails"};
// Drilling into web or mail dimensions takes the other kind away.
constexpr std::array<std::string_view, 13> kWebDrilldowns = {
    "TUsers",      "TSites",      "TSessions",  "TResources", "TBrowsers",
    "TWebsiteDomains", "TSuffixes", "TURLs",    "TExtensions", "TDepartments",
    "TKeywords",   "TQueries",    "TReferers"};
constexpr std::array<std::string_view, 6> kMailDrilldowns = {"TEmails",   "TSenders",        "TRecipients",
                                                   "TSubjects", "TSenderDomains", "TRecipientDomains"};

// Lets arrays of different lengths share one rule type. The span does not own the names, so it
// must be given an array that lives as long as the rules, as the constants above do.
template <std::size_t N>
constexpr std::span<const std::string_view> Names(const std::array<std::string_view, N>& names) {
  return {names.data(), names.size()};
}

// A class may appear more than once, since rules add up and do not replace each other. TUsers
// gains TSessions from its first rule and loses TDepartments through the second.
constexpr std::array kFixedRules = {
    TDrilldownRule{"TUsers", Names(kSessions), Names(kNone)},
    TDrilldownRule{"TSourceAddresses", Names(kSessions), Names(kNone)},
    TDrilldownRule{"TDates", Names(kNone), Names(kDateParts)},
    TDrilldownRule{"TSessions", Names(kNone), Names(kSessionExcludes)},
    TDrilldownRule{"TResources", Names(kNone), Names(kExtensions)},
    TDrilldownRule{"TUsers", Names(kNone), Names(kDepartments)},
    TDrilldownRule{"TSenders", Names(kNone), Names(kEmails)},
    TDrilldownRule{"TRecipients", Names(kNone), Names(kEmails)},
};

// The fixed rules, then every mail dimension excluding the web ones and
// every web dimension excluding the mail ones.
std::array<TDrilldownRule, kFixedRules.size() + kMailDrilldowns.size() + kWebDrilldowns.size()> BuildRules() {
  // The size is the exact sum of the three groups, 8 + 6 + 13 = 27, so no blank rule is left at
  // the end. A new group has to be counted here and in the return type.
  std::array<TDrilldownRule, kFixedRules.size() + kMailDrilldowns.size() + kWebDrilldowns.size()> rules{};
  std::size_t at = 0;
  for (const TDrilldownRule& rule : kFixedRules) rules[at++] = rule;
  for (std::string_view mail : kMailDrilldowns) rules[at++] = {mail, Names(kNone), Names(kWebDrilldowns)};
  for (std::string_view web : kWebDrilldowns) rules[at++] = {web, Names(kNone), Names(kMailDrilldowns)};
  return rules;
}

// Raises on an unknown name, so a misspelt table entry shows up when the catalogue is filled and
// not later as a null class.
TAdvClass FindClass(std::string_view name) {
  TAdvClass found = Factory().GetClass(name);
  if (!found) throw ESummaries("DrilldownCatalogue", "Unknown drilldown class " + std::string(name));
  return found;
}

// The factory yields only a general class, so an instance is made just to ask it for its summaries
// class. That instance is released on return, so the address handed back relies on Class() giving
// a record that is not part of the instance. A registered class that is no TSummaries raises the
// same error as an unknown one.
TSummariesClass FindSummariesClass(std::string_view name) {
  TRef<TAdvObject> made = Factory().Make(std::string(FindClass(name)->name));
  const auto* summaries = AdvCast<TSummaries>(made.get());
  if (!summaries) throw ESummaries("DrilldownCatalogue", "Unknown drilldown class " + std::string(name));
  return &summaries->Class();
}

void AddClasses(TSummariesClasses& to, std::span<const std::string_view> names) {
  for (std::string_view name : names) to.Add(FindSummariesClass(name));
}

}  // namespace

std::span<const TDrilldownRow> DrilldownRows() { return kDrilldownRows; }

std::span<const TDrilldownRule> DrilldownRules() {
  // Built on the first call and kept for the rest of the run, so the returned span stays valid.
  static const auto rules = BuildRules();
  return rules;
}

// The view goes through FindClass because it is no summaries class. If either lookup raises, the
// reference frees the half-made drilldown.
TRef<TDrilldown> MakeDrilldown(const TDrilldownRow& row) {
  auto drilldown = MakeRef<TDrilldown>();
  drilldown->SetSummaryClass(FindSummariesClass(row.summaries));
  drilldown->SetViewClass(FindClass(row.view));
  drilldown->SetOrder(row.order);
  drilldown->SetImageIndex(row.image_index);
  return drilldown;
}

void ApplyDrilldownRules(TDrilldowns& drilldowns) {
  for (const TDrilldownRule& rule : DrilldownRules()) {
    // The name is resolved before the list is searched, so a rule for an unregistered class raises
    // even when the list has no such drilldown.
    TDrilldown* drilldown = drilldowns.GetByClass(FindSummariesClass(rule.entered));
    if (!drilldown) continue;
    AddClasses(drilldown->Includes(), rule.includes);
    AddClasses(drilldown->Excludes(), rule.excludes);
  }
}

void FillDrilldowns(TDrilldowns& drilldowns) {
  // The release hands the new drilldown's reference over to the list.
  for (const TDrilldownRow& row : DrilldownRows()) drilldowns.Add(MakeDrilldown(row).release());
  // Rules find their drilldown by class, so every row has to be in the list first; a rule applied
  // before its row was added would be skipped.
  ApplyDrilldownRules(drilldowns);
  drilldowns.SortedBy();
}

const TDrilldowns& StandardDrilldowns() {
  // The language runs this initialisation once, even when several threads call together. If
  // filling raises, the list stays unset and the next call tries again.
  static const TRef<TDrilldowns> catalogue = [] {
    auto made = MakeRef<TDrilldowns>();
    FillDrilldowns(*made);
    return made;
  }();
  return *catalogue;
}
