/*
 * Turns the lines of Novell proxy, mail and process logs into hits. BorderManager's common layout
 * and GroupWise build the whole hit in their own ParseLine; the other formats override single
 * steps of their base classes, such as the split, the validity test, the date, the status and the
 * site details. The steps share one field array: a split fills it with views, and Field or
 * GetField read them until the next split replaces them. The text of the line therefore has to
 * outlive the work on its fields. Small helpers in front trim text, read fractional seconds and
 * find the port in a URL.
 */
#include "loader/formats/NovellFormats.h"

#include <charconv>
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

// Stands for the method of a request that has none; a missing user or site takes its text from
// GetUnspecified instead.
constexpr std::string_view kNovellUnspecified = "<Unspecified>";

// The text without any of `chars` at either end.
std::string_view NovellTrim(std::string_view text, std::string_view chars) {
  const std::size_t first = text.find_first_not_of(chars);
  if (first == std::string_view::npos) return {};
  // Once a first kept character exists, find_last_not_of must find one too, so its result needs no
  // test. "(site)" trimmed of "()" gives first = 1, last = 4 and a length of 4: "site".
  return text.substr(first, text.find_last_not_of(chars) - first + 1);
}

// Seconds with a fraction ("1.25", "." whatever the locale) as whole
// milliseconds; 0 when the text is no number.
uint32_t NovellMilliseconds(std::string_view seconds) {
  double value = 0;
  // Text after the number is accepted, since `end` is compared with the start alone: "1.25s" gives
  // 1250. Leading blanks are not skipped by from_chars, so " 1.25" gives 0.
  const auto [end, error] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
  // Written as !(value > 0) so that NaN, which from_chars can read, also ends as 0.
  if (error != std::errc() || end == seconds.data() || !(value > 0) || value > 4.0e6) return 0;
  return static_cast<uint32_t>(std::lround(value * 1000));
}


bool NovellContains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Digits alone count: a sign, a blank or an empty text gives false. ParseLine uses this to tell a
// status such as "200" from a protocol word such as "HTTP/1.0".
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
  // A colon after the first "/" or "?" belongs to the path or the query, as in "host/a?t=12:30",
  // and says nothing about a port.
  if ((query != std::string_view::npos && query < colon) ||
      (slash != std::string_view::npos && slash < colon)) {
    return -1;
  }
  std::string_view port = url.substr(colon + 1);
  if (port.empty() || port.front() < '0' || port.front() > '9') return -1;
  port = port.substr(0, port.find('/'));
  // The result 0 differs from -1 for the caller: ParseLine stores 0 as the destination port, while
  // -1 leaves the port alone.
  if (NovellContains(port, ":")) return 0;
  return IntegerOrDefault(port, 0);
}

}  // namespace

void TNovellBordermanagerStandardFormat::Open() {
  TFieldFormat::Open();
  if (TAdvTextAdapter* reader = Reader()) reader->SetIgnoreLoneCR(true);
}

