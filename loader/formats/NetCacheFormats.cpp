/*
 * Reads four NetCache log layouts, each class mapping columns to index attributes and overriding
 * the getters whose columns need interpreting. The W3C-style class takes its map from the header
 * names through MapFields, which also sets the flag GetDateTime consults, so the header must be
 * mapped before its lines are read. The last two classes fix their maps in the constructor.
 * Bracketed dates of two classes go through NetCacheBracketDate, which tries a quick read at fixed
 * positions before the general conversion.
 */
#include "loader/formats/NetCacheFormats.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <span>

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

using A = TIndexAttribute;

bool NetCacheContains(std::string_view text, char c) {
  return text.find(c) != std::string_view::npos;
}

// A CONNECT (quotes around the method aside) whose target's port, after its
// first ":", begins "443".
bool NetCacheIsSecureConnect(std::string_view method, std::string_view target,
                             std::size_t method_letters) {
  method = TrimChars(method, TCharSet("\""));
  // `method_letters` acts as a switch: 0 asks for the exact word, any other value accepts a text
  // that begins with it, such as "CONNECT host:443 HTTP/1.0".
  const bool connect = method_letters == 0 ? EqualsText(method, "CONNECT")
                                           : BeginsWithText(method, "CONNECT");
  if (!connect) return false;
  const std::size_t colon = target.find(':');
  return colon != std::string_view::npos && target.substr(colon + 1).starts_with("443");
}

// Two digits at `at`, or -1.
int NetCacheTwoDigits(std::string_view text, std::size_t at) {
  if (at + 2 > text.size() || text[at] < '0' || text[at] > '9' || text[at + 1] < '0' ||
      text[at + 1] > '9') {
    return -1;
  }
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// The usual "dd/Mon/yyyy:hh:nn:ss" read at once; false for any other text,
// which the general conversion then reads (or refuses with its message).
bool NetCacheUsualDate(std::string_view text, TDateTime& value) {
  // The separators must stand at fixed places: "12/Mar/2003:10:30:00" passes, a one-digit day or
  // hour does not. Text after the twentieth character, such as a zone, is ignored.
  if (text.size() < 20 || text[2] != '/' || text[6] != '/' || text[11] != ':' ||
      text[14] != ':' || text[17] != ':') {
    return false;
  }
  const int day = NetCacheTwoDigits(text, 0);
  const int month = MonthAbbrevToNumber(text.substr(3, 3));
  const int century = NetCacheTwoDigits(text, 7);
  const int years = NetCacheTwoDigits(text, 9);
  const int hour = NetCacheTwoDigits(text, 12);
  const int minute = NetCacheTwoDigits(text, 15);
  const int second = NetCacheTwoDigits(text, 18);
  // A pair that is not two digits came back as -1, hence the tests below zero. Whether the day
  // exists in its month is left to TryEncodeDateParts.
  if (day < 0 || century < 0 || years < 0 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59) {
    return false;
  }
  if (!TryEncodeDateParts(century * 100 + years, month, day, value)) return false;
  // The time is a fraction of a day: 10:30:00 is 37800 seconds and adds 0.4375.
  value += (hour * 3600 + minute * 60 + second) / 86400.0;
  return true;
}

// "dd/mmm/yyyy:hh:nn:ss" (the time up to one of `time_ends`) as "date
// time" through the day-first layout, month names allowed; no offset.
TDateTime NetCacheBracketDate(std::string_view text, std::string_view time_ends,
                              std::string& buffer) {
  TDateTime usual = 0;
  if (NetCacheUsualDate(text, usual)) return usual;
  const std::size_t colon = text.find(':');
  // Without a colon the whole text is the date and the time stays empty. "12/Mar/2003:9:05:00
  // +0100", ended at a blank, becomes "12/Mar/2003 9:05:00".
  std::string_view date = text.substr(0, colon);
  std::string_view time;
  if (colon != std::string_view::npos) {
    time = text.substr(colon + 1);
    time = time.substr(0, time.find_first_of(time_ends));
  }
  buffer.assign(date);
  buffer += ' ';
  buffer += time;
  return StrToDateTimeAs(buffer, "DD/MM/YYYY HH:NN:SS");
}

}  // namespace

// --- Netscape layout ---------------------------------------------------------------

