/*
 * Keeps one constant row for each dimension, naming its collection, item, view and filter classes
 * along with captions, protocol mask and most-active rows, and finds rows by collection class
 * name. The rows point into the small shared arrays defined first, so several dimensions can use
 * the same most-active list. To fill a collection's list of orderings, a caller fetches its row
 * and passes both to AddDimensionPrimaries, which turns each measure into a comparer and drops the
 * entries whose totals are zero. The table is never changed after initialisation; only the
 * collection's current sums affect the outcome.
 */
#include "model/summaries/DimensionTable.h"

#include <array>
#include <string>

#include "model/summaries/Times.h"
#include "model/summaries/TotalViews.h"
#include "model/summaries/Totals.h"

namespace {

using M = TDimensionMeasure;
using C = TDimensionCondition;
using K = TDimensionKind;
using O = TNameOrder;

// Protocol masks hold one bit per protocol number, so protocol n is in a mask when mask & (1 << n)
// is not zero. 2047 is 2^11 - 1, bits 0 to 10; a protocol numbered 11 would be outside it until
// the mask is widened.
constexpr uint32_t kAll = 2047;          // every protocol
// 2047 - 2 = 2045: all eleven bits except bit 1, the mail bit. It has to change together with kAll
// and kMail, since the three are separate literals.
constexpr uint32_t kAllButMail = 2045;   // every protocol but mail (1)
// Mail is protocol number 1, so its bit is 1 << 1 = 2.
constexpr uint32_t kMail = 2;            // mail only
// 345 = 256 + 64 + 16 + 8 + 1, that is bits 0, 3, 4, 6 and 8, one for each of the five protocols
// named.
constexpr uint32_t kURLProtocols = 345;  // web, file transfer, socks, secure web, gopher
// 65 = 64 + 1, bits 0 and 6, both of which are also set in kURLProtocols.
constexpr uint32_t kWeb = 65;            // web and secure web

// Each entry gives the caption, the measure to order by, the kind number handed on to
// TPrimaries::Add, and the condition for offering it. The %s in a caption is still in place when
// AddDimensionPrimaries hands it over. The single-entry lists here differ only in their wording:
// all order by hits and are offered unconditionally.
constexpr TDimensionPrimary kHitsRow[] = {{"Most active %s by hits", M::kHits, 4, C::kAlways}};
constexpr TDimensionPrimary kAccessedRow[] = {
    {"Most accessed %s by hits", M::kHits, 4, C::kAlways}};
constexpr TDimensionPrimary kCommonRow[] = {{"Most common %s", M::kHits, 4, C::kAlways}};
constexpr TDimensionPrimary kDownloadedRow[] = {
    {"Most downloaded %s by hits", M::kHits, 4, C::kAlways}};

// The hits entry is unconditional, so users and departments have at least one ordering. The other
// four depend on the collection's totals: with no browsing time and no bytes counted, only the
// hits entry remains.
constexpr TDimensionPrimary kUserRows[] = {
    {"Most active %s by hits", M::kHits, 4, C::kAlways},
    {"Most active %s by browsing time", M::kBrowsingTime, 3, C::kBrowsingTime},
    {"Most active %s by downloads", M::kIncoming, 0, C::kIncoming},
    {"Most active %s by uploads", M::kOutgoing, 1, C::kOutgoing},
    {"Most active %s by size transferred", M::kTransferred, 2, C::kTransferred},
};

// No entry here is unconditional, so a port or protocol collection whose byte totals are all zero
// gets no most-active entry at all.
constexpr TDimensionPrimary kBandwidthRows[] = {
    {"Highest %s by incoming bytes", M::kIncoming, 0, C::kIncoming},
    {"Highest %s by outgoing bytes", M::kOutgoing, 1, C::kOutgoing},
    {"Highest bandwidth %s", M::kTransferred, 2, C::kTransferred},
};

// These captions carry no %s and stand as they are. kSent, kSize and kReceived have no comparer in
// DimensionComparer, so the whole list appears only when the caller supplies a comparer function
// that knows them; with the default one just the two message size entries, kIncoming and
// kOutgoing, are added. Entries of equal kind, such as the two with 4, are told apart by measure
// and caption.
constexpr TDimensionPrimary kEmailRows[] = {
    {"Highest sender by number of messages", M::kSent, 4, C::kAlways},
    {"Highest recipient by message size", M::kIncoming, 0, C::kAlways},
    {"Highest sender by message size", M::kOutgoing, 1, C::kAlways},
    {"Highest address by size transferred", M::kSize, 2, C::kAlways},
    {"Highest recipient by number of messages", M::kReceived, 4, C::kAlways},
};

// Same measures, kinds and conditions as kRecipientRows; only the first caption differs, because a
// hit counts as a message sent here and as a message received there.
constexpr TDimensionPrimary kSenderRows[] = {
    {"Most active %s by number of messages sent", M::kHits, 4, C::kAlways},
    {"Highest %s by size of received messages", M::kIncoming, 0, C::kIncoming},
    {"Highest %s by size of sent messages", M::kOutgoing, 1, C::kOutgoing},
    {"Highest %s by size of transferred messages", M::kTransferred, 2, C::kTransferred},
};

constexpr TDimensionPrimary kRecipientRows[] = {
    {"Most active %s by number of messages received", M::kHits, 4, C::kAlways},
    {"Highest %s by size of received messages", M::kIncoming, 0, C::kIncoming},
    {"Highest %s by size of sent messages", M::kOutgoing, 1, C::kOutgoing},
    {"Highest %s by size of transferred messages", M::kTransferred, 2, C::kTransferred},
};

// Unlike the browsing time entry of kUserRows, this one is offered even when the total is zero, so
// the session list keeps its only ordering.
constexpr TDimensionPrimary kSessionRows[] = {
    {"Longest browsing %s", M::kBrowsingTime, 3, C::kAlways}};

// The caption of the hits column, chosen per row: the sender, recipient, subject and mail domain
// dimensions use kMessages, while the remaining ones, TEmails among them, use kHits.
constexpr std::string_view kHits = "Hits";
constexpr std::string_view kMessages = "Messages";

// clang-format off
const TDimensionRow kRows[] = {
  // collection, item, view, filter, list filter, filters registered,
  // default name, default description, kind, source, mask, shown, detail,
  // most-active rows, name order, hits caption
  {"TUsers", "TUser", "TUserView", "TUserFilter", "TUsersFilter", true,
   "Users", "Internet activity of each user", K::kDictionary, "", kAllButMail, true, false,
   kUserRows, O::kText, kHits},
  {"TDepartments", "TUser", "TDepartmentView", "TDepartmentsFilter", "TDepartmentsFilter", false,
   "Departments", "Internet activity of each department", K::kGrouped, "Users", kAllButMail, true, false,
   kUserRows, O::kText, kHits},
  {"TSites", "TSite", "TSiteView", "TSiteFilter", "TSitesFilter", true,
   "Sites", "Names of sites accessed", K::kDictionary, "", kAllButMail, true, false,
   kHitsRow, O::kText, kHits},
  {"TWebsiteDomains", "TTotal", "TWebsiteDomainView", "TWebsiteDomainsFilter", "TWebsiteDomainsFilter", false,
   "Website Domains", "Website Domains", K::kText, "Sites", kAllButMail, true, false,
   kHitsRow, O::kText, kHits},
  {"TSuffixes", "TTotal", "TSuffixView", "TSuffixFilter", "TSuffixesFilter", true,
   "Domain Suffixes", "Domain suffixes of the sites accessed", K::kText, "Sites", kAllButMail, true, false,
   kAccessedRow, O::kText, kHits},
  {"TSourceAddresses", "TAddress", "TSourceAddressView", "TSourceAddressFilter", "TSourceAddressesFilter", true,
   "User Addresses", "Internet activity of each IP address", K::kDictionary, "", kAll, true, false,
   kHitsRow, O::kNumber, kHits},
  {"TDestinationAddresses", "TAddress", "TDestinationAddressView", "TDestinationAddressFilter", "TDestinationAddressesFilter", true,
   "Site Addresses", "IP addresses of sites accessed", K::kDictionary, "", kAll, true, false,
   kHitsRow, O::kNumber, kHits},
  {"TSourcePorts", "TPort", "TSourcePortView", "TSourcePortFilter", "TSourcePortsFilter", true,
   "User Ports", "User activity by the port used", K::kNumber, "", kAll, true, false,
   kBandwidthRows, O::kNumber, kHits},
  {"TDestinationPorts", "TPort", "TDestinationPortView", "TDestinationPortFilter", "TDestinationPortsFilter", true,
   "Site Ports", "Activity by the Internet Port used", K::kNumber, "", kAll, true, false,
   kBandwidthRows, O::kNumber, kHits},
  {"TProtocols", "TProtocol", "TProtocolView", "TProtocolFilter", "TProtocolFilter", true,
   "Protocols", "Activity in each of the Internet protocols.", K::kFixed, "", kAll, true, false,
   kBandwidthRows, O::kText, kHits},
  {"TStatuses", "TStatus", "", "TStatusFilter", "TStatusFilter", true,
   "Request Results", "Breakdown of the status of hits", K::kFixed, "", kAll, true, false,
   kHitsRow, O::kText, kHits},
  {"TSucceededs", "TSucceeded", "TSucceededView", "TSucceededFilter", "TSucceededFilter", true,
   "Succeeded", "Breakdown of the succeeded/failed status of hits", K::kFixed, "", kAll, true, false,
   kHitsRow, O::kText, kHits},
  {"TBlockeds", "TBlocked", "TBlockedView", "TBlockedFilter", "TBlockedFilter", true,
   "Blocked", "Breakdown of the blocking status of hits", K::kFixed, "", kAll, true, false,
   kHitsRow, O::kText, kHits},
  {"TCacheds", "TCached", "TCachedView", "TCachedFilter", "TCachedFilter", true,
   "Cached", "Breakdown of the cache status of hits", K::kFixed, "", kAll, true, false,
   kHitsRow, O::kText, kHits},
  {"TStatusCodes", "TStatusCode", "TStatusCodeView", "TStatusCodeFilter", "TStatusCodesFilter", true,
   "HTTP Status Code", "Breakdown of the HTTP status of hits", K::kNumber, "", kAll, true, false,
   kHitsRow, O::kNumber, kHits},
  {"THttpMethods", "TFiniteSummary", "THttpMethodView", "THttpMethodFilter", "THttpMethodsFilter", true,
   "HTTP Methods", "HTTP Method used when talking to a web server", K::kDictionary, "", kWeb, true, false,
   kCommonRow, O::kText, kHits},
  {"TExtensions", "TFiniteSummary", "TExtensionView", "TExtensionFilter", "TExtensionsFilter", true,
   "Extensions", "Types of files downloaded", K::kDictionary, "", kURLProtocols, true, false,
   kDownloadedRow, O::kText, kHits},
  {"TResources", "TTotal", "TResourceView", "TResourceFilter", "TResourcesFilter", true,
   "Resources", "Resources downloaded from the Internet", K::kText, "", kAllButMail, false, true,
   kHitsRow, O::kText, kHits},
  {"TQueries", "TTotal", "TQueryView", "TQueryFilter", "TQueriesFilter", true,
   "Queries", "Queries made to web sites", K::kText, "", kURLProtocols, false, true,
   kCommonRow, O::kText, kHits},
  {"TURLs", "TURL", "TURLView", "TURLFilter", "TURLsFilter", true,
   "URLs", "Activity by full URL accessed", K::kText, "", kURLProtocols, false, true,
   kAccessedRow, O::kText, kHits},
  {"TKeywords", "TFiniteSummary", "TKeywordView", "TKeywordFilter", "TKeywordsFilter", true,
   "Keywords", "Keywords entered into search engines", K::kDictionary, "", kAll, true, false,
   kCommonRow, O::kText, kHits},
  {"TBrowsers", "TFiniteSummary", "TBrowserView", "TBrowserFilter", "TBrowsersFilter", true,
   "Browsers", "Browser software used to access the Internet", K::kDictionary, "", kAllButMail, true, false,
   kCommonRow, O::kText, kHits},
  {"TReferers", "TFiniteSummary", "TRefererView", "TRefererFilter", "TReferersFilter", true,
   "Referers", "Referral links to your site", K::kDictionary, "", kAllButMail, true, false,
   kCommonRow, O::kText, kHits},
  {"TCategories", "TCategory", "TCategoryView", "TCategoriesFilter", "TCategoriesFilter", true,
   "Profiles", "Content accessed categorized", K::kText, "", kAll, true, false,
   kAccessedRow, O::kText, kHits},
  {"TInternetUsers", "TInternetUser", "TInternetUserView", "TInternetUserFilters", "TInternetUserFilters", false,
   "Internet Users", "Activity of all users, senders and recipients", K::kText, "", kAll, true, false,
   kHitsRow, O::kText, kHits},
  {"TEmails", "TEmail", "TEmailView", "TEmailFilter", "TEmailsFilter", true,
   "Emails", "Emails sent or received", K::kText, "", kMail, true, false,
   kEmailRows, O::kText, kHits},
  {"TSenders", "TSender", "TSenderView", "TSenderFilter", "TSendersFilter", true,
   "Senders", "Activity of each user who sent email", K::kText, "", kMail, true, false,
   kSenderRows, O::kText, kMessages},
  {"TRecipients", "TRecipient", "TRecipientView", "TRecipientFilter", "TRecipientsFilter", true,
   "Recipients", "Activity of each user who received email", K::kDictionary, "", kMail, true, false,
   kRecipientRows, O::kText, kMessages},
  {"TSubjects", "TTotal", "TSubjectView", "TSubjectFilter", "TSubjectsFilter", true,
   "Subjects", "Subjects of emails transferred", K::kText, "", kMail, false, true,
   kCommonRow, O::kText, kMessages},
  {"TSenderDomains", "TTotal", "TSenderDomainView", "TSenderDomainsFilter", "TSenderDomainsFilter", false,
   "Sender Domains", "Domains that have sent email", K::kText, "Senders", kMail, true, false,
   kHitsRow, O::kText, kMessages},
  {"TRecipientDomains", "TTotal", "TRecipientDomainView", "TRecipientDomainsFilter", "TRecipientDomainsFilter", false,
   "Recipient Domains", "Domains that have received email", K::kText, "Recipients", kMail, true, false,
   kHitsRow, O::kText, kMessages},
  {"TDates", "TDate", "TDateView", "TDateFilter", "TDatesFilter", true,
   "Dates", "Activity by date", K::kDictionary, "", kAll, true, false,
   kHitsRow, O::kNumber, kHits},
  {"TMonths", "TMonth", "TMonthView", "TMonthFilter", "TMonthFilter", true,
   "Months", "Activity in each month", K::kFixed, "Dates", kAll, true, false,
   kHitsRow, O::kNumber, kHits},
  {"TWeeks", "TWeek", "TWeekView", "TWeekFilter", "TWeekFilter", true,
   "Weeks", "Activity in each week", K::kFixed, "Dates", kAll, true, false,
   kHitsRow, O::kNumber, kHits},
  {"TDays", "TDay", "TDayView", "TDayFilter", "TDayFilter", true,
   "Days", "Activity by day of the week", K::kFixed, "Dates", kAll, true, false,
   kHitsRow, O::kNumber, kHits},
  {"THours", "THour", "THourView", "THourFilter", "THourFilter", true,
   "Hours", "Activity by hour of the day", K::kFixed, "", kAll, true, false,
   kHitsRow, O::kText, kHits},
  {"TYears", "TFiniteSummary", "TYearView", "TYearFilter", "TYearFilter", true,
   "Years", "Activity in each year", K::kDictionary, "Dates", kAll, true, false,
   kHitsRow, O::kText, kHits},
  {"TSessions", "TSession", "TSessionView", "TSessionFilter", "TSessionsFilter", true,
   "Sessions", "User browsing sessions", K::kSessionList, "", kAllButMail, false, false,
   kSessionRows, O::kNumber, kHits},
};
// clang-format on

bool ConditionHolds(TSummaries& collection, TDimensionCondition condition) {
  // Answered before any summing, so unconditional entries cost no pass over the totals.
  if (condition == C::kAlways) return true;
  // Browsing time has its own sum and is not read from TTotalSums, so it is settled before those
  // sums are made.
  if (condition == C::kBrowsingTime) return SumBrowsingTime(collection) > 0;
  // The sums are taken anew on each call. A list such as kUserRows, with three byte conditions,
  // therefore asks for them three times.
  const TTotalSums sums = TTotalSums::Of(collection);
  switch (condition) {
    case C::kIncoming:
      return sums.incoming > 0;
    case C::kOutgoing:
      return sums.outgoing > 0;
    // Stands for kTransferred, the one condition left. A condition added to the enum without its
    // own case would be tested as transferred bytes too.
    default:
      return sums.Transferred() > 0;
  }
}

}  // namespace