// Cuts the line from left to right in a single pass, so the calls on `tokens` must stay in the
// order of the layout. A complete line scores 7: client, user, date, method, URL, status and size;
// the ident is skipped without being counted. IsValid later judges the line by this score and not
// by the field count, which is set to 7 for any line.
void TNovellBordermanagerStandardFormat::Split(std::string_view line) {
  const std::span<std::string_view> fields = GetFields();
  // The array is reused from line to line, and the date is stored only when text is left; without
  // this a short line could show the date of an earlier one.
  for (int i = 0; i < kStandardFields; ++i) fields[i] = {};
  TCommonLogTokenizer<false> tokens(line);
  counted_ = 0;
  char ended_by = 0;
  constexpr unsigned kBlank = TCommonLogStops::kBlank;
  constexpr unsigned kQuote = TCommonLogStops::kQuote;
  // `ended_by` is 0 when the token ran to the end of the line instead of to a stop character, and
  // such a token does not count.
  const auto count = [&] { counted_ += ended_by != 0; };

  fields[0] = tokens.Token<kBlank>(ended_by);  // client
  count();
  tokens.Skip<kBlank>();  // ident
  // Reading up to "[" instead of to a blank keeps a user name with blanks in one piece.
  fields[1] = tokens.Token<TCommonLogStops::kBracket>(ended_by);
  count();
  if (!fields[1].empty()) fields[1].remove_suffix(1);  // the blank before "["
  // The date comes without a stop character, so it is counted by hand when there is text left to
  // read it from.
  if (!tokens.AtEnd()) {
    ++counted_;
    fields[2] = tokens.Date();
  }
  fields[4] = tokens.Token<kBlank>(ended_by);  // method, with its quote
  count();
  fields[3] = tokens.Token<kBlank | kQuote>(ended_by);  // URL
  count();
  // A URL ended by a blank is followed by the protocol word, which has to be passed before the
  // status. A URL ended by the quote has nothing to pass, and skipping to another quote would run
  // over the status and the size.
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
  // "Mon, 15 Jun 2026 12:00:01 GMT" becomes "15 Jun 2026 12:00:01 GMT"; a date without ", " is
  // kept whole.
  const std::size_t weekday = date.find(", ");
  if (weekday != std::string_view::npos) date.remove_prefix(weekday + 2);
  return NovellTrim(date, " ");
}

// Splits the line, settles which fields hold the URL and the status, then fills the hit. The
// protocol is chosen in steps: the port written in the URL decides first, then the URL's text, and
// HTTP is the last resort.
bool TNovellBordermanagerStandardFormat::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  if (!IsValid()) {
    Fail("Found only " + std::to_string(counted_) + " fields, was expected at least " +
         std::to_string(kStandardFields) + ".");
  }
  std::string_view method = Field(4);
  // This test comes before Clear, so a refused line leaves the caller's hit as it was.
  if (NovellContains(method, "(bad")) return false;

  hit.Clear();
  // The text of a missing user or site is the heir's own (GetUnspecified).
  if (unspecified_.empty()) GetUnspecified(unspecified_);
  if (NovellContains(method, "\"")) method.remove_prefix(1);
  // A request without its method word: the quoted text is the URL. Written
  // without a protocol word, its status stands in field 3 (the tokenizer
  // took it for the URL); with one, field 3 holds that word and the status
  // stays in field 5.
  const bool without_method =
      method.starts_with('/') || NovellContains(method, "://") || NovellContains(method, "=");
  std::string_view url = Field(3);
  std::string_view status = Field(5);
  // For "/a" 200 in the log, field 4 is the quoted path and field 3 is "200": the URL becomes /a
  // and the status 200. For "/a HTTP/1.0" 200, field 3 is HTTP/1.0, which is no number, so the
  // status stays with field 5.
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
  // The status is stored twice, as a category and as the number itself; a text that is no number
  // gives the code 0.
  hit.SetStatus(static_cast<uint8_t>(StatusFromCode(status)));
  hit.SetStatusCode(static_cast<int16_t>(code));
  hit.SetDateTime(DateToDateTime(DateText()));
  RequireDate(hit);

  // A written port overrides the protocol read from the URL's text, which returns only when the
  // port maps to no known protocol.
  const int port = NovellPortOfURL(url);
  if (port >= 0) {
    hit.SetDestinationPort(static_cast<uint16_t>(port));
    protocol = PortToProtocol(port);
    if (protocol == kProtocolUnknown) protocol = ProtocolFromText(url);
  }
  hit.ApplyURL(url);
  // A URL may name no host, as with a bare "/path"; the site then gets the unspecified text.
  if (hit.Destination().empty()) hit.SetDestination(unspecified_);
  if (protocol == kProtocolUnknown) protocol = kProtocolHTTP;
  // Set after ApplyURL, so the protocol worked out above is the one that stands.
  hit.SetProtocol(static_cast<uint8_t>(protocol));

  const std::string_view user = Field(1);
  const std::string_view client = Field(0);
  // The user name is preferred, then the client, then the unspecified text; "-" counts as empty.
  // The source address below comes from the client field whichever name was chosen.
  if (!user.empty() && user != "-") {
    hit.SetSource(user);
  } else if (!client.empty() && client != "-") {
    hit.SetSource(client);
  } else {
    hit.SetSource(unspecified_);
  }
  hit.SetSourceAddress(ParseIP(client));

  const auto bytes = static_cast<uint32_t>(ParseIntDef(size, 0));
  // The log has one size column. It counts as bytes sent for POST and PUT and as bytes received
  // for other methods.
  if (NovellContains(method, "POST") || NovellContains(method, "PUT")) {
    hit.SetBytesOut(bytes);
  } else {
    hit.SetBytesIn(bytes);
  }
  // Reads the destination's text, so it has to follow the lines that settle the destination.
  hit.SetDestinationAddress(ParseIP(hit.Destination()));
  return true;
}

