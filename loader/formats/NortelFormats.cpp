/*
 * Joins the lines of one HTTP connection into a single hit. ParseLine cuts off the header and
 * sends the message to ReadRule, ReadConnection or ReadHTTP, which must meet a connection's lines
 * in that order, since each looks up what the one before stored. Obtain and Retire move entries in
 * and out of the two tables, while a list in arrival order beside each table shows which entry is
 * oldest. An entry's Waiting flag ties the two together: Retire clears it, and SweepOrder later
 * removes the entry from the list and may keep it for reuse.
 */
#include "loader/formats/NortelFormats.h"

#include <string>

#include "foundation/support/AdvConversions.h"
#include "loader/FieldFormats.h"
#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

// The header's width; one character after it is passed over.
constexpr std::size_t kNortelHeaderChars = 49;
constexpr std::size_t kNortelMessageFrom = kNortelHeaderChars + 1;
// Connection entries the format keeps emptied, to be used again.
constexpr std::size_t kNortelSpareEntries = 64;

// The text of `text` from `from` up to the next `stop` (or the end), and
// the position after that stop.
std::string_view NortelScan(std::string_view text, std::size_t& from, char stop) {
  // The position is pulled back to the end, so a caller may pass it to substr afterwards without a
  // throw.
  if (from >= text.size()) {
    from = text.size();
    return {};
  }
  const std::size_t at = text.find(stop, from);
  const std::size_t end = at == std::string_view::npos ? text.size() : at;
  const std::string_view found = text.substr(from, end - from);
  from = at == std::string_view::npos ? text.size() : at + 1;
  return found;
}

