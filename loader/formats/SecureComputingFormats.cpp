/*
 * Turns connection-tracking lines into hits. ParseLine first finds which of two name tables fits
 * the line and maps hit fields to places in that table. It then hands over to the base, whose
 * split step fills the fields by name and rebuilds the date text with a year. Layout, index map
 * and date text are members that pass from one step to the next, so they are set anew for each
 * line before the base runs.
 */
#include "loader/formats/SecureComputingFormats.h"

#include <charconv>

#include "loader/LoaderSupport.h"
#include "loader/NamePlaces.h"
#include "loader/SyslogDates.h"
#include "model/hits/Hits.h"

namespace {

constexpr std::string_view kSecureComputingPartSeparator = ": ";
constexpr std::string_view kSecureComputingIdMark = " rx-id=";
constexpr std::string_view kSecureComputingPortMark = " rx-dport=";

// Connections that name the reply's id (ICMP and the like).
constexpr std::string_view kSecureComputingIdNames[] = {
    "id",      "proto", "in",         "out",      "tx-src", "tx-dst", "tx-type",
    "tx-code", "tx-id", "tx-packets", "tx-bytes", "rx-src", "rx-dst", "rx-type",
    "rx-code", "rx-id", "rx-packets", "rx-bytes", "mark"};
// Connections that name the reply's ports (TCP and UDP).
constexpr std::string_view kSecureComputingPortNames[] = {
    "id",     "proto",    "TIME_WAIT", "in",         "out",      "tx-src",
    "tx-dst", "tx-sport", "tx-dport",  "tx-packets", "tx-bytes", "rx-src",
    "rx-dst", "rx-sport", "rx-dport",  "rx-packets", "rx-bytes", "mark"};

// Whether the line holds `mark` (" rx-id=" or " rx-dport="): the search
// steps from one "x" to the next, a letter far rarer in these lines than
// the blank the mark begins with.
bool SecureComputingHas(std::string_view line, std::string_view mark) {
  // For " rx-id=" the tail is "-id=". The search starts at 2 because the two characters before the
  // "x" are checked as well; "tx-id=" fails on its "t".
  const std::string_view tail = mark.substr(3);  // after " rx"
  for (std::size_t at = line.find('x', 2); at != std::string_view::npos;
       at = line.find('x', at + 1)) {
    if (line[at - 1] == 'r' && line[at - 2] == ' ' && line.substr(at + 1).starts_with(tail)) {
      return true;
    }
  }
  return false;
}

// The tables' places by hash, made once: a pair's name costs a probe.
struct TSecureComputingPlaces {
  TNamePlaces id{kSecureComputingIdNames};
  TNamePlaces port{kSecureComputingPortNames};
};

const TSecureComputingPlaces& SecureComputingPlaces() {
  // Built at the first call and kept from then on; the language makes this happen once even when
  // several threads call.
  static const TSecureComputingPlaces places;
  return places;
}

}  // namespace

TSecureComputingFormat::TSecureComputingFormat() { SetSeparator(" "); }

bool TSecureComputingFormat::Recognise(std::string_view head) {
  return head.find(" id=") != std::string_view::npos;
}

void TSecureComputingFormat::Open() {
  inherited::Open();
  // Taken once per input, after the base has opened it, and used for the year of each line's date.
  reference_ = SyslogReference(Input());
}

void TSecureComputingFormat::ReadDateText(std::string_view stamp) {
  const TSyslogStampWords words = SyslogStampWords(stamp);
  // The month is written by its name; a name no month has stays as written,
  // so that the date fails to read.
  const int month = MonthAbbrevToNumber(words.month);
  const int day = IntegerOrDefault(words.day, 0);
  char year[16];
  // to_chars writes no terminating NUL, so the text's length comes from the end pointer it
  // returns.
  const char* year_end =
      std::to_chars(year, year + sizeof year, SyslogYear(month, day, reference_)).ptr;
  date_text_.assign(year, static_cast<std::size_t>(year_end - year));
  date_text_ += '-';
  if (month > 0) {
    // Two digits, so June gives "06" and December "12"; "Jun 15 10:00:00" placed in 2026 becomes
    // "2026-06-15 10:00:00".
    date_text_ += static_cast<char>('0' + month / 10);
    date_text_ += static_cast<char>('0' + month % 10);
  } else {
    date_text_ += words.month;
  }
  date_text_ += '-';
  date_text_ += words.day;
  date_text_ += ' ';
  date_text_ += words.time;
}

