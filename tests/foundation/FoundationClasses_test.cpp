#include "foundation/FoundationClasses.h"

#include <set>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "foundation/persistence/AdvFactories.h"
#include "tests/foundation/persistence/FactoryNames.h"

namespace {

// Every class name the program stores under its own name, whichever layer
// declares it, in start-up order.
constexpr const char* kStoredClassNames =
    "TAdvHolder TAdvHolders TAdvStringHash TAdvStringHashable TAdvHash TAdvList TAdvObjects "
    "TAdvBuffer TAdvBuffers TAdvMemory TAdvTasks TAdvStrings TSynopsis TSynopses TCostSize "
    "TCostTime TMetrics TAdvIntegers TAdvStringMatch TAdvStringList THit THits TAdvPointerMatch "
    "TInput TInputs TFormat TFormatHash TFormatHashable TLoader TLoaders TInputIssue "
    "TInputIssues TIssue TIssues TPeriod TPeriods TAdvFileDetail TAdvFileDetails TAdvGZip "
    "TGZipFile TBzipFile TZipContainer TZipContained TQelCaptions TQelItem TQelTreeItem "
    "TQelColumn TQelColumns TAdvTree TFilters TDataFilters TTimeFilter TTimesFilter TSizeFilter "
    "TMsSqlLayer TMySqlLayer TSQLServers TMsSqlServer TMySqlServer TMsSqlHost TMySqlHost "
    "TSqlDatabase TSQLTable TSQLTables TStringAlias TStringAliases TStringSet TChartSettings "
    "TEmailSettings TPaths TAdvIntegerMatch TPeriodFilters TDatesFilter TRelativeFilter "
    "TAbsoluteFilter TDaysOfWeekFilter TWindowsVolume TFTPVolume TVirtualDescriptor "
    "TVirtualDescriptors TVirtualVolume TStreamVolume TVFSVolume TNTFSVolume TVXRVolume "
    "TTalladorVolume TURLFilter TURLsFilter TAdvHTML TAdvBooleans TAdvFramedHTML TAdvRTF "
    "TAdvCSV TPublishTasks TPublishTask TDisplayTask TLocationTask TEmailTask TAnalysisTask "
    "TSelects TSelection TTemplate TTemplates TStyle TStyles TInputTask TCheckTask TInputTasks "
    "TLocation TLocations THistory TAdvMap TAdvStringIntegerMatch TInputFactory TInputContainer "
    "TTaskResult TTaskResults TStringSelection TTaskImportIntoNewStorage "
    "TTaskImportDatabaseIntoNewStorage TTaskImportIntoNewStorages TTaskSplitStorage "
    "TTaskSplitStorages TTaskImportUser TTaskImportUsers TTaskResolveIP TTaskResolveIPs "
    "TImportCsvTask TImportCsvTasks TBatchTask TBatchTasks TGuides TGuide TTextLog TLogFiles "
    "TOrganisation TSummaryLevel TDrilldownLevel TLevels TSummaries TSummary TDrilldown "
    "TDrilldowns TProtocol TProtocols TContents TSource TSources TStatusRequest "
    "TProtocolRequest TPeriodRequest TDatePeriodRequest TTimePeriodRequest TProfileRequest "
    "TDepartmentRequest TRequests TTextSource TFileSource TTa3Profile TTa3Profiles TTa3Alias "
    "TTa3Aliases TProtocolFilter TSucceededFilter TBlockedFilter TCachedFilter TDateFilter "
    "TMonthFilter TWeekFilter TDayFilter THourFilter TSplitInput TEmailFilter TEmailsFilter "
    "TSiteFilter TSitesFilter TExtensionFilter TExtensionsFilter TSuffixFilter TSuffixesFilter "
    "TTuvo1Profile TTuvo1Profiles TTuvo1Alias TTuvo1Aliases TTuvo1Catalogue TTuvo1StringAliases "
    "TTuvo1StringAlias TTuvo1GroupAliases TTuvo1GroupAlias TSourceAddressFilter "
    "TSourceAddressesFilter TDestinationAddressFilter TDestinationAddressesFilter "
    "TResourceFilter TResourcesFilter TQueryFilter TQueriesFilter TBrowserFilter "
    "TBrowsersFilter TSubjectFilter TSubjectsFilter TSenderFilter TSendersFilter "
    "TRecipientFilter TRecipientsFilter TSourcePortFilter TSourcePortsFilter "
    "TDestinationPortFilter TDestinationPortsFilter TStatusFilter TStatusCodeFilter "
    "TStatusCodesFilter THttpMethodFilter THttpMethodsFilter TYearFilter TTrafficFilter "
    "TTrafficsFilter TKeywordFilter TKeywordsFilter TRefererFilter TReferersFilter "
    "TSessionFilter TSessionsFilter TSettingsHolder TSettings TDrilldownTask TDrilldownTasks "
    "TReportParam TReportParams TReportTask TReportTasks TSimpleReport TElement TElements "
    "TBranchElement TDisplayElement TDisplay TChartDisplay TTableDisplay TOverviewSelects "
    "TReport TUserFilter TUsersFilter TFilteredTask TIndividualHitView THitFields "
    "TCategoriesFilter TStorages TStorage TStorageInputs TStorageName TStorageNames "
    "TStorageNameSelect TStorageNameSelects THitFilters TCriteria TCriterion "
    "TDepartmentsCriterion TUsersCriterion TSitesCriterion TKeywordsCriterion "
    "TStatusesCriterion TProtocolsCriterion TProfilesCriterion TUserAddressesCriterion "
    "TUserPortsCriterion TSiteAddressesCriterion TSitePortsCriterion TResourcesCriterion "
    "TQueriesCriterion TBrowsersCriterion TInternetUsersCriterion TWebsiteDomainsCriterion "
    "TSenderDomainsCriterion TRecipientDomainsCriterion TInputDepartmentsCriterion "
    "TInputUsersCriterion TInputSitesCriterion TInputKeywordsCriterion TInputProfilesCriterion "
    "TInputUserAddressesCriterion TInputSiteAddressesCriterion TInputResourcesCriterion "
    "TInputQueriesCriterion TInputBrowsersCriterion TInputInternetUsersCriterion "
    "TInputWebsiteDomainsCriterion TInputSenderDomainsCriterion TInputRecipientDomainsCriterion "
    "TSuffixDomainsCriterion TInputSuffixDomainsCriterion TStatusCodesCriterion "
    "TInputStatusCodesCriterion TMethodsCriterion TInputMethodsCriterion TReferersCriterion "
    "TInputReferersCriterion TExtensionCriterion TInputExtensionCriterion TEmailsCriterion "
    "TInputEmailsCriterion TCachedCriterion TInputCachedCriterion TBlockedCriterion "
    "TInputBlockedCriterion TSuccessCriterion TInputSuccessCriterion TProfile TProfiles "
    "TGroupAlias TGroupAliases TCatalogue TAlias TAliases TGenericFolder TGenericFolders "
    "TGenericFile TGenericFiles TTriggers THitTriggers TSizeTrigger TProfileTrigger";

std::set<std::string> StoredClassNames() {
  const std::vector<std::string> words = NameWords(kStoredClassNames);
  return {words.begin(), words.end()};
}

TEST(FoundationClasses, RegistersTheStoredClassesUnderTheirOwnNames) {
  ASSERT_EQ(StoredClassNames().size(), 322u);
  auto factory = MakeRef<TAdvFactory>();
  RegisterFoundationClasses(*factory);
  const std::set<std::string> names = FactoryNames(*factory);

  // The foundation's stored classes: none may be missing.
  for (const char* name :
       {"TAdvHolder",         "TAdvHolders",     "TAdvStringHash",   "TAdvStringHashable",
        "TAdvHash",           "TAdvList",        "TAdvObjects",      "TAdvBuffer",
        "TAdvBuffers",        "TAdvMemory",      "TAdvStrings",      "TAdvIntegers",
        "TAdvStringMatch",    "TAdvStringList",  "TAdvPointerMatch", "TAdvFileDetail",
        "TAdvFileDetails",    "TAdvGZip",        "TAdvTree",         "TAdvIntegerMatch",
        "TWindowsVolume",     "TFTPVolume",      "TVirtualDescriptor",
        "TVirtualDescriptors", "TVirtualVolume", "TStreamVolume",    "TVFSVolume",
        "TNTFSVolume",        "TAdvBooleans",    "TAdvStringIntegerMatch"}) {
    EXPECT_TRUE(names.contains(name)) << name << " is not registered";
  }
  // And nothing else: every entry is a stored class, made as itself.
  const std::set<std::string> stored = StoredClassNames();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(stored.contains(name)) << "not a stored class name";
    TRef<TAdvObject> made = factory->Make(name);
    EXPECT_EQ(made->ClassName(), name);
    EXPECT_EQ(&made->ClassType(), factory->GetClass(name));
  }
}

