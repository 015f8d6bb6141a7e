/*
 * Turns one firewall event line into a hit by sorting its name=value pairs into numbered places
 * and then reading those places by index. Split chooses the layout and fills the fields; the
 * address, status and category readers depend on that layout, so they are meaningful only after
 * Split has run on the same line. A USERAUTH line yields no fields: it updates the table of users,
 * which later lines consult by source address, so lines must arrive in log order. Date text is
 * rebuilt into a buffer that lasts until the next Split.
 */
#include "loader/formats/ClavisterFormats.h"

#include <algorithm>
#include <charconv>

#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "loader/NamePlaces.h"
#include "loader/SyslogDates.h"
#include "model/hits/Hits.h"

namespace {

// A place no pair fills: a pair's name never holds a blank.
constexpr std::string_view kClavisterNoName = " ";

// The position of a name here is its field index: ReadPlainSides reads 0 to 5 and GetStatus reads
// 6. Reordering the names means changing those readers too.
constexpr std::string_view kClavisterPlainNames[] = {"src",     "srcip",    "dst",   "destip",
                                                     "srcport", "destport", "action"};
// The blank entry holds index 2 open, so that these eight places line up with indices 1 to 8 of
// the URL layout, where "url" itself stands at 0.
constexpr std::string_view kClavisterConnectionNames[] = {
    "srcusername", "connsrcip",    kClavisterNoName, "conndestip",
    "connsrcport", "conndestport", "origsent",       "termsent"};
// Same order as the connection names but one further on, with "action" at 9 and "categories" at 10
// added behind them. GetAddresses relies on this constant distance of one.
constexpr std::string_view kClavisterURLNames[] = {
    "url",          "srcusername", "connsrcip", kClavisterNoName, "conndestip", "connsrcport",
    "conndestport", "origsent",    "termsent",  "action",         "categories"};

struct TClavisterPlaces {
  TNamePlaces plain{kClavisterPlainNames};
  TNamePlaces connection{kClavisterConnectionNames};
  TNamePlaces url{kClavisterURLNames};
};

// The tables are built at the first call and shared by later ones, so a line costs no table
// construction.
const TClavisterPlaces& ClavisterPlaces() {
  static const TClavisterPlaces places;
  return places;
}

// A negative number becomes 0 before the cast; otherwise -1 would turn into 4294967295 bytes. Text
// that is no number also counts as 0.
uint32_t ClavisterSize(TTextFormat& format, std::string_view text) {
  return static_cast<uint32_t>(std::max(format.ParseIntDef(text, 0), 0));
}

// The next word of blank-separated words (runs of blanks between them).
std::string_view ClavisterWord(TLineCursor& cursor) {
  while (cursor.Peek() == ' ') cursor.Advance(1);
  return cursor.ScanTo(' ');
}

}  // namespace

// During construction this virtual call runs this class's own version, also when the object is a
// derived format.
TClavisterFormat::TClavisterFormat() { InitNameTable(); }

void TClavisterFormat::InitNameTable() { SetNameTable(kClavisterPlainNames); }

void TClavisterFormat::Open() {
  inherited::Open();
  // Taken once per opened input, so its year-less dates are placed against the same moment.
  reference_ = SyslogReference(Input());
}

void TClavisterFormat::ReadDateAndTime(std::string_view line) {
  TLineCursor cursor(line);
  // A tab anywhere in the line marks a collector's date and time columns; without one the line
  // starts with the month, day and time words of syslog.
  if (cursor.Find('\t') == std::string_view::npos) {
    // "Mar  1 10:00:01 host EFW: ...": the year is placed against the input.
    const std::string_view month = ClavisterWord(cursor);
    const std::string_view day = ClavisterWord(cursor);
    const std::string_view time = ClavisterWord(cursor);
    // Twelve characters hold any 32-bit int with its sign, so to_chars cannot run out of room and
    // its error code is not looked at.
    char year[12];
    const int year_number =
        SyslogYear(MonthAbbrevToNumber(month), IntegerOrDefault(day, 0), reference_);
    const char* year_end = std::to_chars(year, year + sizeof year, year_number).ptr;
    // The year goes between day and time: with 2005 chosen, "Mar  1 10:00:01" becomes "Mar 1 2005
    // 10:00:01".
    date_time_.assign(month);
    date_time_ += ' ';
    date_time_ += day;
    date_time_ += ' ';
    date_time_.append(year, static_cast<std::size_t>(year_end - year));
    date_time_ += ' ';
    date_time_ += time;
    return;
  }
  date_time_.assign(cursor.ScanTo('\t'));
  date_time_ += ' ';
  // The time ends at a second tab, or at the next blank when the line has no further tab.
  date_time_ += cursor.ScanTo(cursor.Find('\t') == std::string_view::npos ? ' ' : '\t');
}