bool TNetCacheSpecialFormat::Recognise(std::string_view head) {
  return BeginsWithText(head, "format=%");
}

int TNetCacheSpecialFormat::GetProtocol() {
  // Asked first, so a tunnel to port 443 is HTTPS whatever the base would answer.
  if (NetCacheIsSecureConnect(GetField(A::Action), GetField(A::Resource), 0)) {
    return kProtocolHTTPS;
  }
  const int protocol = TIndexFormat::GetProtocol();
  return protocol == kProtocolUnknown ? kProtocolHTTP : protocol;
}

// --- W3C-style log -----------------------------------------------------------------

TNetCacheFormat::TNetCacheFormat() {
  SetSeparator(" ");
  SetEmptyValue("-");
  SetKeepEmpty(true);
}

bool TNetCacheFormat::Recognise(std::string_view head) {
  return BeginsWithText(head, "#Software: NetCache NetApp/5.") ||
         BeginsWithText(head, "#Software: NetCache NetApp/6.");
}

bool TNetCacheFormat::ParseLine(std::string_view line, THit& hit) {
  if (line.starts_with("==>")) return false;
  return TCommonFormat::ParseLine(line, hit);
}

void TNetCacheFormat::Split(std::string_view line) {
  // Only a blank inside the bracket joins: a date written without a zone
  // ("[12/Mar/2003:10:00:00]") keeps the blank after it, which separates.
  std::size_t joined = std::string_view::npos;
  const std::size_t open = line.find('[');
  const std::size_t close = open == std::string_view::npos ? open : line.find(']', open);
  if (close != std::string_view::npos) {
    // "[12/Mar/2003:10:00:00 +0100]" has its blank before `close` and stays one field. With no
    // blank inside, the one found lies beyond `close` or is npos, and nothing is joined.
    const std::size_t blank = line.find(' ', open);
    if (blank < close) joined = blank;
  }
  // Fields at blanks, empty ones kept; a field opened by a double quote
  // runs to the next quote not doubled (the rest up to the blank passed
  // over).
  const std::span<std::string_view> fields = GetFields();
  const std::size_t capacity = fields.size();
  const std::size_t size = line.size();
  const auto next_blank = [&](std::size_t from) {
    while (from < size && (line[from] != ' ' || from == joined)) ++from;
    return from;
  };
  std::size_t count = 0;
  std::size_t at = 0;
  while (at < size && count < capacity) {
    if (line[at] == '"') {
      std::size_t quote = at + 1;
      // A doubled quote is stepped over as a pair and both characters stay in the field. Without a
      // closing quote the field runs to the end of the line.
      while (quote < size && (line[quote] != '"' || (quote + 1 < size && line[quote + 1] == '"'))) {
        quote += line[quote] == '"' ? 2 : 1;
      }
      fields[count++] = line.substr(at + 1, std::min(quote, size) - at - 1);
      at = next_blank(quote + 1 < size ? quote + 1 : size);
    } else {
      const std::size_t end = next_blank(at);
      // Two blanks in a row give an empty field here, which keeps later columns at their mapped
      // numbers. A blank that ends the line adds none.
      fields[count++] = line.substr(at, end - at);
      at = end;
    }
    if (at >= size) break;
    ++at;  // past the blank
  }
  SetFieldCount(static_cast<int>(count));
}

// The line must reach the rightmost mapped column: a highest index of 7 needs at least 8 fields.
bool TNetCacheFormat::IsValid() { return FieldCount() > HighestIndex(); }

std::string_view TNetCacheFormat::DateText() { return GetField(A::Date); }

// Tells a bracketed date, a hyphenated date beside a time column and a Unix time apart by their
// look; other text gives 0. The hyphen test must precede the digit test, since "2003-03-12" begins
// with a digit too.
TDateTime TNetCacheFormat::GetDateTime() {
  const std::string_view date = GetField(A::Date);
  if (date.starts_with('[')) {
    return NetCacheBracketDate(TrimChars(date, TCharSet("[]")), " ", date_text_);
  }
  if (has_time_column_ && NetCacheContains(date, '-')) return TFieldFormat::GetDateTime();
  if (!date.empty() && date.front() >= '0' && date.front() <= '9') {
    return AdjustDateTime(UnixTimeToDateTime(date));
  }
  return 0;
}

