/*
 * Turns lines of ISA Server logs into hits, by fixed column numbers or, in the W3C logs, by
 * columns looked up by name when the header is read. Shared helpers map ISA's result codes to a
 * status and split "address:port" cells once the inherited steps have filled the hit. For secure
 * tunnels GetProtocol leaves state that GetSite and GetSitePort use on the same line. The firewall
 * format keeps the latest totals of open connections in a table, so that a connection's interim
 * records give no hits of their own, and hands out what is pending after the last line.
 */
#include "loader/formats/MicrosoftISAFormats.h"

#include <array>
#include <cctype>
#include <exception>

#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "model/inputs/StreamInputs.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

using A = TIndexAttribute;

bool EqualsInsensitive(std::string_view a, std::string_view b) { return EqualsText(a, b); }

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// ISA's own result codes, compared exactly; false for any other text.
bool StatusOfISACode(std::string_view code, int& status) {
  if (code == "0" || code == "20000") {
    status = kStatusSuccessful;
  } else if (code == "13301") {
    status = kStatusBlocked;
  } else if (code == "20002") {
    status = kStatusFailed;
  } else {
    // The status is left unset, and the callers go on to their other rules.
    return false;
  }
  return true;
}

// "address:port" read into the address and port; answers the address part
// (the whole text without a port). An IPv6 address has a port only in
// brackets ("[2001:db8::7]:3345"); without them its colons are its own.
std::string_view SplitAddressAndPort(TTextFormat& format, std::string_view text,
                                     uint32_t& address, int& port, bool& split) {
  std::string_view host = text;
  std::size_t colon = std::string_view::npos;
  if (text.starts_with('[')) {
    const std::size_t close = text.find(']');
    // For "[2001:db8::7]:3345" the bracket closes at 12, so 11 characters from 1 are the host and
    // the colon at 13 starts the port. With no closing bracket the rest of the text is the host
    // and there is no port.
    host = text.substr(1, close == std::string_view::npos ? close : close - 1);
    if (close != std::string_view::npos) colon = text.find(':', close);
  } else if (const std::size_t first = text.find(':');
             first != std::string_view::npos &&
             text.find(':', first + 1) == std::string_view::npos) {
    colon = first;
    host = text.substr(0, colon);
  }
  split = colon != std::string_view::npos;
  // Address and port are not written on this path, so callers must test split before using them.
  if (!split) return host;
  address = format.ParseIP(host);
  port = format.ParseIntDef(text.substr(colon + 1), 0);
  return host;
}

// The ISA 2004 sources: "ip:port" in the User IP column; a user "-" is the
// address.
void SplitISAUser(TIndexFormat& format, THit& hit) {
  uint32_t address = 0;
  int port = 0;
  bool split = false;
  const std::string_view host =
      SplitAddressAndPort(format, format.GetField(A::UserIP), address, port, split);
  // Without a port the hit keeps the source address that the inherited GetUserDetails left in it.
  if (split) {
    hit.SetSourceAddress(address);
    hit.SetSourcePort(static_cast<uint16_t>(port));
  }
  if (hit.Source() == "-") hit.SetSource(host);
}

// The same for the destination in the Site IP column; an unknown protocol is
// then that of the destination port.
void SplitISASite(TIndexFormat& format, THit& hit) {
  uint32_t address = 0;
  int port = 0;
  bool split = false;
  const std::string_view host =
      SplitAddressAndPort(format, format.GetField(A::SiteIP), address, port, split);
  if (split) {
    hit.SetDestinationAddress(address);
    hit.SetDestinationPort(static_cast<uint16_t>(port));
  }
  if (hit.Destination() == "-") hit.SetDestination(host);
  // Must follow the split above, because the port just set may be the one that decides the
  // protocol.
  if (hit.Protocol() == kProtocolUnknown) {
    hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(hit.DestinationPort())));
  }
}

