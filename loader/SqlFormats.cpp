/*
 * Turns the rows of a database table into hits. Open requests the named columns the table has,
 * runs the query and resolves each name to its place in the result; after that one ReadHitCounted
 * call reads one row and moves the table on. ReadRow calls virtual getters in a fixed order, and
 * these reach the cell texts by attribute number, so a derived format can change a name or a
 * getter and leave the flow alone. Warnings and failures to move on are kept as issues of the
 * table.
 */
#include "loader/SqlFormats.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvConversions.h"
#include "loader/DottedAddresses.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/inputs/DataSets.h"
#include "model/inputs/SQLTables.h"
#include "model/loaders/DateTimeSupport.h"

// Indexed by the attribute constants, so the order must follow theirs. Define also uses these
// texts as field names, so changing one changes the name its setting is stored under.
const std::array<const char*, kSqlAttributeCount> kSqlAttributeNames = {
    "Date",     "Time",       "User",          "User IP",     "User Port",
    "Site",     "Site IP",    "Site Port",     "Resource",    "Query",
    "SourceSize", "DestinationSize", "Duration", "Status",    "Cached",
    "Protocol", "Method",     "Profile",       "Agent",       "Referer",
    "Status Code"};

namespace {

// Strips blanks and tabs only. The result is a view into the caller's text and lives no longer
// than that does.
std::string_view SqlFormatTrim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

// Until Open resolves the names, each attribute counts as having no column. Month-day-year is only
// the first guess for text dates; ColumnDateTime changes it when a text does not fit.
TSQLFormat::TSQLFormat() : parser_(MakeRef<TDateParser>()) {
  columns_.fill(-1);
  parser_->SetIndices("M-D-Y");
}

TSQLFormat::~TSQLFormat() = default;

// --- Opening and position ------------------------------------------------------------

void TSQLFormat::Open() {
  // Names are resolved after the query has been opened, because the places are those in its result
  // and not those in the table. A name the result lacks gives -1, which HasColumn reports as
  // missing.
  inherited::Open();
  PrepareQuery();
  TDataSet* query = table_ ? table_->Query() : nullptr;
  for (int i = 0; i < kSqlAttributeCount; ++i) {
    const std::string& name = column_names_[static_cast<std::size_t>(i)];
    columns_[static_cast<std::size_t>(i)] =
        (query && !name.empty()) ? query->ColumnIndex(name) : -1;
  }
}

void TSQLFormat::PrepareQuery() {
  if (!table_) Error("SQL Format", "No table to read.");
  // The field list has to be set before OpenQuery, which runs the query with it.
  table_->SetFields(GetFieldList());
  if (table_->HasField(timestamp_column_)) table_->SetTimestampField(timestamp_column_);
  // The position is taken before the query runs: a table read once is not
  // queried again, and a reset one is read from its first row.
  StartPosition();
  table_->OpenQuery();
}

// Builds the comma-separated list of mapped columns that the table really has; names it lacks are
// left out without an issue.
std::string TSQLFormat::GetFieldList() {
  std::string list;
  for (const std::string& name : column_names_) {
    if (name.empty() || !table_->HasField(name)) continue;
    // One column can serve two attributes (Status and Status Code).
    bool listed = false;
    // Compares whole entries, since a plain search would find "uri" inside a longer name such as
    // "uriquery" and drop it. NextToken takes one name off the view at each step, and the list
    // itself stays untouched.
    for (std::string_view rest = list; !rest.empty() && !listed;) {
      listed = EqualsText(NextToken(rest, ','), name);
    }
    if (listed) continue;
    if (!list.empty()) list += ',';
    list += name;
  }
  // A table in which none of the mapped names occurs cannot give a hit, so it is refused before a
  // query is run.
  if (list.empty()) Error("SQL Format", "This table contains no useable fields.");
  return list;
}

void TSQLFormat::StartPosition() {
  // Rows read that were all issues (rows without a time sort first) count:
  // a table reset at each import would stop at the same rows every time.
  if (table_->Hits() > 0 || table_->Position() > 0) {
    Resume();
  } else {
    Reset();
  }
}

void TSQLFormat::Close() {
  inherited::Close();
}

void TSQLFormat::Reset() {
  inherited::Reset();
  if (table_) table_->Reset();
}

void TSQLFormat::Commit() {
  if (table_) table_->Commit();
  inherited::Commit();
}

void TSQLFormat::Resume() {
  inherited::Resume();
  if (table_) table_->Resume();
}

bool TSQLFormat::More() { return table_ && table_->More(); }

void TSQLFormat::RecordException(const std::exception& failure) {
  if (table_) table_->Issues()->AddException(failure);
}

void TSQLFormat::Warning(std::string_view message, int32_t level) {
  if (!table_) return;
  // A level outside the known styles, such as -1, becomes Unknown instead of an enum value without
  // a meaning.
  const auto style = level >= 0 && level <= static_cast<int32_t>(TInputIssueStyle::File)
                         ? static_cast<TInputIssueStyle>(level)
                         : TInputIssueStyle::Unknown;
  table_->Issues()->Add(message, style, -1, -1);
}

// The general format claims no table; only derived formats with a test of their own do.
bool TSQLFormat::RecogniseTable(TSQLTable& /*table*/) { return false; }

void TSQLFormat::SetColumnNames(const TSqlColumnNames& names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    // An empty entry leaves the present name as it is, so this call can rename a column but not
    // unset one.
    if (!names[i].empty() && !EqualsText(names[i], column_names_[i])) {
      column_names_[i] = names[i];
    }
  }
}

