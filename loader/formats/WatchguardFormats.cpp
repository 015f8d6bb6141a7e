/*
 * Reads five related log layouts into hits, each format class pairing a test of the file's head
 * with its own mapping from columns to hit attributes. Four of them set that mapping in their
 * constructors, while format 3 rebuilds it for each line from the names it finds there. Some
 * getters leave texts or flags in members for others, so the order of calls matters: in format 2
 * GetProtocol supplies a port text and GetResource a blocked flag, and in format 3 GetResource
 * supplies the ports. Those members are reset for each line, so nothing carries over to the next.
 */
#include "loader/formats/WatchguardFormats.h"

#include <cmath>
#include <cstdint>

#include "foundation/support/AdvConversions.h"
#include "loader/LoaderSupport.h"
#include "loader/formats/WordTests.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

using A = TIndexAttribute;

constexpr TCharSet kWatchguardPortTrim(std::string_view(" )"));

constexpr std::string_view kWatchguardFireboxHeader =
    "Firebox,Packet Type,Direction,Date/Time,Client,Client(DNS),Server, Server(DNS), Server "
    "Port,user,msg,bytes";

// A port text as a port: 0 unless a number below 65536.
int WatchguardPortOf(std::string_view text) {
  // A number out of range is replaced, not cut down: "70000" gives 0.
  const int32_t port = IntegerOrDefault(text, 0);
  return port >= 0 && port < 65536 ? port : 0;
}

// The head begins with the Firebox column header, or is a shorter part of
// it (compared over the head's own length).
bool WatchguardBeginsWithFireboxHeader(std::string_view text) {
  // An empty text is a prefix of any header, so it is refused before the comparison over the
  // text's own length.
  if (text.empty()) return false;
  if (text.size() < kWatchguardFireboxHeader.size()) {
    // The arguments change places here: the header must begin with the text, so a head cut off at
    // "Firebox,Pack" still matches.
    return WordBeginsNoCase(kWatchguardFireboxHeader, text);
  }
  return WordBeginsNoCase(text, kWatchguardFireboxHeader);
}

// The date and time of a field "date time" (cut at the first blank).
TDateTime WatchguardDateAndTime(TTextFormat& format, std::string_view field) {
  const std::size_t blank = field.find(' ');
  // Without a blank, npos makes the whole field the date and the time stays empty.
  const std::string_view date = field.substr(0, blank);
  const std::string_view time = blank == field.npos ? std::string_view() : field.substr(blank + 1);
  return format.DateTimeOf(date, time);
}

// Format 3's names are told apart by their first four characters, any case
// (a shorter name matches only whole): the key of a name is those
// characters lower-cased, with their count, so that each test is one
// comparison.
constexpr uint64_t WatchguardNameKey(std::string_view name) {
  const std::size_t count = name.size() < 4 ? name.size() : 4;
  // "src" gives count 3 and the key 0x300637273, while "srcname" is cut to "srcn" and gives
  // 0x46E637273, so the two stay apart. Being constexpr, the function also makes the case labels
  // in Split, where two names with the same first four letters would be a duplicate label and not
  // compile.
  uint64_t key = count << 32;
  for (std::size_t i = 0; i < count; ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    // The cast to unsigned char keeps a byte above 127 from being sign-extended into the count
    // bits.
    key |= uint64_t{static_cast<unsigned char>(c)} << (8 * i);
  }
  return key;
}

}  // namespace

// --- TWatchguard1Format ------------------------------------------------------------

TWatchguard1Format::TWatchguard1Format() {
  SetIndex(A::Date, 1);
  SetIndex(A::Time, 2);
  SetIndex(A::Status, 4);
  SetIndex(A::User, 11);
  SetIndex(A::Site, 12);
  SetIndex(A::UserPort, 13);
  SetIndex(A::SitePort, 14);
  SetIndex(A::Protocol, 15);
}

bool TWatchguard1Format::Recognise(std::string_view head) {
  return WordBeginsNoCase(head, "DO_NOT_EDIT_THIS_FILE!");
}

