#include "loader/formats/MicrosoftIISFormats.h"

#include <cmath>
#include <typeinfo>
#include <utility>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/inputs/StreamInputs.h"

namespace {

bool OnlyBlanksAndNuls(std::string_view line) {
  for (const char c : line) {
    if (c != ' ' && c != '\0') return false;
  }
  return true;
}

}  // namespace

bool EndIISDataAt(TTextFormat& format, int64_t line_start) {
  // Only an empty line read whole from `line_start` can end the data.
  if (format.LineBytes() != 2 || format.LineStart() != line_start) return false;
  TStreamInput& input = *format.Input();
  bool ended = true;
  try {
    while (ended && format.TTextFormat::More()) ended = OnlyBlanksAndNuls(format.ReadLine());
  } catch (const std::exception&) {
    ended = false;  // an overlong line is data to report
  }
  if (ended) {
    input.SetCount(line_start);
    input.SetIndex(line_start);
  }
  // Back to the line after the empty one, or to the empty one itself.
  format.Resume();
  return ended;
}

void TakeIISQuery(TIndexFormat& format, THit& hit) {
  const std::string_view query = format.GetField(TIndexAttribute::Query);
  hit.SetQuery(format.IsPresent(query) ? query : std::string_view());
}

// --- IIS Native ------------------------------------------------------------------

namespace {

using A = TIndexAttribute;

// The native log's columns: client, user, date, time, service, server name,
// server address, time taken, bytes received, bytes sent, status, Windows
// status, method, target, parameters. Bytes sent (to the client) are the
// bytes in, as "sc-bytes" are in the W3C log. No column holds a port or an
// agent.
constexpr std::pair<A, int32_t> kNativeColumns[] = {
    {A::UserIP, 0},          {A::User, 1},        {A::Date, 2},       {A::Time, 3},
    {A::Site, 5},            {A::SiteIP, 6},      {A::Duration, 7},   {A::DestinationSize, 8},
    {A::SourceSize, 9},      {A::Status, 10},     {A::StatusCode, 10}, {A::Action, 12},
    {A::HTTPMethod, 12},     {A::Resource, 13},   {A::Query, 14}};

// Cells of the table formats stored before it was read by the list above,
// one column off: the status as bytes out, the Windows status as the port,
// the parameters as the agent, no query.
struct TOffByOne {
  A attribute;
  int32_t stored;
  int32_t mended;
};
constexpr TOffByOne kOffByOne[] = {
    {A::DestinationSize, 10, 8}, {A::SitePort, 11, -1}, {A::Agent, 14, -1}, {A::Query, -1, 14}};

}  // namespace

TMicrosoftIISNativeFormat::TMicrosoftIISNativeFormat() {
  ClearIndices();
  for (const auto& [attribute, column] : kNativeColumns) SetIndex(attribute, column);
  SetServiceField(4);
}

void TMicrosoftIISNativeFormat::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  // A table stored with the old map takes the list's columns where it still
  // holds the old ones; the loader's own "Indices" are laid over it at every
  // import as before.
  for (const TOffByOne& cell : kOffByOne) {
    if (GetIndex(cell.attribute) == cell.stored) SetIndex(cell.attribute, cell.mended);
  }
}

bool TMicrosoftIISNativeFormat::GetSiteDetails(THit& hit) {
  inherited::GetSiteDetails(hit);
  TakeIISQuery(*this, hit);
  return true;
}

void TMicrosoftIISNativeFormat::Open() {
  data_ended_ = false;
  inherited::Open();
}

void TMicrosoftIISNativeFormat::Reset() {
  data_ended_ = false;
  inherited::Reset();
}

bool TMicrosoftIISNativeFormat::More() { return !data_ended_ && inherited::More(); }

bool TMicrosoftIISNativeFormat::ReadHitCounted(THit& hit, int64_t& bytes) {
  const int64_t start = RequireInput("ReadHitCounted").Index();
  if (inherited::ReadHitCounted(hit, bytes)) return true;
  data_ended_ = EndIISDataAt(*this, start);
  return false;
}