// Both names must be present, or the table is left as it was. The blank in front of each name
// keeps a longer name that ends the same way, such as "connsrcip=", from matching.
void TClavisterFormat::ReadUserLogin(std::string_view event) {
  constexpr std::string_view kUserName = " username=";
  constexpr std::string_view kSourceIP = " srcip=";
  const std::size_t name = event.find(kUserName);
  const std::size_t address = event.find(kSourceIP);
  if (name == std::string_view::npos || address == std::string_view::npos) return;
  // Past the name's opening quote, up to its closing one.
  std::string_view user = event.substr(std::min(name + kUserName.size() + 1, event.size()));
  user = user.substr(0, user.find('"'));
  // The address is handed over with everything that follows it in the event.
  users_.Login(event.substr(address + kSourceIP.size()), user, *this);
}

void TClavisterFormat::SplitPairs(std::string_view event, const TNamePlaces& places) {
  // The qualified call runs the base splitter; a plain Split(event) would dispatch back to this
  // class and recurse.
  TFieldFormat::Split(event);
  const int columns = FieldCount();
  if (columns <= 0) return;
  // The view is taken before the fields are overwritten, since the pairs are written into the same
  // slots that the base split has just filled. Only the last column is searched for pairs.
  const std::string_view message = GetFields()[static_cast<std::size_t>(columns - 1)];
  const std::size_t size = places.Size();
  SplitNamedValues(message, GetFields().first(size), false, places);
  // The place after the layout's names belongs to no name.
  GetFields()[size] = {};
  // The count is fixed by the layout, not by the pairs found: 8 for plain, 9 for connection and 12
  // for URL events. IsValid therefore passes whenever this point is reached, and missing addresses
  // are left for GetAddresses to reject.
  SetFieldCount(static_cast<int>(size) + 1);
}

void TClavisterFormat::Split(std::string_view line) {
  // Resetting first means that each early return below leaves zero fields, which IsValid turns
  // down, and no date or layout from the line before.
  SetFieldCount(0);
  layout_ = kPlainLayout;
  date_time_.clear();
  if (line.starts_with('"')) return;
  ReadDateAndTime(line);
  TLineCursor cursor(line);
  if (!cursor.SkipPast("EFW:")) return;
  const std::string_view event = cursor.Rest();
  if (event.find("USERAUTH: ") != std::string_view::npos) {
    ReadUserLogin(event);
    return;
  }
  const TClavisterPlaces& places = ClavisterPlaces();
  // "conndestip" is tested first, so an event without it stays plain even when it contains "url=".
  if (event.find("conndestip") == std::string_view::npos) {
    SplitPairs(event, places.plain);
  } else if (event.find("url=") == std::string_view::npos) {
    layout_ = kConnectionLayout;
    SplitPairs(event, places.connection);
  } else {
    layout_ = kURLLayout;
    SplitPairs(event, places.url);
  }
}

bool TClavisterFormat::IsValid() { return FieldCount() > 4; }

void TClavisterFormat::ReadVersionedSide(std::string_view value, THit& hit, bool user) {
  if (ContainsChar(value, '=')) value = CutAfterChar(value, '=');
  std::string_view port;
  if (ContainsChar(value, '/')) {
    port = CutAfterChar(value, '/');
    value = CutAtChar(value, '/');
  }
  while (!value.empty() && value.front() == ')') value.remove_prefix(1);
  while (!value.empty() && value.back() == ')') value.remove_suffix(1);
  const auto port_number = static_cast<uint16_t>(ParseInt(port));
  if (user) {
    hit.SetSource(value);
    hit.SetSourceAddress(ParseIP(value));
    hit.SetSourcePort(port_number);
  } else {
    hit.SetDestination(value);
    hit.SetDestinationAddress(ParseIP(value));
    hit.SetDestinationPort(port_number);
  }
}

