#include "loader/formats/NovellFormats.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/streams/AdvTextAdapters.h"
#include "loader/LoaderSupport.h"
#include "loader/SyslogDates.h"
#include "model/loaders/DateTimeSupport.h"
#include "loader/formats/CommonLogTokenizer.h"
#include "model/hits/Hits.h"

namespace {

constexpr std::string_view kNovellUnspecified = "<Unspecified>";

std::string_view NovellTrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool NovellContains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool NovellIsNumber(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The port written in a URL's host part ("host:8080/path"), or -1 when the
// host names none: a ":" before any "?" and "/" and followed by a digit.
// The port runs to the next "/"; a text holding a further ":" reads as 0.
int NovellPortOfURL(std::string_view url) {
  const std::size_t slashes = url.find("//");
  if (slashes != std::string_view::npos) url.remove_prefix(slashes + 2);
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return -1;
  const std::size_t query = url.find('?');
  const std::size_t slash = url.find('/');
  if ((query != std::string_view::npos && query < colon) ||
      (slash != std::string_view::npos && slash < colon)) {
    return -1;
  }
  std::string_view port = url.substr(colon + 1);
  if (port.empty() || port.front() < '0' || port.front() > '9') return -1;
  port = port.substr(0, port.find('/'));
  if (NovellContains(port, ":")) return 0;
  return IntegerOrDefault(port, 0);
}

}  // namespace

void TNovellBordermanagerStandardFormat::Open() {
  TFieldFormat::Open();
  if (TAdvTextAdapter* reader = Reader()) reader->SetIgnoreLoneCR(true);
}

void TNovellBordermanagerStandardFormat::Split(std::string_view line) {
  const std::span<std::string_view> fields = GetFields();
  for (int i = 0; i < kStandardFields; ++i) fields[i] = {};
  TCommonLogTokenizer<false> tokens(line);
  counted_ = 0;
  char ended_by = 0;
  constexpr unsigned kBlank = TCommonLogStops::kBlank;
  constexpr unsigned kQuote = TCommonLogStops::kQuote;
  const auto count = [&] { counted_ += ended_by != 0; };

  fields[0] = tokens.Token<kBlank>(ended_by);  // client
  count();
  tokens.Skip<kBlank>();  // ident
  fields[1] = tokens.Token<TCommonLogStops::kBracket>(ended_by);
  count();
  if (!fields[1].empty()) fields[1].remove_suffix(1);  // the blank before "["
  if (!tokens.AtEnd()) {
    ++counted_;
    fields[2] = tokens.Date();
  }
  fields[4] = tokens.Token<kBlank>(ended_by);  // method, with its quote
  count();
  fields[3] = tokens.Token<kBlank | kQuote>(ended_by);  // URL
  count();
  if (ended_by == ' ') tokens.Skip<kQuote>();  // protocol word, closing quote
  fields[5] = tokens.Token<kBlank>(ended_by);  // status
  count();
  fields[6] = tokens.Token<kBlank>(ended_by);  // size, counted at the end too
  ++counted_;
  SetFieldCount(kStandardFields);
}

bool TNovellBordermanagerStandardFormat::IsValid() { return counted_ >= 4 && counted_ <= 7; }

std::string_view TNovellBordermanagerStandardFormat::DateText() {
  std::string_view date = Field(2);
  const std::size_t weekday = date.find(", ");
  if (weekday != std::string_view::npos) date.remove_prefix(weekday + 2);
  return NovellTrimBlanks(date);
}

bool TNovellBordermanagerStandardFormat::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  if (!IsValid()) {
    Fail("Found only " + std::to_string(counted_) + " fields, was expected at least " +
         std::to_string(kStandardFields) + ".");
  }
  std::string_view method = Field(4);
  if (NovellContains(method, "(bad")) return false;

  hit.Clear();
  if (NovellContains(method, "\"")) method.remove_prefix(1);
  // A request without its method word: the quoted text is the URL. Written
  // without a protocol word, its status stands in field 3 (the tokenizer
  // took it for the URL); with one, field 3 holds that word and the status
  // stays in field 5.
  const bool without_method =
      method.starts_with('/') || NovellContains(method, "://") || NovellContains(method, "=");
  std::string_view url = Field(3);
  std::string_view status = Field(5);
  if (without_method) {
    url = method;
    if (url.ends_with('"')) url.remove_suffix(1);
    if (NovellIsNumber(Field(3))) status = Field(3);
    hit.SetMethod(kNovellUnspecified);
  } else {
    hit.SetMethod(method);
  }
  const std::string_view size = Field(6);
  int protocol = ProtocolFromText(url);