bool TWatchguard1Format::IsValid() {
  const std::string_view action = Field(4);
  return EqualsText(action, "Allow") || EqualsText(action, "deny");
}

// Anything but "out" in field 5 swaps the two ends: the user is then read from column 12 with its
// port from 14, and the site from column 11 with its port from 13. The four getters for user, site
// and ports all ask this method, which keeps each address with its own port.
bool TWatchguard1Format::Exchanged() const { return !EqualsText(Field(5), "out"); }

int TWatchguard1Format::GetStatus() {
  const std::string_view status = GetField(A::Status);
  if (EqualsText(status, "Allow")) return kStatusSuccessful;
  if (EqualsText(status, "deny")) return kStatusBlocked;
  return kStatusFailed;
}

int TWatchguard1Format::GetProtocol() {
  // GetSitePort has already allowed for the direction, so the site's port is tried first whichever
  // column holds it. The user's port decides only when the first maps to no known protocol.
  const int protocol = PortToProtocol(GetSitePort());
  return protocol != kProtocolUnknown ? protocol : PortToProtocol(GetUserPort());
}

std::string_view TWatchguard1Format::GetUser() { return GetField(Exchanged() ? A::Site : A::User); }

int TWatchguard1Format::GetUserPort() {
  return ParseIntDef(GetField(Exchanged() ? A::SitePort : A::UserPort), 0);
}

std::string_view TWatchguard1Format::GetSite() { return GetField(Exchanged() ? A::User : A::Site); }

int TWatchguard1Format::GetSitePort() {
  return ParseIntDef(GetField(Exchanged() ? A::UserPort : A::SitePort), 0);
}

// --- TWatchguard2Format ------------------------------------------------------------

TWatchguard2Format::TWatchguard2Format() {
  SetSeparator(",");
  SetKeepEmpty(true);
  // Date and time share column 2 because GetDateTime converts the whole text in one step.
  SetIndex(A::Date, 2);
  SetIndex(A::Time, 2);
  SetIndex(A::UserIP, 3);
  SetIndex(A::User, 4);
  SetIndex(A::SiteIP, 5);
  SetIndex(A::Site, 6);
  SetIndex(A::Protocol, 7);
  SetIndex(A::Resource, 9);
  SetIndex(A::SourceSize, 10);
  // A negative index marks an attribute that has no column in this layout.
  SetIndex(A::Duration, -1);
  SetIndex(A::Cached, -1);
  SetIndex(A::Status, -1);
}

bool TWatchguard2Format::Recognise(std::string_view head) {
  return WordBeginsNoCase(head, "Packet Type,") || WordBeginsNoCase(head, "WG_WatchGuard,");
}

bool TWatchguard2Format::ParseLine(std::string_view line, THit& hit) {
  if (WordBeginsNoCase(line, "Packet Type,")) return false;
  // Getters fill both members while a line is read, so they are cleared first; otherwise one
  // blocked line would mark later ones as blocked too.
  blocked_ = false;
  site_port_text_ = {};
  if (!inherited::ParseLine(line, hit)) return false;
  // Applied after the inherited parse, so that it replaces whatever status that parse gave the
  // hit.
  if (blocked_) hit.SetStatus(kStatusBlocked);
  return true;
}

void TWatchguard2Format::Split(std::string_view line) {
  // 14 is the length of the prefix with its comma. Dropping it gives lines with and without the
  // prefix the same column numbers.
  if (WordBeginsNoCase(line, "WG_WatchGuard,")) line.remove_prefix(14);
  SetFieldCount(SplitQuotedFields(line, ',', GetFields(), true));
}

bool TWatchguard2Format::GetSizes(THit& hit) {
  const auto size = static_cast<uint32_t>(ParseIntDef(GetField(A::SourceSize), 0));
  if (EqualsText(Field(1), "Outgoing")) {
    hit.SetBytesIn(size);
    hit.SetBytesOut(0);
  } else {
    hit.SetBytesIn(0);
    hit.SetBytesOut(size);
  }
  return true;
}