void TSecureComputingFormat::Split(std::string_view line) {
  std::size_t cut = line.find(kSecureComputingPartSeparator);
  // Without a ": " cut is npos, so the whole line is taken as the stamp and pairs stays empty.
  ReadDateText(line.substr(0, cut));
  std::string_view pairs;
  if (cut != std::string_view::npos) {
    const std::string_view rest = line.substr(cut + kSecureComputingPartSeparator.size());
    // From here on cut counts within rest, not within line. In "sg kernel: ct: id=7" the second
    // separator is the one after "ct", which leaves "id=7" as the first pair.
    cut = rest.find(kSecureComputingPartSeparator);
    if (cut != std::string_view::npos)
      pairs = rest.substr(cut + kSecureComputingPartSeparator.size());
  }
  const std::span<std::string_view> fields = GetFields();
  // The fields land at their name's place in the table, whatever their order in the line, and the
  // indices set by ParseLine count on that.
  if (layout_ == kIdLayout) {
    SetFieldCount(SplitNamedValues(pairs, fields, false, SecureComputingPlaces().id));
  } else if (layout_ == kPortLayout) {
    SetFieldCount(SplitNamedValues(pairs, fields, false, SecureComputingPlaces().port));
  } else {
    SetFieldCount(SplitQuotedFields(pairs, ' ', fields, true));
  }
}

bool TSecureComputingFormat::ParseLine(std::string_view line, THit& hit) {
  // One object reads both layouts in turn. Without this, the port indices of a TCP line would
  // still be set when an ICMP line follows.
  ClearIndices();
  using A = TIndexAttribute;
  // Has to be settled before the base's ParseLine runs, as Split chooses its name table by it. A
  // line holding both marks counts as the id layout.
  layout_ = SecureComputingHas(line, kSecureComputingIdMark)     ? kIdLayout
            : SecureComputingHas(line, kSecureComputingPortMark) ? kPortLayout
                                                                 : kWordLayout;
  if (layout_ == kIdLayout) {
    // These numbers are places in kSecureComputingIdNames (4 is "tx-src", 17 is "rx-bytes"), so a
    // name added or moved there changes them. The other layout depends on its own table in the
    // same way.
    SetIndex(A::UserIP, 4);
    SetIndex(A::SiteIP, 5);
    SetIndex(A::Profile, 1);
    SetIndex(A::SourceSize, 10);
    SetIndex(A::DestinationSize, 17);
  } else if (layout_ == kPortLayout) {
    SetIndex(A::UserIP, 5);
    SetIndex(A::SiteIP, 6);
    SetIndex(A::Profile, 1);
    SetIndex(A::SourceSize, 10);
    SetIndex(A::DestinationSize, 16);
    // Ports are taken from the reply, whose source is the site: with rx-sport=80 and rx-dport=1025
    // the site port is 80 and the user port 1025.
    SetIndex(A::SitePort, 13);
    SetIndex(A::UserPort, 14);
  } else {
    hit.Clear();
    return false;
  }
  // Emptied so that a line can never be dated with the text of the line before.
  date_text_.clear();
  ComputeHighestIndex();
  return inherited::ParseLine(line, hit);
}

TDateTime TSecureComputingFormat::GetDateTime() { return DateToDateTime(date_text_); }

int TSecureComputingFormat::GetProtocol() {
  // A site port that is no number is looked up as port 0.
  return PortToProtocol(ParseIntDef(GetField(TIndexAttribute::SitePort), 0));
}
