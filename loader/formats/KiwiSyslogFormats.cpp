/*
 * Turns name=value messages into hits by looking up each value through its position in a name
 * table. IsValid tests for a time value, and the getters then read their own fields. The user and
 * site getters pass field positions to shared helpers, so a derived format with another table can
 * reuse the helpers with its own positions.
 */
#include "loader/formats/KiwiSyslogFormats.h"

#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

// The order must match the field constants in the header: "src" stands third because kSourceField
// is 2. Moving a name makes the getters read another value.
constexpr std::string_view kKiwiNames[] = {"time",   "usr",   "src", "dstname", "dst",  "arg",
                                           "result", "proto", "op",  "rcvd",    "sent", "duration"};

struct TKiwiProtocolWord {
  std::string_view word;
  int protocol;
};

// Tested in this order; the first match wins.
constexpr TKiwiProtocolWord kKiwiProtocolWords[] = {
    {"http", kProtocolHTTP},        {"tcp/http", kProtocolHTTP}, {"smtp", kProtocolSMTP},
    {"pop3", kProtocolSMTP},        {"tcp/pop3", kProtocolSMTP}, {"tcp/smtp", kProtocolSMTP},
    {"http-ftp", kProtocolFTP},     {"tcp/ftp", kProtocolFTP},   {"telnet", kProtocolTelnet},
    {"http-https", kProtocolHTTPS}, {"tcp/443", kProtocolHTTPS}, {"udp/dns", kProtocolDNS},
    {"dns", kProtocolDNS},
};

}  // namespace

TKiwiSyslogFormat::TKiwiSyslogFormat() {
  SetSeparator("\t");
  SetKeepEmpty(true);
  // A virtual call made in a constructor runs this class's version, even while a derived format is
  // being built, so a derived format has to install its own table itself.
  InitNameTable();
}

void TKiwiSyslogFormat::InitNameTable() { SetNameTable(kKiwiNames); }

bool TKiwiSyslogFormat::IsValid() { return IsPresent(Field(kTimeField)); }

std::string_view TKiwiSyslogFormat::ReadAddress(std::string_view value, uint32_t& address,
                                                uint16_t& port) {
  std::string_view host;
  std::string_view port_text;
  SplitHostAndPort(value, ':', host, port_text);
  address = ParseIP(host);
  port = static_cast<uint16_t>(ParseInt(port_text));
  return host;
}

void TKiwiSyslogFormat::ReadUserSide(THit& hit, int user_field, int source_field) {
  uint32_t address = 0;
  uint16_t port = 0;
  const std::string_view host = ReadAddress(Field(source_field), address, port);
  const std::string_view user = Field(user_field);
  hit.SetSource(user.empty() ? host : user);
  hit.SetSourceAddress(address);
  hit.SetSourcePort(port);
}

void TKiwiSyslogFormat::ReadSiteSide(THit& hit, int url_field, int site_field,
                                     int destination_field) {
  // The URL is applied before the site, address and port are set, so the values set below have the
  // last word.
  hit.ApplyURL(Field(url_field));
  uint32_t address = 0;
  uint16_t port = 0;
  ReadAddress(Field(destination_field), address, port);
  hit.SetDestination(Field(site_field));
  hit.SetDestinationAddress(address);
  hit.SetDestinationPort(port);
}

bool TKiwiSyslogFormat::GetUserDetails(THit& hit) {
  ReadUserSide(hit, kUserField, kSourceField);
  return true;
}

bool TKiwiSyslogFormat::GetSiteDetails(THit& hit) {
  ReadSiteSide(hit, kURLField, kSiteField, kDestField);
  return true;
}

TDateTime TKiwiSyslogFormat::GetDateTime() { return DateToDateTime(Field(kTimeField)); }

int TKiwiSyslogFormat::GetStatus() { return StatusFromCode(Field(kResultField)); }

int TKiwiSyslogFormat::GetProtocol() { return ProtocolFromWord(Field(kProtocolField)); }

uint32_t TKiwiSyslogFormat::GetSourceSize() {
  return static_cast<uint32_t>(ParseIntDef(Field(kReceivedField), 0));
}

uint32_t TKiwiSyslogFormat::GetDestinationSize() {
  return static_cast<uint32_t>(ParseIntDef(Field(kSentField), 0));
}

uint32_t TKiwiSyslogFormat::GetDuration() {
  return SecondsAsMilliseconds(Field(kDurationField));
}

// Reads the same field as GetStatus, here as a plain number; 0 stands for a value that does not
// read.
int TKiwiSyslogFormat::GetStatusCode() { return ParseIntDef(Field(kResultField), 0); }

std::string_view TKiwiSyslogFormat::GetHTTPMethod() { return Field(kMethodField); }

int TKiwiSyslogFormat::ProtocolFromWord(std::string_view word) {
  for (const TKiwiProtocolWord& entry : kKiwiProtocolWords) {
    // The whole word is compared, not a part of it, so "tcp/http" needs its own entry beside
    // "http".
    if (EqualsText(word, entry.word)) return entry.protocol;
  }
  return kProtocolUnknown;
}
