/*
 * Turns Gnatbox firewall lines into hits, mostly by looking values up by name instead of by
 * column. In both formats Split must run first: it indexes the line's names, and the getters for
 * protocol, addresses, sizes, duration and date then read that index. The index and the date text
 * are views into the line, so its text must stay alive until the getters are done. The two formats
 * differ mainly in where the date stands and in how ports choose the protocol.
 */
#include "loader/formats/GnatboxFormats.h"

#include <algorithm>
#include <initializer_list>

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

using A = TIndexAttribute;

constexpr TCharSet kGnatboxQuotes(std::string_view("\""));

// The line the name reader sees: without a final full stop.
std::string_view GnatboxKeptLine(std::string_view line) {
  // Without this a line ending in "rcvd=200." would give the value "200.", which the strict
  // integer conversion refuses. One full stop is removed, not a run of them.
  return !line.empty() && line.back() == '.' ? line.substr(0, line.size() - 1) : line;
}

std::string_view GnatboxTrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The syslog stamp at the start of a Gnatbox 3 line: after a priority
// ("<134>") within the first 8 characters, up to the first blank or tab
// after the first colon; a stamp that came out with more than 3 blanks
// begins with two words of the collector's, which are dropped.
std::string_view GnatboxStamp(std::string_view line) {
  // For "<134>Jan  5 10:00:01 fw" the ">" is at 4, so 5 characters go and the stamp becomes "Jan
  // 5 10:00:01".
  if (const std::size_t priority = line.substr(0, 8).find('>');
      priority != std::string_view::npos) {
    line.remove_prefix(priority + 1);
  }
  if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
    line = line.substr(0, FindEitherChar(line, colon, ' ', '\t'));
  }
  std::string_view stamp = GnatboxTrimBlanks(line);
  // Blanks are counted, not words: "Jan  5 10:00:01" with its padded day has exactly 3 and stays
  // whole, while "a b Jan 5 10:00:01" has 4 and loses "a b".
  if (std::count(stamp.begin(), stamp.end(), ' ') > 3) {
    for (int word = 0; word < 2; ++word) {
      // The min turns npos into the full length, so a stamp that runs out of words ends up empty
      // instead of being cut past its end.
      stamp.remove_prefix(std::min(stamp.find(' '), stamp.size()));
      stamp.remove_prefix(std::min(stamp.find_first_not_of(' '), stamp.size()));
    }
  }
  return stamp;
}

}  // namespace

// --- TGnatboxFormat ---------------------------------------------------------------

TGnatboxFormat::TGnatboxFormat() { SetSeparator(" "); }

void TGnatboxFormat::Split(std::string_view line) {
  // The index gets the line without its final full stop; the base splits the line as it came.
  names_.Index(GnatboxKeptLine(line));
  inherited::Split(line);
}

bool TGnatboxFormat::IsValid() { return FieldCount() > 5; }

int TGnatboxFormat::GetProtocol() {
  const int protocol = GnatboxLineProtocol(names_);
  if (protocol != kProtocolUnknown) return protocol;
  // Reached only when the line names no protocol. With neither port name present the text is empty
  // and port 0 is looked up.
  std::string_view port = ValueOf("dstport=");
  if (port.empty()) port = ValueOf("dst_port=");
  return PortToProtocol(GnatboxInteger(port));
}

bool TGnatboxFormat::GetAddresses(THit& hit) {
  return ReadAddresses(hit, ValueOf("src="), ValueOf("dst="));
}

bool TGnatboxFormat::ReadAddresses(THit& hit, std::string_view source,
                                   std::string_view destination) {
  // The first port name present gives each side's port.
  auto first_of = [this](std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
      // An empty value counts as missing, so "srcport= sport=1025" gives 1025.
      if (const std::string_view value = ValueOf(name); !value.empty()) return value;
    }
    return std::string_view();
  };
  // Set before the ends are read, so that ports found in brackets can replace them.
  hit.SetSourcePort(static_cast<uint16_t>(GnatboxInteger(first_of({"srcport=", "src_port=", "sport="}))));
  hit.SetDestinationPort(
      static_cast<uint16_t>(GnatboxInteger(first_of({"dstport=", "dst_port=", "dport="}))));
  int32_t port = -1;
  if (!GnatboxReadEnds(*this, Line(), source, destination, hit, port)) return false;
  // The second bracket's port chooses the protocol only if none is set yet; -1 means there was no
  // such bracket.
  if (port >= 0 && hit.Protocol() == kProtocolUnknown) {
    hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(port)));
  }
  GnatboxApplyURLTail(Line(), hit);
  const std::string_view source_name = ValueOf("srcname=");
  const std::string_view destination_name = ValueOf("dstname=");
  // One name is enough to set both sides, which empties the side without a name; the fallback
  // below then fills it from the address text. With only "dstname=www", the source becomes the
  // "src=" value.
  if (!source_name.empty() || !destination_name.empty()) {
    hit.SetSource(source_name);
    hit.SetDestination(destination_name);
  }
  const std::string_view source_user = ValueOf("srcuser=");
  const std::string_view user = ValueOf("user=");
  // With "user=" alone this empties the source for a moment, and the next step fills it.
  if (!source_user.empty() || !user.empty()) hit.SetSource(source_user);
  if (!user.empty()) {
    hit.SetSource(TrimChars(user, kGnatboxQuotes));
    hit.SetSourceAddress(ParseIP(source));
  }
  // Last resort, which must stay after the names: the source is taken from "user=", then
  // "srcuser=", then "srcname=", and only then from the address text.
  if (hit.Source().empty()) hit.SetSource(source);
  if (hit.Destination().empty()) hit.SetDestination(destination);
  return true;
}

