#pragma once

// The overview of an analysis's first level, without Qt: one row per
// collection that has items, named after the collection, with a
// description that names its most active items as "drma:" links (which the
// summaries dock follows into the collection) and links to the alias groups
// it can be viewed by. Item names and alias names are log or user data:
// they are HTML-escaped wherever they enter the markup, links included.

#include <string>

class TCatalogue;
class TDrilldowns;
class TLevel;
class TMetrics;
class TOverview;
class TOverviews;
class TSummaries;

// What the rows are made with; each borrowed, each may be none.
struct TOverviewSources {
  const TDrilldowns* drilldowns = nullptr;  // the rows' images
  const TCatalogue* catalogue = nullptr;    // alias names and "View by" groups
  const TMetrics* metrics = nullptr;        // which primaries are shown
};

// The link prefix of an item of the overview; the rest is the item,
// escaped.
inline constexpr char kOverviewItemLink[] = "drma:";
// The link that asks the user to set up departments.
inline constexpr char kSpecifyDepartmentsLink[] = "SpecifyDepartments";

// `rows` refilled: one row per collection of the level with at least one
// item, in the level's order.
void BuildOverviewRows(TLevel& level, const TOverviewSources& sources, TOverviews& rows);

// The description HTML of one collection: its caption, the sentences
// naming the items most active by hits (through the alias group of the
// collection when the catalogue has it), the "Departments" invitation,
// and the "View by" links.
std::string OverviewDescription(TSummaries& collection, const TOverviewSources& sources);

// The name cell of a row: "<b><a>name</a></b>", or with the row's link id
// "<b><a id>name</a></b>"; the name escaped.
std::string OverviewNameCell(const TOverview& row);
