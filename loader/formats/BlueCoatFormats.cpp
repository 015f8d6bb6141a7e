/*
 * Adapts general log parsers to several proxy layouts. SGOS takes its columns from header lines,
 * cuts them with BlueCoatSplitColumns and shares the bracketed date reader with Extreme; WebSense,
 * Extreme and Squid fix their columns in constructors. WebSense also replaces ParseLine, which
 * stores the site in resource_ before the protocol and addresses are worked out, because
 * GetResource returns that view. The resource and the SGOS fields point into the current line and
 * must not outlive it.
 */
#include "loader/formats/BlueCoatFormats.h"

#include <cmath>
#include <span>

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "loader/formats/CommonLogTokenizer.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

using A = TIndexAttribute;

// Columns at `separator`, runs of it one separator. A column opened by a
// double quote runs to the next quote not doubled (what follows it up to
// the separator is passed over); one opened by "[" runs to "]", kept from
// the "[" up to its first blank (a written zone dropped). Blank-separated
// lines find their blanks and quotes from one marking pass.
int BlueCoatSplitColumns(std::string_view line, char separator,
                         std::span<std::string_view> fields) {
  constexpr std::size_t npos = std::string_view::npos;
  constexpr unsigned kBlank = TCommonLogStops::kBlank;
  constexpr unsigned kQuote = TCommonLogStops::kQuote;
  const std::size_t size = line.size();
  // Another separator hands over an empty view, as the marks cover blanks and quotes; the two
  // finders below then scan the characters themselves.
  const TCommonLogStops stops(separator == ' ' ? line : std::string_view());
  const bool marked = separator == ' ' && stops.Marked();
  const auto next_separator = [&](std::size_t from) {
    // An unclosed quote sets close to the line's size, and the caller then asks from one past it;
    // this test keeps that in range.
    if (from >= size) return size;
    if (marked) return stops.Find<kBlank>(from);
    while (from < size && line[from] != separator) ++from;
    return from;
  };
  const auto next_quote = [&](std::size_t from) {
    if (from >= size) return size;
    if (marked) return stops.Find<kQuote>(from);
    const std::size_t quote = line.find('"', from);
    return quote == npos ? size : quote;
  };
  const int capacity = static_cast<int>(fields.size());
  int count = 0;
  std::size_t at = 0;
  // When the slots are full the rest of the line is dropped.
  while (at < size && count < capacity) {
    const char c = line[at];
    if (c == separator) {
      ++at;
    } else if (c == '"') {
      // A doubled quote does not end the column. In "a ""b"" c" the search passes both pairs and
      // stops at the last quote; the field is a view, so the pairs stay doubled in it. Without a
      // closing quote the column runs to the end of the line.
      std::size_t close = next_quote(at + 1);
      while (close + 1 < size && line[close + 1] == '"') close = next_quote(close + 2);
      fields[count++] = line.substr(at + 1, close - at - 1);
      at = next_separator(close + 1);
    } else if (const std::size_t bracket = c == '[' ? line.find(']', at) : npos; bracket != npos) {
      const std::string_view inside = line.substr(at, bracket - at);
      // "[05/Jan/2026:10:00:01 +0000]" is kept as "[05/Jan/2026:10:00:01"; with no blank inside,
      // find gives npos and the whole text stays.
      fields[count++] = inside.substr(0, inside.find(' '));
      at = next_separator(bracket + 1);
    } else {
      const std::size_t end = next_separator(at + 1);
      fields[count++] = line.substr(at, end - at);
      at = end;
    }
  }
  return count;
}

