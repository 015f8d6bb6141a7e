/*
 * Turns the elements of the XML log and the tab lines of the Fireware export into hits, one record
 * per line. In both formats ParseLine picks a reader by the text it finds, and the reader splits
 * the name=value pairs into an array whose places follow one of the name tables below, then fills
 * the hit by fixed place numbers. The XML format also keeps a table of logged-in users, which
 * login elements fill and later traffic elements consult, so its lines must be read in log order.
 */
#include "loader/formats/WatchguardRecordFormats.h"

#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "foundation/documents/AdvXMLParsers.h"
#include "loader/LoaderSupport.h"
#include "loader/NamePlaces.h"
#include "loader/formats/WordTests.h"
#include "model/hits/Hits.h"

namespace {

using TWatchguardValues = std::array<std::string_view, 21>;

// The attribute names of each XML element, by position.
constexpr std::string_view kWatchguardHttpNames[] = {
    "arg",  "d",    "disp",   "dst_ip",   "dst_port", "dstname",    "op",
    "recv", "sent", "src_ip", "src_port", "dir",      "rcvd_bytes", "sent_bytes"};
// The order of the names is the order of the values: ReadSmtpRequest takes v[3] as the recipients
// and v[10] as the direction. A name moved or inserted here changes what the reader's numbers
// mean.
constexpr std::string_view kWatchguardSmtpNames[] = {
    "d",        "disp", "sender", "recipients", "dst_ip",     "dst_port",  "src_ip",
    "src_port", "sent", "recv",   "dir",        "sent_bytes", "rcvd_bytes"};
constexpr std::string_view kWatchguardAllowNames[] = {"d", "src_ip", "dst_ip", "src_port",
                                                      "dst_port"};
// With "disp" in second place the addresses and ports sit one place further on than in the allow
// table: src_ip is 2 here and 1 there. ReadPacket evens this out.
constexpr std::string_view kWatchguardStatusNames[] = {"d",      "disp",     "src_ip",
                                                       "dst_ip", "src_port", "dst_port"};
constexpr std::string_view kWatchguardConnectionNames[] = {
    "d",        "disp",     "policy", "src_ip",   "dst_ip", "pr",
    "src_port", "dst_port", "rc",     "src_user", "domain"};
// The Fireware messages' names: packet filter records, then proxy records.
constexpr std::string_view kFirewarePacketNames[] = {
    "disp",     "pri",      "policy",   "src_ip",   "dst_ip",     "pr",
    "src_port", "dst_port", "src_intf", "dst_intf", "dst_ip_nat", "dst_port_nat",
    "tcpinfo",  "rc",       "msg",      "pckt_len", "ttl"};
// The longest list: its 21 names are as many as TWatchguardValues has places, so a longer list
// needs a larger array as well.
constexpr std::string_view kFirewareProxyNames[] = {
    "disp",     "pri",       "policy",   "src_ip",     "dst_ip",       "pr",         "src_port",
    "dst_port", "src_intf",  "dst_intf", "src_ip_nat", "src_port_nat", "rc",         "msg_id",
    "msg",      "proxy_act", "op",       "dstname",    "arg",          "sent_bytes", "rcvd_bytes"};

// The names' places, made once.
struct TWatchguardNameTables {
  TNamePlaces http{kWatchguardHttpNames};
  TNamePlaces smtp{kWatchguardSmtpNames};
  TNamePlaces allow{kWatchguardAllowNames};
  TNamePlaces status{kWatchguardStatusNames};
  // Connection elements use the list without its last name, "domain"; only the match table knows
  // that one, at place 10.
  TNamePlaces connection{std::span(kWatchguardConnectionNames).first(10)};
  TNamePlaces match{kWatchguardConnectionNames};
  TNamePlaces packet{kFirewarePacketNames};
  TNamePlaces proxy{kFirewareProxyNames};
};

const TWatchguardNameTables& WatchguardNames() {
  static const TWatchguardNameTables tables;
  return tables;
}

// Hands the splitter just as many places as the table has names, 5 for allow and 21 for proxy. The
// callers declare a new array for each record, so a place that is never written stays an empty
// view, and the readers' tests for empty values rest on that.
int WatchguardSplit(std::string_view line, TWatchguardValues& values, const TNamePlaces& names,
                    bool doubled_quotes) {
  return SplitNamedValues(line, std::span(values).first(names.Size()), doubled_quotes, names);
}

// The text after `name` in the line up to the next blank, without double
// quotes at either end.
std::string_view WatchguardLoginValue(std::string_view line, std::string_view name) {
  const std::size_t at = line.find(name);
  if (at == line.npos) return {};
  std::string_view value = line.substr(at + name.size());
  // When no blank follows, find gives npos and substr keeps the whole rest, so a value at the end
  // of the line is still read.
  value = value.substr(0, value.find(' '));
  while (!value.empty() && value.front() == '"') value.remove_prefix(1);
  while (!value.empty() && value.back() == '"') value.remove_suffix(1);
  return value;
}

// Only "deny" gives Blocked; a missing disposition is empty text and so gives `otherwise`.
uint8_t WatchguardDeniedOr(std::string_view disposition, uint8_t otherwise) {
  return EqualsText(disposition, "deny") ? kStatusBlocked : otherwise;
}

void WatchguardExchangeSizes(THit& hit) {
  // The old value is kept because the next call overwrites it: 500 in and 2000 out become 2000 in
  // and 500 out.
  const uint32_t in = hit.BytesIn();
  hit.SetBytesIn(hit.BytesOut());
  hit.SetBytesOut(in);
}

}  // namespace

