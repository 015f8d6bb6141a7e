/*
 * Compares the table of dimensions with a second copy of its contents written out here, then
 * checks that code relying on the table agrees with it. Rows are looked up by the class name of
 * their collection, and each names related classes such as the view and the filters. The first
 * tests read the rows directly. The last two ask a dimension class for its properties and have a
 * factory make objects from the names in the rows, so a name in the table without a registered
 * class is found.
 */
#include "model/summaries/DimensionTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/persistence/AdvFactories.h"
#include "model/ModelClasses.h"
#include "model/summaries/URLs.h"

namespace {

// One row as the table should hold it. The texts are repeated here and not taken from the table,
// so a change to a row has to be made in both places.
struct TExpectedDimension {
  // The key of the lookup: it is the class name, such as TCategories, which can differ from the
  // shown name, here Profiles.
  const char* collection;
  const char* name;
  const char* description;
  uint32_t mask;
  bool shown;
  // This does not follow from shown: TResources is hidden and a detail, while TSessions is hidden
  // without being one.
  bool detail;
  // Gives the shown name of the source dimension, not its class: TMonths has Dates here, the name
  // of TDates. An empty text means that the collection is fed by hits.
  const char* source;
  // May be empty when the dimension names no view, as for TStatuses.
  const char* view;
};

// The dimensions as the analysis documents them.
const TExpectedDimension kExpected[] = {
    {"TUsers", "Users", "Internet activity of each user", 2045, true, false, "", "TUserView"},
    {"TDepartments", "Departments", "Internet activity of each department", 2045, true, false,
     "Users", "TDepartmentView"},
    {"TSites", "Sites", "Names of sites accessed", 2045, true, false, "", "TSiteView"},
    {"TWebsiteDomains", "Website Domains", "Website Domains", 2045, true, false, "Sites",
     "TWebsiteDomainView"},
    {"TSuffixes", "Domain Suffixes", "Domain suffixes of the sites accessed", 2045, true, false,
     "Sites", "TSuffixView"},
    {"TSourceAddresses", "User Addresses", "Internet activity of each IP address", 2047, true,
     false, "", "TSourceAddressView"},
    {"TDestinationAddresses", "Site Addresses", "IP addresses of sites accessed", 2047, true,
     false, "", "TDestinationAddressView"},
    {"TSourcePorts", "User Ports", "User activity by the port used", 2047, true, false, "",
     "TSourcePortView"},
    {"TDestinationPorts", "Site Ports", "Activity by the Internet Port used", 2047, true, false,
     "", "TDestinationPortView"},
    {"TProtocols", "Protocols", "Activity in each of the Internet protocols.", 2047, true, false,
     "", "TProtocolView"},
    {"TStatuses", "Request Results", "Breakdown of the status of hits", 2047, true, false, "", ""},
    {"TSucceededs", "Succeeded", "Breakdown of the succeeded/failed status of hits", 2047, true,
     false, "", "TSucceededView"},
    {"TBlockeds", "Blocked", "Breakdown of the blocking status of hits", 2047, true, false, "",
     "TBlockedView"},
    {"TCacheds", "Cached", "Breakdown of the cache status of hits", 2047, true, false, "",
     "TCachedView"},
    {"TStatusCodes", "HTTP Status Code", "Breakdown of the HTTP status of hits", 2047, true, false,
     "", "TStatusCodeView"},
    {"THttpMethods", "HTTP Methods", "HTTP Method used when talking to a web server", 65, true,
     false, "", "THttpMethodView"},
    {"TExtensions", "Extensions", "Types of files downloaded", 345, true, false, "",
     "TExtensionView"},
    {"TResources", "Resources", "Resources downloaded from the Internet", 2045, false, true, "",
     "TResourceView"},
    {"TQueries", "Queries", "Queries made to web sites", 345, false, true, "", "TQueryView"},
    {"TURLs", "URLs", "Activity by full URL accessed", 345, false, true, "", "TURLView"},
    {"TKeywords", "Keywords", "Keywords entered into search engines", 2047, true, false, "",
     "TKeywordView"},
    {"TBrowsers", "Browsers", "Browser software used to access the Internet", 2045, true, false,
     "", "TBrowserView"},
    {"TReferers", "Referers", "Referral links to your site", 2045, true, false, "",
     "TRefererView"},
    {"TCategories", "Profiles", "Content accessed categorized", 2047, true, false, "",
     "TCategoryView"},
    {"TInternetUsers", "Internet Users", "Activity of all users, senders and recipients", 2047,
     true, false, "", "TInternetUserView"},
    {"TEmails", "Emails", "Emails sent or received", 2, true, false, "", "TEmailView"},
    {"TSenders", "Senders", "Activity of each user who sent email", 2, true, false, "",
     "TSenderView"},
    {"TRecipients", "Recipients", "Activity of each user who received email", 2, true, false, "",
     "TRecipientView"},
    {"TSubjects", "Subjects", "Subjects of emails transferred", 2, false, true, "",
     "TSubjectView"},
    {"TSenderDomains", "Sender Domains", "Domains that have sent email", 2, true, false,
     "Senders", "TSenderDomainView"},
    {"TRecipientDomains", "Recipient Domains", "Domains that have received email", 2, true, false,
     "Recipients", "TRecipientDomainView"},
    {"TDates", "Dates", "Activity by date", 2047, true, false, "", "TDateView"},
    {"TMonths", "Months", "Activity in each month", 2047, true, false, "Dates", "TMonthView"},
    {"TWeeks", "Weeks", "Activity in each week", 2047, true, false, "Dates", "TWeekView"},
    {"TDays", "Days", "Activity by day of the week", 2047, true, false, "Dates", "TDayView"},
    {"THours", "Hours", "Activity by hour of the day", 2047, true, false, "", "THourView"},
    {"TYears", "Years", "Activity in each year", 2047, true, false, "Dates", "TYearView"},
    {"TSessions", "Sessions", "User browsing sessions", 2045, false, false, "", "TSessionView"},
};

// Keeps the order of the row, so comparing the result checks the order of the captions as well as
// their texts. The %s is left in place.
std::vector<std::string> Captions(const TDimensionRow& row) {
  std::vector<std::string> captions;
  for (const TDimensionPrimary& primary : row.primaries) captions.emplace_back(primary.caption);
  return captions;
}

}  // namespace

