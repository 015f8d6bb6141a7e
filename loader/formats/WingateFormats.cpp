/*
 * Turns Wingate log lines into hits, pairing a connection's request with the traffic reported
 * later. IsHeaderLine reads the first line to fix the column layout, so it must see that line
 * before ParseLine runs. With traffic_ set, a "Requested" line only stores its request in table_;
 * an "Error" line marks it failed, and the "Traffic" line builds the hit and removes the entry.
 * Without it, the request line gives the hit at once. order_ lists the stored connection ids by
 * arrival so that MakeRoom can hold the table to capacity_, while spare_ and scratch_ reuse text
 * buffers.
 */
#include "loader/formats/WingateFormats.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

constexpr std::string_view kWingateUnspecified = "<Unspecified>";
// Either byte stands first in a table value, before the request, and is saved with the loader's
// table, so changing them would misread stored tables.
constexpr char kWingateSucceeded = '\0';
constexpr char kWingateFailed = '\1';

// The text after the last blank (all of it without one).
std::string_view WingateAfterLastBlank(std::string_view text) {
  const std::size_t blank = text.rfind(' ');
  return blank == std::string_view::npos ? text : text.substr(blank + 1);
}

// "1.5s": the seconds before the "s" as milliseconds; 0 when they are no
// number or do not fit a non-negative 32-bit value.
uint32_t WingateMilliseconds(std::string_view text) {
  text = text.substr(0, text.find('s'));
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc() || end == text.data()) return 0;
  const double milliseconds = seconds * 1000;
  // A NaN, which from_chars accepts as "nan", fails both comparisons and gives 0 instead of an
  // undefined cast. "1.5s" gives 1500.
  return milliseconds >= 0 && milliseconds <= 2147483647.0
             ? static_cast<uint32_t>(std::trunc(milliseconds))
             : 0;
}

// Host and port of "host:port" (port 0 without one).
std::string_view WingateHostAndPort(std::string_view text, int& port, TTextFormat& format) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    port = 0;
    return text;
  }
  port = format.ParseIntDef(text.substr(colon + 1), 0);
  return text.substr(0, colon);
}

}  // namespace

TWingateFormat::TWingateFormat() : table_(MakeRef<TAdvStringMatch>()) {
  // The table must be sorted: the index FindKey gives for a missing key is used as the place to
  // insert it.
  table_->SetSorted(true);
  SetSeparator("\t");
  SetKeepEmpty(true);
}

void TWingateFormat::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<TWingateFormat>(source)) traffic_ = other->traffic_;
}

void TWingateFormat::Lend(TAdvStringMatch* table, bool traffic, bool use_internal) {
  // Linking shares the loader's table instead of copying it, so requests stored here outlive this
  // format.
  if (table) table_ = TRef<TAdvStringMatch>::Linked(table);
  traffic_ = traffic;
  use_internal_ = use_internal;
}

void TWingateFormat::Open() {
  first_line_ = true;
  shifted_ = false;
  warned_full_ = false;
  // Only the order ring is emptied. Requests already in the table stay and can still meet their
  // traffic, which is why MakeRoom has to handle entries missing from the ring.
  order_head_ = 0;
  order_used_ = 0;
  inherited::Open();
}

bool TWingateFormat::IsHeaderLine(std::string_view line, int32_t /*line_number*/) {
  if (first_line_ && !line.empty()) {
    first_line_ = false;
    SetFieldCount(0);
    Split(line);
    shifted_ = FieldCount() == 4;
  }
  return false;
}

std::string_view TWingateFormat::DateText() { return Field(0); }

bool TWingateFormat::ParseLine(std::string_view line, THit& hit) {
  SetFieldCount(0);
  Split(line);
  const int count = FieldCount();
  if (count < 2 && !BeginsWithText(line, "Caught exception")) {
    Fail("Found only " + std::to_string(count) + " fields, was expecting 2.");
  }
  if (KindColumn() >= count) return false;
  const std::string_view kind = Field(KindColumn());
  const std::string_view connection = Field(ConnectionColumn());
  if (BeginsWithText(kind, "Requested")) {
    if (traffic_) {
      Remember(connection, Field(RequestColumn()));
      return false;
    }
    BuildHit(kWingateSucceeded, Field(RequestColumn()), hit);
    return true;
  }
  int32_t index = -1;
  if (BeginsWithText(kind, "Error")) {
    if (table_->FindKey(connection, index)) {
      scratch_.assign(table_->GetValue(index));
      if (!scratch_.empty()) scratch_[0] = kWingateFailed;
      table_->SetValue(index, scratch_);
    }
    return false;
  }
  // Ten fields are needed, or nine when shifted, which also guarantees the four byte columns.
  // Traffic whose request is not in the table gives no hit.
  if (count <= DurationColumn() || !BeginsWithText(kind, "Traffic") ||
      !table_->FindKey(connection, index)) {
    return false;
  }
  const std::string& pending = table_->GetValue(index);
  // The request points into the table's own text, so the entry may be extracted only after
  // BuildHit has used it.
  const std::string_view request = std::string_view(pending).substr(pending.empty() ? 0 : 1);
  BuildHit(pending.empty() ? kWingateSucceeded : pending.front(), request, hit);
  hit.SetDuration(WingateMilliseconds(Field(DurationColumn())));
  const int bytes = BytesColumn();
  const auto size = [&](int column) { return static_cast<uint32_t>(ParseIntDef(Field(column), 0)); };
  // With the user column present, the internal pair is column 5 for in and 6 for out; otherwise 8
  // is in and 7 is out, the reverse order. BuildHit clears the hit, so sizes and duration must be
  // set after it.
  hit.SetBytesIn(use_internal_ ? size(bytes) : size(bytes + 3));
  hit.SetBytesOut(use_internal_ ? size(bytes + 1) : size(bytes + 2));
  Recycle(table_->Extract(index));
  return true;
}

