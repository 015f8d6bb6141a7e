// The summaries dock's task pad, Drilldown submenu, copies and overview
// links.

#include <algorithm>

#include "app/modules/AliasesModules.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Levels.h"
#include "reports/tasks/ReportModules.h"
#include "views/summaries/QuickAliases.h"
#include "views/summaries/SummariesDockStates.h"

namespace {

constexpr int32_t kAliasActionImage = 4;
constexpr int32_t kAliasGroupingImage = 5;
constexpr int32_t kDrilldownItemImageOffset = 6;
constexpr int32_t kDrilldownDetailImage = 3;
constexpr std::string_view kItemLinkPrefix = "drma:";

}  // namespace

// Derives the pad from the facts alone, so the dock must gather them afresh for each refresh.
// Captions are filled in even when their action stays hidden.
TSummariesPad SummariesPad(const TSummariesPadFacts& facts) {
  const TSummariesVisibility& shown = facts.shown;
  TSummariesPad pad;
  pad.down = (shown.table && facts.table_selected > 0) || (shown.overview && facts.overview_selection);
  pad.import_logs = !facts.storages_have_hits;
  pad.run_analysis = facts.open_storages > 0;
  pad.run_last = facts.can_analyse;
  pad.apply_filter = facts.has_levels;
  pad.export_all = facts.export_available && (shown.overview || shown.table);
  pad.export_current = facts.export_available && (shown.hits || shown.pages || shown.table);
  pad.new_report = facts.reports_available && facts.templates > 0 && facts.open_storages > 0;
  pad.profiles = facts.has_levels && facts.profiles_newer;
  pad.advanced = shown.hits || shown.table;
  // The table needs a current summary and the hits need none, so at most one side of this can
  // hold. A selection in the overview doesn't count.
  const bool selection =
      (shown.hits && facts.hit_selected) || (shown.table && facts.table_selected > 0);
  pad.choose_columns = shown.hits;
  // Besides a selection the table must have the focus, which adding to a profile doesn't ask for.
  pad.add_to_alias =
      selection && shown.table && facts.table_focused && facts.groups_for_summary;
  pad.add_to_profile = selection;
  pad.resolve_ips = shown.table && facts.groups_for_summary;
  // The singular is taken before the "&" is doubled, so that it works on the real name: "Users"
  // gives "Resolve User IPs".
  pad.resolve_ips_caption = facts.has_summary
                                ? "Resolve " + EscapeAmpersands(StringSingular(facts.summary)) + " IPs"
                                : "Resolve IPs";
  pad.resolve_groups = shown.table && facts.alias_in_catalogue;
  pad.resolve_groups_caption =
      facts.alias.empty() ? "Resolve alias groups" : "Resolve " + EscapeAmpersands(facts.alias);
  pad.save_content = shown.hits && facts.focused_hit_content;
  pad.details = facts.has_levels || facts.can_analyse;
  return pad;
}

// "None" is put in first and stays at the front, which both the search and its fallback below
// count on.
std::vector<TAliasAction> SummariesAliasActions(const TCatalogue& catalogue,
                                                std::string_view summary,
                                                std::string_view alias) {
  std::vector<TAliasAction> actions;
  actions.push_back({"None", "", kAliasActionImage});
  for (const std::string& group : GroupsApplyingTo(catalogue, {std::string(summary)}))
    actions.push_back({EscapeAmpersands(group), group, kAliasActionImage});
  // The grouping is found by the group's own name: a caption doubles its "&".
  const std::string wanted = StringLower(alias);
  // In reverse order rend() - 1 is the front action, "None". Ending there keeps it out of the
  // search and makes it the answer for not found.
  const auto grouping =
      std::find_if(actions.rbegin(), actions.rend() - 1, [&](const TAliasAction& action) {
        return StringLower(action.alias) == wanted;
      });
  // Without a grouping, or with one that isn't among the groups offered, "None" carries the mark,
  // so exactly one action has it.
  if (!wanted.empty() && grouping != actions.rend() - 1) {
    grouping->image = kAliasGroupingImage;
  } else {
    actions.front().image = kAliasGroupingImage;
  }
  return actions;
}