bool TGnatboxFormat::GetSizes(THit& hit) {
  GnatboxReadSizes(names_, hit);
  return true;
}

uint32_t TGnatboxFormat::GetDuration() { return GnatboxDuration(*this, names_); }

TDateTime TGnatboxFormat::GetDateTime() {
  if (!GnatboxQuotedTime(names_, date_text_)) date_text_ = GnatboxStamp(Line());
  return LooseDateTime(date_text_);
}

// --- TGnatboxCustomFormat ---------------------------------------------------------

TGnatboxCustomFormat::TGnatboxCustomFormat() {
  SetSeparator(",");
  // Date and time share field 0, which holds both as one text.
  SetIndex(A::Date, 0);
  SetIndex(A::Time, 0);
  SetIndex(A::Protocol, 4);
  SetIndex(A::UserIP, 5);
  SetIndex(A::UserPort, 6);
  SetIndex(A::SiteIP, 9);
  SetIndex(A::SitePort, 10);
  SetIndex(A::DestinationSize, 13);
  SetIndex(A::SourceSize, 14);
}

bool TGnatboxCustomFormat::Recognise(std::string_view head) {
  // Commas are counted over the whole head, so at least 7 are needed, whether in one line or
  // several.
  return std::count(head.begin(), head.end(), ',') > 6;
}

void TGnatboxCustomFormat::Split(std::string_view line) {
  names_.Index(GnatboxKeptLine(line));
  inherited::Split(line);
}

bool TGnatboxCustomFormat::IsValid() { return FieldCount() > 5; }

// No port is tried here; GetAddresses lets the destination port decide later.
int TGnatboxCustomFormat::GetProtocol() { return GnatboxLineProtocol(names_); }

bool TGnatboxCustomFormat::GetAddresses(THit& hit) {
  const std::string_view source = ValueOf("src=");
  const std::string_view destination = ValueOf("dst=");
  hit.SetSource(source);
  hit.SetDestination(destination);
  if (const std::string_view port = ValueOf("srcport="); !port.empty()) {
    hit.SetSourcePort(static_cast<uint16_t>(GnatboxInteger(port)));
  }
  if (const std::string_view port = ValueOf("dstport="); !port.empty()) {
    const int32_t number = GnatboxInteger(port);
    hit.SetDestinationPort(static_cast<uint16_t>(number));
    const int protocol = PortToProtocol(number);
    // The port's protocol wins over the line's own word, which serves only when the port maps to
    // none.
    hit.SetProtocol(static_cast<uint8_t>(protocol != kProtocolUnknown ? protocol
                                                                      : GnatboxLineProtocol(names_)));
  }
  int32_t port = -1;
  if (!GnatboxReadEnds(*this, names_.Line(), source, destination, hit, port)) return false;
  // A second bracket's port decides again, replacing the protocol chosen from "dstport=", unlike
  // in TGnatboxFormat, where a known protocol stays.
  if (port >= 0) {
    const int protocol = PortToProtocol(port);
    hit.SetProtocol(static_cast<uint8_t>(protocol != kProtocolUnknown ? protocol
                                                                      : GnatboxLineProtocol(names_)));
  }
  GnatboxApplyURLTail(names_.Line(), hit);
  return true;
}

bool TGnatboxCustomFormat::GetSizes(THit& hit) {
  GnatboxReadSizes(names_, hit);
  return true;
}

uint32_t TGnatboxCustomFormat::GetDuration() { return GnatboxDuration(*this, names_); }

TDateTime TGnatboxCustomFormat::GetDateTime() {
  if (!GnatboxQuotedTime(names_, date_text_)) {
    // The text is kept in the member because DateText hands it out after the date has been read.
    date_text_ = GnatboxTrimBlanks(CutAtChar(names_.Line(), ','));
  }
  return LooseDateTime(date_text_);
}