  const int code = ParseIntDef(status, 0);
  hit.SetStatus(static_cast<uint8_t>(StatusFromCode(status)));
  hit.SetStatusCode(static_cast<int16_t>(code));
  hit.SetDateTime(DateToDateTime(DateText()));
  RequireDate(hit);

  const int port = NovellPortOfURL(url);
  if (port >= 0) {
    hit.SetDestinationPort(static_cast<uint16_t>(port));
    protocol = PortToProtocol(port);
    if (protocol == kProtocolUnknown) protocol = ProtocolFromText(url);
  }
  hit.ApplyURL(url);
  if (hit.Destination().empty()) hit.SetDestination(kNovellUnspecified);
  if (protocol == kProtocolUnknown) protocol = kProtocolHTTP;
  hit.SetProtocol(static_cast<uint8_t>(protocol));

  const std::string_view user = Field(1);
  const std::string_view client = Field(0);
  if (!user.empty() && user != "-") {
    hit.SetSource(user);
  } else if (!client.empty() && client != "-") {
    hit.SetSource(client);
  } else {
    hit.SetSource(kNovellUnspecified);
  }
  hit.SetSourceAddress(ParseIP(client));

  const auto bytes = static_cast<uint32_t>(ParseIntDef(size, 0));
  if (NovellContains(method, "POST") || NovellContains(method, "PUT")) {
    hit.SetBytesOut(bytes);
  } else {
    hit.SetBytesIn(bytes);
  }
  hit.SetDestinationAddress(ParseIP(hit.Destination()));
  return true;
}

// --- GroupWise -------------------------------------------------------------

TGroupwiseFormat::TGroupwiseFormat() {
  SetSeparator(",");
  SetKeepEmpty(true);
}

bool TGroupwiseFormat::Recognise(std::string_view head) {
  return !head.empty() && (head.front() == 'I' || head.front() == 'O');
}

std::string_view TGroupwiseFormat::DateText() { return Field(1); }

bool TGroupwiseFormat::ParseLine(std::string_view line, THit& hit) {
  constexpr int kGroupwiseFields = 19;
  SetFieldCount(0);
  Split(line);
  hit.Clear();
  if (FieldCount() < kGroupwiseFields) return false;
  hit.SetProtocol(kProtocolSMTP);
  const TDateTime day = ParseDate(Field(1));
  const TDateTime time = ParseTime(Field(2));
  hit.SetDateTime(std::trunc(day) + (time - std::trunc(time)) - TimeOffset());
  RequireDate(hit);

  const std::string_view direction = Field(0);
  const auto size = static_cast<uint32_t>(ParseIntDef(Field(18), 0));
  if (direction == "O" || direction == "o") {
    hit.SetSource(Field(8));
    hit.SetDestination(Field(15));
    hit.SetBytesOut(size);
  } else if (direction == "I" || direction == "i") {
    hit.SetSource(Field(15));
    hit.SetDestination(Field(8));
    hit.SetBytesIn(size);
  } else {
    Warning("Direction specifier not valid: " + std::string(direction), 2);
  }
  GetUnspecified(unspecified_);
  if (hit.Source().empty()) hit.SetSource(unspecified_);
  if (hit.Destination().empty()) hit.SetDestination(unspecified_);
  hit.SetResource(Field(10).empty() ? std::string_view(unspecified_) : Field(10));
  hit.SetDestinationAddress(ParseIP(hit.Destination()));
  hit.SetSourceAddress(ParseIP(hit.Source()));
  hit.SetStatus(kStatusSuccessful);
  return true;
}

// --- Connection log --------------------------------------------------------

TNovellBordermanagerConnectionLogFormat::TNovellBordermanagerConnectionLogFormat() {
  SetSeparator(" ");
  SetEmptyValue("-");
}

bool TNovellBordermanagerConnectionLogFormat::Recognise(std::string_view head) {
  return head.size() > 3 && head[3] == ' ';
}

bool TNovellBordermanagerConnectionLogFormat::IsValid() {
  return FieldCount() <= 11 && Field(5) != "logfile" && Field(10) == "Finished";
}

