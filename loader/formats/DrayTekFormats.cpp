/*
 * Reads router syslog records, parted by control characters, into connection hits. Open must run
 * before the first ParseLine, since it takes the reference that stamps without a year are placed
 * against. ParseLine splits and trims the record, reads its date whatever the kind, then cuts the
 * message into words and takes them by position, in one way for a DNS query and in another for a
 * plain connection.
 */
#include "loader/formats/DrayTekFormats.h"

#include <charconv>
#include <cmath>

#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "loader/SyslogDates.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

constexpr char kDrayTekUnitSeparator = '\x1f';
constexpr char kDrayTekRecordSeparator = '\x1e';

// The next word of text split at single blanks: empty between two blanks.
std::string_view DrayTekToken(TLineCursor& cursor) {
  // A message that ends early gives empty words for the places left.
  return cursor.AtEnd() ? std::string_view() : cursor.ScanTo(' ');
}

}  // namespace

TDrayTekVigor2200EPlusRouterFormat::TDrayTekVigor2200EPlusRouterFormat() {
  // The length is given because the constant is a single character with no NUL after it.
  SetSeparator(std::string_view(&kDrayTekUnitSeparator, 1));
}

void TDrayTekVigor2200EPlusRouterFormat::Open() {
  inherited::Open();
  reference_ = SyslogReference(Input());
}

void TDrayTekVigor2200EPlusRouterFormat::Split(std::string_view line) {
  inherited::Split(line);
  for (std::string_view& field : GetFields().first(static_cast<std::size_t>(FieldCount()))) {
    while (!field.empty() && field.front() == kDrayTekRecordSeparator) field.remove_prefix(1);
    while (!field.empty() && field.back() == kDrayTekRecordSeparator) field.remove_suffix(1);
  }
}

TDateTime TDrayTekVigor2200EPlusRouterFormat::ReadDateTime(std::string_view stamp) {
  // Month name, day and time; a day padded with a second blank is still
  // the day.
  TLineCursor cursor(stamp);
  std::string_view words[3];
  for (std::string_view& word : words) {
    while (cursor.Peek() == ' ') cursor.Advance(1);
    word = cursor.ScanTo(' ');
  }
  const int month = MonthAbbrevToNumber(words[0]);
  const int year = SyslogYear(month, IntegerOrDefault(words[1], 0), reference_);
  // Room enough for a 32-bit year, which takes 11 characters at most, so the conversion cannot run
  // out of space.
  char digits[16];
  const char* digits_end = std::to_chars(digits, digits + sizeof digits, year).ptr;
  date_text_.assign(digits, static_cast<std::size_t>(digits_end - digits));
  date_text_ += '-';
  // Month 1 gives "01" and month 12 "12", while the day goes in as written: "Jan  5" placed in
  // 2026 becomes "2026-01-5".
  date_text_ += static_cast<char>('0' + month / 10 % 10);
  date_text_ += static_cast<char>('0' + month % 10);
  date_text_ += '-';
  date_text_ += words[1];
  const TDateTime date = StrToDateTimeAs(date_text_, "yyyy-mm-dd");
  const TDateTime time = StrToTimeOfDay(words[2]);
  // Whole days come from the date and only the fraction from the time, so neither can shift the
  // other.
  return std::trunc(date) + (time - std::trunc(time));
}

bool TDrayTekVigor2200EPlusRouterFormat::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  hit.Clear();
  const int kind = ParseIntDef(Field(0), 0);
  hit.SetDateTime(ReadDateTime(Field(1)));
  if (kind != 150 || FieldCount() < 4) return false;
  TLineCursor cursor(Field(3));
  std::string_view tokens[8];
  // In both message shapes word 2 is the client. A connection has "->" in word 3 and the site in
  // word 4; a query has "DNS" in word 3, "inquire" in word 6 and the name asked for in word 7.
  for (std::string_view& token : tokens) token = DrayTekToken(cursor);
  if (EqualsText(tokens[3], "DNS") && EqualsText(tokens[6], "inquire")) {
    hit.SetSource(tokens[2]);
    hit.SetSourceAddress(ParseIP(tokens[2]));
    // The destination is the name looked up; the server's address in word 5 is not stored.
    hit.SetDestination(tokens[7]);
    hit.SetDestinationPort(53);
    hit.SetProtocol(kProtocolDNS);
  } else {
    std::string_view host, port;
    SplitHostAndPort(tokens[2], ':', host, port);
    hit.SetSource(host);
    hit.SetSourceAddress(ParseIP(host));
    hit.SetSourcePort(static_cast<uint16_t>(ParseInt(port)));
    SplitHostAndPort(tokens[4], ':', host, port);
    hit.SetDestination(host);
    hit.SetDestinationAddress(ParseIP(host));
    const int site_port = ParseInt(port);
    hit.SetDestinationPort(static_cast<uint16_t>(site_port));
    // The protocol follows from the site's port, not from the "(TCP)" word, and uses the port
    // before it is narrowed to 16 bits.
    hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(site_port)));
  }
  FixUpSide(hit, true);
  FixUpSide(hit, false);
  return true;
}