// --- TWatchguardXmlFormat ------------------------------------------------------------

bool TWatchguardXmlFormat::Recognise(std::string_view head) {
  return WordBeginsNoCase(head, "<?xml ");
}

void TWatchguardXmlFormat::Reset() {
  inherited::Reset();
  users_.Clear();
}

bool TWatchguardXmlFormat::ParseLine(std::string_view line, THit& hit) {
  // Cleared before anything else, so that a line without a record does not report the date of the
  // line before it. The view may point into that earlier line.
  date_text_ = {};
  if (WordBeginsNoCase(line, "<?xml ")) return false;
  // A login changes only the user table and gives no hit. The blank at the end of each tested name
  // keeps a longer element name with the same beginning from matching.
  if (WordBeginsNoCase(line, "<UserLogin ")) {
    ReadLogin(line);
    return false;
  }
  if (WordBeginsNoCase(line, "<ProxyHTTPReq ")) return ReadHttpRequest(line, hit);
  if (WordBeginsNoCase(line, "<ProxySMTPReq ")) return ReadSmtpRequest(line, hit);
  if (WordBeginsNoCase(line, "<FWAllow ")) return ReadPacket(line, hit, false, false);
  if (WordBeginsNoCase(line, "<FWDeny ")) return ReadPacket(line, hit, false, true);
  if (WordBeginsNoCase(line, "<FWStatus ")) return ReadPacket(line, hit, true, false);
  if (WordBeginsNoCase(line, "<ProxyConnBegin ")) return ReadConnection(line, hit, false);
  if (WordBeginsNoCase(line, "<ProxyMatch ")) return ReadConnection(line, hit, true);
  if (WordBeginsNoCase(line, "<ProxyConnEnd ")) return ReadConnection(line, hit, false);
  return false;
}

void TWatchguardXmlFormat::ReadLogin(std::string_view line) {
  const std::string_view user = WatchguardLoginValue(line, "user=");
  const std::string_view address = WatchguardLoginValue(line, "src_ip=");
  // Only the user name is decoded; the address is passed on as it stands in the line. The traffic
  // readers look it up in the same undecoded form.
  users_.Login(address, Decoded(user, decoded_), *this);
}

// The result views either the line itself or `buffer`, so it holds only until that buffer is next
// written. Callers that need two decoded values at once must pass two buffers. "a&amp;b" comes
// back as "a&b" from the buffer, while "ab" comes back untouched.
std::string_view TWatchguardXmlFormat::Decoded(std::string_view value, std::string& buffer) {
  if (value.find('&') == value.npos) return value;
  buffer.clear();
  AppendDecodedXMLEntities(value, buffer);
  return buffer;
}