// --- GroupWise -------------------------------------------------------------

TGroupwiseFormat::TGroupwiseFormat() {
  SetSeparator(",");
  // ParseLine finds its fields by fixed position, up to index 18; dropping an empty field would
  // shift all those after it.
  SetKeepEmpty(true);
}

bool TGroupwiseFormat::Recognise(std::string_view head) {
  // One upper-case letter decides here, although ParseLine also reads directions in lower case.
  return !head.empty() && (head.front() == 'I' || head.front() == 'O');
}

std::string_view TGroupwiseFormat::DateText() { return Field(1); }

bool TGroupwiseFormat::ParseLine(std::string_view line, THit& hit) {
  constexpr int kGroupwiseFields = 19;
  SetFieldCount(0);
  Split(line);
  hit.Clear();
  // Index 18 is the highest one read below, hence 19 fields. The hit has already been cleared when
  // a shorter record is refused.
  if (FieldCount() < kGroupwiseFields) return false;
  hit.SetProtocol(kProtocolSMTP);
  const TDateTime day = ParseDate(Field(1));
  const TDateTime time = ParseTime(Field(2));
  // Takes the whole days from one field and the fraction of a day from the other. With day 46000,
  // time 0.75 and an offset of 0.25 the result is 46000.5.
  hit.SetDateTime(std::trunc(day) + (time - std::trunc(time)) - TimeOffset());
  RequireDate(hit);

  const std::string_view direction = Field(0);
  const auto size = static_cast<uint32_t>(ParseIntDef(Field(18), 0));
  // The source is the sender of an outgoing message and the recipient of an incoming one; the size
  // goes to bytes sent or bytes received to match.
  if (direction == "O" || direction == "o") {
    hit.SetSource(Field(8));
    hit.SetDestination(Field(15));
    hit.SetBytesOut(size);
  } else if (direction == "I" || direction == "i") {
    hit.SetSource(Field(15));
    hit.SetDestination(Field(8));
    hit.SetBytesIn(size);
  } else {
    // The record is kept after the warning. Its size is not stored, and both parties, still empty,
    // get the unspecified text below.
    Warning("Direction specifier not valid: " + std::string(direction), 2);
  }
  GetUnspecified(unspecified_);
  if (hit.Source().empty()) hit.SetSource(unspecified_);
  if (hit.Destination().empty()) hit.SetDestination(unspecified_);
  hit.SetResource(Field(10).empty() ? std::string_view(unspecified_) : Field(10));
  // Both addresses are read from the final texts of the parties, so these two calls come after the
  // defaults have been filled in.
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
  // The size test comes first because head[3] exists only from four characters on.
  return head.size() > 3 && head[3] == ' ';
}

bool TNovellBordermanagerConnectionLogFormat::IsValid() {
  // Index 10 is the last place that 11 fields leave, so "Finished" has to close the record.
  return FieldCount() <= 11 && Field(5) != "logfile" && Field(10) == "Finished";
}

