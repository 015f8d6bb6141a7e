#include "loader/formats/MicrosoftIISFormats.h"

#include <cmath>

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

// --- IIS Native ------------------------------------------------------------------

TMicrosoftIISNativeFormat::TMicrosoftIISNativeFormat() {
  ClearIndices();
  using A = TIndexAttribute;
  SetIndex(A::UserIP, 0);
  SetIndex(A::User, 1);
  SetIndex(A::Date, 2);
  SetIndex(A::Time, 3);
  SetIndex(A::Site, 5);
  SetIndex(A::SiteIP, 6);
  SetIndex(A::Duration, 7);
  SetIndex(A::SourceSize, 9);
  SetIndex(A::DestinationSize, 10);
  SetIndex(A::Status, 10);
  SetIndex(A::StatusCode, 10);
  SetIndex(A::SitePort, 11);
  SetIndex(A::Action, 12);
  SetIndex(A::HTTPMethod, 12);
  SetIndex(A::Resource, 13);
  SetIndex(A::Agent, 14);
  SetServiceField(4);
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
  const std::string_view query = GetField(TIndexAttribute::Query);
  hit.SetQuery(IsPresent(query) ? query : std::string_view());
  // A server address that is no IPv4 address still names the server.
  if (!IsPresent(hit.Destination()) && hit.DestinationAddress() == 0 &&
      !IsPresent(GetSiteIPText())) {
    hit.SetDestination("Server");
  }
  return true;
}

int TMicrosoftIISW3CFormat::GetProtocol() { return kProtocolHTTP; }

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
