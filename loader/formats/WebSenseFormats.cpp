/*
 * Reads WebSense logs in two layouts. The comma-separated one maps fixed columns, strips their
 * quotes and takes a line only when its protocol is known. The BCP one gathers a record over
 * several lines: ParseLine stores values by the line's first word and gives a hit only at the
 * "bytes" line, through GiveRecord. Its state between calls is record_ and record_open_, so the
 * lines must arrive in log order, a "time=" line first.
 */
#include "loader/formats/WebSenseFormats.h"

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

const TCharSet kWebSenseQuotes("\"");

std::string_view WebSenseUnquoted(std::string_view text) { return TrimChars(text, kWebSenseQuotes); }

// The text after the first "=" of the word; empty without one.
std::string_view WebSenseValueOf(std::string_view word) { return CutAfterChar(word, '='); }

uint32_t WebSenseCount(TTextFormat& format, std::string_view text) {
  return static_cast<uint32_t>(format.ParseIntDefText(text, 0));
}

}  // namespace

// --- WebSense ----------------------------------------------------------------------

TWebSenseFormat::TWebSenseFormat() {
  SetSeparator(",");
  SetEmptyValue("-");
  using A = TIndexAttribute;
  SetIndex(A::Date, 0);
  SetIndex(A::Time, 1);
  SetIndex(A::User, 3);
  SetIndex(A::SiteIP, 4);
  SetIndex(A::Site, 5);
  SetIndex(A::Protocol, 6);
  SetIndex(A::Profile, 7);
  SetIndex(A::Resource, 10);
}

bool TWebSenseFormat::Recognise(std::string_view head) {
  return StringContains(head, "Prevented") || StringContains(head, "Observed");
}

// The quotes go right after the split because later tests compare whole values: "Prevented" with
// its quotes on would not match in GetStatus.
void TWebSenseFormat::Split(std::string_view line) {
  inherited::Split(line);
  for (int field = 0; field < FieldCount(); ++field) {
    SetField(field, WebSenseUnquoted(Field(field)));
  }
}

bool TWebSenseFormat::IsValid() { return GetProtocol() != kProtocolUnknown; }

int TWebSenseFormat::GetProtocol() { return ProtocolFromText(GetField(TIndexAttribute::Protocol)); }

int TWebSenseFormat::GetStatus() {
  // The disposition column is not among the mapped ones: a blocked request
  // is told by its word wherever the user's layout puts it.
  for (int field = 0; field < FieldCount(); ++field) {
    if (EqualsText(Field(field), "Prevented")) return kStatusBlocked;
  }
  return kStatusSuccessful;
}

// --- WebSense BCP 6.3 --------------------------------------------------------------

void TWebSenseBCPFormat::TBCPRecord::Clear() {
  // The list names every text of the record; one added to the struct but not here would carry its
  // value over into the next record.
  for (std::string* text : {&date, &time, &source_ip, &dest_port, &protocol, &site, &dest_ip,
                            &profile, &user, &bytes_sent, &bytes_received, &duration}) {
    text->clear();
  }
}

TWebSenseBCPFormat::TWebSenseBCPFormat() {
  SetSeparator(" ");
  GetUnspecified(unspecified_);
}

bool TWebSenseBCPFormat::Recognise(std::string_view head) {
  return !(StringContains(head, "Prevented") && StringContains(head, "Observed"));
}

void TWebSenseBCPFormat::Reset() {
  // The old texts may stay in record_: ParseLine stores nothing until a "time=" line has cleared
  // them.
  record_open_ = false;
  inherited::Reset();
}

void TWebSenseBCPFormat::ReadTimeLine() {
  // A record left incomplete is dropped, never mixed into the next one.
  record_.Clear();
  record_open_ = true;
  // From "time=Mon 05 Jan 10:00:01 2026" fields 2, 1 and 4 give "Jan/05/2026", month first as the
  // loader's date order asks, and field 3 gives the time. Text after the year's four digits is
  // cut.
  const std::string_view year = Field(4).substr(0, 4);
  record_.date.append(Field(2)).append("/").append(Field(1)).append("/").append(year);
  record_.time.assign(Field(3));
}

