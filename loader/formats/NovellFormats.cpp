#include "loader/formats/NovellFormats.h"

#include <cstdint>
#include <string>

#include "foundation/streams/AdvTextAdapters.h"
#include "loader/LoaderSupport.h"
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