TEST(DimensionTable, HoldsEveryDimensionWithItsTexts) {
  // Equal sizes, together with finding every expected class below, mean that the table has no row
  // unknown to this list. A new dimension therefore fails here until it is added above.
  ASSERT_EQ(DimensionRows().size(), std::size(kExpected));
  for (const TExpectedDimension& expected : kExpected) {
    SCOPED_TRACE(expected.collection);
    const TDimensionRow* row = FindDimension(expected.collection);
    // Stops the test on a missing row, since the checks below dereference the pointer.
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->default_name, expected.name);
    EXPECT_STREQ(row->default_description, expected.description);
    EXPECT_EQ(row->protocol_mask, expected.mask);
    EXPECT_EQ(row->shown_by_default, expected.shown);
    EXPECT_EQ(row->is_detail, expected.detail);
    EXPECT_EQ(row->source, expected.source);
    // Being fed by hits is tied to the source: a row with a source, such as TYears with Dates,
    // must answer false.
    EXPECT_EQ(row->IsHitFed(), std::string_view(expected.source).empty());
    EXPECT_EQ(row->view, expected.view);
    // Each dimension needs at least one entry here, even if it is a single caption as for
    // TQueries.
    EXPECT_FALSE(row->primaries.empty());
  }
  // The two lookups treat an unknown class differently: FindDimension returns nullptr for the
  // caller to test, while DimensionRow throws and so can return a reference.
  EXPECT_EQ(FindDimension("TSummaries"), nullptr);
  EXPECT_THROW(DimensionRow("TNoSuchDimension"), ESummaries);
}

TEST(DimensionTable, FiltersOrdersAndCaptions) {
  // Each set gathers the rows that depart from the usual case. They are compared whole, so a row
  // that wrongly joins a set fails just like one that is missing.
  std::set<std::string_view> unregistered;
  std::set<std::string_view> by_number;
  std::set<std::string_view> messages;
  for (const TDimensionRow& row : DimensionRows()) {
    // This set holds filter names, whereas the two below hold collection names.
    if (!row.filters_registered) unregistered.insert(row.filter);
    if (row.name_order == TNameOrder::kNumber) by_number.insert(row.collection);
    if (row.hits_caption == "Messages") messages.insert(row.collection);
  }
  EXPECT_EQ(unregistered,
            (std::set<std::string_view>{"TWebsiteDomainsFilter", "TSenderDomainsFilter",
                                        "TRecipientDomainsFilter", "TInternetUserFilters",
                                        "TDepartmentsFilter"}));
  // THours and TYears are not in this set, so their name order must be something other than
  // kNumber.
  EXPECT_EQ(by_number, (std::set<std::string_view>{
                           "TDates", "TMonths", "TWeeks", "TDays", "TSourceAddresses",
                           "TDestinationAddresses", "TSourcePorts", "TDestinationPorts",
                           "TStatusCodes", "TSessions"}));
  // TEmails has the same protocol mask as these rows but must not use this caption, so the caption
  // cannot be derived from the mask.
  EXPECT_EQ(messages, (std::set<std::string_view>{"TSenders", "TRecipients", "TSubjects",
                                                  "TSenderDomains", "TRecipientDomains"}));
  // The two names follow different patterns, one from the singular and one from the plural, so the
  // table must state the name instead of building it from the collection.
  EXPECT_EQ(DimensionRow("TProtocols").list_filter, "TProtocolFilter");
  EXPECT_EQ(DimensionRow("TUsers").list_filter, "TUsersFilter");
}

