/*
 * Builds hits from proxy and mail logs that spread one connection over several lines.
 * TGauntlet5NewFormat looks up a line's record in TGHitCache by its key, or opens one, and fills
 * it in. The closing line moves the record from the open ones to the ready ones, and
 * ReadHitCounted hands the ready ones out as hits; ParseLine itself reports none. A full cache
 * drops its oldest open record. TGauntlet6NewFormat shifts the field positions by three, while
 * TGauntletNewFormat works without the cache and rearranges the fields of a single line.
 */
#include "loader/formats/GauntletFormats.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvNetworks.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "loader/SyslogDates.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// Seconds as a hit's milliseconds, kept within what a hit holds.
uint32_t GauntletMilliseconds(int64_t seconds) {
  // The limit is 4294967 seconds, which gives 4294967000 ms and still fits 32 bits. Clamping comes
  // before the multiplication, so a huge duration cannot overflow it.
  constexpr int64_t kMostSeconds = std::numeric_limits<uint32_t>::max() / 1000;
  return static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, kMostSeconds) * 1000);
}

// A size as a hit's bytes, kept within what a hit holds.
uint32_t GauntletBytes(int64_t size) {
  return static_cast<uint32_t>(
      std::clamp<int64_t>(size, 0, std::numeric_limits<uint32_t>::max()));
}

const TCharSet& GauntletAddressTrim() {
  static const TCharSet kGauntletAddressTrim(",<>");
  return kGauntletAddressTrim;
}

}  // namespace

// --- TGHit -----------------------------------------------------------------------

void TGHit::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // Any other kind of object is refused here, before the cast below.
  if (!IsA<TGHit>(source)) throw EAdvAssign(this, source);
  const auto& other = *static_cast<const TGHit*>(source);
  // The cache's links and serial number are not copied: the copy does not take the source's place
  // in a cache.
  Key = other.Key;
  Complete = other.Complete;
  Source = other.Source;
  SourceAddress = other.SourceAddress;
  Destination = other.Destination;
  DestinationAddress = other.DestinationAddress;
  Protocol = other.Protocol;
  SourceSize = other.SourceSize;
  DestinationSize = other.DestinationSize;
  DateTime = other.DateTime;
  Duration = other.Duration;
  SourcePort = other.SourcePort;
  DestinationPort = other.DestinationPort;
  Resource = other.Resource;
  ByteCount = other.ByteCount;
}

void TGHit::ToHit(THit& hit, int64_t& bytes) {
  hit.Clear();
  hit.SetSource(Source);
  hit.SetSourceAddress(SourceAddress);
  // Goes through GetDestination, not the field, because a mail record answers with the recipient
  // whose turn it is.
  hit.SetDestination(GetDestination());
  hit.SetDestinationAddress(DestinationAddress);
  hit.SetProtocol(Protocol);
  hit.SetBytesIn(GauntletBytes(SourceSize));
  hit.SetBytesOut(GauntletBytes(DestinationSize));
  hit.SetDateTime(DateTime);
  hit.SetDuration(Duration);
  hit.SetSourcePort(SourcePort);
  hit.SetDestinationPort(DestinationPort);
  hit.SetResource(Resource);
  bytes = ByteCount;
}

// --- TGMailHit -------------------------------------------------------------------

void TGMailHit::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // A plain TGHit is accepted as a source; the recipients of this record then stay as they are.
  if (!IsA<TGMailHit>(source)) return;
  const auto& other = *static_cast<const TGMailHit*>(source);
  ExpectedRecipients = other.ExpectedRecipients;
  Recipients = other.Recipients;
  next_ = other.next_;
}

// Empty once the recipients are used up.
std::string_view TGMailHit::GetDestination() const {
  return HasMore() ? std::string_view(Recipients[next_]) : std::string_view();
}

// Gives one hit per call, for one recipient. The log bytes are shared by the expected number of
// recipients, or by those listed when none was announced: 900 bytes for 3 recipients count 300 for
// each hit. The division drops any remainder.
void TGMailHit::ToHit(THit& hit, int64_t& bytes) {
  inherited::ToHit(hit, bytes);
  const int64_t share = ExpectedRecipients > 0 ? ExpectedRecipients : RecipientCount();
  bytes = share > 0 ? ByteCount / share : ByteCount;
  // Moves on only after the inherited call, which still needs the current recipient.
  if (HasMore()) ++next_;
}