// --- Reading a row ---------------------------------------------------------------------

bool TSQLFormat::ReadHitCounted(THit& hit, int64_t& bytes) {
  // The table moves on whatever the row gives, also when it raises; the
  // row's own failure is raised once the table has moved on.
  bool read = false;
  std::exception_ptr row_failure;
  try {
    read = ReadRow(hit, bytes);
  } catch (...) {
    row_failure = std::current_exception();
  }
  // The loaded values belong to the row just read. With the flag left set, Raw would go on
  // answering from them after the table has moved.
  row_loaded_ = false;
  MoveToNextRow();
  if (row_failure) std::rethrow_exception(row_failure);
  return read;
}

void TSQLFormat::MoveToNextRow() {
  if (!table_) return;
  try {
    table_->NextRow();
  } catch (const std::exception& failure) {
    // The connection or the table went: reading ends here as an issue of
    // the table, and the rows read so far count (the next import reads on
    // after the last of them).
    table_->Issues()->AddException(failure);
  }
}

// Fills the hit from the current row. The order matters: the values are loaded first, the protocol
// decides how the site is read, and the texts and addresses of both sides must be in the hit
// before the loop completes them. False means the row gives no hit, and the caller moves on
// regardless.
bool TSQLFormat::ReadRow(THit& hit, int64_t& bytes) {
  hit.Clear();
  if (table_ && !table_->RowHasTime()) {
    Fail("The row has no value in its time column " + table_->TimestampField() + ".");
  }
  LoadRow();
  hit.SetProtocol(static_cast<uint8_t>(GetProtocol()));
  bytes = table_ ? table_->BytesPerRow() : 0;
  if (!GetAddresses(hit)) return false;
  // Each side may come as a text, an address or both; the loop derives the missing one from the
  // other, first for the user, then for the site.
  for (const bool user : {true, false}) {
    const std::string_view text = user ? hit.Source() : hit.Destination();
    const uint32_t address = user ? hit.SourceAddress() : hit.DestinationAddress();
    if (IsPresent(text)) {
      if (address == 0) {
        const uint32_t spelt = ReadDottedAddress(text);
        user ? hit.SetSourceAddress(spelt) : hit.SetDestinationAddress(spelt);
      }
      continue;
    }
    char dotted[16];
    const std::string_view side = address != 0 ? DottedAddress(address, dotted) : std::string_view();
    user ? hit.SetSource(side) : hit.SetDestination(side);
  }
  hit.SetDateTime(GetDateTime());
  hit.SetStatus(static_cast<uint8_t>(GetStatus()));
  const std::string_view category = GetProfile();
  // Category, agent and referer are stored empty when the column holds the marker, so they do not
  // show up as values of their own.
  hit.SetCategory(IsPresent(category) ? category : std::string_view());
  const std::string_view agent = GetAgent();
  hit.SetAgent(IsPresent(agent) ? agent : std::string_view());
  const std::string_view referer = GetReferer();
  hit.SetReferer(IsPresent(referer) ? referer : std::string_view());
  GetSizes(hit);
  hit.SetDuration(static_cast<uint32_t>(GetDuration()));
  hit.SetStatusCode(static_cast<int16_t>(GetStatusCode()));
  hit.SetMethod(GetHTTPMethod());
  return true;
}