// Each side is stored as soon as it has a port, even when the other has none; a false result can
// therefore leave the hit partly filled. From "a:1025,b:80" come source port 1025 and destination
// port 80, and the protocol is the one for 80.
bool TNovellBordermanagerConnectionLogFormat::GetAddresses(THit& hit) {
  // Commas are trimmed along with blanks, so that the first comma found is the one between the two
  // parties and not one at an end of the field.
  const std::string_view pair = NovellTrim(Field(6), " ,");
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

// The date lies in three separate fields, so it is joined in a member: the returned view needs
// text that outlives the call. The next call overwrites that text.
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
  // An unreadable day goes on as 0 and is left for TryEncodeDateParts to refuse.
  const int day = ParseIntDef(Field(1), 0);
  TDateTime date = 0;
  if (!TryEncodeDateParts(SyslogYearOf(month, day, Input()), month, day, date)) {
    FailDate(DateText());
  }
  const TDateTime time = ParseTime(Field(2));
  // The time's whole days are cut off, so the day comes from the date fields alone before
  // AdjustDateTime is applied.
  return AdjustDateTime(date + (time - std::trunc(time)));
}

// --- Volera format 2 -------------------------------------------------------

TVolera2Format::TVolera2Format() {
  using A = TIndexAttribute;
  // Columns are fixed by position. The highest is 8, which the demand for exactly 9 fields in
  // IsValid keeps in range.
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
  // The brackets are tested one by one, so a date that lost one of them is still read.
  if (date.starts_with('[')) date.remove_prefix(1);
  if (date.ends_with(']')) date.remove_suffix(1);
  return date;
}

TDateTime TVolera2Format::GetDateTime() { return DateToDateTime(DateText()); }

int TVolera2Format::GetStatus() {
  const std::string_view action = Field(3);
  // The words are compared with their case, so "allow" would come out as Failed.
  if (action == "ALLOW" || action == "MONITOR") return kStatusSuccessful;
  if (action == "BLOCK") return kStatusBlocked;
  return kStatusFailed;
}

// Reads the protocol already stored in the hit, so that has to be set before this call.
bool TVolera2Format::GetSiteDetails(THit& hit) {
  const uint8_t protocol = hit.Protocol();
  if (protocol != kProtocolHTTP && protocol != kProtocolHTTPS && protocol != kProtocolGopher) {
    return TIndexFormat::GetSiteDetails(hit);
  }
  hit.ApplyURL(GetResource());
  // Must stand between its neighbours: ApplyURL supplies the host that is parsed here, and the
  // next line replaces that host with the site's name, "(name)" giving "name".
  hit.SetDestinationAddress(ParseIP(hit.Destination()));
  hit.SetDestination(NovellTrim(Field(8), "()"));
  hit.SetDestinationPort(static_cast<uint16_t>(GetSitePort()));
  return true;
}

// --- ZENworks rogue processes ----------------------------------------------

TNovellRogueProcessFormat::TNovellRogueProcessFormat() {
  using A = TIndexAttribute;
  SetSeparator(",");
  SetIndex(A::StatusCode, 1);
  // Date and time share column 2, which holds both in one text.
  SetIndex(A::Date, 2);
  SetIndex(A::Time, 2);
  SetIndex(A::User, 3);
  SetIndex(A::UserIP, 5);
  SetIndex(A::Agent, 6);
  SetIndex(A::Site, 11);
}

void TNovellRogueProcessFormat::Split(std::string_view line) {
  // The splitter takes a single character, so just the first one of the separator is used; the
  // test for empty comes first because front() needs a character.
  const char separator = Separator().empty() ? ',' : Separator().front();
  SetFieldCount(SplitQuotedFields(line, separator, GetFields(), true));
}

// Testing a line splits it into the shared field array, so the fields of the line before are gone
// afterwards, whatever the answer.
bool TNovellRogueProcessFormat::IsHeaderLine(std::string_view line, int32_t /*line_number*/) {
  constexpr int kHeaderFields = 17;
  SetFieldCount(0);
  Split(line);
  return FieldCount() == kHeaderFields;
}

std::string_view TNovellRogueProcessFormat::DateText() { return Field(2); }

