/*
 * Reads Squid-like lines through a map from attributes to field numbers. Constructors set the map,
 * Split fills the fields, and the getters then ask by attribute, so layouts that differ only in
 * numbering share the same code. The rules for date, status and size sit in the common base class,
 * while derived formats replace the map and, where needed, the splitting or the user and site
 * rules. The common-log format at the end stands apart: it builds on the Netscape reader.
 */
#include "loader/formats/SquidFormats.h"

#include <initializer_list>

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

using A = TIndexAttribute;

// Plain comparison, free of the locale and valid for negative char values, which isdigit is not.
bool IsSquidDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsNoCase(std::string_view a, std::string_view b) { return EqualsText(a, b); }

struct TMapped {
  A attribute;
  int32_t field;
};

// One field may serve several attributes, as an action/code field does for Status and StatusCode.
void MapFields(TIndexFormat& format, std::initializer_list<TMapped> map) {
  for (const TMapped& mapped : map) format.SetIndex(mapped.attribute, mapped.field);
}

// The native map, every field number moved by `offset`.
void SetNativeIndices(TIndexFormat& format, int32_t offset) {
  // With offset 5 the date moves from field 0 to 5 and the user from 7 to 12. The derived format
  // calls this after its base constructor has set offset 0, so each entry is overwritten.
  MapFields(format, {{A::Date, 0 + offset},
                     {A::Duration, 1 + offset},
                     {A::UserIP, 2 + offset},
                     {A::Status, 3 + offset},
                     {A::StatusCode, 3 + offset},
                     {A::SourceSize, 4 + offset},
                     {A::Action, 5 + offset},
                     {A::HTTPMethod, 5 + offset},
                     {A::Resource, 6 + offset},
                     {A::Site, 6 + offset},
                     {A::User, 7 + offset}});
}

}  // namespace

// --- TSquidFormat ----------------------------------------------------------------

TSquidFormat::TSquidFormat() {
  SetSeparator(" ");
  SetEmptyValue("-");
  // Squid pads the elapsed time with blanks; kept empty fields would shift the numbers of all that
  // follow.
  SetKeepEmpty(false);
}

bool TSquidFormat::GetSizes(THit& hit) {
  // Both sides are cleared first because only one is set below: a POST of 1200 gives 1200 out and
  // 0 in.
  hit.SetBytesIn(0);
  hit.SetBytesOut(0);
  const auto size = static_cast<uint32_t>(ParseIntDef(GetField(A::SourceSize), 0));
  const std::string_view method = GetField(A::Action);
  if (EqualsNoCase(method, "POST") || EqualsNoCase(method, "PUT")) {
    hit.SetBytesOut(size);
  } else {
    hit.SetBytesIn(size);
  }
  return true;
}

int TSquidFormat::StatusFromCode(std::string_view text) {
  // The digits read as they are met; a run too long for an integer is read
  // the general way.
  int32_t code = 0;
  int digits = 0;
  for (const char c : text) {
    if (!IsSquidDigit(c)) continue;
    // Nine digits, at most 999999999, fit an int32_t. The tenth stops the loop with digits at 10,
    // which selects the general way below.
    if (++digits > 9) break;
    code = code * 10 + (c - '0');
  }
  // A text without a digit is judged as a 200 answer.
  if (digits == 0) return StatusOfCode(200);
  if (digits <= 9) return StatusOfCode(code);
  digits_.clear();
  for (const char c : text) {
    if (IsSquidDigit(c)) digits_ += c;
  }
  // The qualified name calls the base rule; an unqualified call would come back to this override
  // without end.
  return TCustomFormat::StatusFromCode(digits_);
}