int TNetCacheFormat::GetStatus() {
  // MapFields puts the filter's result in Cached, and a value starting with "1" outranks the
  // status. Otherwise reading starts at the first digit, so "TCP_MISS/200" is judged as "200".
  if (GetField(A::Cached).starts_with('1')) return kStatusBlocked;
  const std::string_view status = GetField(A::Status);
  const std::size_t digit = status.find_first_of("0123456789");
  return StatusFromCode(digit == std::string_view::npos ? std::string_view() : status.substr(digit));
}

int TNetCacheFormat::GetProtocol() {
  // The nonzero argument is needed when Action is mapped to the whole request line, which only
  // begins with the method.
  if (NetCacheIsSecureConnect(GetField(A::Action), GetField(A::Resource), 7)) {
    return kProtocolHTTPS;
  }
  const int protocol = ProtocolFromText(GetResource());
  return protocol == kProtocolUnknown ? kProtocolHTTP : protocol;
}

uint32_t TNetCacheFormat::GetDuration() {
  const std::string_view text = GetField(A::Duration);
  // Text without a point is taken unscaled; with a point it is seconds, so "1.5" gives 1500. In
  // that second case, text not wholly numeric, values not above zero and results beyond 32 bits
  // give 0.
  if (!NetCacheContains(text, '.')) return static_cast<uint32_t>(ParseIntDef(text, 0));
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc() || end != text.data() + text.size() || !(seconds > 0) ||
      seconds * 1000 > 4294967295.0) {
    return 0;
  }
  return static_cast<uint32_t>(std::trunc(seconds * 1000));
}

int TNetCacheFormat::GetStatusCode() {
  const std::string_view code = GetField(A::StatusCode);
  const std::size_t slash = code.find('/');
  return ParseIntDef(slash == std::string_view::npos ? code : code.substr(slash + 1), 0);
}

std::string_view TNetCacheFormat::GetHTTPMethod() {
  const std::string_view method = GetField(A::HTTPMethod);
  const std::size_t blank = method.find(' ');
  if (blank == std::string_view::npos) return TIndexFormat::GetHTTPMethod();
  return TrimChars(method.substr(0, blank), TCharSet("\""));
}

std::string_view TNetCacheFormat::GetResource() {
  // A request line names its URL after the method; taken whole, the method
  // would read as the site.
  std::string_view resource = GetField(A::Resource);
  const std::size_t blank = resource.find(' ');
  if (blank == std::string_view::npos) return resource;
  resource = resource.substr(blank + 1);
  return resource.substr(0, resource.find(' '));
}

bool TNetCacheFormat::ParseHeader(std::string_view line) {
  TCommonFormat::ParseHeader(line);
  return true;
}

void TNetCacheFormat::GetHeaderNames(THeaderNames& names) {
  // MapFields takes a name's position as the attribute's number, so the order matters. An empty
  // name gives that attribute no default column.
  names = {"x-timestamp", "Time",   "x-username",  "c-ip",    "c-port",
           "r-host",      "r-ip",   "r-port",      "cs-uri",  "",
           "bytes",       "",       "x-elapsed-milliseconds", "x-transaction",
           "x-smartfilter-result",  "",             "cs-method",
           "x-smartfilter-categories", "c-agent",   "cs(Referer)", "sc-status", "cs-method"};
}

bool TNetCacheFormat::CheckSoftware(std::string_view line) {
  return line.find("NetCache") != std::string_view::npos;
}