// "[date:time" (brackets dropped at both ends) as ParseDate plus ParseTime.
template <class TFormat>
TDateTime BlueCoatBracketDateTime(TFormat& format, std::string_view text) {
  text = TrimChars(text, TCharSet("[]"));
  // The first colon parts the date from the time: "05/Jan/2026:10:00:01" gives "05/Jan/2026" and
  // "10:00:01". Without one the text is a date alone.
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return format.ParseDate(text);
  const TDateTime date = format.ParseDate(text.substr(0, colon));
  const TDateTime time = format.ParseTime(text.substr(colon + 1));
  // Whole days come from the date and the fraction from the time, so neither parse can shift the
  // other's part.
  return std::trunc(date) + (time - std::trunc(time));
}

}  // namespace

// --- WebSense integration --------------------------------------------------------

TBlueCoatWebSenseFormat::TBlueCoatWebSenseFormat() {
  SetSeparator(",");
  SetEmptyValue("");
  SetKeepEmpty(true);
  SetIndex(A::Date, 2);
  SetIndex(A::Duration, 3);
  SetIndex(A::UserIP, 4);
  SetIndex(A::SiteIP, 5);
  // Column 6 serves both as the site and as the resource.
  SetIndex(A::Site, 6);
  SetIndex(A::Resource, 6);
  SetIndex(A::User, 12);
}

// More than 7 fields means that column 6, which ParseLine depends on, is present.
bool TBlueCoatWebSenseFormat::IsValid() { return FieldCount() > 7; }

std::string_view TBlueCoatWebSenseFormat::GetResource() { return resource_; }

TDateTime TBlueCoatWebSenseFormat::GetDateTime() {
  return AdjustDateTime(UnixTimeToDateTime(GetField(A::Date)));
}

bool TBlueCoatWebSenseFormat::GetUserDetails(THit& hit) {
  // The user is column 12, so a shorter line has none to give and the source is not set here.
  if (FieldCount() > 12) hit.SetSource(GetUser());
  hit.SetSourceAddress(GetUserIP());
  return true;
}

bool TBlueCoatWebSenseFormat::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  if (!IsValid()) return false;
  hit.Clear();
  hit.SetProtocol(kProtocolUnknown);

  std::string_view port_text = "0";
  resource_ = GetField(A::Resource);
  if (BeginsWithText(resource_, "tcp://")) {
    resource_.remove_prefix(6);
    const std::size_t colon = resource_.find(':');
    const std::size_t slash = resource_.find('/');
    if (colon != std::string_view::npos && slash != std::string_view::npos && slash >= colon) {
      port_text = TrimChars(resource_.substr(colon + 1), TCharSet("/"));
    }
  }
  const int port = ParseIntDef(port_text, 0);
  int protocol = kProtocolUnknown;
  if (port_text != "0") protocol = PortToProtocol(port);
  // GetProtocol is the fallback when there is no port or the port maps to no known protocol.
  if (protocol == kProtocolUnknown) protocol = GetProtocol();
  hit.SetProtocol(static_cast<uint8_t>(protocol));

  // The addresses are worked out first, and when that fails the protocol is not put to
  // AcceptProtocol.
  const bool accepted = GetAddresses(hit) && AcceptProtocol(hit.Protocol());
  hit.SetDestinationPort(static_cast<uint16_t>(port));
  if (!accepted) return false;
  FixUpSide(hit, true);
  FixUpSide(hit, false);
  hit.SetDateTime(GetDateTime());
  RequireDate(hit);
  hit.SetStatus(static_cast<uint8_t>(GetStatus()));
  hit.SetDuration(GetDuration());
  // This must follow the general status, which would otherwise overwrite the failure.
  if (EqualsText(Field(FieldCount() - 1), "Error")) hit.SetStatus(kStatusFailed);
  return true;
}

// --- SGOS --------------------------------------------------------------------------

TBlueCoat2Format::TBlueCoat2Format() {
  SetSeparator(" ");
  SetEmptyValue("-");
}

bool TBlueCoat2Format::Recognise(std::string_view head) {
  return head.starts_with('#') || BeginsWithText(head, "Access Log Tail");
}