// The header's second and third words (the date and the time) as one text.
std::string_view NortelHeaderDateTime(std::string_view header) {
  TLineCursor cursor(header);
  std::size_t start = 0;
  // From "Mon 06/15/2026 10:00:00" this gives "06/15/2026 10:00:00": the start is noted before the
  // second word, and the end is where the third word's scan stops.
  for (int word = 0; word < 3; ++word) {
    while (cursor.Peek() == ' ') cursor.Advance(1);
    if (word == 1) start = cursor.Position();
    cursor.ScanTo(' ');
  }
  std::string_view text = header.substr(start, cursor.Position() - start);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

// The name and Waiting are not touched here; Obtain sets both when it takes a spare.
void TNortelItem::Empty() {
  Address.clear();
  ConnectionId.clear();
  DateTime = 0;
  Action.clear();
  Host.clear();
  Protocol = kProtocolUnknown;
  Resource.clear();
  Referer.clear();
  StatusCode = 0;
  Method.clear();
}

TNortelContivityFormat::TNortelContivityFormat() {
  rules_.table = MakeRef<TNortelTable>();
  connections_.table = MakeRef<TNortelTable>();
}

void TNortelContivityFormat::Open() {
  inherited::Open();
  // Reset leaves this count alone, so reading the log again from its start does not repeat the
  // warning.
  dropped_ = 0;
}

void TNortelContivityFormat::Reset() {
  for (TWaiting* waiting : {&rules_, &connections_}) {
    waiting->table->Clear();
    waiting->order.clear();
    waiting->head = 0;
  }
  inherited::Reset();
}

void TNortelContivityFormat::KeepSpare(TWaiting& waiting, TRef<TNortelItem> item) {
  // Once the spares are full, the reference ends with this call and is not kept.
  if (waiting.spares.size() >= kNortelSpareEntries) return;
  item->Empty();
  waiting.spares.push_back(std::move(item));
}

void TNortelContivityFormat::SweepOrder(TWaiting& waiting) {
  std::vector<TRef<TNortelItem>>& order = waiting.order;
  // Slots before head have been moved from and must not be read again; head only steps forward
  // until the list is packed below.
  while (waiting.head < order.size() && !order[waiting.head]->Waiting) {
    KeepSpare(waiting, std::move(order[waiting.head++]));
  }
  const std::size_t listed = order.size() - waiting.head;
  const auto open = static_cast<std::size_t>(waiting.table->Count());
  // Packing waits until it pays. With 10 entries in the table up to 84 may stay listed; with 40
  // listed, the list is packed once head passes 40.
  if (listed <= 2 * open + 64 && waiting.head <= listed) return;
  // Waiting entries are packed to the front in their arrival order, which dropping the oldest
  // relies on.
  std::size_t kept = 0;
  for (std::size_t at = waiting.head; at < order.size(); ++at) {
    if (order[at]->Waiting) {
      order[kept++] = std::move(order[at]);
    } else {
      KeepSpare(waiting, std::move(order[at]));
    }
  }
  order.resize(kept);
  waiting.head = 0;
}

TNortelItem& TNortelContivityFormat::Obtain(TWaiting& waiting, std::string_view key,
                                            const char* what) {
  if (TNortelItem* found = waiting.table->Get(key)) return *found;
  SweepOrder(waiting);
  // After a sweep the entry at head is a waiting one, hence the oldest. This is a loop because
  // SetCapacity may have lowered the limit well below the present count.
  while (waiting.table->Count() >= capacity_ && waiting.head < waiting.order.size()) {
    TNortelItem& oldest = *waiting.order[waiting.head];
    // Told once an import: a log whose connections never complete would
    // otherwise bury its other issues.
    if (dropped_++ == 0) {
      Warning(std::string(what) + " '" + oldest.Name() + "' dropped incomplete: more than " +
                  std::to_string(capacity_) + " were waiting",
              2);
    }
    Retire(waiting, oldest);
    // Retire only clears the flag and the table's entry. The sweep moves head on, after which the
    // reference to the oldest must not be used.
    SweepOrder(waiting);
  }
  TRef<TNortelItem> item;
  if (waiting.spares.empty()) {
    item = MakeRef<TNortelItem>();
  } else {
    item = std::move(waiting.spares.back());
    waiting.spares.pop_back();
  }
  item->SetName(key);
  item->Waiting = true;
  // The table is given a reference of its own and the order list keeps the other, so an entry can
  // still be read there after the table has deleted it.
  waiting.table->Add(TRef<TNortelItem>::Linked(item.get()).release());
  waiting.order.push_back(std::move(item));
  return *waiting.order.back();
}

void TNortelContivityFormat::Retire(TWaiting& waiting, TNortelItem& item) {
  item.Waiting = false;
  waiting.table->Delete(item.Name());
}

void TNortelContivityFormat::ReadRule(std::string_view header, std::string_view message) {
  std::size_t at = message.find(']');
  if (at == std::string_view::npos) return;
  const std::size_t verdict_from = at;
  at = message.find('[', at);
  if (at == std::string_view::npos) return;
  ++at;
  const std::string_view address = NortelScan(message, at, ',');
  if (address.empty()) return;
  std::string_view action;
  // The blank in the search text matters: the colons before the ports have none after them, so
  // they are not taken for the verdict's. Without a match the action stays empty, which FillHit
  // treats as blocked.
  const std::size_t colon = message.find(": ", verdict_from);
  if (colon != std::string_view::npos) action = message.substr(colon + 2);
  // The date is read before Obtain, so a failure here adds no entry.
  const TDateTime date_time = DateToDateTime(NortelHeaderDateTime(header));
  TNortelItem& rule = Obtain(rules_, address, "Rule");
  rule.Address.assign(address);
  rule.Action.assign(action);
  rule.DateTime = date_time;
}

void TNortelContivityFormat::ReadConnection(std::string_view message) {
  std::size_t at = std::string_view("conn_id[").size();
  const std::string_view id = NortelScan(message, at, ']');
  // `at` stands after the "]": one character, then the one that decides.
  const std::size_t decides = at + 1;
  if (decides >= message.size() || message[decides] != '(') return;
  at = decides + 1;
  const std::string_view address = NortelScan(message, at, ')');
  TNortelItem* rule = rules_.table->Get(address);
  // With no rule for these addresses nothing is stored, so later HTTP lines under this id find no
  // connection and give no hit.
  if (!rule) return;
  // Obtain works on the connection table only, so the rule pointer stays good even if an old
  // connection is dropped here.
  TNortelItem& connection = Obtain(connections_, id, "Connection");
  connection.Address = rule->Address;
  connection.DateTime = rule->DateTime;
  connection.Action = rule->Action;
  connection.ConnectionId.assign(id);
  // The rule is used up only after its values are copied; another connection between the same
  // addresses needs a new rule line.
  Retire(rules_, *rule);
  // After ") ": the protocol word, the method and the resource.
  TLineCursor cursor(at < message.size() ? message.substr(at) : std::string_view());
  std::string_view words[3];
  for (std::string_view& word : words) {
    while (cursor.Peek() == ' ') cursor.Advance(1);
    word = cursor.ScanTo(' ');
  }
  connection.Protocol = static_cast<uint8_t>(ProtocolFromName(words[0]));
  connection.Method.assign(words[1]);
  connection.Resource.assign(words[2]);
}

bool TNortelContivityFormat::ReadHTTP(std::string_view id, std::string_view rest, THit& hit) {
  TNortelItem* connection = connections_.table->Get(id);
  if (!connection) return false;
  constexpr std::string_view kReferer = "HTTP Referer: ";
  constexpr std::string_view kHost = "HTTP Host: ";
  // Referer and host lines only add to the waiting entry. They count only when they come before
  // the status line, which retires it.
  if (BeginsWithText(rest, kReferer)) {
    connection->Referer.assign(rest.substr(kReferer.size()));
    return false;
  }
  if (BeginsWithText(rest, kHost)) {
    connection->Host.assign(rest.substr(kHost.size()));
    return false;
  }
  if (!rest.starts_with("HTTP/")) return false;
  std::size_t at = rest.find(' ');
  std::string_view code;
  if (at != std::string_view::npos) {
    ++at;
    code = NortelScan(rest, at, ' ');
  }
  // A status line without a readable code gives 0.
  connection->StatusCode = static_cast<int16_t>(ParseIntDefText(code, 0));
  FillHit(*connection, hit);
  Retire(connections_, *connection);
  return true;
}

void TNortelContivityFormat::FillHit(const TNortelItem& item, THit& hit) {
  const std::string_view address = item.Address;
  std::size_t at = 0;
  const std::string_view user_address = NortelScan(address, at, ':');
  const std::string_view user_port = NortelScan(address, at, '-');
  const std::string_view site_address = NortelScan(address, at, ':');
  const std::string_view site_port = address.substr(at);
  hit.Clear();
  hit.SetSourcePort(static_cast<uint16_t>(StringToInteger(user_port)));
  hit.SetDestinationPort(static_cast<uint16_t>(StringToInteger(site_port)));
  hit.SetSource(user_address);
  hit.SetSourceAddress(ParseIP(user_address));
  hit.SetDestinationAddress(ParseIP(site_address));
  hit.SetDestination(item.Host.empty() ? site_address : std::string_view(item.Host));
  hit.SetDateTime(item.DateTime);
  hit.SetProtocol(item.Protocol);
  hit.SetMethod(item.Method);
  hit.SetResource(item.Resource);
  hit.SetReferer(item.Referer);
  hit.SetStatusCode(item.StatusCode);
  uint8_t status = kStatusSuccessful;
  // The verdict goes before the status code: anything but Allow is Blocked whatever the server
  // answered, while an allowed request is Failed unless its code counts as successful.
  if (!EqualsText(item.Action, "Allow")) {
    status = kStatusBlocked;
  } else if (TFieldFormat::StatusOfCode(item.StatusCode) != kStatusSuccessful) {
    status = kStatusFailed;
  }
  hit.SetStatus(status);
}

bool TNortelContivityFormat::ParseLine(std::string_view line, THit& hit) {
  // At least 51 characters are needed, so the message is never empty.
  if (line.size() <= kNortelMessageFrom) return false;
  const std::string_view header = line.substr(0, kNortelHeaderChars);
  const std::string_view message = line.substr(kNortelMessageFrom);
  if (BeginsWithText(message, "Rule[")) {
    ReadRule(header, message);
    return false;
  }
  if (!BeginsWithText(message, "conn_id[")) return false;
  std::size_t at = std::string_view("conn_id[").size();
  const std::string_view id = NortelScan(message, at, ']');
  const std::size_t decides = at + 1;
  if (decides >= message.size()) return false;
  if (message[decides] == '(') {
    ReadConnection(message);
    return false;
  }
  // A second blank after the id marks an HTTP line; the text passed on starts right behind it.
  if (message[decides] != ' ') return false;
  return ReadHTTP(id, message.substr(decides + 1), hit);
}