// A recipient already listed, whatever its case, is not added again, so it gives no second hit and
// does not raise the count that completes the message.
void TGMailHit::AddDestination(std::string_view text) {
  for (const std::string& recipient : Recipients) {
    if (recipient.size() == text.size() && StringCompareInsensitive(recipient, text) == 0) return;
  }
  Recipients.emplace_back(text);
}

// --- TGHitCache ------------------------------------------------------------------

void TGHitCache::Add(TGHit* record) {
  // When the cache is full, the record opened longest ago makes room for the new one.
  if (static_cast<int32_t>(by_key_.size()) >= capacity_ && oldest_) {
    // This reference keeps the record alive through the handler and the erase, which still reads
    // its key.
    TRef<TGHit> dropped = TRef<TGHit>::Linked(oldest_);
    Unlink(*oldest_);
    if (on_drop_) on_drop_(*dropped);
    by_key_.erase(dropped->Key);
  }
  record->serial_ = next_serial_++;
  auto [place, added] = by_key_.try_emplace(record->Key, TRef<TGHit>::Linked(record));
  if (!added) {
    // A new record under a known key replaces the old one. The old one leaves the list first,
    // while the map still holds it.
    Unlink(*place->second);
    place->second = TRef<TGHit>::Linked(record);
  }
  // Joins the list at its newest end. newer_ is not set here, so the record must arrive with it
  // null, as Unlink leaves it.
  record->older_ = newest_;
  if (newest_) newest_->newer_ = record;
  newest_ = record;
  if (!oldest_) oldest_ = record;
}

// The pointer is borrowed from the cache, and null for an unknown key. A completed record is no
// longer found.
TGHit* TGHitCache::Find(std::string_view key) const {
  const auto found = by_key_.find(key);
  return found == by_key_.end() ? nullptr : found->second.get();
}

void TGHitCache::SetComplete(TGHit& record) {
  record.Complete = true;
  const auto found = by_key_.find(std::string_view(record.Key));
  // A record that is not held under its key, for example after being replaced, is only marked;
  // unlinking it would damage the list.
  if (found == by_key_.end() || found->second.get() != &record) return;
  // Pushed before the erase, so that a reference remains and the caller may go on using the
  // record.
  ready_.push(found->second);
  Unlink(record);
  by_key_.erase(found);
}

bool TGHitCache::ReadHit(THit& hit, int64_t& bytes) {
  if (ready_.empty()) return false;
  TGHit& record = *ready_.top();
  record.ToHit(hit, bytes);
  // A mail record stays on top until each of its recipients has given a hit; three recipients take
  // three calls.
  if (!record.HasMore()) ready_.pop();
  return true;
}

void TGHitCache::Clear() {
  by_key_.clear();
  // These are plain pointers without ownership and would dangle once the map has let its records
  // go.
  oldest_ = newest_ = nullptr;
  ready_ = {};
}

// Only for a record that is in the list: one with both links null is taken for its sole entry, and
// both ends become null.
void TGHitCache::Unlink(TGHit& record) {
  (record.older_ ? record.older_->newer_ : oldest_) = record.newer_;
  (record.newer_ ? record.newer_->older_ : newest_) = record.older_;
  record.older_ = record.newer_ = nullptr;
}

// --- TGauntlet5NewFormat ---------------------------------------------------------

TGauntlet5NewFormat::TGauntlet5NewFormat() : cache_(MakeRef<TGHitCache>()) {
  SetSeparator(" ");
  SetNameValueSeparator("=");
  // Called from Add while the dropped record is still alive; its data gives no hit.
  cache_->SetDropHandler([this](const TGHit& record) {
    Warning("Record '" + record.Key + "' dropped unfinished: more than " +
                std::to_string(cache_->Capacity()) + " records were open",
            2);
  });
}

TGauntlet5NewFormat::~TGauntlet5NewFormat() { cache_ = nullptr; }