void TMicrosoftIISNativeFormat::Split(std::string_view line) { SplitAtSeparator(line); }

int TMicrosoftIISNativeFormat::GetProtocol() { return kProtocolHTTP; }

// --- IIS W3C ---------------------------------------------------------------------

TMicrosoftIISW3CFormat::TMicrosoftIISW3CFormat() {
  SetSeparator(" ");
  SetEmptyValue("-");
  SetKeepEmpty(false);
}

void TMicrosoftIISW3CFormat::Open() {
  data_ended_ = false;
  inherited::Open();
}

void TMicrosoftIISW3CFormat::Reset() {
  data_ended_ = false;
  inherited::Reset();
}

bool TMicrosoftIISW3CFormat::More() { return !data_ended_ && inherited::More(); }

bool TMicrosoftIISW3CFormat::ReadHitCounted(THit& hit, int64_t& bytes) {
  const int64_t start = RequireInput("ReadHitCounted").Index();
  if (inherited::ReadHitCounted(hit, bytes)) return true;
  data_ended_ = EndIISDataAt(*this, start);
  return false;
}

bool TMicrosoftIISW3CFormat::GetSiteDetails(THit& hit) {
  inherited::GetSiteDetails(hit);
  TakeIISQuery(*this, hit);
  // A server address that is no IPv4 address still names the server.
  if (!IsPresent(hit.Destination()) && hit.DestinationAddress() == 0 &&
      !IsPresent(GetSiteIPText())) {
    hit.SetDestination("Server");
  }
  return true;
}

int TMicrosoftIISW3CFormat::GetProtocol() { return kProtocolHTTP; }

bool TMicrosoftIISW3CFormat::FillsFromTable() const {
  return typeid(*this) == typeid(TMicrosoftIISW3CFormat);
}

uint32_t TMicrosoftIISW3CFormat::OwnFillSteps() const { return kFillProtocol | kFillSiteDetails; }

void TMicrosoftIISW3CFormat::GetHeaderNames(THeaderNames& names) {
  names = {"date",        "time",     "cs-username",  "c-ip",      "c-port",
           "s-computername", "s-ip", "r-port",       "cs-uri-stem", "cs-uri-query",
           "sc-bytes",    "cs-bytes", "time-taken",   "sc-status", "",
           "",            "cs-method", "",            "cs(User-Agent)", "cs(Referer)",
           "sc-status",   "cs-method"};
}

bool TMicrosoftIISW3CFormat::CheckSoftware(std::string_view line) {
  return line.find("Microsoft Internet Information") != std::string_view::npos;
}

void TMicrosoftIISW3CFormat::MapFields(const THeaderNames& names) {
  THeaderNames mapped = names;
  for (int32_t field = 0; field < FieldCount(); ++field) {
    if (StringCompareInsensitive(Field(field), "s-port") == 0) {
      mapped[static_cast<int32_t>(TIndexAttribute::SitePort)] = "s-port";
      break;
    }
  }
  inherited::MapFields(mapped);
}

// --- IIS SMTP --------------------------------------------------------------------

namespace {

// The argument of a MAIL or RCPT command: "+" trimmed, cut at ">".
std::string_view CommandArgument(std::string_view text) {
  static const TCharSet kPluses("+");
  text = TrimChars(text, kPluses);
  return text.substr(0, text.find('>'));
}

// The address after "FROM:" or "TO:".
std::string_view AddressAfterColon(std::string_view text) {
  static const TCharSet kAddressTrim(" +<>");
  return TrimChars(text.substr(text.find(':') + 1), kAddressTrim);
}

bool StartsWithInsensitive(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         StringCompareInsensitive(text.substr(0, prefix.size()), prefix) == 0;
}

bool IsCommand(std::string_view action, std::string_view command) {
  return StringCompareInsensitive(action, command) == 0;
}

}  // namespace