void TWebSenseBCPFormat::ReadCategoryLine(std::string_view line) {
  // The name in brackets runs from field 2 to the line's last field: all
  // of its words, as written.
  static const TCharSet kWebSenseBrackets("()");
  const std::string_view first = Field(2);
  const std::string_view last = Field(FieldCount() - 1);
  std::string_view name;
  if (!first.empty()) {
    // The fields are views into the line, so their pointers give offsets in it. For "category= 12
    // (News and Media)" the slice runs from "(News" to "Media)" and the trim leaves "News and
    // Media". An empty field 2 leaves the profile empty.
    const auto from = static_cast<std::size_t>(first.data() - line.data());
    const auto to = static_cast<std::size_t>(last.data() + last.size() - line.data());
    name = line.substr(from, to - from);
  }
  record_.profile.assign(TrimChars(name, kWebSenseBrackets));
}

bool TWebSenseBCPFormat::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  if (FieldCount() < kMinFields || FieldCount() > kMaxLineFields) return false;
  // The first word names the line: a value that holds a name ("url=" with a
  // "time=" in its query) is data, not a new record.
  const std::string_view name = Field(0);
  if (StringContains(name, "time=")) {
    ReadTimeLine();
    return false;
  }
  // Value lines count only between a "time=" line and its "bytes" line; those before the first
  // record or after a finished one are passed over.
  if (!record_open_) return false;
  if (StringContains(name, "server=")) {
    record_.source_ip.assign(WebSenseValueOf(Field(1)));
    record_.dest_ip.assign(WebSenseValueOf(Field(2)));
  } else if (StringContains(name, "protocol=")) {
    record_.protocol.assign(WebSenseUnquoted(Field(1)));
  } else if (StringContains(name, "url=")) {
    record_.site.assign(WebSenseUnquoted(Field(1)));
  } else if (StringContains(name, "port=")) {
    record_.dest_port.assign(WebSenseUnquoted(Field(1)));
  } else if (StringContains(name, "category=")) {
    ReadCategoryLine(line);
  } else if (StringContains(name, "user=")) {
    record_.user.assign(WebSenseUnquoted(Field(1)));
  } else if (StringContains(name, "bytes")) {
    // In "bytes sent=120 bytes received=5300 duration=2" the blanks part "bytes" from its word, so
    // the values stand in fields 1, 3 and 4: 120, 5300 and 2.
    record_.bytes_sent.assign(WebSenseValueOf(Field(1)));
    record_.bytes_received.assign(WebSenseValueOf(Field(3)));
    record_.duration.assign(WebSenseValueOf(Field(4)));
    GiveRecord(hit);
    return true;
  }
  return false;
}

void TWebSenseBCPFormat::GiveRecord(THit& hit) {
  // The record ends here whether or not its date reads.
  record_open_ = false;
  hit.Clear();
  // Set before RequireDate can raise, so that DateText answers with this record's date and not the
  // previous one's.
  date_text_.assign(record_.date);
  hit.SetDateTime(DateTimeOf(record_.date, record_.time));
  RequireDate(hit);
  static const TCharSet kWebSenseUserTrim(" \"");
  const std::string_view user = TrimChars(record_.user, kWebSenseUserTrim);
  // A record without a user, or with only quotes and blanks there, is listed under its source
  // address.
  hit.SetSource(user.empty() ? std::string_view(record_.source_ip) : user);
  hit.SetSourceAddress(ParseIP(record_.source_ip));
  if (record_.site.empty()) {
    hit.SetResource(unspecified_);
  } else {
    hit.SetResource(record_.site);
    hit.ApplyURL(record_.site);
  }
  hit.SetDestinationAddress(ParseIP(record_.dest_ip));
  hit.SetDestinationPort(static_cast<uint16_t>(ParseIntDefText(record_.dest_port, 0)));
  hit.SetProtocol(static_cast<uint8_t>(ProtocolFromName(record_.protocol)));
  hit.SetCategory(record_.profile);
  hit.SetDuration(WebSenseCount(*this, record_.duration));
  hit.SetBytesOut(WebSenseCount(*this, record_.bytes_sent));
  hit.SetBytesIn(WebSenseCount(*this, record_.bytes_received));
  FixUpSide(hit, true);
  FixUpSide(hit, false);
}
