/*
 * Turns firewall log lines into hits along two paths. The report format keeps state between lines:
 * header lines set its layout flags, and each later data line is cut at that layout's character
 * positions, or split at blanks when no flag is set. The message format looks up name=value fields
 * by their place in a name table. The field parse and the message format both finish the
 * destination through one helper, which needs the destination port set first because the protocol
 * may have to come from it.
 */
#include "loader/formats/NetScreenFormats.h"

#include <cstddef>

#include "foundation/support/AdvConversions.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

using A = TIndexAttribute;

constexpr TCharSet kNetScreenBlanks(std::string_view(" \t"));

// Characters [first, last] of the line, as much of them as it holds.
std::string_view NetScreenSlice(std::string_view line, std::size_t first, std::size_t last) {
  // A start past the end would make substr throw, while an overlong count is simply cut, so only
  // the start is tested. Both positions are inclusive: 20 to 27 gives eight characters.
  if (first >= line.size()) return {};
  return line.substr(first, last + 1 - first);
}

std::string_view NetScreenRest(std::string_view line, std::size_t first) {
  return first >= line.size() ? std::string_view() : line.substr(first);
}

// The columns of one layout, as first and last character positions.
struct TNetScreenColumns {
  std::size_t destination_first, destination_last;
  std::size_t duration_first, duration_last;
  bool has_sizes;
  std::size_t protocol_from;
};

// Layout A has the destination at 50 to 71. Layout B leaves those 22 characters unread and takes
// the destination from the next 22, 72 to 93. B has no size columns, so its protocol text starts
// right after the duration, at 107.
constexpr TNetScreenColumns kNetScreenLayoutA{50, 71, 116, 128, true, 154};
constexpr TNetScreenColumns kNetScreenLayoutB{72, 93, 94, 106, false, 107};

// "address:port": the text before the colon is the side's text and
// address; the port after it is read strictly.
void NetScreenReadSide(TTextFormat& format, std::string_view slice, THit& hit, bool user) {
  const std::string_view text = CutAtChar(slice, ':');
  const auto port = static_cast<uint16_t>(StringToInteger(TrimChars(CutAfterChar(slice, ':'), kNetScreenBlanks)));
  if (user) {
    hit.SetSource(text);
    hit.SetSourceAddress(format.ParseIP(text));
    hit.SetSourcePort(port);
  } else {
    hit.SetDestination(text);
    hit.SetDestinationAddress(format.ParseIP(text));
    hit.SetDestinationPort(port);
  }
}

// Neither log names a resource; a protocol no service word named is the
// destination port's.
void NetScreenEndSite(THit& hit, std::string_view unspecified) {
  hit.SetResource(unspecified);
  hit.SetQuery({});
  // A protocol already in the hit wins; the port is asked only when there is none.
  if (hit.Protocol() == kProtocolUnknown) {
    hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(hit.DestinationPort())));
  }
}

}  // namespace

TNetScreen3Format::TNetScreen3Format() {
  SetSeparator(" ");
  SetIndex(A::Date, 0);
  SetIndex(A::Time, 1);
  SetIndex(A::Action, 2);
  SetIndex(A::User, 3);
  SetIndex(A::Duration, 5);
  SetIndex(A::Protocol, 7);
}

bool TNetScreen3Format::Recognise(std::string_view head) { return head.starts_with('='); }

void TNetScreen3Format::ReadHeader(std::string_view line) {
  // The two flags are never both set, so ParseLine can choose between the column layouts by
  // passing translated_source_ alone.
  if (line.find("Translated Source") != std::string_view::npos) {
    translated_source_ = true;
    source_translated_destination_ = false;
  } else {
    source_translated_destination_ =
        line.find(kSourceTranslatedDestination) != std::string_view::npos;
    // A header naming the other layout ends the translated-source one.
    if (source_translated_destination_) translated_source_ = false;
  }
}

bool TNetScreen3Format::ParseLine(std::string_view line, THit& hit) {
  // Without this reset, DateText would answer a field-parsed line with the date column of an
  // earlier report line.
  columns_read_ = false;
  if (line.empty() || line.front() < '0' || line.front() > '9') {
    ReadHeader(line);
    return false;
  }
  if (translated_source_ || source_translated_destination_) {
    ReadColumns(line, hit, translated_source_);
    return true;
  }
  if (!inherited::ParseLine(line, hit)) return false;
  if (hit.Source().find('-') != std::string_view::npos) {
    static constexpr TCharSet kDashes(std::string_view("-"));
    const std::string_view user = TrimChars(hit.Source(), kDashes);
    hit.SetSourceAddress(ParseIP(user));
    hit.SetSource(user);
  }
  return true;
}

