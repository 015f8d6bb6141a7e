#pragma once

// The names of the program's stored classes, whichever layer declares them,
// for the registration tests of each layer and of the whole program.

// Every class name the program stores under its own name, whichever layer
// declares it, in start-up order.
inline constexpr const char* kStoredClassNames =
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

// Stored names of earlier versions, and the class each now makes.
inline constexpr const char* kRenamedStoredClassNames[][2] = {
    {"TTalladorTask", "TBatchTask"},
    {"TTalladorTasks", "TBatchTasks"},
    {"TFolder", "TGenericFolder"},
    {"TFile", "TGenericFile"},
};