TDateTime TNovellRogueProcessFormat::GetDateTime() { return DateToDateTime(Field(2)); }

// --- BorderManager extended ------------------------------------------------

TNovellBordermanagerExtendedFormat::TNovellBordermanagerExtendedFormat() {
  using A = TIndexAttribute;
  // These positions serve a log without a header. Column 3 stands for both the user and the
  // address, so the client's address text doubles as the user name.
  SetSeparator(" ");
  SetIndex(A::Cached, 0);
  SetIndex(A::Date, 1);
  SetIndex(A::UserIP, 3);
  SetIndex(A::User, 3);
  SetIndex(A::HTTPMethod, 4);
  SetIndex(A::Resource, 5);
}

bool TNovellBordermanagerExtendedFormat::Recognise(std::string_view head) {
  // "0 " and "1 " are the cached column that opens a line when the log has no header.
  return BeginsWithText(head, "#Version") || head.starts_with("0 ") ||
         head.starts_with("1 ");
}

void TNovellBordermanagerExtendedFormat::Open() {
  TCommonFormat::Open();
  if (TAdvTextAdapter* reader = Reader()) reader->SetIgnoreLoneCR(true);
}

void TNovellBordermanagerExtendedFormat::Split(std::string_view line) {
  const std::span<std::string_view> fields = GetFields();
  const int capacity = static_cast<int>(fields.size());
  int count = 0;
  const auto store = [&](std::size_t from, std::size_t to) {
    // Fields beyond the array's capacity are dropped silently, so a long line cannot write past
    // the end.
    if (count < capacity) fields[count++] = line.substr(from, to - from);
  };
  const auto past_blanks = [&](std::size_t at) {
    while (at < line.size() && line[at] == ' ') ++at;
    return at;
  };
  bool in_brackets = false, in_quotes = false, bracket_seen = false;
  int braces = 0, angles = 0;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (in_quotes) {
      if (c == '"') {
        store(start, i);
        in_quotes = false;
        // Passing the blanks here keeps the one after the closing quote from being read as the end
        // of another, empty field. The closing bracket below is treated the same way.
        start = i = past_blanks(i + 1);
      } else {
        ++i;
      }
    } else if (in_brackets) {
      if (c == ']') {
        store(start, i);
        in_brackets = false;
        bracket_seen = true;
        start = i = past_blanks(i + 1);
      } else {
        ++i;
      }
    } else if (c == ' ') {
      // This test stands before the braces are looked at, so a blank ends a field inside braces
      // too; they change the meaning of quotes alone.
      store(start, i);  // blanks not collapsed: two give an empty field
      start = ++i;
    } else if (c == '[' && !bracket_seen) {
      in_brackets = true;
      // The field begins after the bracket. Once one bracketed field has been closed, a later "["
      // is ordinary text, such as part of a URL.
      start = ++i;
    } else if (c == '"') {
      const char next = i + 1 < line.size() ? line[i + 1] : '\0';
      if (next == '"') {
        // At index 6 a doubled quote is an empty quoted field. Elsewhere, outside braces and
        // followed by a blank, the pair ends up as a field holding both quote characters.
        if (count == 6) {
          store(i, i);
          start = i = past_blanks(i + 2);
        } else {
          ++i;  // ordinary text; the second quote is read on its own
        }
      } else if (braces != 0 || angles != 0) {
        ++i;
      } else if (next == ' ') {
        // A quote right before a blank closes a word instead of opening a quoted text; it stays
        // part of the field.
        store(start, i + 1);
        start = i = past_blanks(i + 1);
      } else {
        in_quotes = true;
        start = ++i;
      }
    } else {
      if (c == '{') ++braces;
      if (c == '}') --braces;
      if (c == '<') ++angles;
      if (c == '>') --angles;
      ++i;
    }
  }
  // Stores what is left, including a quoted or bracketed text that was never closed. A line ending
  // in a blank or a closing quote gets an empty last field here.
  store(std::min(start, line.size()), line.size());
  if (count > 5 && fields[5].starts_with("HTTP/")) {
    for (int field = 5; field + 1 < count; ++field) fields[field] = fields[field + 1];
    --count;
  }
  SetFieldCount(count);
}