// An address nobody has logged in from is returned itself, so a hit's source is empty only when
// the address is.
std::string_view TWatchguardXmlFormat::UserOfAddress(std::string_view address) const {
  const std::string_view user = users_.UserOf(address);
  return user.empty() ? address : user;
}

void TWatchguardXmlFormat::DateHit(std::string_view d, THit& hit) {
  date_buffer_.assign(d);
  // Only the copy is changed: "2009-03-04T10:11:12" is parsed as "2009-03-04 10:11:12", while
  // date_text_ keeps the attribute as it was written. It is set before the conversion, so
  // DateText() already answers for this record while the date is being read.
  if (const std::size_t t = date_buffer_.find('T'); t != std::string::npos) date_buffer_[t] = ' ';
  date_text_ = d;
  hit.SetDateTime(DateToDateTime(date_buffer_));
  RequireDate(hit);
}

bool TWatchguardXmlFormat::ReadHttpRequest(std::string_view line, THit& hit) {
  TWatchguardValues v;
  const int count = WatchguardSplit(line, v, WatchguardNames().http, false);
  // The direction is at place 11, so a count of 11 or less gives no hit. The test stands before
  // the first change to the hit.
  if (count <= 11) return false;
  // arg 0, d 1, disp 2, dst_ip 3, dst_port 4, dstname 5, op 6, recv 7,
  // sent 8, src_ip 9, src_port 10, dir 11, rcvd_bytes 12, sent_bytes 13
  DateHit(v[1], hit);
  hit.SetProtocol(kProtocolHTTP);
  hit.SetStatus(WatchguardDeniedOr(v[2], kStatusSuccessful));
  // The URL is put together from the host name, or the destination address when there is none, and
  // the request's argument. assign drops the previous record's URL; the two calls after it append.
  // An argument "/a?x=1&amp;y=2" ends the URL as "/a?x=1&y=2".
  url_.assign("http://");
  AppendDecodedXMLEntities(v[5].empty() ? v[3] : v[5], url_);
  AppendDecodedXMLEntities(v[0], url_);
  hit.ApplyURL(std::string_view(url_));
  hit.SetDestinationAddress(ParseIP(v[3]));
  hit.SetDestinationPort(static_cast<uint16_t>(ParseIntDef(v[4], 0)));
  hit.SetMethod(Decoded(v[6], method_));
  // A count of 14, the whole table, means that the rcvd_bytes and sent_bytes places are used;
  // otherwise recv and sent are. What was received goes to bytes out and what was sent to bytes
  // in.
  const bool byte_counts = count == 14;
  hit.SetBytesOut(static_cast<uint32_t>(ParseIntDef(byte_counts ? v[12] : v[7], 0)));
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(byte_counts ? v[13] : v[8], 0)));
  hit.SetSource(UserOfAddress(v[9]));
  hit.SetSourceAddress(ParseIP(v[9]));
  hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(v[10], 0)));
  // Must follow both size calls, as it exchanges what they stored. With rcvd_bytes 500 and
  // sent_bytes 2000 the hit first has 500 out and 2000 in; direction "out" turns that into 2000
  // out and 500 in.
  if (EqualsText(v[11], "out")) WatchguardExchangeSizes(hit);
  return true;
}

bool TWatchguardXmlFormat::ReadSmtpRequest(std::string_view line, THit& hit) {
  TWatchguardValues v;
  const int count = WatchguardSplit(line, v, WatchguardNames().smtp, false);
  if (count <= 10) return false;
  // d 0, disp 1, sender 2, recipients 3, dst_ip 4, dst_port 5, src_ip 6,
  // src_port 7, sent 8, recv 9, dir 10, sent_bytes 11, rcvd_bytes 12
  DateHit(v[0], hit);
  hit.SetProtocol(kProtocolSMTP);
  hit.SetStatus(WatchguardDeniedOr(v[1], kStatusSuccessful));
  // Sender and recipients are decoded into separate buffers, so decoding the second cannot
  // overwrite the first. The sender is preferred as source, then the user logged in at the
  // address, then the address.
  const std::string_view sender = Decoded(v[2], source_);
  hit.SetSource(sender.empty() ? UserOfAddress(v[6]) : sender);
  hit.SetDestination(Decoded(v[3], destination_));
  hit.SetDestinationAddress(ParseIP(v[4]));
  hit.SetDestinationPort(static_cast<uint16_t>(ParseIntDef(v[5], 0)));
  hit.SetSourceAddress(ParseIP(v[6]));
  hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(v[7], 0)));
  // The table has 13 names here, so 13 selects the byte counts. The sides are the reverse of the
  // HTTP reader's: sent goes to bytes out and received to bytes in, before any exchange.
  const bool byte_counts = count == 13;
  hit.SetBytesOut(static_cast<uint32_t>(ParseIntDef(byte_counts ? v[11] : v[8], 0)));
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(byte_counts ? v[12] : v[9], 0)));
  if (EqualsText(v[10], "out")) WatchguardExchangeSizes(hit);
  return true;
}

