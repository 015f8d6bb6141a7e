/*
 * Turns lines of name=value pairs into fields at fixed places and fills a hit from them. Split has
 * to run first for each line: the getters read the fields it placed and, for mail, also the stamp
 * and the direction it kept. Each enum below runs parallel to a name table, so one number is both
 * a name's place and its field. The fields and the stamp are views, so the line's text must
 * outlive the calls that read them.
 */
#include "loader/formats/SophosFormats.h"

#include <array>
#include <charconv>
#include <cmath>

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "loader/NamePlaces.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// The order must match kSophosWebNames: a name inserted in one alone would make every later getter
// read its neighbour's value.
enum TSophosWebField : int {
  kSophosTime,
  kSophosUser,
  kSophosRequest,
  kSophosStatus,
  kSophosIn,
  kSophosOut,
  kSophosDuration,
  kSophosReferer,
  kSophosCategory,
  kSophosMethod,
  kSophosAgent,
};
constexpr std::array<std::string_view, 11> kSophosWebNames = {
    "t", "u", "req", "s", "in", "out", "T", "ref", "cat", "meth", "ua"};

// Mail needs its own table because the same name differs in meaning: "t" is the recipient here but
// the time in the web layout.
enum TSophosMailField : int { kSophosFrom, kSophosTo, kSophosTaken, kSophosSize };
constexpr std::array<std::string_view, 4> kSophosMailNames = {"f", "t", "tm", "Size"};
// Both layouts leave 11 fields, as many as the web layout names.
constexpr int kSophosFieldCount = 11;

// Built on the first call and then shared, so the names are not indexed again for each line.
const TNamePlaces& SophosWebPlaces() {
  static const TNamePlaces places(kSophosWebNames);
  return places;
}

const TNamePlaces& SophosMailPlaces() {
  static const TNamePlaces places(kSophosMailNames);
  return places;
}

// An absent or unreadable number counts as 0, so a damaged size does not cost the line its hit.
uint32_t SophosNumber(TTextFormat& format, std::string_view text) {
  return static_cast<uint32_t>(format.ParseIntDef(text, 0));
}

}  // namespace

// --- Sophos Web Security Appliance --------------------------------------------------

void TSophosWebFormat::Split(std::string_view line) {
  SplitNamedValues(line, GetFields().first(kSophosFieldCount), false, SophosWebPlaces());
  SetFieldCount(kSophosFieldCount);
}

bool TSophosWebFormat::GetAddresses(THit& hit) {
  hit.SetSource(Field(kSophosUser));
  // The layout has no addresses or ports; the zeros replace whatever the hit held from the line
  // before.
  hit.SetSourceAddress(0);
  hit.SetSourcePort(0);
  hit.SetDestinationAddress(0);
  hit.SetDestinationPort(0);
  // "GET http://host/path HTTP/1.1": the second token is the URL.
  std::string_view request = Field(kSophosRequest);
  NextToken(request, ' ');
  const std::string_view url = NextToken(request, ' ');
  hit.ApplyURL(url);
  int protocol = ProtocolFromText(url);
  if (protocol == kProtocolUnknown) protocol = kProtocolHTTP;
  hit.SetProtocol(static_cast<uint8_t>(protocol));
  return true;
}

int TSophosWebFormat::GetStatus() { return StatusFromCode(Field(kSophosStatus)); }

TDateTime TSophosWebFormat::GetDateTime() { return UnixDateTextToDateTime(Field(kSophosTime)); }

std::string_view TSophosWebFormat::DateText() { return Field(kSophosTime); }

int TSophosWebFormat::GetProtocol() { return kProtocolHTTP; }

std::string_view TSophosWebFormat::GetProfile() { return Field(kSophosCategory); }

std::string_view TSophosWebFormat::GetAgent() { return Field(kSophosAgent); }

std::string_view TSophosWebFormat::GetReferer() { return Field(kSophosReferer); }

uint32_t TSophosWebFormat::GetSourceSize() { return SophosNumber(*this, Field(kSophosIn)); }

uint32_t TSophosWebFormat::GetDestinationSize() { return SophosNumber(*this, Field(kSophosOut)); }