// The user details are read only if the site details succeed. Both always succeed in this class;
// an override that returns false drops the row.
bool TSQLFormat::GetAddresses(THit& hit) { return GetSiteDetails(hit) && GetUserDetails(hit); }

bool TSQLFormat::GetUserDetails(THit& hit) {
  hit.SetSource(GetUser());
  hit.SetSourceAddress(GetUserIP());
  hit.SetSourcePort(static_cast<uint16_t>(GetUserPort()));
  return true;
}

bool TSQLFormat::GetSiteDetails(THit& hit) {
  const uint8_t protocol = hit.Protocol();
  // For web protocols the resource is a URL that can carry the host itself, so the site column is
  // used only when the URL left no destination. Other protocols take site, resource and query from
  // their separate columns.
  if (protocol == kProtocolHTTP || protocol == kProtocolHTTPS || protocol == kProtocolGopher) {
    const std::string_view resource = GetResource();
    if (!resource.empty()) hit.ApplyURL(resource);
    if (!IsPresent(hit.Destination())) hit.SetDestination(GetSite());
  } else {
    hit.SetDestination(GetSite());
    hit.SetResource(GetResource());
    hit.SetQuery(GetQuery());
  }
  hit.SetDestinationAddress(GetSiteIP());
  hit.SetDestinationPort(static_cast<uint16_t>(GetSitePort()));
  return true;
}

void TSQLFormat::GetSizes(THit& hit) {
  hit.SetBytesIn(static_cast<uint32_t>(GetSourceSize()));
  hit.SetBytesOut(static_cast<uint32_t>(GetDestinationSize()));
}

// --- Column values ------------------------------------------------------------------------

bool TSQLFormat::HasColumn(int attribute) const { return ColumnOf(attribute) >= 0; }

// A missing column counts as NULL too. A caller to whom the difference matters asks HasColumn
// first.
bool TSQLFormat::IsNull(int attribute) const {
  const int column = ColumnOf(attribute);
  return column < 0 || table_->Query()->IsNull(column);
}

// Answers from the values of the loaded row, or straight from the query when none is loaded. A
// missing column gives empty text either way.
std::string_view TSQLFormat::Raw(int attribute) const {
  if (row_loaded_) return values_[static_cast<std::size_t>(attribute)];
  const int column = ColumnOf(attribute);
  return column < 0 ? std::string_view() : table_->Query()->Value(column);
}

// Fetches each mapped column once per row, since several getters may ask for the same one. IsNull
// and ColumnDateTime still ask the query itself.
void TSQLFormat::LoadRow() {
  TDataSet* query = table_ ? table_->Query() : nullptr;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    values_[i] = (query && columns_[i] >= 0) ? query->Value(columns_[i]) : std::string_view();
  }
  row_loaded_ = true;
}

std::string_view TSQLFormat::Trimmed(int attribute) const { return SqlFormatTrim(Raw(attribute)); }