// The tag is the position in `drilldowns`, so DrilldownRequestFor needs the same list, unchanged
// since the menu was built.
std::vector<TDrilldownMenuItem> DrilldownMenuItems(const TDrilldowns& drilldowns) {
  std::vector<TDrilldownMenuItem> items;
  for (int32_t i = 0; i < drilldowns.Count(); ++i) {
    const TDrilldown& drilldown = *drilldowns.GetDrilldown(i);
    items.push_back({i, EscapeAmpersands(drilldown.GetName()),
                     drilldown.ImageIndex() + kDrilldownItemImageOffset});
  }
  items.push_back({kDrilldownHitsTag, "Individual hits", kDrilldownDetailImage});
  items.push_back({kDrilldownPagesTag, "Page Views", kDrilldownDetailImage});
  return items;
}

TDrilldownMenuShown DrilldownMenuShown(TReportModule& module, const TDrilldowns& drilldowns,
                                       const TAdvList& entries) {
  // The module's finish step closes the manager again, whatever happens.
  struct TFinishes {
    TReportModule& module;
    ~TFinishes() { module.Finish(); }
  };
  // Reset comes before the guard is made, so Finish runs only once Reset has returned, and then
  // also when a later step throws.
  module.Reset();
  TFinishes finishes{module};
  module.UpdateDrilldowns(entries);
  // A reference into the module's manager, so it is read before the guard's Finish runs at the end
  // of the function.
  const TDrilldowns& offered = module.DrilldownManager().Offered();
  TDrilldownMenuShown shown;
  // Matched by name, since a drilldown's position among those offered needn't be its position in
  // the full list.
  for (int32_t i = 0; i < drilldowns.Count(); ++i)
    shown.items.push_back(offered.IndexOfName(drilldowns.GetDrilldown(i)->GetName()) >= 0);
  const bool levels = module.Levels().GetCount() > 0;
  // Two equal flags, for the hits and the page views, which DrilldownMenuItems puts last in that
  // order.
  shown.items.push_back(levels);
  shown.items.push_back(levels);
  shown.root = std::find(shown.items.begin(), shown.items.end(), true) != shown.items.end();
  return shown;
}

TDrilldownRequest DrilldownRequestFor(const TDrilldowns& drilldowns, int32_t tag) {
  TDrilldownRequest request;
  if (tag == kDrilldownHitsTag) {
    request.hits = true;
  } else if (tag == kDrilldownPagesTag) {
    request.pages = true;
  } else if (tag >= 0 && tag < drilldowns.Count()) {
    request.summary = drilldowns.GetDrilldown(tag)->GetName();
  }
  return request;
}

std::string CopyRowsText(const std::vector<std::vector<std::string>>& rows) {
  std::string text;
  for (const std::vector<std::string>& cells : rows) {
    // The separator goes before each cell but the first, so none trails; a row without cells still
    // gives an empty line.
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) text += ", ";
      text += cells[i];
    }
    text += "\r\n";
  }
  return text;
}

std::string CopyNamesText(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + "\r\n";
  return text;
}

// The first "&" marks the shortcut letter and stays single, while those of the name are doubled:
// "R&D" with three rows selected gives "C&opy R&&D". No selection takes the singular, as one row
// does.
std::string CopySpecificCaption(std::string_view alias, std::string_view summary,
                                int32_t selected) {
  const std::string_view what = alias.empty() ? summary : alias;
  const std::string named = selected < 2 ? StringSingular(what) : std::string(what);
  return "C&opy " + EscapeAmpersands(named);
}

TOverviewLink OverviewLinkAction(std::string_view link, std::string_view summary) {
  TOverviewLink action;
  // Compared with case, unlike the item prefix below; another spelling is taken as the name of an
  // alias.
  if (link == "SpecifyDepartments") {
    action.kind = TOverviewLink::TKind::SpecifyDepartments;
    return action;
  }
  // The prefix is looked for in the link before decoding, and the size test keeps shorter links
  // out.
  const bool item = link.size() >= kItemLinkPrefix.size() &&
                    StringLower(link.substr(0, kItemLinkPrefix.size())) == kItemLinkPrefix;
  if (!item) {
    action.alias = DecodeHTML(link);
    return action;
  }
  action.kind = TOverviewLink::TKind::DrillItem;
  const std::string decoded = DecodeHTML(link);
  // The link is decoded whole and then loses the prefix's five characters, so decoding must leave
  // the prefix as it is. "DRMA:Smith" gives "Smith", and a bare "drma:" an empty item.
  action.item = decoded.size() > kItemLinkPrefix.size() ? decoded.substr(kItemLinkPrefix.size())
                                                        : std::string();
  action.alias = TAliasesModule::CatalogueForSummary(summary);
  return action;
}