// Accepts a letter, since these lines start with a month name, or a line feed. A head starting
// with "<" belongs to TGauntletNewFormat.
bool TGauntlet5NewFormat::Recognise(std::string_view head) {
  if (head.empty()) return false;
  const char first = head.front();
  return first == '\n' || (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
}

// Lines are read first, as they may complete a record. The hit itself comes from the cache,
// because ParseLine returns false for every line.
bool TGauntlet5NewFormat::ReadHitCounted(THit& hit, int64_t& bytes) {
  bytes = 0;
  if (inherited::More() && inherited::ReadHitCounted(hit, bytes)) return true;
  return cache_->ReadHit(hit, bytes);
}

// Finish is asked only when the input has nothing more, so records still open can wait for their
// later lines until then.
bool TGauntlet5NewFormat::More() { return inherited::More() || cache_->Finish(); }

// Fields 0 to 2 date the record, field 4 names the program, and without an offset field 5 is the
// event or the mail key.
bool TGauntlet5NewFormat::IsValid() { return FieldCount() > 5; }

std::string_view TGauntlet5NewFormat::Value(std::string_view name, int32_t first) const {
  std::string_view value;
  ValueOfField(name, first, value);
  return value;
}

int64_t TGauntlet5NewFormat::Number(std::string_view name, int32_t first) const {
  static const TCharSet kGauntletCommas(",");
  // Sendmail ends its values with a comma: "size=2048," is read as 2048.
  return StringToInt64(TrimChars(Value(name, first), kGauntletCommas));
}

TDateTime TGauntlet5NewFormat::RecordDate() {
  const int month = MonthNameToNumber(Field(0));
  const int day = StringToInteger(Field(1));
  // A record is never dated 0 (1899): a month that is no month name fails
  // the line, as a day the month does not have fails it below.
  if (month < 1 || month > 12) {
    std::string date(Field(0));
    date += ' ';
    date.append(Field(1));
    FailDate(date);
  }
  // Syslog dates carry no year, so it is worked out from the month, the day and the input.
  const int year = SyslogYearOf(month, day, Input());
  return EncodeDateChecked(year, month, day) + StrToTimeOfDay(Field(2));
}

// The key must be set before Add, which files the record under it. The date is read before Add
// too, so a line with a bad date leaves no record behind. The returned reference stays good
// because the cache now holds the record.
TGHit& TGauntlet5NewFormat::NewRecord(TRef<TGHit> record, std::string_view key,
                                      uint8_t protocol) {
  record->Key.assign(key);
  record->DateTime = RecordDate();
  record->Protocol = protocol;
  cache_->Add(record.get());
  return *record;
}

void TGauntlet5NewFormat::SetSourceFromHost(TGHit& record, std::string_view host) {
  std::string_view address = host;
  const std::string_view name = NextToken(address, '/');
  record.SourceAddress = StringToIP(address);
  record.Source.assign(EqualsText(name, "nodnsquery") ? address : name);
}

void TGauntlet5NewFormat::SetDestination(TGHit& record, std::string_view text) {
  record.AddDestination(text);
  record.DestinationAddress = StringToIP(text);
}

bool TGauntlet5NewFormat::ParseLine(std::string_view line, THit& hit) {
  (void)hit;
  // Forgets the fields of the line before, so that IsValid judges this line alone.
  SetFieldCount(0);
  Split(line);
  if (!IsValid()) return false;
  // Cuts off the process number: "http-gw[123]:" becomes "http-gw". The offset does not apply, as
  // the shifted fields come after the program.
  const std::string_view program = CutAtChar(Field(4), '[');
  TGHit* record = nullptr;
  if (EqualsText(program, "sendmail")) {
    record = ParseSendmailLine();
  } else {
    record = ParseProxyLine(program, Field(offset_ + 5));
  }
  // Each line that belongs to a record adds its length, the closing line included: a record just
  // completed is still held by the ready queue.
  if (record) record->ByteCount += static_cast<int64_t>(line.size());
  return false;
}

// A "permit" line opens a record, "log" adds to it and "exit" brings the sizes and the duration
// and completes it. Lines whose opening line was not seen return null and are passed over. Field
// positions differ by program and event, which is why the key is looked up at different places.
TGHit* TGauntlet5NewFormat::ParseProxyLine(std::string_view program, std::string_view event) {
  const int32_t a = offset_;
  const bool permit = EqualsText(event, "permit");
  const bool log = EqualsText(event, "log");
  const bool exit = EqualsText(event, "exit");
  if (EqualsText(program, "http-gw")) {
    const std::string_view key = Value("ID", exit ? a + 12 : a + 11);
    TGHit* record = cache_->Find(key);
    if (permit && !record) {
      TGHit& made = NewRecord(MakeRef<TGHit>(), key, kProtocolHTTP);
      SetSourceFromHost(made, Value("host", a + 6));
      return &made;
    }
    if (!record) return nullptr;
    if (log) {
      // Replaces the HTTP set at opening with the service the proxy names.
      record->Protocol = static_cast<uint8_t>(ServiceToProtocol(Value("protocol", a + 7)));
      SetDestination(*record, Value("dest", a + 9));
      record->Resource.assign(Value("path", a + 10));
    } else if (exit) {
      record->Duration = GauntletMilliseconds(Number("duration", a + 10));
      record->SourceSize = Number("in", a + 7);
      record->DestinationSize = Number("out", a + 8);
      cache_->SetComplete(*record);
    }
    return record;
  }
  if (EqualsText(program, "ftp-gw")) {
    const std::string_view key = Value("ID", exit ? a + 13 : a + 10);
    TGHit* record = cache_->Find(key);
    if (permit && !record) {
      TGHit& made = NewRecord(MakeRef<TGHit>(), key, kProtocolFTP);
      SetSourceFromHost(made, Value("host", a + 6));
      // For FTP the destination is already in the opening line, as a bare field without a name.
      SetDestination(made, Field(a + 9));
      return &made;
    }
    if (!record) return nullptr;
    if (log) {
      // With several "log" lines for one ID, the last resource stays.
      record->Resource.assign(Field(a + 9));
    } else if (exit) {
      record->SourceSize = Number("in", a + 8);
      record->DestinationSize = Number("out", a + 9);
      record->Duration = GauntletMilliseconds(Number("duration", a + 11));
      cache_->SetComplete(*record);
    }
    return record;
  }
  if (EqualsText(program, "ssl-gw") || EqualsText(program, "SSL") ||
      EqualsText(program, "webmail-ssl")) {
    // Other events are not tied to a record, so their bytes are not counted either.
    if (!permit && !exit) return nullptr;
    const std::string_view key = Value("ID", exit ? a + 12 : a + 8);
    TGHit* record = cache_->Find(key);
    if (exit) {
      if (!record) return nullptr;
      record->SourceSize = Number("in", a + 8);
      record->DestinationSize = Number("out", a + 9);
      record->Duration = GauntletMilliseconds(Number("duration", a + 10));
      cache_->SetComplete(*record);
      return record;
    }
    if (record && EqualsText(Field(a + 6), "destination")) {
      std::string_view port = Field(a + 7);
      SetDestination(*record, NextToken(port, '/'));
      record->DestinationPort = static_cast<uint16_t>(StringToInteger(port));
      return record;
    }
    if (!record && BeginsWithText(Field(a + 6), "host")) {
      TGHit& made = NewRecord(MakeRef<TGHit>(), key, kProtocolHTTPS);
      SetSourceFromHost(made, Value("host", a + 6));
      SetDestination(made, Field(a + 9));
      return &made;
    }
    // A "permit" line of another shape changes nothing, but its length still counts for a known
    // record.
    return record;
  }
  return nullptr;
}

// A "from" line opens the message and "to" lines add recipients, until as many are listed as
// "nrcpts" announced. With nrcpts=3, a line naming two leaves the message open; one naming the
// third completes it, and it then gives three hits.
TGHit* TGauntlet5NewFormat::ParseSendmailLine() {
  const int32_t a = offset_;
  const std::string_view key = Field(a + 5);
  const std::string_view name = CutAtChar(Field(a + 6), '=');
  TGHit* record = cache_->Find(key);
  if (EqualsText(name, "from")) {
    if (record) return record;
    auto message = MakeRef<TGMailHit>();
    // Taken before the move below, which empties message.
    TGMailHit& made = *message;
    NewRecord(std::move(message), key, kProtocolSMTP);
    made.Source.assign(TrimChars(Value("from", a + 6), GauntletAddressTrim()));
    made.DestinationSize = Number("size", a + 7);
    made.ExpectedRecipients = static_cast<int32_t>(Number("nrcpts", a + 9));
    return &made;
  }
  if (!EqualsText(name, "to") || !record) return record;
  // Proxy records share this cache, so a record found under the key need not be a mail.
  auto* message = dynamic_cast<TGMailHit*>(record);
  if (!message) return record;
  // "to=<a>,<b>" names several recipients; each counts towards nrcpts.
  std::string_view list = TrimChars(Value("to", a + 5), GauntletAddressTrim());
  while (!list.empty()) {
    // Trimming the whole list leaves inner brackets: "<a>,<b>," became "a>,<b", so each part is
    // trimmed again.
    const std::string_view recipient = TrimChars(NextToken(list, ','), GauntletAddressTrim());
    if (!recipient.empty()) message->AddDestination(recipient);
  }
  // HasMore keeps a message without recipients open, even when none were announced.
  if (message->RecipientCount() >= message->ExpectedRecipients && message->HasMore()) {
    cache_->SetComplete(*message);
  }
  return message;
}

// --- TGauntlet6NewFormat ---------------------------------------------------------

TGauntlet6NewFormat::TGauntlet6NewFormat() { SetFieldOffset(3); }

bool TGauntlet6NewFormat::Recognise(std::string_view head) {
  // The tag that syslog puts between the program and the message text.
  return StringContains(head, " [ID ");
}

void TGauntlet6NewFormat::SetFieldOffset(int32_t offset) {
  (void)offset;
  // The tag "[ID 123 auth.notice]" takes three fields, so the event moves from field 5 to field 8.
  // The requested offset is ignored, since the tag's width is fixed.
  inherited::SetFieldOffset(3);
}

// --- TGauntletNewFormat ----------------------------------------------------------

TGauntletNewFormat::TGauntletNewFormat() {
  // Its lines begin with the priority, counted as the first field.
  SetKeepsSyslogPriority(true);
  SetSeparator(" ");
  using A = TIndexAttribute;
  // These are not positions in the logged line: Split rewrites the fields into this order.
  SetIndex(A::Date, 0);
  SetIndex(A::Time, 1);
  SetIndex(A::Protocol, 2);
  SetIndex(A::User, 3);
  SetIndex(A::Site, 4);
  SetIndex(A::SourceSize, 5);
  SetIndex(A::DestinationSize, 6);
}

bool TGauntletNewFormat::Recognise(std::string_view head) {
  return !head.empty() && head.front() == '<';
}

// Picks the values out of the logged line by its kind and writes them back in the order the
// constructor mapped. Only the "disconnected" lines of http and the "permit" lines of smtp and ftp
// are picked; other lines keep the protocol "-", which IsValid refuses.
void TGauntletNewFormat::Split(std::string_view line) {
  inherited::Split(line);
  using A = TIndexAttribute;
  const int count = FieldCount();
  const auto value_of = [](std::string_view field) { return CutAfterChar(field, '='); };
  // The name of "name/address", or the address for "nodnsquery".
  const auto user_of = [](std::string_view value, bool empty_name_too) {
    std::string_view address = value;
    const std::string_view name = NextToken(address, '/');
    if (BeginsWithText(name, "nodnsquery") || (empty_name_too && name.empty())) {
      return address;
    }
    return name;
  };
  const std::string_view date = Field(1);
  const std::string_view time = Field(2);
  std::string_view protocol = "-";
  std::string_view user;
  std::string_view site;
  // Only http lines replace these sizes; mail and ftp hits keep 0.
  std::string_view in = "0";
  std::string_view out = "0";
  if (count > 7 && EqualsText(Field(3), "http:") &&
      (EqualsText(Field(6), "disconnected") || EqualsText(Field(7), "disconnected"))) {
    protocol = "http";
    user = value_of(Field(4));
    // Without a "dest" field the site is "-", and IsValid refuses the line.
    site = BeginsWithText(Field(5), "dest") ? value_of(Field(5)) : std::string_view("-");
    // Searches from the end, so the last "in=" counts; the outgoing size is taken from the field
    // after it.
    for (int i = count - 1; i >= 6; --i) {
      if (BeginsWithText(Field(i), "in=")) {
        in = value_of(Field(i));
        out = value_of(Field(i + 1));
        break;
      }
    }
  } else if (count > 6 && EqualsText(Field(3), "smtp:") &&
             EqualsText(Field(4), "permit")) {
    // "mail" names no protocol of the table: these hits are of kind Unknown.
    protocol = "mail";
    user = user_of(value_of(Field(5)), false);
    site = value_of(Field(6));
  } else if (count >= 9 && EqualsText(Field(3), "ftp:") &&
             EqualsText(Field(4), "permit")) {
    protocol = "ftp";
    user = user_of(value_of(Field(5)), true);
    site = Field(8);
  }
  // Each value read from the line comes from a field to the right of the one it fills, and the
  // writes go upwards, so none replaces text still needed.
  SetField(A::Date, date);
  SetField(A::Time, time);
  SetField(A::Protocol, protocol);
  SetField(A::User, user);
  SetField(A::Site, site);
  SetField(A::SourceSize, in);
  SetField(A::DestinationSize, out);
}

// Refuses the "-" that Split leaves for an unknown kind of line or a missing site.
bool TGauntletNewFormat::IsValid() {
  using A = TIndexAttribute;
  return !BeginsWithText(GetField(A::Protocol), "-") &&
         !BeginsWithText(GetField(A::Site), "-");
}