TDateTime TWatchguard2Format::GetDateTime() {
  return StrToDateTimeAs(GetField(A::Date), "MM/DD/YYYY hh:nn:ss");
}

std::string_view TWatchguard2Format::GetResource() {
  const std::string_view resource = GetField(A::Resource);
  if (WordContains(resource, "from blocked")) blocked_ = true;
  return resource;
}

int TWatchguard2Format::GetProtocol() {
  std::string_view field = GetField(A::Protocol);
  int protocol = kProtocolUnknown;
  if (const std::size_t slash = field.find('/'); slash != field.npos) {
    const std::string_view before = field.substr(0, slash);
    const std::string_view after = field.substr(slash + 1);
    // "80/tcp" keeps "80" as the site's port text and reads the protocol from "tcp"; "tcp/80" does
    // the reverse. In "dns/udp" the kept text is "udp", which WatchguardPortOf later turns into 0.
    if (!before.empty() && before.front() >= '0' && before.front() <= '9') {
      site_port_text_ = before;
      protocol = ProtocolFromText(after);
    } else {
      protocol = ProtocolFromText(before);
      site_port_text_ = after;
    }
    field = before;
  }
  // By now the field holds the part before the slash, or the whole value when there was none.
  if (protocol == kProtocolUnknown) protocol = ProtocolFromText(field);
  return protocol;
}

bool TWatchguard2Format::ResourcePorts(std::string_view& user_port, std::string_view& site_port) {
  const std::string_view resource = GetField(A::Resource);
  const std::size_t ports = resource.find("(ports ");
  if (ports == resource.npos) return false;
  // 7 is the length of "(ports ". From "(ports 1025, 80)" the rest is trimmed to "1025, 80", which
  // gives user port "1025" and site port "80".
  const std::string_view rest = TrimChars(resource.substr(ports + 7), kWatchguardPortTrim);
  if (rest.find(", ") == rest.npos) {
    // The marker without a pair still returns true with empty texts. Both ports then become 0, and
    // GetSitePort does not turn to the port from the protocol column.
    user_port = site_port = {};
    return true;
  }
  const std::size_t comma = rest.find(',');
  user_port = TrimChars(rest.substr(0, comma), kWatchguardPortTrim);
  site_port = TrimChars(rest.substr(comma + 1), kWatchguardPortTrim);
  return true;
}

int TWatchguard2Format::GetSitePort() {
  std::string_view user_port;
  std::string_view site_port;
  // This fallback is filled by GetProtocol, so it is empty until that has run for the current
  // line.
  if (!ResourcePorts(user_port, site_port)) site_port = site_port_text_;
  return WatchguardPortOf(site_port);
}

int TWatchguard2Format::GetUserPort() {
  std::string_view user_port;
  std::string_view site_port;
  // The user's port has no source but the resource text, so without the marker it is 0.
  if (!ResourcePorts(user_port, site_port)) return 0;
  return WatchguardPortOf(user_port);
}

// --- TWatchguardFireboxFormat --------------------------------------------------------

TWatchguardFireboxFormat::TWatchguardFireboxFormat() {
  // The indices count the columns of kWatchguardFireboxHeader from 0: column 3 is "Date/Time", and
  // column 8, "Server Port", serves both the port and the protocol.
  SetIndex(A::Date, 3);
  SetIndex(A::Time, 3);
  SetIndex(A::UserIP, 4);
  SetIndex(A::User, 4);
  SetIndex(A::Site, 6);
  SetIndex(A::SiteIP, 7);
  SetIndex(A::SitePort, 8);
  SetIndex(A::Protocol, 8);
  SetIndex(A::Resource, 10);
  SetIndex(A::SourceSize, 11);
}

bool TWatchguardFireboxFormat::Recognise(std::string_view head) {
  return WatchguardBeginsWithFireboxHeader(head);
}

