/*
 * Checks which class names the model puts into a class factory, since stored objects are made
 * again by these names. The fixture registers the foundation classes, notes their names, and then
 * registers the model's, so the two groups can be told apart. One test goes from the expected
 * names to the factory and another from the factory back to the expected names; together they
 * catch both a missing entry and an unexpected one. The last repeats the registration and compares
 * the result with the global factory.
 */
#include "model/ModelClasses.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvFactories.h"
#include "tests/foundation/persistence/FactoryNames.h"

namespace {

// The names under which the model's objects are stored (settings, tasks,
// storages, alias and profile files, report definitions), by area in
// registration order. Each makes the class of the same name.
constexpr const char* kModelStoredNames =
    // hits
    "THit THits TPage TPages "
    // storage
    "TStringReferences TCardinalReferences TReferenceHashable TReference TIPReference "
    "TMultiReference TStorages TStorage TStorageInputs TStorageName TStorageNameSelect "
    "TStorageNames TStorageNameSelects "
    // inputs
    "TInput TInputs TInputIssue TInputIssues TIssue TIssues TPeriod TPeriods TGZipFile "
    "TBzipFile TZipContainer TZipContained TGenericFolder TGenericFolders TGenericFile "
    "TGenericFiles TMsSqlLayer TMySqlLayer TSQLServers TMsSqlServer TMySqlServer TMsSqlHost "
    "TMySqlHost TSqlDatabase TSQLTable TSQLTables TContained "
    // aliases and string sets
    "TAdvNamedList TStringSet TAlias TAliases TStringAlias TStringAliases TGroupAlias "
    "TGroupAliases TCatalogue "
    // filters
    "TFilters TDataFilters TTimeFilter TTimesFilter TSizeFilter TPeriodFilters TDatesFilter "
    "TRelativeFilter TAbsoluteFilter TDaysOfWeekFilter "
    // criteria
    "TCriteria TCriterion TDepartmentsCriterion TUsersCriterion TSitesCriterion "
    "TKeywordsCriterion TStatusesCriterion TProtocolsCriterion TProfilesCriterion "
    "TUserAddressesCriterion TUserPortsCriterion TSiteAddressesCriterion TSitePortsCriterion "
    "TResourcesCriterion TQueriesCriterion TBrowsersCriterion TInternetUsersCriterion "
    "TWebsiteDomainsCriterion TSenderDomainsCriterion TRecipientDomainsCriterion "
    "TInputDepartmentsCriterion TInputUsersCriterion TInputSitesCriterion "
    "TInputKeywordsCriterion TInputProfilesCriterion TInputUserAddressesCriterion "
    "TInputSiteAddressesCriterion TInputResourcesCriterion TInputQueriesCriterion "
    "TInputBrowsersCriterion TInputInternetUsersCriterion TInputWebsiteDomainsCriterion "
    "TInputSenderDomainsCriterion TInputRecipientDomainsCriterion TSuffixDomainsCriterion "
    "TInputSuffixDomainsCriterion TStatusCodesCriterion TInputStatusCodesCriterion "
    "TMethodsCriterion TInputMethodsCriterion TReferersCriterion TInputReferersCriterion "
    "TExtensionCriterion TInputExtensionCriterion TEmailsCriterion TInputEmailsCriterion "
    "TCachedCriterion TInputCachedCriterion TBlockedCriterion TInputBlockedCriterion "
    "TSuccessCriterion TInputSuccessCriterion THitFilters "
    // synopses, metrics, triggers, profiles
    "TSynopsis TSynopses TCostSize TCostTime TMetrics TCategoriesFilter TTriggers "
    "THitTriggers TSizeTrigger TProfileTrigger TProfile TProfiles "
    // loaders
    "TFormat TLoader TLoaders "
    // summaries and their views
    "TSummary TSummaries THashSummaries TSummaryList TSummariesList TSummaryFilter TTotal "
    "TCustomTotals TTotals TBase TBases TFiniteSummary TFiniteSummaries TTime TCustomTimes "
    "TTimes TLocation TLocations THistory TView TObjectView TViewRows TSummaryView TPrimary "
    "TViewPrimary TPrimaries TOverall TOveralls TTotalView TFiniteSummaryView TTimeView TURL "
    "TURLs TURLView TURLFilter TURLsFilter TSelects TSelection TGroups "
    // dictionary-indexed dimensions
    "TSpannedTime TUser TUsers TUserView TUserFilter TUsersFilter TSite TSites TSiteView "
    "TSiteFilter TSitesFilter TAddress TSourceAddresses TDestinationAddresses TAddressView "
    "TSourceAddressView TDestinationAddressView TSourceAddressFilter TSourceAddressesFilter "
    "TDestinationAddressFilter TDestinationAddressesFilter TExtensions TExtensionView "
    "TExtensionFilter TExtensionsFilter TBrowsers TBrowserView TBrowserFilter TBrowsersFilter "
    "THttpMethods THttpMethodView THttpMethodFilter THttpMethodsFilter TKeywords TKeywordView "
    "TKeywordFilter TKeywordsFilter TReferers TRefererView TRefererFilter TReferersFilter "
    // value-keyed dimensions
    "TCodeTotal TFixedTotals TProtocol TProtocols TProtocolView TProtocolFilter TStatus "
    "TStatuses TStatusFilter TSucceeded TSucceededs TSucceededView TSucceededFilter TBlocked "
    "TBlockeds TBlockedView TBlockedFilter TCached TCacheds TCachedView TCachedFilter TPort "
    "TPorts TSourcePorts TDestinationPorts TPortView TSourcePortView TDestinationPortView "
    "TSourcePortFilter TSourcePortsFilter TDestinationPortFilter TDestinationPortsFilter "
    "TStatusCode TStatusCodes TStatusCodeView TStatusCodeFilter TStatusCodesFilter TResources "
    "TResourceView TResourceFilter TResourcesFilter TQueries TQueryView TQueryFilter "
    "TQueriesFilter TTrafficFilter TTrafficsFilter TOverview TOverviews "
    // dates, times, mail, derived and profile dimensions
    "TDateFilter TMonthFilter TWeekFilter TDayFilter TYearFilter THourFilter TDate TDates "
    "TDateView TDateParts TDatePartView TMonth TMonths TMonthView TWeek TWeeks TWeekView TDay "
    "TDays TDayView THour THours THourView TYears TYearView TEmail TEmails TEmailView "
    "TEmailFilter TEmailsFilter TSender TSenders TSenderView TSenderFilter TSendersFilter "
    "TRecipient TRecipients TRecipientView TRecipientFilter TRecipientsFilter TSubjects "
    "TSubjectView TSubjectFilter TSubjectsFilter TInternetUser TInternetUsers "
    "TInternetUserView TMessageView TDerivedTotals TWebsiteDomains TWebsiteDomainView "
    "TSuffixes TSuffixView TSuffixFilter TSuffixesFilter TSenderDomains TSenderDomainView "
    "TRecipientDomains TRecipientDomainView TDepartments TDepartmentView TCategory "
    "TCategories TCategoryView "
    // sessions and page views
    "TSession TSessions TSessionView TSessionFilter TSessionsFilter TPageSession "
    "TPageSessions TUserItem TUserHash TPageSummary TPageView TPageViews TPageviewView";

// Stored names of earlier versions, and the class each now makes.
const std::vector<std::pair<std::string, std::string>> kRenamedStoredNames = {
    {"TFolder", "TGenericFolder"},
    {"TFile", "TGenericFile"},
};

// The list is one string joined from adjacent literals, so each piece except the last must end in
// a blank. Without it two names would run together, for example TPages and TStringReferences into
// TPagesTStringReferences, which no factory entry matches.
std::vector<std::string> ModelStoredNames() { return NameWords(kModelStoredNames); }

// GoogleTest makes a new fixture object for each test, so each starts with a factory of its own,
// filled once.
class ModelClasses : public ::testing::Test {
 protected:
  // factory_ is declared further down but has its initializer run before this body, so it can be
  // used here.
  ModelClasses() {
    RegisterFoundationClasses(*factory_);
    // Must stand between the two registrations. Taken after the second, the set would also hold
    // the model's names, and the test for unexpected names could never fail.
    foundation_names_ = FactoryNames(*factory_);
    RegisterModelClasses(*factory_);
  }

