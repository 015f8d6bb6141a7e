/*
 * Adapts the general SQL row reader to particular tables. A constructor maps attributes to column
 * names, and since base constructors run first, a derived map only restates what differs.
 * RecogniseTable tests a table for telling columns, or in one case for its name. Where a column
 * holds its value in another form, the format overrides the single getter that the row reader
 * calls, so the reading order stays that of TSQLFormat.
 */
#include "loader/SqlColumnMaps.h"

#include <initializer_list>
#include <utility>

#include "foundation/support/AdvConversions.h"
#include "loader/DottedAddresses.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/inputs/SQLTables.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

using TSqlColumnPairs = std::initializer_list<std::pair<int, const char*>>;

void SetSqlColumns(TSQLFormat& format, TSqlColumnPairs pairs) {
  for (const auto& [attribute, name] : pairs) format.SetColumnName(attribute, name);
}

// The ISA 2000 and Proxy tables' columns.
constexpr TSqlColumnPairs kIsaColumns = {
    {kSqlUserIP, "ClientIP"},        {kSqlUser, "ClientUserName"},
    {kSqlAgent, "ClientAgent"},      {kSqlDate, "logDate"},
    {kSqlTime, "logTime"},           {kSqlSite, "DestHost"},
    {kSqlSiteIP, "DestHostIP"},      {kSqlSitePort, "DestHostPort"},
    {kSqlDuration, "processingtime"}, {kSqlDestinationSize, "bytesrecvd"},
    {kSqlSourceSize, "bytessent"},   {kSqlProtocol, "protocol"},
    {kSqlMethod, "operation"},       {kSqlResource, "uri"},
    {kSqlCached, "objectsource"},    {kSqlStatus, "resultcode"},
    {kSqlStatusCode, "resultcode"}};

// An integer column's value as an address: its low 32 bits.
uint32_t SqlMapIntegerAddress(std::string_view text) {
  // Empty or unreadable text gives 0, the value for no address, so a bad cell does not fail the
  // row. A signed column works too: -1062731775 becomes 3232235521.
  if (text.empty()) return 0;
  try {
    return static_cast<uint32_t>(StringToInt64(text));
  } catch (const EConvertError&) {
    return 0;
  }
}

}  // namespace

TSQLISAFormat::TSQLISAFormat() {
  SetSqlColumns(*this, kIsaColumns);
  SetEmptyValue("-");
}

bool TSQLISAFormat::RecogniseTable(TSQLTable& table) {
  return table.HasField("rule#1") && table.HasField("rule#2");
}

// The ISA map is already in place here; only the date moves. Date and time then share logTime, and
// GetDateTime takes the whole days and the fraction from that one value.
TSQLProxyFormat::TSQLProxyFormat() { SetColumnName(kSqlDate, "logTime"); }

// A table with just one of the two rule columns is recognised neither here nor by TSQLISAFormat.
bool TSQLProxyFormat::RecogniseTable(TSQLTable& table) {
  return !table.HasField("rule#1") && !table.HasField("rule#2");
}

TSQLTrendFormat::TSQLTrendFormat() { SetColumnName(kSqlProfile, "Profile"); }

bool TSQLTrendFormat::RecogniseTable(TSQLTable& table) {
  return table.HasField("Profile") && !table.HasField("Disposition");
}

// GetSizes casts the result to 32 unsigned bits, where -1 would turn into 4294967295 bytes.
int64_t TSQLTrendFormat::GetSourceSize() {
  const int64_t size = TSQLFormat::GetSourceSize();
  return size < 0 ? 0 : size;
}

// HasColumn has to be asked as well, because IsNull also answers true for a missing column and
// such a table would then read as successful throughout.
int TSQLTrendFormat::GetStatus() {
  return HasColumn(kSqlStatus) && IsNull(kSqlStatus) ? kStatusSuccessful : kStatusBlocked;
}

TSqlWebsenseFormat::TSqlWebsenseFormat() {
  SetColumnName(kSqlProfile, "Profile");
  SetColumnName(kSqlStatus, "Disposition");
}

bool TSqlWebsenseFormat::RecogniseTable(TSQLTable& table) {
  return table.Name() == "[dbo].[WebSenseHitView]";
}

int TSqlWebsenseFormat::GetStatus() { return static_cast<int>(Integer(kSqlStatus)); }