int64_t TSQLFormat::Integer(int attribute) const {
  // A numeric column may come as "12.00": the digits up to the first other
  // character count; no digits read 0. A value beyond 64 bits is refused as
  // any other number that is none.
  const std::string_view text = Trimmed(attribute);
  // "-12.50" puts at on 1 and end on 3, so the digits "12" are read and the result is -12.
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
  std::size_t end = at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  uint64_t magnitude = 0;
  if (end == at) return 0;
  const auto parsed = std::from_chars(text.data() + at, text.data() + end, magnitude);
  // The negative range reaches one further: 9223372036854775808 is accepted with a minus and
  // refused without one.
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) +
                         (negative ? 1u : 0u);
  if (parsed.ec != std::errc() || magnitude > limit) {
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  }
  // Negating while still unsigned also covers the lowest 64-bit value, whose magnitude does not
  // fit the signed type.
  return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

// A missing column answers with the marker, so that IsPresent treats it just as a cell the log
// left blank.
std::string_view TSQLFormat::TextOrMarker(int attribute) const {
  return HasColumn(attribute) ? Trimmed(attribute) : std::string_view(empty_);
}

bool TSQLFormat::IsPresent(std::string_view text) const {
  return !text.empty() && !EqualsText(text, empty_);
}

// 404 and 5 are failed; 200, 302 and 0 are successful. A column without digits reads 0 and so ends
// up successful.
int TSQLFormat::StatusFromCode(int64_t code) {
  return code >= 400 || (code >= 1 && code <= 99) ? kStatusFailed : kStatusSuccessful;
}

// Names beginning with "pop", such as "pop3", are counted as mail together with SMTP.
int TSQLFormat::ProtocolFromText(std::string_view text) {
  if (BeginsWithText(text, "pop")) return kProtocolSMTP;
  return ProtocolFromName(text);
}

uint32_t TSQLFormat::ParseIP(std::string_view text) { return ReadDottedAddress(SqlFormatTrim(text)); }

// Reads a date by the kind of its column. A missing column gives -1 and a NULL gives 0, so neither
// is taken for a malformed date.
TDateTime TSQLFormat::ColumnDateTime(int attribute) {
  const int column = ColumnOf(attribute);
  if (column < 0) return -1;
  TDataSet& query = *table_->Query();
  if (query.IsNull(column)) return 0;
  const std::string_view text = SqlFormatTrim(query.Value(column));
  switch (query.ColumnKind(column)) {
    case TDataColumnKind::Text: {
      TDateTime value = 0;
      // The present order of day, month and year is tried first. Only if it fails is a new one
      // detected from this text, and the parser keeps it for the rows that follow.
      if (parser_->TryConvert(text, value)) return value;
      const std::string before = parser_->GetIndices();
      if (!parser_->Detect(text)) Fail("Unable to detect date format of '" + std::string(text) + "'");
      const std::string after = parser_->GetIndices();
      // The warning appears only if detection really changed the order, which is why the old one
      // was copied beforehand.
      if (after != before) Warning("Date format was automatically changed to '" + after + "'", 1);
      return parser_->Convert(text);
    }
    case TDataColumnKind::Numeric:
      return UnixTimeToDateTime(text);
    case TDataColumnKind::DateTime: {
      const double value = SqlTextToDateTime(text);
      // A negative value means the text is no full date; it may still be a time alone, as in a
      // separate time column.
      if (value >= 0) return value;
      TDateTime time = 0;
      if (TryStrToTimeOfDay(text, time)) return time;
      Fail("'" + std::string(text) + "' is not a valid date and time");
      return 0;
    }
    default:
      // The copy supplies the closing zero that strtod needs and a view does not have.
      return std::strtod(std::string(text).c_str(), nullptr);
  }
}

TDateTime TSQLFormat::GetDate() { return ColumnDateTime(kSqlDate); }
TDateTime TSQLFormat::GetTime() { return ColumnDateTime(kSqlTime); }