  // Separate from the global factory, so entries made elsewhere in the test program do not show up
  // in the names compared here.
  TRef<TAdvFactory> factory_ = MakeRef<TAdvFactory>();
  std::set<std::string> foundation_names_;
};

}  // namespace

TEST_F(ModelClasses, EveryStoredNameMakesItsClass) {
  // Starts with the renamed pairs, whose stored and made names differ; the loop then adds each
  // current name paired with itself. TFolder must therefore make a TGenericFolder, and THit a
  // THit.
  std::vector<std::pair<std::string, std::string>> cases = kRenamedStoredNames;
  for (const std::string& name : ModelStoredNames()) cases.emplace_back(name, name);
  for (const auto& [stored, made] : cases) {
    SCOPED_TRACE(stored);
    TAdvClass found = factory_->GetClass(stored);
    // The class is read on the next line, so a null one has to end the test. Names that come after
    // the first missing one are then not tried.
    ASSERT_NE(found, nullptr) << "not registered";
    EXPECT_EQ(std::string(found->name), made);
    // Looking up the class is not enough: the object is really made, and it must report the same
    // class name as the entry. A class registered under the right name but making another type
    // would fail here.
    TRef<TAdvObject> object = factory_->Make(stored);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->ClassName(), made);
  }
}

TEST_F(ModelClasses, RegistersNothingButTheStoredNames) {
  // Everything allowed in the factory is gathered from three sources: the foundation's names, the
  // model's current names and the old stored ones. A class newly registered by the model must be
  // added to the list above, or this test fails.
  std::set<std::string> known(foundation_names_);
  for (const std::string& name : ModelStoredNames()) known.insert(name);
  // Only the old name is added; the class it makes is already known under its own current name, as
  // TGenericFile is for TFile.
  for (const auto& [stored, made] : kRenamedStoredNames) known.insert(stored);
  for (const std::string& name : FactoryNames(*factory_)) {
    EXPECT_TRUE(known.contains(name)) << name << " is registered but not a stored name";
  }
}

TEST_F(ModelClasses, RegisteringAgainChangesNothing) {
  // Both the set of names and the class behind one of the renamed entries are kept, as a second
  // registration could leave the names alike and still change what a name makes.
  const std::set<std::string> names = FactoryNames(*factory_);
  const TAdvClass folder = factory_->GetClass("TFolder");
  RegisterModelClasses(*factory_);
  EXPECT_EQ(FactoryNames(*factory_), names);
  // Asked for in lower case although it was registered as TFolder, so this also checks that lookup
  // ignores case.
  EXPECT_EQ(factory_->GetClass("tfolder"), folder);

  // The global factory gets the same entries.
  RegisterFoundationClasses();
  // Follows the foundation's registration, the same order as in the fixture.
  RegisterModelClasses();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Compares the class references themselves, not just their names. Only names from the test's
    // own factory are looked up, so further entries in the global one do no harm.
    EXPECT_EQ(Factory().GetClass(name), factory_->GetClass(name));
  }
}