void TNetCacheFormat::MapFields(const THeaderNames& names) {
  ClearIndices();
  has_time_column_ = false;
  const auto column = [&](std::string_view name) {
    // Searched from the right, so of two columns with the same name the last counts.
    for (int field = FieldCount() - 1; field >= 0; --field) {
      if (EqualsText(Field(field), name)) return field;
    }
    return -1;
  };
  const auto map = [&](A attribute, std::string_view name) {
    const int field = column(name);
    if (field >= 0) SetIndex(attribute, field);
    return field >= 0;
  };
  has_time_column_ = map(A::Time, "time");
  map(A::Agent, "cs(user-agent)");
  map(A::User, "cs-username");
  if (!map(A::Status, "sc-status")) map(A::StatusCode, "x-transaction");
  map(A::Duration, "x-elapsed-seconds");
  // Asked second, so this column wins when both are present; when it is absent the mapping above
  // stays.
  map(A::Duration, "time-taken");
  map(A::Profile, "x-wwfilter-categories");
  map(A::Cached, "x-wwfilter-result");
  if (!map(A::Date, "x-localtime")) map(A::Date, "date");
  // The default names fill just the attributes still unmapped, so the choices above keep their
  // precedence.
  for (int32_t i = 0; i < kIndexAttributeCount; ++i) {
    const auto attribute = static_cast<A>(i);
    if (GetIndex(attribute) < 0 && !names[i].empty()) SetIndex(attribute, column(names[i]));
  }
  const int request = column("x-request-line");
  if (GetIndex(A::Resource) < 0 && request >= 0) {
    // One column then serves as URL and, where still unmapped, as action and method; GetResource
    // and GetHTTPMethod cut out their parts.
    SetIndex(A::Resource, request);
    if (GetIndex(A::Action) < 0) SetIndex(A::Action, request);
    if (GetIndex(A::HTTPMethod) < 0) SetIndex(A::HTTPMethod, request);
  }
  // Comes last, because IsValid compares the field count with the highest index of the finished
  // map.
  ComputeHighestIndex();
}

// --- NetCache 3 --------------------------------------------------------------------

TNetCache3Format::TNetCache3Format() {
  SetSeparator(" ");
  SetIndex(A::UserIP, 0);
  SetIndex(A::User, 1);
  SetIndex(A::Date, 2);
  SetIndex(A::Time, 2);
  SetIndex(A::Duration, 5);
  SetIndex(A::SourceSize, 8);
  SetIndex(A::Protocol, 9);
  SetIndex(A::Action, 10);
  SetIndex(A::HTTPMethod, 10);
  SetIndex(A::Status, 12);
  SetIndex(A::StatusCode, 12);
  SetIndex(A::Site, 14);
  SetIndex(A::Resource, 14);
}

bool TNetCache3Format::Recognise(std::string_view head) {
  return head.find(" [") != std::string_view::npos;
}

bool TNetCache3Format::IsValid() { return FieldCount() > 15; }

std::string_view TNetCache3Format::DateText() { return GetField(A::Date); }

TDateTime TNetCache3Format::GetDateTime() {
  std::string_view date = GetField(A::Date);
  // The field may hold both brackets when no zone follows: the opening one goes here, and the time
  // ends at "]" below.
  if (date.starts_with('[')) date.remove_prefix(1);
  return NetCacheBracketDate(date, "]", date_text_);
}

int TNetCache3Format::GetStatus() {
  // A "1" in this column outranks the status code, so a 4xx or 5xx line can still count as cached.
  if (Field(11) == "1") return kStatusCached;
  const std::string_view status = GetField(A::Status);
  return status.starts_with('4') || status.starts_with('5') ? kStatusFailed : kStatusSuccessful;
}

int TNetCache3Format::GetProtocol() { return kProtocolHTTP; }

uint32_t TNetCache3Format::GetDuration() {
  const int64_t seconds = ParseIntDef(GetField(A::Duration), 0);
  // 4294967 seconds make 4294967000 milliseconds, just under the 32-bit limit of 4294967295;
  // anything larger gives 0.
  return seconds > 0 && seconds <= 4294967 ? static_cast<uint32_t>(seconds * 1000) : 0;
}

// --- NetCache 5.3 native -----------------------------------------------------------

TNetCache53NativeFormat::TNetCache53NativeFormat() {
  SetSeparator(" ");
  SetIndex(A::Date, 1);
  SetIndex(A::UserIP, 3);
  SetIndex(A::User, 4);
  SetIndex(A::Resource, 5);
}

std::string_view TNetCache53NativeFormat::DateText() {
  std::string_view date = GetField(A::Date);
  // The opening bracket is removed here for GetDateTime too, which converts this same text.
  if (date.starts_with('[')) date.remove_prefix(1);
  return date;
}

TDateTime TNetCache53NativeFormat::GetDateTime() { return DateToDateTime(DateText()); }

int TNetCache53NativeFormat::GetProtocol() { return kProtocolHTTP; }