bool TWatchguardFireboxFormat::ParseLine(std::string_view line, THit& hit) {
  // A header line gives no hit wherever it occurs. An empty line does not count as a header and
  // goes on to the inherited parse.
  if (WatchguardBeginsWithFireboxHeader(line)) return false;
  return inherited::ParseLine(line, hit);
}

// More than 10 fields guarantees column 10, the message; column 11, the size, may still be absent.
bool TWatchguardFireboxFormat::IsValid() { return FieldCount() > 10; }

// --- TWatchguard3Format ------------------------------------------------------------

TWatchguard3Format::TWatchguard3Format() { SetKeepEmpty(true); }

bool TWatchguard3Format::Recognise(std::string_view head) { return WordBeginsNoCase(head, "id="); }

void TWatchguard3Format::Split(std::string_view line) {
  const char separator = Separator().empty() ? ' ' : Separator().front();
  const int count = SplitQuotedFields(line, separator, GetFields(), KeepEmpty());
  SetFieldCount(count);
  // Names may be missing or stand in another order on the next line, so the previous line's
  // mapping is dropped before a new one is built.
  ClearIndices();
  auto fields = GetFields();
  for (int i = 0; i < count; ++i) {
    const std::string_view field = fields[i];
    const std::size_t equals = field.find('=');
    // A field without "=" keeps its text but is mapped to no attribute.
    if (equals == field.npos) continue;
    std::string_view value = field.substr(equals + 1);
    if (!value.empty() && value.front() == '"') value.remove_prefix(1);
    // Emptiness is tested again because a value that was a lone quote is empty after the first
    // strip.
    if (!value.empty() && value.back() == '"') value.remove_suffix(1);
    // The bare value replaces the whole pair, so that GetField returns it without name or quotes.
    // The local view still covers the original pair, so the name can be read below.
    fields[i] = value;
    // Only the first four characters select a case, so "protocol" is taken like "proto".
    switch (WatchguardNameKey(field.substr(0, equals))) {
      case WatchguardNameKey("time"):
        SetIndex(A::Date, i);
        SetIndex(A::Time, i);
        break;
      case WatchguardNameKey("src"):
        SetIndex(A::UserIP, i);
        break;
      case WatchguardNameKey("dst"):
        SetIndex(A::SiteIP, i);
        break;
      case WatchguardNameKey("srcname"):
        SetIndex(A::User, i);
        break;
      case WatchguardNameKey("dstname"):
        SetIndex(A::Site, i);
        break;
      case WatchguardNameKey("proto"):
        SetIndex(A::Protocol, i);
        break;
      // Both names feed the resource; when a line has both, the later one sets the index last.
      case WatchguardNameKey("arg"):
      case WatchguardNameKey("msg"):
        SetIndex(A::Resource, i);
        break;
      case WatchguardNameKey("sent"):
        SetIndex(A::SourceSize, i);
        break;
      default:
        break;
    }
  }
  ComputeHighestIndex();
  // Reset before the early return below, so that a line without a protocol field does not keep the
  // port or protocol of the line before.
  user_port_text_ = {};
  site_port_text_ = {};
  protocol_ = kProtocolUnknown;
  if (GetIndex(A::Protocol) < 0) return;
  const std::string_view value = GetField(A::Protocol);
  if (const std::size_t slash = value.find('/'); slash != value.npos) {
    // "80/tcp" gives port 80, which is kept as the site's port text and also decides the protocol.
    // "tcp/80" does not read as a number before the slash, so no port is kept and the lookup is
    // made with 0.
    const int port = ParseIntDef(value.substr(0, slash), 0);
    if (port != 0) site_port_text_ = value.substr(0, slash);
    protocol_ = PortToProtocol(port);
  } else {
    protocol_ = ProtocolFromText(value);
  }
}

bool TWatchguard3Format::IsValid() { return FieldCount() > 6; }

TDateTime TWatchguard3Format::GetDateTime() {
  const std::string_view date = GetField(A::Date);
  // Without a blank the field holds no separate time, so the inherited reading is used.
  if (date.find(' ') == date.npos) return inherited::GetDateTime();
  return WatchguardDateAndTime(*this, date);
}