TEST(DimensionTable, MostActiveRows) {
  const TDimensionRow& users = DimensionRow("TUsers");
  // The positions matter to the checks below, which pick entries by index: 0 is by hits and 1 is
  // by browsing time.
  EXPECT_EQ(Captions(users),
            (std::vector<std::string>{"Most active %s by hits", "Most active %s by browsing time",
                                      "Most active %s by downloads", "Most active %s by uploads",
                                      "Most active %s by size transferred"}));
  // The entry for browsing time carries a condition of its own, while the one by hits is marked
  // kAlways.
  EXPECT_EQ(users.primaries[1].condition, TDimensionCondition::kBrowsingTime);
  EXPECT_EQ(users.primaries[1].kind, 3);
  EXPECT_EQ(users.primaries[0].condition, TDimensionCondition::kAlways);
  // Protocols and ports share these three captions, and none of them ranks by hits.
  const std::vector<std::string> bandwidth = {"Highest %s by incoming bytes",
                                              "Highest %s by outgoing bytes",
                                              "Highest bandwidth %s"};
  EXPECT_EQ(Captions(DimensionRow("TProtocols")), bandwidth);
  EXPECT_EQ(Captions(DimensionRow("TSourcePorts")), bandwidth);
  // Index 2 is "Highest bandwidth %s", the entry that depends on kTransferred.
  EXPECT_EQ(DimensionRow("TProtocols").primaries[2].condition, TDimensionCondition::kTransferred);
  EXPECT_EQ(Captions(DimensionRow("TQueries")), std::vector<std::string>{"Most common %s"});
  EXPECT_EQ(Captions(DimensionRow("TExtensions")),
            std::vector<std::string>{"Most downloaded %s by hits"});
  EXPECT_EQ(Captions(DimensionRow("TStatuses")),
            std::vector<std::string>{"Most active %s by hits"});
}

TEST(DimensionTable, DimensionClassesAnswerFromTheTable) {
  // The class answers without an object, both directly and through its class info. The values
  // repeat the TURLs row above: mask 345, not shown by default and no source.
  EXPECT_EQ(TURLs::DefaultName(), "URLs");
  EXPECT_EQ(TURLs::SummariesClass().DefaultName(), "URLs");
  EXPECT_EQ(TURLs::ProtocolMask(), 345u);
  EXPECT_FALSE(TURLs::ShownByDefault());
  auto urls = MakeRef<TURLs>();
  // An object must give the same answers as its row: the empty source goes with being fed by hits.
  EXPECT_TRUE(urls->IsHitFed());
  EXPECT_EQ(urls->GetSourceName(), "");
}

TEST(DimensionTable, BuiltDimensionClassesAreInTheFactory) {
  // A factory of its own, filled by the one registration call below, so the test does not lean on
  // registrations made elsewhere.
  auto factory = MakeRef<TAdvFactory>();
  RegisterKeyedDimensionClasses(*factory);
  // Every class of these rows that the keyed dimensions build.
  for (std::string_view collection :
       {"TProtocols", "TStatuses", "TSucceededs", "TBlockeds", "TCacheds", "TSourcePorts",
        "TDestinationPorts", "TStatusCodes", "TResources", "TQueries"}) {
    SCOPED_TRACE(collection);
    const TDimensionRow& row = DimensionRow(collection);
    // A row names up to four classes, and each has to be registered for the factory to make it. A
    // name added to one of these rows therefore needs its class registered too.
    for (std::string_view name : {row.collection, row.view, row.filter, row.list_filter}) {
      // TStatuses has no view, for example, so there is nothing to make for that name.
      if (name.empty()) continue;
      SCOPED_TRACE(name);
      TRef<TAdvObject> made = factory->Make(name);
      ASSERT_NE(made, nullptr);
      // Compares the name the object reports with the name asked for, so a class registered under
      // the wrong name is noticed. The std::string supplies the terminated text that a string_view
      // does not promise.
      EXPECT_STREQ(made->ClassName(), std::string(name).c_str());
    }
    // The collection made here is gone at the end of the statement, so the info has to belong to
    // the class and not to the object.
    const TSummariesClassInfo& info = AdvCast<TSummaries>(factory->Make(row.collection).get())->Class();
    // Closes the circle: the class found through the row's name must report the name and mask of
    // that same row.
    EXPECT_EQ(info.DefaultName(), row.default_name);
    EXPECT_EQ(info.ProtocolMask(), row.protocol_mask);
  }
  // These two are asked for by name because the loop does not reach them; TOverviews has no row in
  // the table at all.
  EXPECT_NE(factory->Make("TTrafficsFilter"), nullptr);
  EXPECT_NE(factory->Make("TOverviews"), nullptr);
}