// The span covers the static array, so it stays valid for the life of the program and its order is
// the order of the rows above.
std::span<const TDimensionRow> DimensionRows() { return kRows; }

// A linear search by exact, case-sensitive class name; the first match wins, so a second row for
// the same collection would never be found. The pointer leads into the static table and must not
// be freed. An unknown or empty name gives null, which lets callers probe for a dimension without
// an exception.
const TDimensionRow* FindDimension(std::string_view collection_class) {
  for (const TDimensionRow& row : kRows) {
    if (row.collection == collection_class) return &row;
  }
  return nullptr;
}

// The form for callers that require the dimension to exist: it relies on FindDimension and turns
// its null into an ESummaries error naming the class, so the reference returned is always a real
// row.
const TDimensionRow& DimensionRow(std::string_view collection_class) {
  const TDimensionRow* row = FindDimension(collection_class);
  if (!row) {
    throw ESummaries("DimensionRow",
                     "No dimension of class " + std::string(collection_class));
  }
  return *row;
}

// Maps a measure to the comparer that orders totals by it. Null is a regular answer, meaning the
// measure is not one that plain totals have, as with kSent, kReceived and kSize; callers must test
// for it before use.
TItemCompare DimensionComparer(TDimensionMeasure measure) {
  switch (measure) {
    case M::kHits:
      return CompareTotalHits;
    case M::kIncoming:
      return CompareTotalIncoming;
    case M::kOutgoing:
      return CompareTotalOutgoing;
    case M::kTransferred:
      return CompareTotalTransferred;
    case M::kBrowsingTime:
      return CompareTotalBrowsingTime;
    default:
      return nullptr;
  }
}

void AddDimensionPrimaries(TSummaries& collection, TPrimaries& primaries,
                           const TDimensionRow& row,
                           TItemCompare (*comparer)(TDimensionMeasure)) {
  // Entries are added in table order, so the order within the arrays above is the order in which
  // the collection receives them.
  for (const TDimensionPrimary& primary : row.primaries) {
    // A comparer function given by the caller replaces DimensionComparer for the whole list, not
    // entry by entry. It must therefore also answer the ordinary measures, for instance by calling
    // DimensionComparer itself, or their entries are left out.
    TItemCompare compare = (comparer ? comparer : DimensionComparer)(primary.measure);
    // The comparer is tested first, so an entry that cannot be ordered is skipped without summing
    // the collection. The condition reads the totals as they are now, so the entries reflect the
    // hits counted up to this call.
    if (!compare || !ConditionHolds(collection, primary.condition)) continue;
    primaries.Add(compare, primary.caption, primary.kind, 0);
  }
}