int ISAStatusCode(TIndexFormat& format) {
  // An exception from the parse ends here as code 0 and does not reach the code that fills the
  // hit.
  try {
    return format.ParseIntDef(format.GetField(A::StatusCode), 0);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

// --- ISA Native ------------------------------------------------------------------

TMicrosoftISAServerNativeFormat::TMicrosoftISAServerNativeFormat() {
  // Only these two columns are set here; the other columns stay as the base class mapped them.
  SetIndex(A::DestinationSize, 13);
  SetIndex(A::SourceSize, 14);
}

bool TMicrosoftISAServerNativeFormat::Recognise(std::string_view head) {
  // A tab rules the text out first, so a tab-separated line is refused even if it starts with a
  // digit or contains "w3proxy".
  if (Contains(head, "\t")) return false;
  if (head.size() >= 3 && EqualsInsensitive(head.substr(0, 3), "-, ")) return true;
  if (!head.empty() && std::isdigit(static_cast<unsigned char>(head.front()))) return true;
  return Contains(head, "w3proxy");
}

int TMicrosoftISAServerNativeFormat::GetStatus() {
  int status = 0;
  // ISA's own codes go before the inherited rules: "13301" is blocked whatever those would say.
  if (StatusOfISACode(GetField(A::StatusCode), status)) return status;
  return inherited::GetStatus();
}

std::string_view TMicrosoftISAServerNativeFormat::GetSite() {
  const std::string_view site = inherited::GetSite();
  // Column 9, counted from 0, stands in when the inherited site is just the empty marker.
  return site == EmptyValue() ? Field(9) : site;
}

// --- ISA W3C ---------------------------------------------------------------------

TMicrosoftISAServerW3CFormat::TMicrosoftISAServerW3CFormat() {
  SetSeparator("\t");
  SetEmptyValue("-");
}

bool TMicrosoftISAServerW3CFormat::CheckSoftware(std::string_view line) {
  return Contains(line, "Microsoft Comet") || Contains(line, "Microsoft ISA") ||
         Contains(line, "Internet Security and Acceleration");
}

void TMicrosoftISAServerW3CFormat::GetHeaderNames(THeaderNames& names) {
  // The position of a name is the number of its attribute in TIndexAttribute, so the order must
  // not change. An empty name leaves the attribute without a column, and a name may serve two
  // attributes, as "sc-status" does.
  names = {"date",        "time",       "cs-username", "c-ip",   "c-port",      "r-host",
           "r-ip",        "r-port",     "cs-uri",      "",       "sc-bytes",    "cs-bytes",
           "time-taken",  "sc-status",  "s-object-source", "cs-protocol", "s-operation", "",
           "c-agent",     "",           "sc-status",   "s-operation"};
}

int32_t TMicrosoftISAServerW3CFormat::ColumnNamed(std::string_view name) const {
  // Looks through the fields of the line split last, so the answer is a column number only while
  // the header line is the current one. Case is ignored and the first match wins; -1 means no such
  // column.
  for (int32_t field = 0; field < FieldCount(); ++field) {
    if (EqualsInsensitive(Field(field), name)) return field;
  }
  return -1;
}

// Maps attributes in order of precedence. The address columns and the alternate names are set
// first, and the loop then fills only attributes still below 0, so a column found early is not
// replaced by one from the name list.
void TMicrosoftISAServerW3CFormat::MapFields(const THeaderNames& names) {
  ClearIndices();
  // Stays -1 when the log has no such column; GetStatus tests for that before reading the field.
  filter_rule_ = ColumnNamed("filter-rule");
  if (const int32_t column = ColumnNamed("source-ip"); column >= 0) SetIndex(A::UserIP, column);
  if (const int32_t column = ColumnNamed("destination-ip"); column >= 0) {
    SetIndex(A::SiteIP, column);
  }
  MapAlternateNames();
  for (int32_t i = 0; i < kIndexAttributeCount; ++i) {
    const auto attribute = static_cast<TIndexAttribute>(i);
    if (names[i].empty()) {
      // An empty name removes the attribute's column even if a step above has set one.
      SetIndex(attribute, -1);
    } else if (GetIndex(attribute) < 0) {
      SetIndex(attribute, ColumnNamed(names[i]));
    }
  }
  ComputeHighestIndex();
}

TDateTime TMicrosoftISAServerW3CFormat::GetDate() {
  const std::string_view text = GetField(A::Date);
  // Lines in a row mostly share their date, so the last text read is not parsed again. The flag
  // keeps an empty field from matching before any date was read, and a text that fails to parse is
  // never remembered.
  if (last_date_read_ && text == last_date_text_) return last_date_;
  TDateTime date = 0;
  if (TryStrToDateTimeAs(text, "yyyy-mm-dd", date)) {
    last_date_text_.assign(text);
    last_date_ = date;
    last_date_read_ = true;
    return date;
  }
  // Dated 0 the line would be stored on 1899-12-30: it gives no hit.
  FailDate(text);
  return 0;
}

// The first rule that applies decides: ISA's result code, then the filter rule, then the object
// source, and last the status column. A line blocked by a rule is therefore blocked even if its
// source names a cache.
int TMicrosoftISAServerW3CFormat::GetStatus() {
  int status = 0;
  if (StatusOfISACode(GetField(A::StatusCode), status)) return status;
  if (filter_rule_ >= 0 && EqualsInsensitive(Field(filter_rule_), "BLOCKED")) {
    return kStatusBlocked;
  }
  static constexpr std::array<std::string_view, 6> kCachedSources = {
      "cache", "member", "notmodified", "nvcache", "upstream", "vcache"};
  if (GetIndex(A::Cached) >= 0) {
    const std::string_view source = GetField(A::Cached);
    for (const std::string_view word : kCachedSources) {
      // The whole word must match, in any case: "VCache" counts as cached, while a longer word
      // that merely contains "cache" does not.
      if (EqualsInsensitive(source, word)) return kStatusCached;
    }
  }
  return StatusFromCode(GetField(A::Status));
}

int TMicrosoftISAServerW3CFormat::GetProtocol() {
  // GetProtocol must run before GetSite and GetSitePort on a line: it clears the port of the line
  // before and decides whether this one is a tunnel. Otherwise they would work with the previous
  // line's state.
  tunnel_port_ = 0;
  secure_tunnel_ = Contains(GetField(A::Protocol), "SSL");
  return secure_tunnel_ ? kProtocolHTTPS : inherited::GetProtocol();
}

std::string_view TMicrosoftISAServerW3CFormat::GetSite() {
  const std::string_view resource = GetField(A::Resource);
  if (!secure_tunnel_ || resource == "-") return inherited::GetSite();
  tunnel_port_ = 0;
  const std::size_t colon = resource.find(':');
  // A tunnel's resource is "host:port" without a scheme: "shop.example:443" gives the site
  // "shop.example" and the port 443. With no colon the whole resource is the site and the port
  // stays 0.
  if (colon == std::string_view::npos) return resource;
  static const TCharSet kBlanksAndCommas(" ,");
  tunnel_port_ = ParseIntDef(TrimChars(resource.substr(colon + 1), kBlanksAndCommas), 0);
  return resource.substr(0, colon);
}

int TMicrosoftISAServerW3CFormat::GetSitePort() {
  // A tunnel's URL may have named the site already: the port is in it.
  if (secure_tunnel_) GetSite();
  // 0 means that no tunnel port was read, so the inherited lookup answers.
  return tunnel_port_ != 0 ? tunnel_port_ : inherited::GetSitePort();
}

// --- ISA 2004 W3C ----------------------------------------------------------------

bool TMicrosoftISA2004W3CFormat::Recognise(std::string_view head) {
  // The leading "#" is required only together with the 2004 name; the 2006 name counts anywhere in
  // the head.
  return (head.starts_with('#') &&
          Contains(head, "Microsoft Internet Security and Acceleration Server 2004")) ||
         Contains(head, "Microsoft Internet Security and Acceleration Server 2006");
}

bool TMicrosoftISA2004W3CFormat::CheckSoftware(std::string_view line) {
  return Contains(line, "Microsoft Internet Security and Acceleration Server 2004") ||
         Contains(line, "Microsoft Internet Security and Acceleration Server 2006");
}

void TMicrosoftISA2004W3CFormat::GetHeaderNames(THeaderNames& names) {
  names = {"date",        "time",         "Username",      "source",       "c-port",
           "destination name", "destination", "r-port",    "cs-uri",       "",
           "bytes received", "bytes sent", "connection time", "status",    "s-object-source",
           "application protocol", "action", "",           "agent",        "",
           "status",      "action"};
}

void TMicrosoftISA2004W3CFormat::MapAlternateNames() {
  // Names under which a log may carry the same columns as in GetHeaderNames. MapFields calls this
  // before its loop, so a column found here wins over the name list, and "c-ip" also replaces a
  // "source-ip" mapped just before. "sc-status" and "s-operation" serve two attributes each.
  static constexpr std::array<std::pair<TIndexAttribute, std::string_view>, 13> kAlternates = {{
      {A::User, "cs-username"},
      {A::UserIP, "c-ip"},
      {A::Site, "r-host"},
      {A::SiteIP, "r-ip"},
      {A::SourceSize, "sc-bytes"},
      {A::DestinationSize, "cs-bytes"},
      {A::Duration, "time-taken"},
      {A::Status, "sc-status"},
      {A::Protocol, "cs-protocol"},
      {A::Action, "s-operation"},
      {A::Agent, "c-agent"},
      {A::StatusCode, "sc-status"},
      {A::HTTPMethod, "s-operation"},
  }};
  for (const auto& [attribute, name] : kAlternates) {
    if (const int32_t column = ColumnNamed(name); column >= 0) SetIndex(attribute, column);
  }
}

bool TMicrosoftISA2004W3CFormat::GetUserDetails(THit& hit) {
  // The inherited step goes first: SplitISAUser corrects the source that it has put into the hit.
  inherited::GetUserDetails(hit);
  SplitISAUser(*this, hit);
  return true;
}

bool TMicrosoftISA2004W3CFormat::GetSiteDetails(THit& hit) {
  inherited::GetSiteDetails(hit);
  SplitISASite(*this, hit);
  return true;
}

int TMicrosoftISA2004W3CFormat::GetStatusCode() { return ISAStatusCode(*this); }

// --- ISA 2004 --------------------------------------------------------------------

TMicrosoftISA2004Format::TMicrosoftISA2004Format() {
  SetSeparator(", ");
  SetEmptyValue("-");
  // Columns are counted from 0. The highest is 24, the user, which is why IsValid asks for more
  // than 24 fields.
  SetIndex(A::Date, 1);
  SetIndex(A::Time, 2);
  SetIndex(A::UserIP, 4);
  SetIndex(A::SiteIP, 5);
  SetIndex(A::Action, 9);
  SetIndex(A::HTTPMethod, 9);
  SetIndex(A::Status, 10);
  SetIndex(A::StatusCode, 10);
  SetIndex(A::Protocol, 12);
  SetIndex(A::DestinationSize, 14);
  SetIndex(A::SourceSize, 16);
  SetIndex(A::Duration, 18);
  SetIndex(A::Site, 23);
  SetIndex(A::User, 24);
}

bool TMicrosoftISA2004Format::Recognise(std::string_view head) {
  std::size_t at = head.find(", ");
  if (at == std::string_view::npos) return false;
  // Counts the separators of the first line, starting with the one already found, so a match needs
  // at least 25 of them. A head without a carriage return was not read to the end of its line and
  // is refused.
  int count = 1;
  const std::size_t line_end = head.find('\r');
  if (line_end == std::string_view::npos) return false;
  while ((at = head.find(", ", at + 2)) != std::string_view::npos && at < line_end) ++count;
  return count > 24;
}

bool TMicrosoftISA2004Format::IsValid() { return FieldCount() > 24; }

int TMicrosoftISA2004Format::GetStatus() {
  int status = 0;
  if (StatusOfISACode(GetField(A::StatusCode), status)) return status;
  return StatusFromCode(GetField(A::Status));
}

bool TMicrosoftISA2004Format::GetUserDetails(THit& hit) {
  inherited::GetUserDetails(hit);
  SplitISAUser(*this, hit);
  return true;
}

bool TMicrosoftISA2004Format::GetSiteDetails(THit& hit) {
  inherited::GetSiteDetails(hit);
  SplitISASite(*this, hit);
  return true;
}

int TMicrosoftISA2004Format::GetStatusCode() { return ISAStatusCode(*this); }

// --- ISA 2004 Firewall W3C -------------------------------------------------------

void TIsaFirewallHit::SetHit(const THit& hit) {
  // Holds a copy of the latest record only: its figures are running totals, so a newer record
  // replaces the older one instead of being added. Figures already counted are not touched.
  if (!hit_) hit_ = MakeRef<THit>();
  hit_->Assign(&hit);
}

void TIsaFirewallHit::SetCounted() {
  if (!hit_) return;
  counted_ = true;
  // The full totals are remembered, not the part just handed out, because TakeRest subtracts them
  // from later totals.
  counted_in_ = hit_->BytesIn();
  counted_out_ = hit_->BytesOut();
  counted_duration_ = hit_->Duration();
  hit_ = nullptr;
}

void TIsaFirewallHit::SetCountedFigures(uint32_t in, uint32_t out, uint32_t duration) {
  hit_ = nullptr;
  counted_ = true;
  counted_in_ = in;
  counted_out_ = out;
  counted_duration_ = duration;
}

bool TIsaFirewallHit::TakeRest(THit& hit) const {
  // A connection not counted before gives its hit whole, even with all figures zero.
  if (!counted_) return true;
  // A count below the one counted (a record out of order) adds nothing.
  const auto rest = [](uint32_t total, uint32_t counted) {
    // With 1000 counted, a total of 1500 leaves 500 and a total of 800 leaves 0; a plain unsigned
    // subtraction would wrap round.
    return total > counted ? total - counted : 0u;
  };
  hit.SetBytesIn(rest(hit.BytesIn(), counted_in_));
  hit.SetBytesOut(rest(hit.BytesOut(), counted_out_));
  hit.SetDuration(rest(hit.Duration(), counted_duration_));
  // False tells the caller that nothing was added since the last count, so no hit is given.
  return hit.BytesIn() != 0 || hit.BytesOut() != 0 || hit.Duration() != 0;
}

TMicrosoftISA2004FirewallW3CFormat::TMicrosoftISA2004FirewallW3CFormat()
    : connections_(MakeRef<TIsaFirewallTable>()) {}

void TMicrosoftISA2004FirewallW3CFormat::Open() {
  inherited::Open();
  // Without an iterator the format reads lines again; the warning about the cap may then appear
  // once more per opening.
  iterator_ = nullptr;
  cap_reported_ = false;
  // A table of its own (this run's) holds more than the input kept: the
  // records of an import stopped before its end. An input read from its
  // start again (Reset, a replaced log) has dropped what it kept.
  if (connections_->Count() == 0) {
    connections_->TakeKeptForm(RequireInput("Open").ResumeState(), kMaxOpenConnections);
  }
}

void TMicrosoftISA2004FirewallW3CFormat::Close() {
  // Saved before the inherited Close, while the input is still at hand, so that the next Open can
  // take up the connections. Closing without an input is allowed.
  if (TStreamInput* input = Input()) input->SetResumeState(connections_->KeptForm());
  inherited::Close();
}

void TMicrosoftISA2004FirewallW3CFormat::Reset() {
  // The iterator walks the table, so it goes before the table is emptied.
  iterator_ = nullptr;
  connections_->Clear();
  inherited::Reset();
}

void TMicrosoftISA2004FirewallW3CFormat::SkipCounted() {
  // Leaves the iterator on a pending connection or at the end, so its More alone tells whether a
  // hit remains.
  while (iterator_->More() &&
         !static_cast<TIsaFirewallHit*>(iterator_->Current())->Pending()) {
    iterator_->Next();
  }
}

bool TMicrosoftISA2004FirewallW3CFormat::More() {
  // Reading has two phases. While lines remain the iterator is null; the first call that finds
  // none creates it, and from then on More and ReadHitCounted work on the table.
  if (!iterator_) {
    if (inherited::More()) return true;
    iterator_ = TAdvHashIterator::CreateOn(connections_.get());
    iterator_->First();
    SkipCounted();
  }
  return iterator_->More();
}

bool TMicrosoftISA2004FirewallW3CFormat::ReadHitCounted(THit& hit, int64_t& bytes) {
  if (!iterator_) return inherited::ReadHitCounted(hit, bytes);
  // No line is consumed in this phase, so no bytes are reported.
  bytes = 0;
  if (!iterator_->More()) return false;
  auto* connection = static_cast<TIsaFirewallHit*>(iterator_->Current());
  hit.Assign(connection->Hit());
  // TakeRest reduces the caller's copy, leaving the stored hit with its full totals for
  // SetCounted. The entry stays in the table, so a later record of the connection gives only the
  // difference.
  const bool adds = connection->TakeRest(hit);
  connection->SetCounted();
  iterator_->Next();
  SkipCounted();
  return adds;
}

bool TMicrosoftISA2004FirewallW3CFormat::ParseHeader(std::string_view line) {
  if (!inherited::ParseHeader(line)) return false;
  if (!Contains(line, "#Fields:")) return true;
  header_names_.clear();
  for (int32_t field = 0; field < FieldCount(); ++field) header_names_.emplace_back(Field(field));
  connection_column_ = ColumnNamed("connection ID");
  action_column_ = ColumnNamed("action");
  // A header lacking either column is refused, as records could not be joined into connections.
  return connection_column_ >= 0 && action_column_ >= 0;
}

int TMicrosoftISA2004FirewallW3CFormat::GetStatus() {
  if (action_column_ >= 0 && Field(action_column_) == "Denied") return kStatusBlocked;
  return inherited::GetStatus();
}

// Gives a connection one hit for its final totals. Intermediate records of 100 and 250 bytes
// followed by a Terminate of 400 give one hit of 400. If the log stops after 250, that is handed
// out at the end, and the Terminate in a later import gives the remaining 150.
bool TMicrosoftISA2004FirewallW3CFormat::ParseLine(std::string_view line, THit& hit) {
  if (!inherited::ParseLine(line, hit)) return false;
  // Catches negative sizes and a bare "-" alike, before the table is touched.
  if (GetField(A::SourceSize).starts_with('-') || GetField(A::DestinationSize).starts_with('-')) {
    return false;
  }
  // Without an action column nothing can be joined, and the line is a hit of its own.
  if (action_column_ < 0) return true;
  const std::string_view action = Field(action_column_);
  if (action == "Establish") return false;
  const std::string_view id = Field(connection_column_);
  if (action == "Terminate") {
    TIsaFirewallHit* connection = connections_->FindConnection(id);
    // No interim record was kept for this connection, so its totals count in full.
    if (!connection) return true;
    // One handed out at an earlier import's end gives what it added since.
    const bool adds = connection->TakeRest(hit);
    // Removed even when nothing was added: the connection is over, and its entry must not be
    // handed out or kept for the next import.
    connections_->Delete(id);
    return adds;
  }
  if (action != "Intermediate") return true;
  TIsaFirewallHit* connection = connections_->FindConnection(id);
  if (!connection) {
    // The cap stops only new entries; connections already in the table are still updated.
    if (connections_->Count() >= kMaxOpenConnections) {
      if (!cap_reported_) {
        Warning("Too many open connections: the records of further connections are counted one by one", 2);
        cap_reported_ = true;
      }
      return true;
    }
    connection = static_cast<TIsaFirewallHit*>(connections_->Force(id));
  }
  connection->SetHit(hit);
  return false;
}
