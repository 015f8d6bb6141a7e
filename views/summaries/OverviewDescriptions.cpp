/*
 * Turns the collections of a level into overview rows whose texts are HTML. BuildOverviewRows asks
 * OverviewDescription for each row's text, which joins the escaped caption, the sentences made
 * from the hit-count primaries and the catalogue's group links. Later sentences open with ".<br/>"
 * and so close the one before, which is why a part must not bring its own full stop. A null
 * catalogue leaves item names as they are and drops the "View by" sentence; null drilldowns give
 * image index -1.
 */
#include "views/summaries/OverviewDescriptions.h"

#include <string_view>
#include <vector>

#include "app/modules/AliasesModules.h"
#include "foundation/support/AdvEncodings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/StringAliases.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Levels.h"
#include "model/summaries/OverviewRows.h"
#include "model/summaries/Overviews.h"

namespace {

// The primary lines whose measure is the hit count.
constexpr uint8_t kOverviewHitsKind = 4;
// More tied items than this are told by their number, as TPrimary does.
constexpr int32_t kOverviewMostNamed = 5;

// The escaped item serves as link target and as label. The target stands bare inside the tag, so a
// raw ">" in a name would end the tag early: "a>b" becomes "<b><a drma:a&gt;b>a&gt;b</a></b>".
std::string OverviewItemLink(const std::string& item) {
  const std::string text = EncodeHTML(item);
  return "<b><a " + std::string(kOverviewItemLink) + text + ">" + text + "</a></b>";
}

// Item names through the collection's alias group, when there is one.
class TOverviewItemNames {
 public:
  // access_ stays null without a catalogue, without a group name for the collection, or when the
  // catalogue lacks that group; NameOf then hands items back unchanged.
  TOverviewItemNames(const TCatalogue* catalogue, std::string_view collection) {
    const std::string group = TAliasesModule::CatalogueForSummary(collection);
    TAliases* aliases = catalogue && !group.empty() ? catalogue->FindGroup(group) : nullptr;
    if (!aliases) return;
    access_ = MakeRef<TStringAccess>();
    access_->SetFile(aliases);
    access_->Open();
  }

  std::string NameOf(std::string_view item) {
    if (!access_) return std::string(item);
    std::string name;
    access_->Map(item, true, name);
    return name;
  }

 private:
  TRef<TStringAccess> access_;
};

// The one unassigned department: the catalogue has no departments, or
// names the item its Unknown value.
bool OverviewInvitesDepartments(TSummaries& collection, const TCatalogue* catalogue,
                                const std::string& item) {
  // `item` must already be the name NameOf returned, since it is compared with the text the group
  // uses for unknown items. Two or more departments rule the invitation out.
  if (collection.GetCount() != 1 || collection.Name() != "Departments") return false;
  const TAliases* departments = catalogue ? catalogue->FindGroup("Departments") : nullptr;
  return !departments || item == departments->Unknown();
}

std::string OverviewTopSentences(TSummaries& collection, const TOverviewSources& sources) {
  auto primaries = MakeRef<TPrimaries>();
  primaries->SetMetrics(sources.metrics);
  primaries->Build(collection);
  primaries->SetupColumns();
  TOverviewItemNames names(sources.catalogue, collection.Name());
  std::string text;
  for (int32_t row = 0; row < primaries->GetCount(); ++row) {
    TPrimary& primary = *primaries->GetPrimary(row);
    if (primary.Kind != kOverviewHitsKind) continue;
    text += ".<br/>" + EncodeHTML(primary.Caption) + ": ";
    // A tie of five is still listed by name; a tie of six shows the primary's own text, less its
    // final full stop, because the next sentence supplies one.
    if (primary.Count() > kOverviewMostNamed) {
      std::string_view told = primary.ValueText;
      if (!told.empty() && told.back() == '.') told.remove_suffix(1);
      text += "<b>" + EncodeHTML(told) + "</b>";
      continue;
    }
    for (int32_t i = 0; i < primary.Count(); ++i) {
      const std::string item = names.NameOf(primary.Member(i)->GetName());
      if (i > 0) text += ", ";
      text += OverviewItemLink(item);
      if (OverviewInvitesDepartments(collection, sources.catalogue, item)) {
        text += ".<br/> You may want to specify your <b><a " + std::string(kSpecifyDepartmentsLink) +
                ">" + EncodeHTML(collection.Name()) + "</a></b>.";
      }
    }
  }
  return text;
}

}  // namespace

std::string OverviewDescription(TSummaries& collection, const TOverviewSources& sources) {
  std::string text = EncodeHTML(collection.GetCaption());
  text += OverviewTopSentences(collection, sources);
  if (sources.catalogue) {
    std::string groups;
    sources.catalogue->DescribeGroupsFor(collection.Name(), groups);
    // No groups means no sentence at all, so that a bare "View by" is never shown.
    if (!groups.empty()) text += ".<br/>View by " + groups;
  }
  return text;
}

void BuildOverviewRows(TLevel& level, const TOverviewSources& sources, TOverviews& rows) {
  rows.Clear();
  for (int32_t i = 0; i < level.GetSummaryCount(); ++i) {
    TSummaries* collection = level.GetSummary(i);
    // Skipped collections make row numbers differ from the level's: with 3, 0 and 7 items, row 1
    // is the level's collection 2. Go back from a row by its name, not by its index.
    if (!collection || collection->GetCount() == 0) continue;
    auto row = MakeRef<TOverview>();
    row->SetName(collection->Name());
    row->Count = collection->GetCount();
    const TDrilldown* drilldown =
        sources.drilldowns ? sources.drilldowns->GetByInstance(collection) : nullptr;
    row->ImageIndex = drilldown ? drilldown->ImageIndex() : -1;
    row->Description = OverviewDescription(*collection, sources);
    // The local reference is given up here, so the row lives on in `rows` after this pass of the
    // loop.
    rows.Add(row.release());
  }
}

std::string OverviewNameCell(const TOverview& row) {
  const std::string name = EncodeHTML(row.Name());
  if (row.LinkId.empty()) return "<b><a>" + name + "</a></b>";
  return "<b><a " + row.LinkId + ">" + name + "</a></b>";
}
