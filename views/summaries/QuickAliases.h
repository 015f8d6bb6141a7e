#pragma once

// Adding summary items to aliases and profiles straight from the summary
// table, without Qt: what the Quick Alias and Quick Profile dialogs are
// given, what their OK refuses, and what OK changes. The table frame and
// the dialogs only show and forward.

#include <string>
#include <string_view>
#include <vector>

#include "views/drilldowns/SummaryChoices.h"

class TCatalogue;
class TProfiles;

// What the table knows when "Add to alias" or "Add to profile" runs.
struct TSummaryTableItems {
  std::string collection;     // the shown collection's name
  std::string alias_name;     // the group the table is grouped by; empty for none
  std::string focused;        // the focused row's item name
  std::vector<std::string> selected;  // the selected rows' names, in row order
};

// The Quick Alias dialog's start. With no group applying, `refusal` holds
// the information box to show instead, and nothing else is done.
struct TQuickAliasPlan {
  std::string summary_kind;          // the collection's name; "Users" for "Departments"
  std::vector<std::string> groups;   // "In alias:" choices
  std::string group;                 // the group chosen first
  std::string item_label;            // the item, or "Multiple <collection>"
  std::string to;                    // the alias the single item has in the grouping group
  std::string refusal;
};
TQuickAliasPlan PlanQuickAlias(TCatalogue& catalogue, const TSummaryTableItems& items);

// OK's refusal in Quick Alias, empty when it may close: an empty "As:", or an
// item the chosen (existing) group already names or lists.
std::string QuickAliasRefusal(const TCatalogue& catalogue, std::string_view group,
                              std::string_view item, std::string_view as);

// What OK does: the group is found or created (a new one without a parent
// gets the grouping group as parent when the catalogue has it), its summary
// names are extended, each item (the focused one, or every selected one
// for several rows) joins the alias `as`, with the members of its alias in
// the grouping group when that is another group; then the group publishes
// its change once.
void ApplyQuickAlias(TCatalogue& catalogue, const TSummaryTableItems& items,
                     std::string_view group, std::string_view as);

// Quick Profile's refusal of OK and where the focus goes.
enum class TQuickProfileFocus { None, Keyword, Profile };
struct TQuickProfileRefusal {
  std::string message;  // empty: OK may close
  TQuickProfileFocus focus = TQuickProfileFocus::None;
};
// `check_keyword` is false when the keyword box stands for several rows.
TQuickProfileRefusal QuickProfileRefusal(const TProfiles& profiles, bool include,
                                         std::string_view keyword, std::string_view profile,
                                         bool check_keyword = true);

// What OK does: the keyword, or for several rows every selected name, joins
// the profile as an include or exclude keyword; the profiles change (and
// publish) once. Names that cannot be keywords are left out and answered,
// so that the caller can tell the user.
std::vector<std::string> ApplyQuickProfile(TProfiles& profiles, bool include,
                                           std::string_view profile,
                                           const std::vector<std::string>& keywords);

// Resolve IP Addresses' choice: the groups, in catalogue order, that apply
// to the summary or to one of the further summaries; the suggestion when
// listed, else the last group; nothing when none applies.
struct TResolveIPsPlan {
  std::vector<std::string> groups;
  std::string chosen;
};
TResolveIPsPlan PlanResolveIPs(const TCatalogue& catalogue, std::string_view summary,
                               const std::vector<std::string>& further,
                               std::string_view suggestion);