TDateTime TNovellBordermanagerExtendedFormat::GetDateTime() {
  return DateToDateTime(GetField(TIndexAttribute::Date));
}

bool TNovellBordermanagerExtendedFormat::ParseHeader(std::string_view line) {
  TCommonFormat::ParseHeader(line);
  return true;
}

void TNovellBordermanagerExtendedFormat::GetHeaderNames(THeaderNames& names) {
  names = {"date-time", "",         "userName",  "c-ip",      "c-port",    "r-host",
           "r-ip",      "r-port",   "cs-uri",    "",          "sc-bytes",  "cs-bytes",
           "time-taken", "sc-status", "cached",  "",          "cs-method", "",
           "userAgent", "",         "sc-status", "cs-method"};
}

// --- Volera ----------------------------------------------------------------

TVoleraFormat::TVoleraFormat() { SetSeparator("\t"); }

// Cuts at tabs and blanks alike, whatever SetSeparator was given. As empty columns are dropped, a
// missing value has to be written as something, such as "-", or the columns after it move left.
void TVoleraFormat::Split(std::string_view line) {
  static constexpr TCharSet kVoleraSeparators("\t ");
  SetFieldCount(SplitQuotedBySet(line, kVoleraSeparators, GetFields(), false));
}

bool TVoleraFormat::ParseHeader(std::string_view line) {
  TCommonFormat::ParseHeader(line);
  return true;
}

// The place in the list matters: MapFields takes entry i as the column name for attribute number
// i, and an empty entry looks up nothing. "sc-status" and "cs-method" stand twice because two
// attributes each read the same column.
void TVoleraFormat::GetHeaderNames(THeaderNames& names) {
  names = {"date",       "time",      "cs-username",    "c-ip",        "",          "s-sitename",
           "s-ip",       "",          "cs-uri",         "cs-uri-query", "sc-bytes", "cs-bytes",
           "time-taken", "sc-status", "cached",         "c-version",   "cs-method", "",
           "cs(User-Agent)", "cs(Referer)", "sc-status", "cs-method"};
}

// Looks the names up in the fields of the last split, so the header line must be the one split
// most recently. Old indices are cleared first, since the loop below fills just those that are
// still negative.
void TVoleraFormat::MapFields(const THeaderNames& names) {
  ClearIndices();
  const auto column = [&](std::string_view name) {
    // Searching from the right makes the last column win when a name occurs twice; a missing name
    // gives -1.
    for (int field = FieldCount() - 1; field >= 0; --field) {
      if (EqualsText(Field(field), name)) return field;
    }
    return -1;
  };
  // The preferred names go first. In "date cs-username cs-authname" the user becomes column 2 and
  // the loop leaves it alone; without "cs-authname" the index stays -1 and the loop falls back to
  // column 1.
  SetIndex(TIndexAttribute::User, column("cs-authname"));
  SetIndex(TIndexAttribute::Resource, column("cs-uri-stem"));
  for (int32_t i = 0; i < kIndexAttributeCount; ++i) {
    const auto attribute = static_cast<TIndexAttribute>(i);
    if (GetIndex(attribute) < 0 && !names[i].empty()) SetIndex(attribute, column(names[i]));
  }
  // Has to follow the last SetIndex, when the indices are settled.
  ComputeHighestIndex();
  SetSeparator("\t");
}

std::string_view TVoleraFormat::GetUser() {
  if (GetField(TIndexAttribute::User) == "-") return GetField(TIndexAttribute::UserIP);
  return TCommonFormat::GetUser();
}

int TVoleraFormat::GetStatus() {
  // The cached column outranks the status code, which is left to the base class.
  if (GetField(TIndexAttribute::Cached) == "1") return kStatusCached;
  return TCommonFormat::GetStatus();
}

uint32_t TVoleraFormat::GetDuration() {
  // "0.25" gives 250; a text that is no number, such as "-", gives 0.
  return NovellMilliseconds(GetField(TIndexAttribute::Duration));
}