void TWingateFormat::BuildHit(char status, std::string_view request, THit& hit) {
  hit.Clear();
  hit.SetProtocol(kProtocolUnknown);
  if (BeginsWithText(request, "http://") || BeginsWithText(request, "ftp://")) {
    hit.SetProtocol(static_cast<uint8_t>(ProtocolFromText(request)));
    hit.ApplyURL(request);
  } else if (BeginsWithText(request, "SSL://")) {
    hit.SetProtocol(kProtocolHTTPS);
    hit.ApplyURL(request);
  } else if (BeginsWithText(request, "IQ")) {
    std::string_view words[11];
    const int count = SplitFields(request, ' ', words, false);
    // An "IQ" request needs at least seven words, with the method fifth and the URL seventh;
    // otherwise the protocol stays unknown and the destination becomes "<Unspecified>".
    if (count > 6 && words[0] == "IQ" && BeginsWithText(words[6], "http://") &&
        (words[4] == "GET" || words[4] == "PUT" || words[4] == "POST")) {
      hit.SetProtocol(kProtocolHTTP);
      hit.ApplyURL(words[6]);
    }
  } else {
    ApplyOtherRequest(request, hit);
  }
  if (hit.Destination().empty()) hit.SetDestination(kWingateUnspecified);
  hit.SetStatus(status == kWingateFailed ? kStatusFailed : kStatusSuccessful);
  // The date, client and user come from the line being parsed, so a hit built from a stored
  // request carries its traffic line's date.
  hit.SetDateTime(DateToDateTime(Field(0)));
  RequireDate(hit);
  const std::string_view client = Field(1);
  // In the shifted layout this is the client column too, so the source is then the client.
  const std::string_view user = Field(UserColumn());
  hit.SetSource(EqualsText(user, "guest") ? client : user);
  if (hit.Source().empty()) {
    GetUnspecified(unspecified_);
    hit.SetSource(unspecified_);
  }
  hit.SetSourceAddress(ParseIP(client));
  hit.SetDestinationAddress(ParseIP(hit.Destination()));
}

void TWingateFormat::ApplyOtherRequest(std::string_view request, THit& hit) {
  std::string_view destination;
  if (BeginsWithText(request, "FTP:") || BeginsWithText(request, "DNS:") ||
      BeginsWithText(request, "POP3:")) {
    hit.SetProtocol(static_cast<uint8_t>(ProtocolFromText(request)));
    destination = WingateAfterLastBlank(request);
  } else if (BeginsWithText(request, "TCPMapping:")) {
    hit.SetProtocol(kProtocolSMTP);
    destination = WingateAfterLastBlank(request);
  } else if (BeginsWithText(request, "SOCK") || BeginsWithText(request, "TCPLINK:")) {
    hit.SetProtocol(kProtocolSocks);
    const std::size_t colon = request.rfind(':');
    // "SOCKS: host.example:1080" is cut at the last colon and then at the last blank, leaving
    // "host.example".
    destination = WingateAfterLastBlank(request.substr(0, colon));
  } else if (BeginsWithText(request, "Telnet:")) {
    hit.SetProtocol(kProtocolTelnet);
    destination = request.size() > 9 ? request.substr(9) : std::string_view();
  } else if (BeginsWithText(request, "RealPlayer:")) {
    hit.SetProtocol(kProtocolStream);
    destination = request.size() > 13 ? request.substr(13) : std::string_view();
  } else if (BeginsWithText(request, "NAT: ")) {
    // ApplyNatRequest sets the destination itself; going on to the common end would overwrite it
    // with an empty one.
    ApplyNatRequest(request.substr(5), hit);
    hit.SetResource(kWingateUnspecified);
    return;
  } else {
    destination = request;
  }
  hit.SetDestination(destination);
  hit.SetResource(kWingateUnspecified);
}