uint32_t TSophosWebFormat::GetDuration() {
  // Whole division drops the remainder: T=1500 gives 1 and T=999 gives 0.
  return SophosNumber(*this, Field(kSophosDuration)) / 1000;
}

int TSophosWebFormat::GetStatusCode() { return ParseIntDef(Field(kSophosStatus), 0); }

std::string_view TSophosWebFormat::GetHTTPMethod() {
  const std::string_view method = Field(kSophosMethod);
  // Without a "meth" pair the base class decides the method.
  return method.empty() ? inherited::GetHTTPMethod() : method;
}

// --- Sophos Email Security Appliance ------------------------------------------------

bool TSophosEmailFormat::Recognise(std::string_view head) {
  return StringContains(head, " inbound ") || StringContains(head, " outbound ");
}

void TSophosEmailFormat::Split(std::string_view line) {
  // Read from the whole line before it is cut up. A line with neither word counts as outbound.
  inbound_ = StringContains(line, " inbound ");
  std::string_view rest = line;
  // Takes the stamp off the front of rest, so only what follows it is searched for pairs.
  stamp_ = NextToken(rest, ' ');
  SplitNamedValues(rest, GetFields().first(kSophosMailNames.size()), false, SophosMailPlaces());
  // Fields 4 to 10 have no name in the mail layout; left alone they could still show text of an
  // earlier line.
  for (int field = static_cast<int>(kSophosMailNames.size()); field < kSophosFieldCount; ++field) {
    GetFields()[field] = {};
  }
  SetFieldCount(kSophosFieldCount);
}

bool TSophosEmailFormat::GetAddresses(THit& hit) {
  static const TCharSet kSophosAngles("<>");
  hit.SetSource(TrimChars(Field(kSophosFrom), kSophosAngles));
  hit.SetDestination(TrimChars(Field(kSophosTo), kSophosAngles));
  // Nothing of the previous line's hit stays.
  hit.SetResource({});
  hit.SetQuery({});
  hit.SetSourceAddress(0);
  hit.SetSourcePort(0);
  hit.SetDestinationAddress(0);
  hit.SetDestinationPort(0);
  return true;
}

TDateTime TSophosEmailFormat::GetDateTime() {
  // "2026-01-05T10:00:01": the date, then the time after the "T".
  const std::size_t length = std::min(stamp_.size(), sizeof date_text_);
  // The member buffer gives a writable copy, cut at 32 characters. No NUL is added, so the view
  // below carries the length.
  stamp_.copy(date_text_, length);
  const std::string_view text(date_text_, length);
  // text looks into date_text_, so changing the buffer also changes what the parser reads.
  if (const std::size_t t = text.find('T'); t != std::string_view::npos) date_text_[t] = ' ';
  TDateTime value = 0;
  // The failure is given the stamp as logged, not the copy with its "T" replaced.
  if (!TryDateTextToDateTime(text, "yyyy-mm-dd", value)) FailDate(stamp_);
  return value;
}

int TSophosEmailFormat::GetProtocol() { return kProtocolSMTP; }

uint32_t TSophosEmailFormat::MessageSize() { return SophosNumber(*this, Field(kSophosSize)); }

// One size serves one direction: an inbound Size=5300 gives 5300 here and 0 as the destination
// size.
uint32_t TSophosEmailFormat::GetSourceSize() { return inbound_ ? MessageSize() : 0; }

uint32_t TSophosEmailFormat::GetDestinationSize() { return inbound_ ? 0 : MessageSize(); }

uint32_t TSophosEmailFormat::GetDuration() {
  const std::string_view text = Field(kSophosTaken);
  // A missing "tm" is no error; without this test the conversion below would reject the empty
  // text.
  if (text.empty()) return 0;
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The end test refuses trailing text such as "1.25s". The finite test is needed because
  // from_chars accepts "nan", which compares false with both limits.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) ||
      seconds < 0 || seconds > 4.0e6) {
    Fail("'" + std::string(text) + "' is not a valid floating point value");
  }
  return static_cast<uint32_t>(std::lround(seconds * 1000));
}