bool TWatchguardXmlFormat::ReadPacket(std::string_view line, THit& hit, bool with_disposition,
                                      bool denied) {
  TWatchguardValues v;
  // Both branches copy their values into these views, so the code after them need not know which
  // table was used.
  std::string_view d, src_ip, dst_ip, src_port, dst_port;
  if (with_disposition) {
    if (WatchguardSplit(line, v, WatchguardNames().status, false) <= 5) return false;
    d = v[0], src_ip = v[2], dst_ip = v[3], src_port = v[4], dst_port = v[5];
    hit.SetStatus(WatchguardDeniedOr(v[1], kStatusSuccessful));
  } else {
    if (WatchguardSplit(line, v, WatchguardNames().allow, false) <= 4) return false;
    d = v[0], src_ip = v[1], dst_ip = v[2], src_port = v[3], dst_port = v[4];
    // A denied packet did not pass: Failed, as the CSV export counts it.
    hit.SetStatus(denied ? kStatusFailed : kStatusSuccessful);
  }
  DateHit(d, hit);
  hit.SetSource(UserOfAddress(src_ip));
  hit.SetSourceAddress(ParseIP(src_ip));
  hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(src_port, 0)));
  hit.SetDestination(dst_ip);
  hit.SetDestinationAddress(ParseIP(dst_ip));
  // The port is kept as an int because it serves twice, as the destination port and as the key to
  // the protocol. A missing port is 0 in both uses.
  const int port = ParseIntDef(dst_port, 0);
  hit.SetDestinationPort(static_cast<uint16_t>(port));
  hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(port)));
  return true;
}

bool TWatchguardXmlFormat::ReadConnection(std::string_view line, THit& hit, bool match) {
  TWatchguardValues v;
  // The two kinds are tested differently below: a match needs its date and both addresses to have
  // text, whatever its count, while a connection needs a count above 9, which takes in src_user at
  // place 9.
  const TNamePlaces& names = match ? WatchguardNames().match : WatchguardNames().connection;
  const int count = WatchguardSplit(line, v, names, false);
  // d 0, disp 1, policy 2, src_ip 3, dst_ip 4, pr 5, src_port 6,
  // dst_port 7, rc 8, src_user 9, domain 10
  if (match ? v[0].empty() || v[3].empty() || v[4].empty() : count <= 9) return false;
  DateHit(v[0], hit);
  hit.SetStatus(WatchguardDeniedOr(v[1], kStatusSuccessful));
  // A user named in the record itself goes before the one the login table has for the address.
  const std::string_view user = Decoded(v[9], source_);
  hit.SetSource(user.empty() ? UserOfAddress(v[3]) : user);
  hit.SetSourceAddress(ParseIP(v[3]));
  hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(v[6], 0)));
  // A match shows its domain as destination, any other connection the address text. The numeric
  // address is set from dst_ip in both cases.
  hit.SetDestination(match ? Decoded(v[10], destination_) : v[4]);
  hit.SetDestinationAddress(ParseIP(v[4]));
  const int port = ParseIntDef(v[7], 0);
  hit.SetDestinationPort(static_cast<uint16_t>(port));
  hit.SetStatusCode(static_cast<int16_t>(ParseIntDef(v[8], 0)));
  hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(port)));
  return true;
}

// --- TWatchguardFireware83Format -----------------------------------------------------

bool TWatchguardFireware83Format::Recognise(std::string_view head) {
  return WordContains(head, "\tLocal");
}