TMicrosoftIISSMTPFormat::TMicrosoftIISSMTPFormat()
    : sessions_(MakeRef<TIISSMTPHitManager>()), cache_(MakeRef<TIISSMTPHitCache>()) {
  SetSeparator(" ");
  // Sessions that never end are dropped, oldest first, with a warning.
  sessions_->WarnOfDrops(*this);
}

TMicrosoftIISSMTPFormat::~TMicrosoftIISSMTPFormat() {
  cache_ = nullptr;
  sessions_ = nullptr;
}

bool TMicrosoftIISSMTPFormat::ReadHitCounted(THit& hit, int64_t& bytes) {
  return ReadMailHit(*this, *cache_, hit, bytes);
}

bool TMicrosoftIISSMTPFormat::More() { return MoreMailHits(*this, *cache_); }

void TMicrosoftIISSMTPFormat::GetHeaderNames(THeaderNames& names) {
  names = {"date",     "time",     "cs-username", "c-ip",      "s-port",
           "s-computername", "s-ip", "s-port",    "cs-uri-query", "",
           "cs-bytes", "sc-bytes", "",            "sc-status", "",
           "",         "cs-method", "",           "",          "",
           "sc-status", "cs-method"};
}

TDateTime TMicrosoftIISSMTPFormat::LineDateTime() {
  const TDateTime date = ParseDate(GetField(TIndexAttribute::Date));
  const double time = ParseTime(GetField(TIndexAttribute::Time));
  return std::trunc(date) + (time - std::floor(time));
}

bool TMicrosoftIISSMTPFormat::ParseLine(std::string_view line, THit& hit) {
  if (IsCommentLine(line)) return inherited::ParseLine(line, hit);
  SetFieldCount(0);
  Split(line);
  const std::string_view key = GetField(TIndexAttribute::UserIP);
  const std::string_view action = GetField(TIndexAttribute::Action);
  const auto line_bytes = static_cast<int32_t>(line.size());
  TSMTPHit* session = sessions_->Find(key);
  if (!session) {
    if (IsCommand(action, "EHLO") || IsCommand(action, "HELO")) {
      sessions_->Obtain(key)->BytesConsumed = line_bytes;
    }
    return false;
  }
  session->BytesConsumed += line_bytes;
  if (IsCommand(action, "MAIL")) {
    if (GetIndex(TIndexAttribute::Resource) < 0) {
      Warning("The \"cs-uri-query\" field was not found. This field is needed for Analysis.", 2);
    } else {
      const std::string_view argument = CommandArgument(GetField(TIndexAttribute::Resource));
      if (StartsWithInsensitive(argument, "FROM:")) {
        // Read first: a date that cannot be read fails the line before it
        // begins a message that later recipients would join.
        const TDateTime start = LineDateTime();
        if (!session->BeingFilled()) session->BeginUpdate();
        session->Start = start;
        session->SetSender(AddressAfterColon(argument));
      }
    }
  }
  if (session->BeingFilled()) {
    session->SizeIn += ParseIntDef(GetField(TIndexAttribute::SourceSize), 0);
    session->SizeOut += ParseIntDef(GetField(TIndexAttribute::DestinationSize), 0);
    if (IsCommand(action, "RCPT")) {
      const std::string_view argument = CommandArgument(GetField(TIndexAttribute::Resource));
      if (StartsWithInsensitive(argument, "TO:")) {
        session->AddRecipient(AddressAfterColon(argument));
        session->StatusCode = ParseIntDef(GetField(TIndexAttribute::StatusCode), 0);
      }
    } else if (IsCommand(action, "DATA")) {
      session->End = LineDateTime();
      const int32_t code = ParseIntDef(GetField(TIndexAttribute::StatusCode), 0);
      if (code >= 400) session->StatusCode = code;
    }
  }
  if (IsCommand(action, "QUIT")) {
    if (!session->Sender().empty() && session->HasRecipients()) {
      session->BytesConsumed /= session->Count();
      session->Distribute(*cache_);
    }
    session->EndUpdate();
    sessions_->Remove(key);
  }
  (void)hit;
  return false;
}