bool TNovellBordermanagerConnectionLogFormat::GetAddresses(THit& hit) {
  std::string_view pair = Field(6);
  while (!pair.empty() && (pair.front() == ' ' || pair.front() == ',')) pair.remove_prefix(1);
  while (!pair.empty() && (pair.back() == ' ' || pair.back() == ',')) pair.remove_suffix(1);
  const std::size_t comma = pair.find(',');
  if (comma == std::string_view::npos) return false;
  const std::string_view source = pair.substr(0, comma);
  const std::string_view destination = pair.substr(comma + 1);
  const std::size_t source_colon = source.find(':');
  const std::size_t destination_colon = destination.find(':');
  if (source_colon != std::string_view::npos) {
    hit.SetSourceAddress(ParseIP(source.substr(0, source_colon)));
    hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(source.substr(source_colon + 1), 0)));
  }
  if (destination_colon != std::string_view::npos) {
    hit.SetDestinationAddress(ParseIP(destination.substr(0, destination_colon)));
    const int port = ParseIntDef(destination.substr(destination_colon + 1), 0);
    hit.SetDestinationPort(static_cast<uint16_t>(port));
    hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(port)));
  }
  return source_colon != std::string_view::npos && destination_colon != std::string_view::npos;
}

std::string_view TNovellBordermanagerConnectionLogFormat::DateText() {
  date_text_.assign(Field(0));
  date_text_ += ' ';
  date_text_ += Field(1);
  date_text_ += ' ';
  date_text_ += Field(2);
  return date_text_;
}

TDateTime TNovellBordermanagerConnectionLogFormat::GetDateTime() {
  const int month = MonthAbbrevToNumber(Field(0));
  const int day = ParseIntDef(Field(1), 0);
  TDateTime date = 0;
  if (!TryEncodeDateParts(SyslogYearOf(month, day, Input()), month, day, date)) {
    FailDate(DateText());
  }
  const TDateTime time = ParseTime(Field(2));
  return AdjustDateTime(date + (time - std::trunc(time)));
}

// --- Volera format 2 -------------------------------------------------------

TVolera2Format::TVolera2Format() {
  using A = TIndexAttribute;
  SetSeparator(" ");
  SetIndex(A::Date, 0);
  SetIndex(A::UserIP, 2);
  SetIndex(A::Status, 3);
  SetIndex(A::Profile, 4);
  SetIndex(A::Resource, 7);
  SetIndex(A::Site, 8);
}

bool TVolera2Format::IsValid() { return FieldCount() == 9; }

std::string_view TVolera2Format::DateText() {
  std::string_view date = GetField(TIndexAttribute::Date);
  if (date.starts_with('[')) date.remove_prefix(1);
  if (date.ends_with(']')) date.remove_suffix(1);
  return date;
}

TDateTime TVolera2Format::GetDateTime() { return DateToDateTime(DateText()); }

int TVolera2Format::GetStatus() {
  const std::string_view action = Field(3);
  if (action == "ALLOW" || action == "MONITOR") return kStatusSuccessful;
  if (action == "BLOCK") return kStatusBlocked;
  return kStatusFailed;
}

bool TVolera2Format::GetSiteDetails(THit& hit) {
  const uint8_t protocol = hit.Protocol();
  if (protocol != kProtocolHTTP && protocol != kProtocolHTTPS && protocol != kProtocolGopher) {
    return TIndexFormat::GetSiteDetails(hit);
  }
  hit.ApplyURL(GetResource());
  hit.SetDestinationAddress(ParseIP(hit.Destination()));
  std::string_view site = Field(8);
  while (!site.empty() && (site.front() == '(' || site.front() == ')')) site.remove_prefix(1);
  while (!site.empty() && (site.back() == '(' || site.back() == ')')) site.remove_suffix(1);
  hit.SetDestination(site);
  hit.SetDestinationPort(static_cast<uint16_t>(GetSitePort()));
  return true;
}

// --- ZENworks rogue processes ----------------------------------------------

TNovellRogueProcessFormat::TNovellRogueProcessFormat() {
  using A = TIndexAttribute;
  SetSeparator(",");
  SetIndex(A::StatusCode, 1);
  SetIndex(A::Date, 2);
  SetIndex(A::Time, 2);
  SetIndex(A::User, 3);
  SetIndex(A::UserIP, 5);
  SetIndex(A::Agent, 6);
  SetIndex(A::Site, 11);
}

void TNovellRogueProcessFormat::Split(std::string_view line) {
  const char separator = Separator().empty() ? ',' : Separator().front();
  SetFieldCount(SplitQuotedFields(line, separator, GetFields(), true));
}

bool TNovellRogueProcessFormat::IsHeaderLine(std::string_view line, int32_t /*line_number*/) {
  constexpr int kHeaderFields = 17;
  SetFieldCount(0);
  Split(line);
  return FieldCount() == kHeaderFields;
}

std::string_view TNovellRogueProcessFormat::DateText() { return Field(2); }

TDateTime TNovellRogueProcessFormat::GetDateTime() { return DateToDateTime(Field(2)); }