bool TWatchguardFireware83Format::ParseLine(std::string_view line, THit& hit) {
  date_text_ = {};
  // Five places for four wanted columns: a line with a fifth column is then not mistaken for one
  // with four.
  std::array<std::string_view, 5> columns;
  if (SplitFields(line, '\t', columns, true) != 4) return false;
  // Each NextToken call takes one word off the front of `rest`, so the order matters: date, then
  // time, and what remains is the message for the readers.
  std::string_view rest = columns[3];
  const std::string_view date = NextToken(rest, ' ');
  const std::string_view time = NextToken(rest, ' ');
  date_text_ = date;
  hit.SetDateTime(DateTimeOf(date, time));
  RequireDate(hit);
  // The second column must name the Info or Debug level, as in "Local0.Info". The test comes after
  // the date, so lines of other levels are dated too before they are passed over.
  if (!WordContains(columns[1], ".Info") && !WordContains(columns[1], ".Debug")) return false;
  return WordContains(rest, "proxy[") ? ReadProxy(rest, hit) : ReadPacket(rest, hit);
}

bool TWatchguardFireware83Format::ReadPacket(std::string_view message, THit& hit) {
  TWatchguardValues v;
  WatchguardSplit(message, v, WatchguardNames().packet, false);
  // disp 0, src_ip 3, dst_ip 4, src_port 6, dst_port 7, pckt_len 15
  if (v[0].empty()) return false;
  // The protocol is Socks whatever the ports are. A disposition that does not begin with "Allow"
  // counts as Blocked.
  hit.SetProtocol(kProtocolSocks);
  hit.SetStatus(WordBeginsNoCase(v[0], "Allow") ? kStatusSuccessful : kStatusBlocked);
  hit.SetSourceAddress(ParseIP(v[3]));
  hit.SetDestinationAddress(ParseIP(v[4]));
  // Sixteen characters hold the longest dotted address, fifteen characters, and one more. The
  // texts are written from the parsed numbers rather than taken from the message.
  char dotted[16];
  hit.SetSource(DottedAddress(hit.SourceAddress(), dotted));
  hit.SetDestination(DottedAddress(hit.DestinationAddress(), dotted));
  hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(v[6], 0)));
  hit.SetDestinationPort(static_cast<uint16_t>(ParseIntDef(v[7], 0)));
  // The packet's length is the only size in the record, so bytes out is not set here.
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(v[15], 0)));
  return true;
}

// Every proxy record comes here, but only one whose msg begins with "HTTP " and which has a
// disposition gives a hit; both are tested before the hit's protocol is touched.
bool TWatchguardFireware83Format::ReadProxy(std::string_view message, THit& hit) {
  TWatchguardValues v;
  WatchguardSplit(message, v, WatchguardNames().proxy, false);
  // disp 0, src_ip 3, dst_ip 4, src_port 6, dst_port 7, rc 12, msg 14,
  // op 16, dstname 17, arg 18, sent_bytes 19, rcvd_bytes 20
  if (!WordBeginsNoCase(v[14], "HTTP ") || v[0].empty()) return false;
  hit.SetProtocol(kProtocolHTTP);
  hit.SetStatus(WordBeginsNoCase(v[0], "Allow") ? kStatusSuccessful : kStatusBlocked);
  hit.SetSourceAddress(ParseIP(v[3]));
  hit.SetDestinationAddress(ParseIP(v[4]));
  char dotted[16];
  hit.SetSource(DottedAddress(hit.SourceAddress(), dotted));
  hit.SetSourcePort(static_cast<uint16_t>(ParseIntDef(v[6], 0)));
  hit.SetDestinationPort(static_cast<uint16_t>(ParseIntDef(v[7], 0)));
  hit.SetStatusCode(static_cast<int16_t>(ParseIntDef(v[12], 0)));
  hit.SetMethod(v[16]);
  hit.SetDestination(v[17]);
  hit.SetResource(v[18]);
  // Sent bytes are bytes in and received bytes are bytes out, as the XML HTTP reader first stores
  // them; no direction is consulted here to exchange them.
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(v[19], 0)));
  hit.SetBytesOut(static_cast<uint32_t>(ParseIntDef(v[20], 0)));
  return true;
}