bool TClavisterFormat::ReadPlainSides(THit& hit) {
  const std::string_view source = Field(0);
  const std::string_view destination = Field(2);
  // Both sides must carry the marker. This path sets no protocol, so the hit keeps the unknown
  // protocol given by ParseLine.
  if (source.find("ipv") != std::string_view::npos &&
      destination.find("ipv") != std::string_view::npos) {
    ReadVersionedSide(source, hit, true);
    ReadVersionedSide(destination, hit, false);
    return true;
  }
  hit.SetSource(source);
  hit.SetSourceAddress(ParseIP(Field(1)));
  hit.SetSourcePort(static_cast<uint16_t>(ParseInt(Field(4))));
  hit.SetDestination(destination);
  hit.SetDestinationAddress(ParseIP(Field(3)));
  const int site_port = ParseInt(Field(5));
  hit.SetDestinationPort(static_cast<uint16_t>(site_port));
  // The port decides the protocol first; the destination's name is consulted only when the port is
  // not recognised.
  int protocol = PortToProtocol(site_port);
  if (protocol == kProtocolUnknown) protocol = ProtocolFromName(destination);
  hit.SetProtocol(static_cast<uint8_t>(protocol));
  if (protocol == kProtocolHTTP || protocol == kProtocolHTTPS || protocol == kProtocolGopher) {
    hit.ApplyURL(destination);
  }
  return true;
}

bool TClavisterFormat::GetAddresses(THit& hit) {
  if (layout_ == kPlainLayout) {
    ReadPlainSides(hit);
  } else {
    // The connection layout's places, one further on in the URL layout.
    const int shift = layout_ == kURLLayout ? 1 : 0;
    hit.SetSource(Field(0 + shift));
    hit.SetSourceAddress(ParseIP(Field(1 + shift)));
    hit.SetSourcePort(static_cast<uint16_t>(ParseInt(Field(4 + shift))));
    hit.SetBytesIn(ClavisterSize(*this, Field(7 + shift)));
    const std::string_view site = Field(3 + shift);
    hit.SetDestination(site);
    hit.SetDestinationAddress(ParseIP(site));
    const int site_port = ParseInt(Field(5 + shift));
    hit.SetDestinationPort(static_cast<uint16_t>(site_port));
    hit.SetBytesOut(ClavisterSize(*this, Field(6 + shift)));
    // A connection event names no URL: its unnamed place stands for one.
    const std::string_view url = layout_ == kURLLayout ? Field(0) : Field(2);
    int protocol = PortToProtocol(site_port);
    if (protocol == kProtocolUnknown) protocol = ProtocolFromName(url);
    hit.SetProtocol(static_cast<uint8_t>(protocol));
    if (layout_ == kURLLayout || protocol == kProtocolHTTP || protocol == kProtocolHTTPS ||
        protocol == kProtocolGopher) {
      hit.ApplyURL(url);
    }
  }
  char dotted[16];
  if (const std::string_view user = users_.UserOf(DottedAddress(hit.SourceAddress(), dotted));
      !user.empty()) {
    // A logged-in user replaces whatever source name the event gave. This comes before FixUpSide,
    // which then works on the final names.
    hit.SetSource(user);
  }
  FixUpSide(hit, true);
  FixUpSide(hit, false);
  return hit.SourceAddress() != 0 && hit.DestinationAddress() != 0;
}

TDateTime TClavisterFormat::GetDateTime() { return DateToDateTime(date_time_); }

// "action" stands at place 6 in the plain layout and at 9 in the URL layout. When place 9 has a
// value it overrides the first test, and a value other than "allow" blocks.
int TClavisterFormat::GetStatus() {
  int status = kStatusSuccessful;
  if (EqualsText(Field(6), "drop")) status = kStatusBlocked;
  if (const std::string_view action = Field(9); IsPresent(action)) {
    status = EqualsText(action, "allow") ? kStatusSuccessful : kStatusBlocked;
  }
  return status;
}

std::string_view TClavisterFormat::GetProfile() {
  // Place 10 means "categories" in the URL layout alone, hence the check.
  return layout_ == kURLLayout ? Field(10) : std::string_view();
}

bool TClavisterFormat::ParseLine(std::string_view line, THit& hit) {
  hit.Clear();
  hit.SetProtocol(kProtocolUnknown);
  // Fills the fields, layout and date text that the calls below read; a rejected line may leave
  // the hit partly filled.
  Split(line);
  if (!IsValid() || !GetAddresses(hit)) return false;
  hit.SetDateTime(GetDateTime());
  RequireDate(hit);
  hit.SetStatus(static_cast<uint8_t>(GetStatus()));
  hit.SetCategory(GetProfile());
  return true;
}