void TNetScreen3Format::ReadColumns(std::string_view line, THit& hit, bool layout_a) {
  const TNetScreenColumns& columns = layout_a ? kNetScreenLayoutA : kNetScreenLayoutB;
  // The column path does not go through the inherited parse, so it must empty the hit itself or
  // values of the line before could remain.
  hit.Clear();
  columns_read_ = true;
  // This is a view into the line, so DateText may be used for a report line only while that line's
  // text lives.
  date_text_ = NetScreenSlice(line, 0, 19);
  hit.SetDateTime(DateToDateTime(date_text_));
  RequireDate(hit);
  // Five letters are enough to match; any other text, an empty column included, counts as blocked.
  hit.SetStatus(BeginsWithText(NetScreenSlice(line, 20, 27), "Permi") ? kStatusSuccessful
                                                                      : kStatusBlocked);
  NetScreenReadSide(*this, NetScreenSlice(line, 28, 49), hit, true);
  NetScreenReadSide(*this, NetScreenSlice(line, columns.destination_first, columns.destination_last),
                    hit, false);
  // The text ends at its first blank, so "12 sec" is read as 12 and stored as 12000 milliseconds.
  const std::string_view duration =
      CutAtChar(NetScreenSlice(line, columns.duration_first, columns.duration_last), ' ');
  hit.SetDuration(static_cast<uint32_t>(StringToInteger(TrimChars(duration, kNetScreenBlanks))) *
                  1000u);
  if (columns.has_sizes) {
    hit.SetBytesOut(static_cast<uint32_t>(
        StringToInteger(TrimChars(NetScreenSlice(line, 129, 138), kNetScreenBlanks))));
    hit.SetBytesIn(static_cast<uint32_t>(
        StringToInteger(TrimChars(NetScreenSlice(line, 139, 153), kNetScreenBlanks))));
  }
  // The port decides first here and the written protocol is only the fallback, the reverse of the
  // order in NetScreenEndSite.
  int protocol = PortToProtocol(hit.DestinationPort());
  if (protocol == kProtocolUnknown) {
    protocol = ProtocolFromText(NetScreenRest(line, columns.protocol_from));
  }
  hit.SetProtocol(static_cast<uint8_t>(protocol));
}

std::string_view TNetScreen3Format::DateText() {
  return columns_read_ ? date_text_ : inherited::DateText();
}

bool TNetScreen3Format::GetAddresses(THit& hit) {
  const std::string_view user = GetField(A::User);
  std::string_view host, port;
  SplitHostAndPort(user, ':', host, port);
  hit.SetSource(host);
  hit.SetSourceAddress(ParseIP(host));
  hit.SetSourcePort(static_cast<uint16_t>(ParseInt(port)));
  // In "a:1025->b:80" the destination is what follows the two arrow characters, "b:80", giving
  // host "b" and port 80. With no arrow the destination is empty.
  const std::size_t arrow = user.find("->");
  const std::string_view destination =
      arrow == std::string_view::npos ? std::string_view() : user.substr(arrow + 2);
  SplitHostAndPort(destination, ':', host, port);
  hit.SetDestination(host);
  hit.SetDestinationAddress(ParseIP(host));
  hit.SetDestinationPort(static_cast<uint16_t>(ParseInt(port)));
  // The text is kept in a member, so the view handed to the hit does not point at a local string.
  GetUnspecified(unspecified_);
  NetScreenEndSite(hit, unspecified_);
  return true;
}

uint32_t TNetScreen3Format::GetDuration() {
  return static_cast<uint32_t>(ParseInt(GetField(A::Duration))) * 1000u;
}

int TNetScreen3Format::GetProtocol() {
  const std::string_view text = GetField(A::Protocol);
  // The empty case is tested first because substr(1) throws on an empty view.
  return ProtocolFromText(text.empty() ? text : text.substr(1));
}

// --- TNetScreen5Format ------------------------------------------------------------

namespace {

// A name's place here is its field index and must match the header's k...Field constants:
// "dst_port" stands fifth and is read as field 4. A name put in the middle would move all those
// after it.
constexpr std::string_view kNetScreen5Names[] = {"start_time", "src",     "src_port", "dst",
                                                 "dst_port",   "action",  "service",  "rcvd",
                                                 "sent",       "duration"};

}  // namespace

// During construction this virtual call reaches this class's own version, even if a derived class
// overrides it.
TNetScreen5Format::TNetScreen5Format() { InitNameTable(); }

void TNetScreen5Format::InitNameTable() { SetNameTable(kNetScreen5Names); }

bool TNetScreen5Format::IsValid() { return IsPresent(Field(kStartTimeField)); }

TDateTime TNetScreen5Format::GetDateTime() { return DateToDateTime(Field(kStartTimeField)); }

bool TNetScreen5Format::GetUserDetails(THit& hit) {
  const std::string_view source = Field(kSourceField);
  hit.SetSource(source);
  hit.SetSourceAddress(ParseIP(source));
  hit.SetSourcePort(static_cast<uint16_t>(ParseInt(Field(kSourcePortField))));
  return true;
}

bool TNetScreen5Format::GetSiteDetails(THit& hit) {
  const std::string_view destination = Field(kDestinationField);
  hit.SetDestination(destination);
  hit.SetDestinationAddress(ParseIP(destination));
  // "80<1234": the port before the translated one.
  hit.SetDestinationPort(
      static_cast<uint16_t>(ParseInt(CutAtChar(Field(kDestinationPortField), '<'))));
  GetUnspecified(unspecified_);
  NetScreenEndSite(hit, unspecified_);
  return true;
}

int TNetScreen5Format::GetProtocol() { return ProtocolFromText(Field(kServiceField)); }

int TNetScreen5Format::GetStatus() {
  // A missing or unknown action counts as successful, whereas the report's columns count an
  // unknown one as blocked.
  return EqualsText(Field(kActionField), "Deny") ? kStatusBlocked : kStatusSuccessful;
}

uint32_t TNetScreen5Format::GetSourceSize() {
  // A message without a byte count gives 0 rather than failing the line.
  return static_cast<uint32_t>(ParseIntDef(Field(kReceivedField), 0));
}

uint32_t TNetScreen5Format::GetDestinationSize() {
  return static_cast<uint32_t>(ParseIntDef(Field(kSentField), 0));
}

uint32_t TNetScreen5Format::GetDuration() {
  return SecondsAsMilliseconds(Field(kDurationField));
}