TEST(FoundationClasses, NamesOfOtherClassesStayUnregistered) {
  auto factory = MakeRef<TAdvFactory>();
  RegisterFoundationClasses(*factory);
  // The version-3 names and the renamed classes' stored names belong to later
  // layers; the rest are foundation classes that are never stored by name.
  for (const char* name :
       {"TSummaries",        "TSummary",       "TDrilldown", "TDrilldowns", "TLevels",
        "TProtocol",         "TProtocols",     "TSource",    "TSources",    "TOrganisation",
        "TTalladorTask",     "TTalladorTasks", "TFolder",    "TFile",       "TAdvFactory",
        "TAdvClassHashable", "TAdvPersistent", "TAdvItems",  "TAdvReader",  "TAdvWriter",
        "TAdvXMLReader",     "TAdvFile",       "TAdvSet",    "THash",       "TAdvTable",
        "TAdvTask",          "TAfsVolume"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(factory->GetClass(name), nullptr);
  }
}

TEST(FoundationClasses, RegisteringAgainChangesNothing) {
  auto factory = MakeRef<TAdvFactory>();
  RegisterFoundationClasses(*factory);
  const int32_t count = factory->Count();
  const TAdvClass holders = factory->GetClass("TAdvHolders");
  RegisterFoundationClasses(*factory);
  EXPECT_EQ(factory->Count(), count);
  EXPECT_EQ(factory->GetClass("tadvholders"), holders);

  // The global factory gets the same entries.
  RegisterFoundationClasses();
  for (const std::string& name : FactoryNames(*factory)) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Factory().GetClass(name), factory->GetClass(name));
  }
}

}  // namespace
