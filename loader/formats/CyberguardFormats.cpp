/*
 * Makes hits from three kinds of firewall log line. The first format follows sessions: events
 * sharing a key build up one stored hit, and only the event that ends the session hands it out, so
 * ParseLine returns false for the others. Open sessions are limited in number, the oldest being
 * dropped for a new one, and finished entries are kept for reuse. The other two formats keep no
 * such state and judge each line alone, after Recognise has looked at the start of the input.
 */
#include "loader/formats/CyberguardFormats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "foundation/objects/AsciiCase.h"
#include "loader/LoaderSupport.h"
#include "loader/formats/RouterDateTimes.h"
#include "model/hits/Hits.h"

namespace {

constexpr int kCyberguardMinFields = 5;

// A whole number of up to 64 bits; 0 for any other text.
int64_t CyberguardInt64OrZero(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects "12a", which from_chars alone would read as 12. A number too large for
  // 64 bits also gives 0.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The comparison is exact, so "get" is not taken as a request.
bool CyberguardIsRequest(std::string_view method) {
  return method == "GET" || method == "POST" || method == "PUT";
}

}  // namespace

TCyberguardFormat::TCyberguardFormat() { SetSeparator(" "); }

void TCyberguardFormat::Open() {
  // Lets the warning about dropped connections appear once again for the newly opened input.
  dropped_ = 0;
  inherited::Open();
}

TDateTime TCyberguardFormat::LineDateTime() {
  return RouterDateTimeLessOffset(*this, Field(0), Field(1));
}

bool TCyberguardFormat::ParseLine(std::string_view line, THit& hit) {
  Split(line);
  const int count = FieldCount();
  if (count < kCyberguardMinFields) {
    Warning("Found only " + std::to_string(count) + " fields, was expecting at least " +
                std::to_string(kCyberguardMinFields),
            2);
    return false;
  }
  key_.assign(Field(4));
  // Lower-casing the key makes events of one session meet even when their keys differ in case. The
  // member buffer is reused from line to line.
  for (char& c : key_) c = AsciiLower(c);
  const std::string_view event = Field(3);
  auto at = connections_.find(std::string_view(key_));
  if (EqualsText(event, "BeginTcpSession")) {
    hit.Clear();
    // A key that is already open keeps its entry, so Begin is called only for keys absent from the
    // map.
    TConnection& connection = at != connections_.end() ? at->second : Begin(hit);
    // The event is gathered in the connection's own hit; the caller's hit is filled by End.
    THit& state = *connection.hit;
    const std::string_view target = Field(7);
    const std::size_t colon = target.find(':');
    if (colon != std::string_view::npos) {
      state.SetDestination(target.substr(0, colon));
      state.SetDestinationPort(static_cast<uint16_t>(StringToInteger(target.substr(colon + 1))));
    } else {
      state.SetDestination("");
      state.SetDestinationPort(0);
    }
    state.SetSource(Field(5));
    state.SetDateTime(LineDateTime());
    return false;
  }
  // Events of a session whose beginning was not seen, or which was dropped for room, are ignored.
  if (at == connections_.end()) return false;
  if (EqualsText(event, "EndSession")) return End(at, hit);
  Apply(at->second, event);
  return false;
}

// Makes the entry for key_, which the caller has set and found absent. Room is made before the
// entry is added, so the one being opened cannot be the one dropped. The argument only tells the
// class of hit to store.
TCyberguardFormat::TConnection& TCyberguardFormat::Begin(const THit& like) {
  begun_.MakeRoom(
      capacity_, [this] { return static_cast<int32_t>(connections_.size()); },
      [this](const std::string& key) { return connections_.count(key) != 0; },
      [this](const std::string& oldest) {
        // Told once an import: a log of connections that never end would
        // otherwise bury its other issues (and reach the issue limit).
        if (dropped_++ == 0) {
          Warning("Connection '" + oldest + "' dropped unended: more than " +
                      std::to_string(capacity_) + " connections were open",
                  2);
        }
        connections_.erase(oldest);
      });
  begun_.Opened(key_);
  // A spare entry is reused only when its hit has the class now wanted. Just the last spare is
  // examined; otherwise a new entry is made below.
  if (!spare_.empty() && &spare_.back().mapped().hit->ClassType() == &like.ClassType()) {
    TConnections::node_type node = std::move(spare_.back());
    spare_.pop_back();
    // A map key can be changed only while its node is outside the map. The byte count and hit are
    // reset too, so nothing of the earlier session carries over.
    node.key().assign(key_);
    node.mapped().bytes_in = 0;
    node.mapped().hit->Clear();
    return connections_.insert(std::move(node)).position->second;
  }
  TConnection& connection = connections_[key_];
  connection.hit = TRef<THit>(static_cast<THit*>(like.ClassType().CreateInstance()));
  connection.hit->Clear();
  return connection;
}

void TCyberguardFormat::Apply(TConnection& connection, std::string_view event) {
  THit& state = *connection.hit;
  if (EqualsText(event, "Response")) {
    connection.bytes_in += CyberguardInt64OrZero(Field(FieldCount() - 1));
    // The running sum stays in 64 bits and only the stored value is limited: 3000000000 plus
    // 2000000000 bytes is stored as 4294967295 instead of wrapping to 705032704.
    const int64_t clamped =
        std::clamp<int64_t>(connection.bytes_in, 0, std::numeric_limits<uint32_t>::max());
    state.SetBytesIn(static_cast<uint32_t>(clamped));
    if (Field(5) == "Head") state.SetStatusCode(static_cast<int16_t>(ParseIntDef(Field(7), 0)));
  } else if (EqualsText(event, "ConnectToServer")) {
    // This URL is used only when the session has no destination yet, whereas a Command event below
    // replaces the URL each time.
    if (state.Destination().empty() && CyberguardIsRequest(Field(6))) {
      state.ApplyURL(Field(7));
      state.SetMethod(Field(6));
    }
  } else if (EqualsText(event, "Command")) {
    if (CyberguardIsRequest(Field(6))) {
      state.ApplyURL(Field(7));
      state.SetMethod(Field(6));
    }
  } else if (EqualsText(event, "ProtocolError")) {
    state.SetStatus(kStatusFailed);
    state.ApplyURL(Field(8));
  }
}

// Hands out the hit if the session has a start time and a destination. The entry leaves the map in
// either case, so the iterator must not be used afterwards.
bool TCyberguardFormat::End(TConnections::iterator at, THit& hit) {
  THit& state = *at->second.hit;
  bool given = false;
  if (state.DateTime() > 0 && !state.Destination().empty()) {
    const TDateTime ended = LineDateTime();
    user_.assign(CutAtChar(state.Source(), ':'));
    state.SetSource(user_);
    hit.Assign(&state);
    // Both ends in whole milliseconds first, so that five seconds of day
    // fractions stay 5000 rather than 4999.99... cut to 4999. An end before
    // the start (a clock set back) gives no duration, not a wrapped one.
    const double milliseconds =
        std::round(ended * 86400000.0) - std::round(state.DateTime() * 86400000.0);
    // The limit is applied before the cast, since converting a double beyond the 32-bit range is
    // undefined. It corresponds to about 49.7 days.
    hit.SetDuration(milliseconds > 0 ? static_cast<uint32_t>(std::min(milliseconds, 4294967295.0))
                                     : 0);
    int protocol = PortToProtocol(hit.DestinationPort());
    hit.SetProtocol(static_cast<uint8_t>(protocol == kProtocolUnknown ? kProtocolHTTP : protocol));
    // Addresses are parsed before empty names receive the "unspecified" text below, so that text
    // is never parsed as an address.
    hit.SetDestinationAddress(ParseIP(hit.Destination()));
    hit.SetSourceAddress(ParseIP(hit.Source()));
    std::string unspecified;
    GetUnspecified(unspecified);
    if (hit.Source().empty()) hit.SetSource(unspecified);
    if (hit.Destination().empty()) hit.SetDestination(unspecified);
    if (hit.Resource().empty()) hit.SetResource(unspecified);
    given = true;
  }
  constexpr std::size_t kCyberguardSpareEntries = 64;
  if (spare_.size() < kCyberguardSpareEntries) {
    // Extracting keeps the node and its hit alive for Begin to use again; once 64 are waiting,
    // further ones are freed.
    spare_.push_back(connections_.extract(at));
  } else {
    connections_.erase(at);
  }
  return given;
}

TCyberguard51Format::TCyberguard51Format() { SetSeparator(" "); }

// Accepts a head whose third word starts with D or P in either case. Every blank counts as a
// separator, so a doubled blank shifts the words, and the length test keeps the index inside the
// text.
bool TCyberguard51Format::Recognise(std::string_view head) {
  const std::size_t first = head.find(' ');
  if (first == std::string_view::npos) return false;
  const std::size_t second = head.find(' ', first + 1);
  if (second == std::string_view::npos || second + 1 >= head.size()) return false;
  const char c = head[second + 1];
  return c == 'D' || c == 'P' || c == 'd' || c == 'p';
}

bool TCyberguard51Format::ParseLine(std::string_view line, THit& hit) {
  Split(line);
  hit.Clear();
  // The hit is already cleared here, so a line with another number of fields leaves it empty.
  if (FieldCount() != 10) return false;
  hit.SetDateTime(RouterDateTimeLessOffset(*this, Field(0), Field(1)));
  hit.SetSource(Field(5));
  hit.SetSourceAddress(ParseIP(Field(5)));
  hit.SetDestination(Field(6));
  hit.SetDestinationAddress(ParseIP(Field(6)));
  hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(Field(8), 0)));
  hit.SetDestinationPort(static_cast<uint16_t>(ParseIntDef(Field(9), 0)));
  // The destination port decides first; the protocol text in field 7 is used only when the port is
  // unknown.
  int protocol = PortToProtocol(hit.DestinationPort());
  if (protocol == kProtocolUnknown) protocol = ProtocolFromText(Field(7));
  hit.SetProtocol(static_cast<uint8_t>(protocol));
  hit.SetStatus(Field(2) == "P" || Field(2) == "p" ? kStatusSuccessful : kStatusBlocked);
  return true;
}