uint32_t TSqlWebsenseFormat::ParseIP(std::string_view text) {
  if (ContainsChar(text, '.')) return TSQLFormat::ParseIP(text);
  return static_cast<uint32_t>(StringToInt64(text));
}

// Keeps the blanks around the profile, which the base getter would trim.
std::string_view TSqlWebsenseFormat::GetProfile() { return Raw(kSqlProfile); }

// Date and time name the same column; the field list sent to the table still holds it once.
TSqlIsa2004Format::TSqlIsa2004Format() {
  SetSqlColumns(*this, {{kSqlDate, "logTime"},
                        {kSqlTime, "logTime"},
                        {kSqlDuration, "processingtime"},
                        {kSqlDestinationSize, "bytesrecvd"},
                        {kSqlSourceSize, "bytessent"},
                        {kSqlStatusCode, "resultcode"}});
  SetEmptyValue("-");
}

TSqlIsa2004WebFormat::TSqlIsa2004WebFormat() {
  SetSqlColumns(*this, {{kSqlUserIP, "ClientIP"},
                        {kSqlUser, "ClientUserName"},
                        {kSqlAgent, "ClientAgent"},
                        {kSqlSite, "DestHost"},
                        {kSqlSiteIP, "DestHostIP"},
                        {kSqlSitePort, "DestHostPort"},
                        {kSqlProtocol, "protocol"},
                        {kSqlMethod, "operation"},
                        {kSqlResource, "uri"},
                        {kSqlCached, "objectsource"},
                        {kSqlStatus, "resultcode"},
                        {kSqlStatusCode, "resultcode"}});
}

// Goes around ParseIP, which expects dotted text. A missing column gives empty text and so the
// address 0.
uint32_t TSqlIsa2004WebFormat::GetUserIP() { return SqlMapIntegerAddress(Trimmed(kSqlUserIP)); }
uint32_t TSqlIsa2004WebFormat::GetSiteIP() { return SqlMapIntegerAddress(Trimmed(kSqlSiteIP)); }

// The cache test comes first and wins: source 1 with result code 404 is cached, not failed.
int TSqlIsa2004WebFormat::GetStatus() {
  if (IsCachedSource()) return kStatusCached;
  return StatusFromCode(Integer(kSqlStatusCode));
}

// Sources 1, 2, 3, 6 and 7 count as cached, while 0, 4, 5 and whatever lies above 7 do not.
bool TSqlIsa2004WebFormat::IsCachedSource() {
  if (!HasColumn(kSqlCached) || IsNull(kSqlCached)) return false;
  const int64_t source = Integer(kSqlCached);
  return source == 1 || source == 2 || source == 3 || source == 6 || source == 7;
}

TSqlIsa2004FwsFormat::TSqlIsa2004FwsFormat() {
  SetSqlColumns(*this, {{kSqlUser, "ClientUsername"},
                        {kSqlUserIP, "SourceIP"},
                        {kSqlUserPort, "SourcePort"},
                        {kSqlSiteIP, "DestinationIP"},
                        {kSqlSitePort, "DestinationPort"}});
}

uint32_t TSqlIsa2004FwsFormat::GetUserIP() { return SqlMapIntegerAddress(Trimmed(kSqlUserIP)); }
uint32_t TSqlIsa2004FwsFormat::GetSiteIP() { return SqlMapIntegerAddress(Trimmed(kSqlSiteIP)); }

// SrcNetwork marks a web table and Payload a firewall table; GmtLogTime sets this edition apart
// from the Standard one, which is known by logDate.
bool TSqlIsa2004EEWeb::RecogniseTable(TSQLTable& table) {
  return table.HasField("SrcNetwork") && table.HasField("GmtLogTime");
}

bool TSqlIsa2004EEFws::RecogniseTable(TSQLTable& table) {
  return table.HasField("Payload") && table.HasField("GmtLogTime");
}

// Replaces the base's single logTime source: here the day and the time of day stand in two
// columns.
TSqlIsa2004SEWeb::TSqlIsa2004SEWeb() {
  SetColumnName(kSqlDate, "logDate");
  SetColumnName(kSqlTime, "logTime");
}

bool TSqlIsa2004SEWeb::RecogniseTable(TSQLTable& table) {
  return table.HasField("SrcNetwork") && table.HasField("logDate");
}