void TBlueCoat2Format::Split(std::string_view line) {
  int count = BlueCoatSplitColumns(line, ' ', GetFields());
  // A single column means that blanks did not divide the line; the second pass writes over the
  // first one's slot.
  if (count == 1) count = BlueCoatSplitColumns(line, '\t', GetFields());
  SetFieldCount(count);
}

bool TBlueCoat2Format::ParseHeader(std::string_view line) {
  // The base's answer is dropped and true returned, so an unknown header line still counts as
  // handled.
  TCommonFormat::ParseHeader(line);
  return true;
}

void TBlueCoat2Format::GetHeaderNames(THeaderNames& names) {
  names = {"date",       "time",       "cs-username", "c-ip",      "c-port",   "cs-host",
           "s-ip",       "s-port",     "cs-uri-stem", "",          "sc-bytes", "cs-bytes",
           "time-taken", "sc-status",  "s-action",    "",          "cs-method", "sc-filter-category",
           "cs(User-Agent)", "cs(Referer)", "sc-status", "cs-method"};
}

void TBlueCoat2Format::MapFields(const THeaderNames& names) {
  // The base maps first so that the names below can override it. The fields at this point are the
  // header line's column names, which is why they are compared as text.
  TCommonFormat::MapFields(names);
  static constexpr struct {
    A attribute;
    std::string_view name;
  } kSgosNames[] = {{A::User, "cs-user"},         {A::Resource, "cs-uri"},
                    {A::Profile, "cs-category"},  {A::Profile, "cs-categories"},
                    {A::Resource, "cs-uri-path"}, {A::Query, "cs-uri-query"},
                    {A::Protocol, "cs-uri-scheme"}, {A::Date, "localtime"},
                    // The site's own port ("s-port" is the proxy's): a
                    // CONNECT to port 443 is Secure Web by it.
                    {A::SitePort, "cs-uri-port"}};
  for (const auto& extra : kSgosNames) {
    // Walking down from the right finds the last column of a name, among the first 101 at most.
    // Table order settles rivals: with both "cs-uri" and "cs-uri-path" present, Resource ends at
    // "cs-uri-path".
    for (int field = std::min(FieldCount(), 101) - 1; field >= 0; --field) {
      if (EqualsText(Field(field), extra.name)) {
        SetIndex(extra.attribute, field);
        break;
      }
    }
  }
  // Needed after the last SetIndex, since a column mapped here may lie further right than those
  // the base mapped.
  ComputeHighestIndex();
}

TDateTime TBlueCoat2Format::GetDateTime() {
  // A time of "-" is the empty value, so the date column may be a "localtime" that carries both
  // parts.
  if (GetField(A::Time) != "-") return TCommonFormat::GetDateTime();
  const std::string_view date = GetField(A::Date);
  if (date.starts_with('[')) return BlueCoatBracketDateTime(*this, date);
  return ParseDate(date);
}

bool TBlueCoat2Format::GetUserDetails(THit& hit) {
  const bool found = TCommonFormat::GetUserDetails(hit);
  // The base has to fill the source first, as this replaces its "-" with the address text.
  if (hit.Source() == "-") hit.SetSource(GetField(A::UserIP));
  return found;
}

bool TBlueCoat2Format::GetSiteDetails(THit& hit) {
  const bool found = TCommonFormat::GetSiteDetails(hit);
  // The query column is written with its "?", and "-" for none.
  std::string_view query = GetField(A::Query);
  if (query.starts_with('?')) query.remove_prefix(1);
  if (IsPresent(query)) {
    hit.SetQuery(query);
  } else if (hit.Query() == EmptyValue()) {
    hit.SetQuery({});
  }
  // The site's name is consulted last, so it does not override a protocol already found.
  if (hit.Protocol() == kProtocolUnknown) {
    hit.SetProtocol(static_cast<uint8_t>(ProtocolFromText(GetField(A::Site))));
  }
  return found;
}