namespace {

// The order gives the indices used on the values in ParseLine: addresses at 0 and 1, ports at 2
// and 3, size at 4.
constexpr std::array<std::string_view, 5> kSnapgearNames = {"SRC", "DST", "SPT", "DPT", "LEN"};

// The blank-separated word `index` of `text`, empty words counted; empty
// when there are fewer.
std::string_view SnapgearWord(std::string_view text, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const std::size_t blank = text.find(' ', start);
    if (blank == std::string_view::npos) return {};
    start = blank + 1;
  }
  return CutAtChar(text.substr(start), ' ');
}

const TCharSet& SnapgearColons() {
  static const TCharSet set(":");
  return set;
}

}  // namespace

bool TCyberguardSnapgearFormat::Recognise(std::string_view head) {
  return head.find("SG300") != std::string_view::npos &&
         head.find("]:") != std::string_view::npos;
}

// One buffer serves both sides, so the source must be set before the second call overwrites the
// text.
void TCyberguardSnapgearFormat::NameSides(THit& hit) {
  char buffer[16];
  hit.SetSource(DottedAddress(hit.SourceAddress(), buffer));
  hit.SetDestination(DottedAddress(hit.DestinationAddress(), buffer));
}

bool TCyberguardSnapgearFormat::ParseLine(std::string_view line, THit& hit) {
  // The fifth slot lets a line with an extra column be told from one with exactly four.
  std::array<std::string_view, 5> columns;
  if (SplitFields(line, '\t', columns, true) != 4) return false;
  hit.Clear();
  hit.SetDateTime(DateToDateTime(columns[0]));
  const std::size_t tag_end = columns[3].find(": ");
  const std::string_view text =
      tag_end == std::string_view::npos ? std::string_view() : columns[3].substr(tag_end + 2);
  hit.SetProtocol(kProtocolSocks);
  if (BeginsWithText(text, "packet from")) {
    const std::string_view source = TrimChars(SnapgearWord(text, 2), SnapgearColons());
    const std::string_view port = CutAfterChar(source, ':');
    hit.SetSourceAddress(ParseIP(CutAtChar(source, ':')));
    hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(port, 0)));
    hit.SetDestinationAddress(ParseIP(columns[2]));
    hit.SetStatus(EqualsText(SnapgearWord(text, 3), "received") ? kStatusSuccessful : kStatusFailed);
  } else if (BeginsWithText(text, "ERROR: asynchronous network error report on")) {
    // Words count from 0 and the matched prefix takes 0 to 5; the address is word 10 and the port
    // word 12.
    hit.SetSourceAddress(ParseIP(SnapgearWord(text, 10)));
    hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(SnapgearWord(text, 12), 0)));
    hit.SetDestinationAddress(ParseIP(columns[2]));
    hit.SetStatus(kStatusFailed);
  } else if (BeginsWithText(text, "Default - dropped:")) {
    std::array<std::string_view, kSnapgearNames.size()> values;
    SplitNamedValues(text, values, false, kSnapgearNames);
    hit.SetSourceAddress(ParseIP(values[0]));
    hit.SetDestinationAddress(ParseIP(values[1]));
    hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(values[2], 0)));
    hit.SetDestinationPort(static_cast<uint16_t>(ParseIntDef(values[3], 0)));
    hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(values[4], 0)));
    hit.SetStatus(kStatusBlocked);
  } else {
    return false;
  }
  // Must follow the branches, because both names are written from the addresses they set.
  NameSides(hit);
  return true;
}