TDateTime TSquidFormat::GetDateTime() {
  const std::string_view text = GetField(A::Date);
  // The usual "seconds.fraction" of at most 15 digits is an exact integer
  // over an exact power of ten, so one division rounds it as the general
  // conversion does; anything else takes the general conversion.
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  uint64_t mantissa = 0;
  int digits = 0;
  int decimals = -1;  // -1: no point yet
  bool plain = !text.empty();
  // "1767607201.123" gives mantissa 1767607201123 and decimals 3, then 1767607201.123 seconds
  // after the division by 1000. A sixteenth digit, a second point or a sign ends the short way.
  for (const char c : text) {
    if (IsSquidDigit(c) && digits < 15) {
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      ++digits;
      if (decimals >= 0) ++decimals;
    } else if (c == '.' && decimals < 0) {
      decimals = 0;
    } else {
      plain = false;
      break;
    }
  }
  // A text ending in its point, such as "123.", has decimals 0 and also goes the general way.
  if (!plain || digits == 0 || decimals == 0) {
    return AdjustDateTime(UnixTimeToDateTime(text));
  }
  const double seconds = static_cast<double>(mantissa) / kPowersOfTen[decimals < 0 ? 0 : decimals];
  const double days = seconds / 86400;
  // Seconds become days, counted from the Unix epoch's day number. More than 2.9e6 days is
  // replaced by 0 before the loader's adjustment.
  return AdjustDateTime(days > 2.9e6 ? 0 : days + kUnixEpochDay);
}

int TSquidFormat::GetStatusCode() {
  std::string_view text = GetField(A::Status);
  std::size_t first = 0;
  while (first < text.size() && !IsSquidDigit(text[first])) ++first;
  // In a text without digits, first equals the size; substr then gives an empty view, which reads
  // as 0.
  return ParseIntDef(text.substr(first), 0);
}

// --- TSquidNativeFormat ----------------------------------------------------------

TSquidNativeFormat::TSquidNativeFormat() { SetNativeIndices(*this, 0); }

bool TSquidNativeFormat::GetUserDetails(THit& hit) {
  const std::string_view user = GetField(A::User);
  const std::string_view address = GetField(A::UserIP);
  hit.SetSource(user);
  // Compared with the configured empty value, so an absent address falls back to the ident, which
  // may itself be an address.
  hit.SetSourceAddress(ParseIP(address == EmptyValue() ? user : address));
  // Replaces the source set above. The literal "-" is tested too, so the rule holds if the empty
  // value is set to something else.
  if (user == EmptyValue() || user == "-" || user == ".") hit.SetSource(address);
  hit.SetSourcePort(static_cast<uint16_t>(GetUserPort()));
  return true;
}

bool TSquidNativeFormat::GetSiteDetails(THit& hit) {
  const std::string_view site = GetSite();
  // The port ends the host: it stands before the third "/" (after the
  // scheme's two), or at the end of a URL without a path.
  std::size_t at = 0;
  int slashes = 0;
  while (at < site.size() && slashes < 3) {
    if (site[at++] == '/') ++slashes;
  }
  if (slashes == 3) --at;
  std::size_t digits = at;
  while (digits > 0 && IsSquidDigit(site[digits - 1])) --digits;
  int port = 0;
  if (digits < at && digits > 0 && site[digits - 1] == ':') {
    port = ParseIntDef(site.substr(digits, at - digits), 0);
  }
  hit.SetDestinationPort(static_cast<uint16_t>(port));
  const int protocol = PortToProtocol(port);
  // An unknown port leaves the hit's protocol as it was.
  if (protocol != kProtocolUnknown) hit.SetProtocol(static_cast<uint8_t>(protocol));
  hit.ApplyURL(site);
  // Has to follow ApplyURL, which fills the destination, and precede the address, which is parsed
  // from the final destination.
  if (!IsPresent(hit.Destination())) hit.SetDestination(site);
  hit.SetDestinationAddress(ParseIP(hit.Destination()));
  return true;
}

// --- TSquidNativeSkip5FieldsFormat -----------------------------------------------

TSquidNativeSkip5FieldsFormat::TSquidNativeSkip5FieldsFormat() { SetNativeIndices(*this, 5); }

void TSquidNativeSkip5FieldsFormat::Split(std::string_view line) {
  SetFieldCount(SplitFields(line, ' ', GetFields(), false));
}