// Undoes the integer reading of the web base. Raw is enough, since ParseIP trims the text itself.
uint32_t TSqlIsa2004SEWeb::GetUserIP() { return TSQLFormat::ParseIP(Raw(kSqlUserIP)); }
uint32_t TSqlIsa2004SEWeb::GetSiteIP() { return TSQLFormat::ParseIP(Raw(kSqlSiteIP)); }

// This edition names the source in words instead of numbers. GetStatus of the web base calls this
// override, so the rest of the status rule is shared.
bool TSqlIsa2004SEWeb::IsCachedSource() {
  const std::string_view source = Trimmed(kSqlCached);
  for (const std::string_view word : {"cache", "member", "nvcache", "upstream", "vcache"}) {
    if (EqualsText(source, word)) return true;
  }
  return false;
}

// The empty names take back the port columns set by the firewall base: here the port is part of
// the address text, and GetAddresses splits it off.
TSqlIsa2004SEFws::TSqlIsa2004SEFws() {
  SetSqlColumns(*this, {{kSqlDate, "logDate"},
                        {kSqlTime, "logTime"},
                        {kSqlUserIP, "Source"},
                        {kSqlSiteIP, "Destination"},
                        {kSqlUserPort, ""},
                        {kSqlSitePort, ""}});
}

bool TSqlIsa2004SEFws::RecogniseTable(TSQLTable& table) {
  return table.HasField("Payload") && table.HasField("logDate");
}

// An empty user lets ReadRow fill in the dotted source address instead.
std::string_view TSqlIsa2004SEFws::GetUser() {
  const std::string_view user = Trimmed(kSqlUser);
  return user == "-" ? std::string_view() : user;
}

bool TSqlIsa2004SEFws::GetAddresses(THit& hit) {
  if (!HasColumn(kSqlUser) || !HasColumn(kSqlUserIP) || !HasColumn(kSqlSiteIP)) return false;
  std::string_view host;
  std::string_view port;
  SplitHostAndPort(Trimmed(kSqlUserIP), ':', host, port);
  hit.SetSource(GetUser());
  hit.SetSourceAddress(ReadDottedAddress(host));
  hit.SetSourcePort(static_cast<uint16_t>(IntegerOrDefault(port, 0)));
  SplitHostAndPort(Trimmed(kSqlSiteIP), ':', host, port);
  hit.SetDestinationAddress(ReadDottedAddress(host));
  hit.SetDestinationPort(static_cast<uint16_t>(IntegerOrDefault(port, 0)));
  return true;
}

int TSqlIsa2004SEFws::GetProtocol() {
  std::string_view host;
  std::string_view port;
  SplitHostAndPort(Trimmed(kSqlSiteIP), ':', host, port);
  return PortToProtocol(IntegerOrDefault(port, 0));
}

// Weaker than the Enterprise and Standard web tests: a table that passes either of those passes
// this one too, so it only tells them apart when asked after them. The same holds for the firewall
// test below.
bool TSqlIsa2004SEWebMsde::RecogniseTable(TSQLTable& table) { return table.HasField("SrcNetwork"); }

bool TSqlIsa2004SEFwsMsde::RecogniseTable(TSQLTable& table) { return table.HasField("Payload"); }

TNsureFormat::TNsureFormat() {
  SetSqlColumns(*this, {{kSqlDate, "ClientTimestamp"}, {kSqlResource, "Text2"}, {kSqlUserIP, "Value2"}});
}

// Both derived formats inherit this test, so it does not tell a Common table from an Extended one.
bool TNsureFormat::RecogniseTable(TSQLTable& table) { return table.HasField("Signature"); }

// One column of Unix seconds holds day and time together, so the base's joining of a date and a
// time column is bypassed.
TDateTime TNsureFormat::GetDateTime() {
  return AdjustDateTime(UnixDateTextToDateTime(Trimmed(kSqlDate)));
}

TNsureBMCommonFormat::TNsureBMCommonFormat() {
  SetSqlColumns(*this, {{kSqlUser, "Text1"}, {kSqlStatus, "Value1"}, {kSqlStatusCode, "Value1"}});
}

TNsureBMExtendedFormat::TNsureBMExtendedFormat() {
  SetSqlColumns(*this, {{kSqlMethod, "Text1"}, {kSqlCached, "Value1"}});
}

// Value1 is mapped to the cached attribute here, not to the status. A missing or empty column
// reads 0 and therefore counts as successful.
int TNsureBMExtendedFormat::GetStatus() {
  return Integer(kSqlCached) == 1 ? kStatusCached : kStatusSuccessful;
}