int TWatchguard3Format::GetProtocol() { return protocol_; }

int TWatchguard3Format::GetUserPort() {
  // Reading empties the text, so a second call for the same line returns 0. Only GetResource fills
  // it, so that must run before this getter for the port to be seen.
  const std::string_view text = std::exchange(user_port_text_, {});
  return text.empty() ? 0 : ParseIntDef(text, 0);
}

int TWatchguard3Format::GetSitePort() {
  // The text comes from Split, or from GetResource when the message names a pair of ports; it too
  // can be read only once.
  const std::string_view text = std::exchange(site_port_text_, {});
  return text.empty() ? 0 : ParseIntDef(text, 0);
}

std::string_view TWatchguard3Format::GetResource() {
  const std::string_view resource = GetField(A::Resource);
  // A line of exactly 7 fields passes IsValid but still gives no resource here, and its message is
  // not searched for ports.
  if (GetIndex(A::Resource) < 0 || resource.empty() || FieldCount() <= 7) return {};
  const std::size_t ports = resource.find("(ports ");
  if (ports == resource.npos) return resource;
  const std::string_view rest = resource.substr(ports + 7);
  // "(ports 1025, 80)" leaves "1025, 80)": the user's port is "1025", and the site's part loses
  // its blank and bracket to become "80". It replaces any port text Split took from the protocol
  // field.
  if (rest.find(", ") != rest.npos) {
    const std::size_t comma = rest.find(',');
    user_port_text_ = rest.substr(0, comma);
    std::string_view site = rest.substr(comma + 1);
    if (site.find(')') != site.npos) site = TrimChars(site, kWatchguardPortTrim);
    site_port_text_ = site;
  }
  // A message with the ports marker is not reported as a resource, even when no pair was found in
  // it.
  return {};
}

uint32_t TWatchguard3Format::GetSourceSize() {
  // A line of 8 fields or fewer reports 0 even when it names "sent".
  if (GetIndex(A::SourceSize) < 0 || FieldCount() <= 8) return 0;
  const std::string_view sent = GetField(A::SourceSize);
  if (sent.empty()) return 0;
  return static_cast<uint32_t>(StringToInteger(sent));
}

// --- TWatchguardFirebox10Format ------------------------------------------------------

TWatchguardFirebox10Format::TWatchguardFirebox10Format() {
  SetSeparator(",");
  SetKeepEmpty(true);
  // Only the date gets an index, since GetDateTime cuts the time out of the same column. Columns 3
  // and 6 each serve as both name and address of their end.
  SetIndex(A::Date, 1);
  SetIndex(A::Status, 2);
  SetIndex(A::Action, 2);
  SetIndex(A::User, 3);
  SetIndex(A::UserIP, 3);
  SetIndex(A::UserPort, 4);
  SetIndex(A::Site, 6);
  SetIndex(A::SiteIP, 6);
  SetIndex(A::SitePort, 7);
}

bool TWatchguardFirebox10Format::Recognise(std::string_view head) {
  // Both words must occur, but their order and place in the head do not matter.
  return WordContains(head, "Disposition") && WordContains(head, "Date-Time");
}

void TWatchguardFirebox10Format::Split(std::string_view line) {
  SetFieldCount(SplitQuotedFields(line, ',', GetFields(), true));
}

// Two fields are enough to reach the date in column 1. A line whose first field is exactly "Type"
// is refused.
bool TWatchguardFirebox10Format::IsValid() { return FieldCount() >= 2 && Field(0) != "Type"; }

TDateTime TWatchguardFirebox10Format::GetDateTime() {
  return WatchguardDateAndTime(*this, GetField(A::Date));
}

int TWatchguardFirebox10Format::GetStatus() {
  // Only the exact text "Allow" is a success; any other value, a denial included, is reported as
  // failed and not as blocked.
  return GetField(A::Status) == "Allow" ? kStatusSuccessful : kStatusFailed;
}