bool TSquidNativeSkip5FieldsFormat::IsValid() { return true; }

// --- TSquidN2H2Format ------------------------------------------------------------

TSquidN2H2Format::TSquidN2H2Format() {
  // The "pid=" tag takes field 0, so each number is one above the native map's.
  MapFields(*this, {{A::Date, 1},
                    {A::Duration, 2},
                    {A::UserIP, 3},
                    {A::Status, 4},
                    {A::StatusCode, 4},
                    {A::SourceSize, 5},
                    {A::Action, 6},
                    {A::HTTPMethod, 6},
                    {A::Resource, 7},
                    {A::User, 8}});
}

bool TSquidN2H2Format::Recognise(std::string_view head) {
  return head.size() >= 4 && StringCompareInsensitiveLength(head, "pid=", 4) == 0;
}

// --- TCacheXpressFormat ----------------------------------------------------------

TCacheXpressFormat::TCacheXpressFormat() {
  // Field 3 is the action and field 4 the code, since Split parts them; from the code on, numbers
  // are one above the native map's.
  MapFields(*this, {{A::Date, 0},
                    {A::Duration, 1},
                    {A::UserIP, 2},
                    {A::Status, 4},
                    {A::StatusCode, 4},
                    {A::SourceSize, 5},
                    {A::Action, 6},
                    {A::HTTPMethod, 6},
                    {A::Resource, 7},
                    {A::Site, 7},
                    {A::Protocol, 7},
                    {A::User, 8}});
}

void TCacheXpressFormat::Split(std::string_view line) {
  const char separator = Separator().empty() ? '\0' : Separator().front();
  const bool keep_empty = KeepEmpty();
  // When blanks separate and empty fields are kept, each blank ends a field of its own and must
  // not be skipped.
  const bool skip_blanks = !(keep_empty && separator == ' ');
  std::span<std::string_view> fields = GetFields();
  int count = 0;
  std::size_t start = 0;
  std::size_t at = 0;
  // Ends the field at `end` and starts the next after it.
  const auto store = [&](std::size_t end) {
    // A dropped empty field does not raise count, so later fields keep their numbers.
    if ((end > start || keep_empty) && count < static_cast<int>(fields.size())) {
      fields[count++] = line.substr(start, end - start);
    }
    start = end + 1;
    if (skip_blanks) {
      while (start < line.size() && line[start] == ' ') ++start;
    }
    at = start;
  };
  while (at < line.size() && count < static_cast<int>(fields.size())) {
    const char c = line[at];
    // "TCP_HIT/200" is cut only while count is 3; storing "TCP_HIT" makes it 4, so slashes in the
    // URL stay.
    if (c == separator || (c == '/' && count == 3)) {
      store(at);
    } else {
      ++at;
    }
  }
  // The last field has no separator after it, so the loop never stored it.
  if (start < line.size() && count < static_cast<int>(fields.size())) {
    fields[count++] = line.substr(start);
  }
  SetFieldCount(count);
}

bool TCacheXpressFormat::GetSiteDetails(THit& hit) {
  hit.ApplyURL(GetResource());
  return true;
}

// --- TSquidAdditionalFormat ------------------------------------------------------

TSquidAdditionalFormat::TSquidAdditionalFormat() {
  // Attributes not listed keep what the base constructor set.
  MapFields(*this, {{A::User, 1}, {A::Status, 7}, {A::StatusCode, 7}, {A::SourceSize, 8}});
}

bool TSquidAdditionalFormat::Recognise(std::string_view head) {
  // The length 6 is needed because the literal starts with a NUL and would otherwise count as
  // empty.
  const std::size_t end = head.find_first_of(std::string_view("\0\b\t\n\r ", 6));
  const std::string_view token = head.substr(0, end);
  int dots = 0;
  for (const char c : token) dots += c == '.';
  return dots == 3;
}

std::string_view TSquidAdditionalFormat::GetUser() {
  if (Field(1) != "-") return Field(1);
  if (Field(2) != "-") return Field(2);
  return Field(0);
}