void TWingateFormat::ApplyNatRequest(std::string_view rule, THit& hit) {
  constexpr std::string_view kConnectionTo = " Connection to ";
  constexpr std::string_view kBetween = " <-> ";
  int port = 0;
  if (BeginsWithText(rule, "TCP")) {
    const std::size_t to = rule.find(kConnectionTo);
    if (to == std::string_view::npos) return;
    // One character after the phrase is skipped as well. When the text ends with the phrase, min
    // keeps the start within it, as substr throws for a start past the end.
    std::string_view target = rule.substr(std::min(rule.size(), to + kConnectionTo.size() + 1));
    hit.SetDestination(WingateHostAndPort(target, port, *this));
    hit.SetDestinationPort(static_cast<uint16_t>(port));
    hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(port)));
    return;
  }
  const std::size_t between = rule.find(kBetween);
  if (between == std::string_view::npos) return;
  const std::string_view before = rule.substr(0, between);
  const std::string_view after = rule.substr(between + kBetween.size());
  if (BeginsWithText(rule, "UDP")) {
    if (after.find(':') != std::string_view::npos) {
      hit.SetDestination(WingateHostAndPort(after, port, *this));
      hit.SetDestinationPort(static_cast<uint16_t>(port));
      hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(port)));
    }
    if (before.find(':') != std::string_view::npos) {
      WingateHostAndPort(before, port, *this);
      hit.SetSourcePort(static_cast<uint16_t>(port));
    }
  } else if (BeginsWithText(rule, "ICMP")) {
    hit.SetDestination(after);
  }
}

// --- The requests waiting for their traffic --------------------------------------

void TWingateFormat::Remember(std::string_view connection, std::string_view request) {
  int32_t index = -1;
  if (table_->FindKey(connection, index)) {
    // A second request on the same connection replaces the first, clears a failed mark and keeps
    // its place in the order.
    scratch_.assign(1, kWingateSucceeded);
    scratch_ += request;
    table_->SetValue(index, scratch_);
    return;
  }
  MakeRoom();
  TMatchItem item;
  if (!spare_.empty()) {
    item = std::move(spare_.back());
    spare_.pop_back();
  }
  item.Key.assign(connection);
  item.Value.assign(1, kWingateSucceeded);
  item.Value += request;
  // MakeRoom may have removed entries, so the insertion place found above can be out of date.
  table_->FindKey(connection, index);
  table_->InsertMoved(index, std::move(item));
  PushOrder(connection);
}

void TWingateFormat::MakeRoom() {
  while (table_->Count() >= capacity_ && order_used_ > 0) {
    std::string& oldest = order_[order_head_];
    int32_t index = -1;
    if (table_->FindKey(oldest, index)) Forget(index);
    order_head_ = (order_head_ + 1) % order_.size();
    --order_used_;
  }
  // Requests kept from an earlier reading are not in the order: the first
  // by key goes.
  while (table_->Count() >= capacity_) Forget(0);
  if (order_used_ > 2 * static_cast<std::size_t>(table_->Count()) + 64) SweepOrder();
}

void TWingateFormat::Forget(int32_t index) {
  if (!warned_full_) {
    warned_full_ = true;
    Warning("Wingate request of connection '" + table_->GetKey(index) +
                "' and older ones forgotten: more than " + std::to_string(capacity_) +
                " requests wait for their traffic",
            2);
  }
  Recycle(table_->Extract(index));
}

void TWingateFormat::Recycle(TMatchItem&& item) {
  // As many spares as entries can leave at once: a bounded pool.
  if (spare_.size() < 64) spare_.push_back(std::move(item));
}

void TWingateFormat::PushOrder(std::string_view connection) {
  if (order_used_ == order_.size()) {
    // The ring is full, so it is turned to start at index 0 before a slot is added; otherwise the
    // new slot would fall between wrapped ids. [c, d, a, b] with head 2 becomes [a, b, c, d], and
    // the new id goes to index 4.
    std::rotate(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(order_head_),
                order_.end());
    order_head_ = 0;
    order_.emplace_back();
  }
  order_[(order_head_ + order_used_) % order_.size()].assign(connection);
  ++order_used_;
}

void TWingateFormat::SweepOrder() {
  std::rotate(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(order_head_),
              order_.end());
  order_head_ = 0;
  std::size_t kept = 0;
  int32_t index = -1;
  for (std::size_t i = 0; i < order_used_; ++i) {
    // Swapping leaves the dropped ids' strings behind the kept ones, where PushOrder can reuse
    // their room.
    if (table_->FindKey(order_[i], index)) std::swap(order_[kept++], order_[i]);
  }
  order_used_ = kept;
}