TDateTime TSQLFormat::GetDateTime() {
  const TDateTime date = GetDate();
  const TDateTime time = GetTime();
  // Whole days come from the date and the fraction from the time: 45000.75 and 2.5 give 45000.5.
  // With one column serving both, the value comes out unchanged. The time offset is applied last,
  // to the joined value, so it can carry into another day.
  return AdjustDateTime(std::trunc(date) + (time - std::trunc(time)));
}

int TSQLFormat::GetStatus() {
  return HasColumn(kSqlStatus) ? StatusFromCode(Integer(kSqlStatus)) : kStatusSuccessful;
}

// The port decides only when the protocol text says nothing known and the table has a port column.
int TSQLFormat::GetProtocol() {
  int protocol = ProtocolFromText(Trimmed(kSqlProtocol));
  if (protocol == kProtocolUnknown && HasColumn(kSqlSitePort)) {
    protocol = PortToProtocol(GetSitePort());
  }
  return protocol;
}

std::string_view TSQLFormat::GetUser() {
  const std::string_view user = Trimmed(kSqlUser);
  // An anonymous user is turned into the marker, and ReadRow then puts the user's address in its
  // place.
  if (!HasColumn(kSqlUser) || EqualsText(user, "anonymous")) return empty_;
  return user;
}

std::string_view TSQLFormat::GetAgent() { return TextOrMarker(kSqlAgent); }
std::string_view TSQLFormat::GetReferer() { return TextOrMarker(kSqlReferer); }
std::string_view TSQLFormat::GetSite() { return TextOrMarker(kSqlSite); }
std::string_view TSQLFormat::GetQuery() { return TextOrMarker(kSqlQuery); }
std::string_view TSQLFormat::GetHTTPMethod() { return TextOrMarker(kSqlMethod); }
std::string_view TSQLFormat::GetProfile() { return Trimmed(kSqlProfile); }
std::string_view TSQLFormat::GetResource() { return Trimmed(kSqlResource); }
// Without a column ParseIP is not called at all, since an override may raise on empty text, as the
// WebSense one does.
uint32_t TSQLFormat::GetUserIP() { return HasColumn(kSqlUserIP) ? ParseIP(Raw(kSqlUserIP)) : 0; }
uint32_t TSQLFormat::GetSiteIP() { return HasColumn(kSqlSiteIP) ? ParseIP(Raw(kSqlSiteIP)) : 0; }
int TSQLFormat::GetUserPort() { return static_cast<int>(Integer(kSqlUserPort)); }
int TSQLFormat::GetSitePort() { return static_cast<int>(Integer(kSqlSitePort)); }
int64_t TSQLFormat::GetSourceSize() { return Integer(kSqlSourceSize); }
int64_t TSQLFormat::GetDestinationSize() { return Integer(kSqlDestinationSize); }
int64_t TSQLFormat::GetDuration() { return Integer(kSqlDuration); }
int TSQLFormat::GetStatusCode() { return static_cast<int>(Integer(kSqlStatusCode)); }

// --- Settings ----------------------------------------------------------------------------

void TSQLFormat::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // The cast is unchecked: the source has to be a TSQLFormat. Only settings are copied; resolved
  // columns and loaded values belong to an open query, and this format gets its own at its next
  // Open.
  const auto* other = static_cast<const TSQLFormat*>(source);
  column_names_ = other->column_names_;
  empty_ = other->empty_;
  timestamp_column_ = other->timestamp_column_;
  parser_->Assign(other->parser_.get());
}

void TSQLFormat::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  for (std::size_t i = 0; i < column_names_.size(); ++i) {
    filer.Field(kSqlAttributeNames[i]).DefineString(column_names_[i]);
  }
  filer.Field("Empty").DefineString(empty_);
  filer.Field("TimeStamp").DefineString(timestamp_column_);
}