int TBlueCoat2Format::GetStatus() {
  // The test finds DENIED anywhere in the action, so "TCP_DENIED" is Blocked; the case must match.
  return GetField(A::Cached).find("DENIED") != std::string_view::npos ? kStatusBlocked
                                                                      : kStatusSuccessful;
}

// --- Extreme -----------------------------------------------------------------------

TBlueCoatICantBelieveItsAnotherBlueCoatFormatFormat::
    TBlueCoatICantBelieveItsAnotherBlueCoatFormatFormat() {
  SetSeparator(" ");
  SetEmptyValue("-");
  // The bracketed date holds a blank, so its zone takes field 4, the site is field 5 and the code
  // field 6.
  SetIndex(A::UserIP, 0);
  SetIndex(A::User, 2);
  SetIndex(A::Status, 6);  // by the code: a 404 is no success
  SetIndex(A::StatusCode, 6);
  SetIndex(A::SourceSize, 7);
}

bool TBlueCoatICantBelieveItsAnotherBlueCoatFormatFormat::Recognise(std::string_view head) {
  const std::size_t at = head.find("HTTP/");
  return at != std::string_view::npos && at < 16;
}

bool TBlueCoatICantBelieveItsAnotherBlueCoatFormatFormat::GetSiteDetails(THit& hit) {
  hit.SetDestination(Field(5));
  // The same field is tried as an address, since the site may be written as a name or in dotted
  // form.
  hit.SetDestinationAddress(ParseIP(Field(5)));
  return true;
}

std::string_view TBlueCoatICantBelieveItsAnotherBlueCoatFormatFormat::DateText() {
  return Field(3);
}

TDateTime TBlueCoatICantBelieveItsAnotherBlueCoatFormatFormat::GetDateTime() {
  return BlueCoatBracketDateTime(*this, Field(3));
}

int TBlueCoatICantBelieveItsAnotherBlueCoatFormatFormat::GetProtocol() { return kProtocolHTTP; }

// --- Squid layout ------------------------------------------------------------------

TBlueCoatSquidFormat::TBlueCoatSquidFormat() {
  SetKeepEmpty(false);
  // The user stands before the date in this layout, so the columns are set anew over the base's.
  // Column 4 holds action and code together and serves both status attributes; column 5 is
  // likewise used twice.
  SetIndex(A::Date, 2);
  SetIndex(A::UserIP, 3);
  SetIndex(A::Status, 4);
  SetIndex(A::StatusCode, 4);
  SetIndex(A::SourceSize, 9);
  SetIndex(A::Action, 5);
  SetIndex(A::HTTPMethod, 5);
  SetIndex(A::Resource, 6);
  SetIndex(A::Site, 6);
  SetIndex(A::User, 1);
}

bool TBlueCoatSquidFormat::Recognise(std::string_view head) {
  return head.find("TCP_NC_MISS") != std::string_view::npos ||
         head.find("TCP_DENIED") != std::string_view::npos;
}

bool TBlueCoatSquidFormat::GetSiteDetails(THit& hit) {
  const int site = GetIndex(A::Site);
  if (site < 0 || Field(site) != "-") return TSquidNativeFormat::GetSiteDetails(hit);
  const std::string_view hierarchy = Field(site + 1);
  const std::size_t slash = hierarchy.find('/');
  hit.SetDestination(slash == std::string_view::npos ? std::string_view() : hierarchy.substr(slash + 1));
  return true;
}

bool TBlueCoatEShieldFormat::Recognise(std::string_view head) {
  constexpr int kMoreThan = 10;
  int separators = 0;
  for (std::size_t at = head.find(", "); at != std::string_view::npos;
       at = head.find(", ", at + 2)) {
    // The eleventh separator settles it, so a head needs at least 12 columns: 11 columns hold 10
    // separators and are refused.
    if (++separators > kMoreThan) return true;
  }
  return false;
}