bool TVoleraFormat::GetSiteDetails(THit& hit) {
  const std::string_view resource = GetField(TIndexAttribute::Resource);
  if (!resource.empty() && !BeginsWithText(resource, "http://")) {
    // A tunnel: "host:port", of which only Secure Web is read.
    const std::string_view target = NovellTrim(resource, "/");
    // The last colon is used, so a host text with colons of its own stays whole in front of the
    // port.
    const std::size_t colon = target.rfind(':');
    const int port = colon == std::string_view::npos ? 0 : ParseIntDef(target.substr(colon + 1), 0);
    // A target without a colon has port 0 and leaves here, so the cut at `colon` below has a real
    // position to work with.
    if (port != 443) return false;
    hit.SetProtocol(kProtocolHTTPS);
    hit.SetDestination(target.substr(0, colon));
    hit.SetDestinationPort(443);
    hit.SetResource({});
    return true;
  }
  TCommonFormat::GetSiteDetails(hit);
  // The query column fills in only where the URL itself brought no query.
  if (hit.Query().empty()) hit.SetQuery(GetField(TIndexAttribute::Query));
  return true;
}

// --- iChain ----------------------------------------------------------------

TNovelliChainFormat::TNovelliChainFormat() {
  SetSeparator("\t");
  SetEmptyValue("-");
}

bool TNovelliChainFormat::Recognise(std::string_view head) {
  return head.find("iChain") != std::string_view::npos;
}

bool TNovelliChainFormat::CheckSoftware(std::string_view line) {
  return line.find("iChain") != std::string_view::npos;
}

bool TNovelliChainFormat::ParseHeader(std::string_view line) {
  // The column names are separated by blanks but the records by tabs. The separator is switched
  // for this one line and put back after the base call, or the records that follow would be split
  // at blanks.
  if (line.find("#Fields:") != std::string_view::npos) SetSeparator(" ");
  TCommonFormat::ParseHeader(line);
  SetSeparator("\t");
  return true;
}

void TNovelliChainFormat::GetHeaderNames(THeaderNames& names) {
  // The list is ordered by attribute as in TVoleraFormat; here the third entry asks for
  // "cs-authname" directly.
  names = {"date",       "time",      "cs-authname",    "c-ip",        "",          "s-sitename",
           "s-ip",       "",          "cs-uri",         "cs-uri-query", "sc-bytes", "cs-bytes",
           "time-taken", "sc-status", "cached",         "",            "cs-method", "",
           "cs(User-Agent)", "cs(Referer)", "sc-status", "cs-method"};
}

int TNovelliChainFormat::GetProtocol() {
  const int protocol = ProtocolFromText(GetField(TIndexAttribute::Site));
  return protocol == kProtocolUnknown ? kProtocolHTTP : protocol;
}

// Also stores the text after the colon for GetUserPort, so it has to run first for each record;
// otherwise GetUserPort answers with the port of an earlier one. A client of "name:1025" leaves
// "1025" behind.
uint32_t TNovelliChainFormat::GetUserIP() {
  const std::string_view client = GetField(TIndexAttribute::UserIP);
  const std::size_t colon = client.find(':');
  user_port_.clear();  // a client written without a port has none
  if (colon == std::string_view::npos) return ParseIP(client);
  user_port_.assign(client.substr(colon + 1));
  return ParseIP(client.substr(0, colon));
}

int TNovelliChainFormat::GetUserPort() { return ParseIntDef(user_port_, 0); }

uint32_t TNovelliChainFormat::GetDuration() {
  return NovellMilliseconds(GetField(TIndexAttribute::Duration));
}

bool TNovelliChainFormat::GetSiteDetails(THit& hit) {
  TCommonFormat::GetSiteDetails(hit);
  // Replaces any query taken from the URL, even when the column is empty, unlike TVoleraFormat.
  hit.SetQuery(GetField(TIndexAttribute::Query));
  return true;
}
