/*
 * Joins two kinds of mail log lines into hits. A "from=" line gives no hit but stores sender data
 * under its queue id; a later "to=" line looks that up and fills a hit, unless the id is unknown
 * or the delivery will be retried. Further recipients of the line wait and are given by the
 * following ReadHitCounted calls before another line is read. The table is a hash whose entries
 * are also chained by age, so the oldest can be dropped without a search; its base class's items
 * are filled just for saving and loading.
 */
#include "loader/formats/SendmailFormats.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/persistence/AdvFactories.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvNetworks.h"
#include "foundation/support/AdvStrings.h"
#include "loader/LoaderSupport.h"
#include "loader/SyslogDates.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

constexpr std::string_view kSendmailUnspecified = "<Unspecified>";

bool IsSendmailDigit(char c) { return c >= '0' && c <= '9'; }

// The text without a syslog priority in front ("<22>Jan" gives "Jan"), as a
// collector that keeps the message's priority writes it.
std::string_view SendmailWithoutPriority(std::string_view text) {
  if (text.size() < 3 || text.front() != '<') return text;
  std::size_t close = 1;
  while (close < text.size() && IsSendmailDigit(text[close])) ++close;
  // Needs at least one digit and a closing ">"; "<>Jan" and "<22" come back unchanged.
  if (close == 1 || close >= text.size() || text[close] != '>') return text;
  return text.substr(close + 1);
}

// The time of day after "=" (trimmed of ",") in milliseconds; 0 when it is
// no time.
uint32_t SendmailDelay(std::string_view field) {
  static const TCharSet kSendmailCommas(",");
  TDateTime time = 0;
  if (!TryStrToTimeOfDay(TrimChars(CutAfterChar(field, '='), kSendmailCommas), time)) return 0;
  // "delay=00:00:02," is cut to "00:00:02", a fraction of a day, and gives 2000. It is rounded
  // because such fractions are seldom exact in binary and cutting off could give 1999.
  return static_cast<uint32_t>(std::llround(time * kMillisecondsPerDay));
}

}  // namespace

// --- TSendmailTable --------------------------------------------------------------

TSendmailTable::TSendmailTable() { SetSorted(true); }

const std::string* TSendmailTable::Lookup(std::string_view queue_id) const {
  // Compares with the same equality as the hash, so this shortcut and the search below agree on
  // which ids match.
  if (last_entry_ && TMailIdEqual()(*last_entry_->key, queue_id)) return &last_entry_->data;
  const auto found = entries_.find(queue_id);
  if (found == entries_.end()) return nullptr;
  // The pointer outlives a rehash, since unordered_map does not move its elements. A lookup does
  // not make the entry newer; Store alone does that.
  last_entry_ = &found->second;
  return &found->second.data;
}

void TSendmailTable::Store(std::string_view queue_id, std::string_view data) {
  ForgetLastLookup();
  const auto found = entries_.find(queue_id);
  if (found != entries_.end()) {
    found->second.data.assign(data);
    // Stored again, the entry moves to the newest end and so is dropped later.
    Unlink(found->second);
    LinkNewest(found->second);
    return;
  }
  // Room is made before inserting, so the count does not pass the capacity. With capacity 3 and A,
  // B, C stored, D pushes out A and then reuses A's node.
  if (static_cast<int32_t>(entries_.size()) >= capacity_) DropOldest();
  TEntries::iterator place;
  if (spare_) {
    // A node's key can be changed only while it is outside the map. Reusing the node saves an
    // allocation for each new id once the table is full.
    spare_.key().assign(queue_id);
    place = entries_.insert(std::move(spare_)).position;
  } else {
    place = entries_.try_emplace(std::string(queue_id)).first;
  }
  place->second.data.assign(data);
  // Points at the map's own copy of the key, which stays in place as long as the node lives.
  place->second.key = &place->first;
  LinkNewest(place->second);
}

void TSendmailTable::SetCapacity(int32_t capacity) {
  // At least 1, because Store makes room by dropping one entry and then adds one.
  capacity_ = std::max(capacity, 1);
  while (static_cast<int32_t>(entries_.size()) > capacity_) DropOldest();
}

void TSendmailTable::Clear() {
  ForgetLastLookup();
  inherited::Clear();
  entries_.clear();
  oldest_ = newest_ = nullptr;
}

// Where a neighbour is missing, the table's end pointer is set instead. Unlinking A from A, B, C
// makes B the oldest and clears B's older link.
void TSendmailTable::Unlink(TEntry& entry) {
  (entry.older ? entry.older->newer : oldest_) = entry.newer;
  (entry.newer ? entry.newer->older : newest_) = entry.older;
  entry.older = entry.newer = nullptr;
}

// Expects an entry with both links null, as a new one has them and Unlink leaves them; newer is
// not written here.
void TSendmailTable::LinkNewest(TEntry& entry) {
  entry.older = newest_;
  if (newest_) newest_->newer = &entry;
  newest_ = &entry;
  if (!oldest_) oldest_ = &entry;
}

void TSendmailTable::DropOldest() {
  ForgetLastLookup();
  if (!oldest_) return;
  TEntry& oldest = *oldest_;
  Unlink(oldest);
  // Unlinked first, while the entry is still in the map. Assigning to spare_ frees a node kept
  // there before, so at most one is held back.
  spare_ = entries_.extract(*oldest.key);
}

void TSendmailTable::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<TSendmailTable>(source);
  ForgetLastLookup();
  entries_.clear();
  oldest_ = newest_ = nullptr;
  if (!other) return;
  capacity_ = other->capacity_;
  // Walks from oldest to newest, so that storing in this order gives the copy the same ages. The
  // capacity is taken over beforehand, so the copying drops nothing.
  for (const TEntry* entry = other->oldest_; entry; entry = entry->newer) {
    Store(*entry->key, entry->data);
  }
}

void TSendmailTable::Save(TAdvFiler& filer) {
  // The stored items are the entries sorted by queue id, for this save.
  inherited::Clear();
  // Sorts pointers, not entries, so the age chain and the texts stay untouched. The sort has to
  // come before the items are filled by place, as the constructor declares the base's items
  // sorted.
  std::vector<const TEntry*> sorted;
  sorted.reserve(entries_.size());
  for (const auto& [key, entry] : entries_) sorted.push_back(&entry);
  std::sort(sorted.begin(), sorted.end(), [](const TEntry* a, const TEntry* b) {
    return StringCompareInsensitive(*a->key, *b->key) < 0;
  });
  SetCount(static_cast<int32_t>(sorted.size()));
  for (int32_t i = 0; i < Count(); ++i) {
    SetKey(i, *sorted[i]->key);
    SetValue(i, sorted[i]->data);
  }
  try {
    inherited::Save(filer);
  } catch (...) {
    // The base's Clear, not this class's: it removes the copies made for saving and leaves the
    // entries alone, also when saving fails.
    inherited::Clear();
    throw;
  }
  inherited::Clear();
}

void TSendmailTable::Load(TAdvFiler& filer) {
  ForgetLastLookup();
  entries_.clear();
  oldest_ = newest_ = nullptr;
  inherited::Load(filer);
  // In stored order: when a table stored elsewhere holds more than this
  // one keeps, the last ones stay.
  for (int32_t i = 0; i < Count(); ++i) Store(GetKey(i), GetValue(i));
  // The items have been copied into the hash and are no longer needed. Ages now follow the stored
  // order: with k1, k2, k3 loaded, k1 is dropped first.
  inherited::Clear();
}

void RegisterSendmailClasses(TAdvFactory& factory) {
  factory.Register(&TSendmailTable::ClassInfo());
}

// --- TSendmailFormat -------------------------------------------------------------

TSendmailFormat::TSendmailFormat() { SetSeparator(" "); }

TSendmailTable& TSendmailFormat::Table() {
  if (!table_) table_ = MakeRef<TSendmailTable>();
  return *table_;
}

bool TSendmailFormat::ReadHitCounted(THit& hit, int64_t& bytes) {
  if (pending_.Next(hit, bytes)) return true;
  const bool given = inherited::ReadHitCounted(hit, bytes);
  // Held back after the line has filled the hit, so the waiting recipients can share its sender,
  // time and status. Three recipients take one line and three calls.
  if (given && pending_.HasPending()) pending_.HoldAfterFirst(hit, bytes);
  return given;
}

// Without the waiting recipients in this test, those of the input's last line could be lost.
bool TSendmailFormat::More() { return pending_.HasPending() || inherited::More(); }

void TSendmailFormat::SetRecipients(THit& hit, std::string_view list, const TCharSet& trim) {
  pending_.Clear();
  std::string_view first;
  while (!list.empty()) {
    const std::string_view recipient = TrimChars(NextToken(list, ','), trim);
    if (recipient.empty()) continue;
    if (first.empty()) {
      first = recipient;
    } else {
      pending_.Add(recipient);
    }
  }
  hit.SetDestination(first.empty() ? kSendmailUnspecified : first);
}

std::string_view TSendmailFormat::DataPart(std::string_view data, int n) {
  std::string_view part = NextToken(data, '\n');
  while (n-- > 0) part = NextToken(data, '\n');
  return part;
}

std::string_view TSendmailFormat::SourceText(std::string_view sender) {
  return sender.empty() ? kSendmailUnspecified : sender;
}

TSendmailFormat::TDelivery TSendmailFormat::DeliveryOf(int first) const {
  for (int i = first; i < FieldCount(); ++i) {
    if (!BeginsWithText(Field(i), "stat=")) continue;
    const std::string_view stat = CutAfterChar(Field(i), '=');
    // The line was split at blanks, so "stat=Deferred: Connection refused" arrives here as
    // "Deferred:"; testing how the text begins is enough. The first "stat=" field decides.
    if (BeginsWithText(stat, "Deferred") || BeginsWithText(stat, "queued")) {
      return TDelivery::kToBeRetried;
    }
    return BeginsWithText(stat, "Sent") ? TDelivery::kSent : TDelivery::kFailed;
  }
  return TDelivery::kSent;
}

uint8_t TSendmailFormat::StatusOf(TDelivery delivery) {
  return delivery == TDelivery::kFailed ? kStatusFailed : kStatusSuccessful;
}

// --- TSendmail2Format ------------------------------------------------------------

bool TSendmail2Format::Recognise(std::string_view head) {
  return !head.empty() && IsSendmailDigit(head.front());
}

bool TSendmail2Format::ParseLine(std::string_view line, THit& hit) {
  static const TCharSet kSendmail2Sender(" ,<>");
  static const TCharSet kSendmail2Recipient("\b\t\n\r ,<>");
  static const TCharSet kSendmail2Commas(",");
  SetFieldCount(SplitFields(line, ' ', GetFields(), false));
  if (FieldCount() < 5) return false;
  const std::string_view queue_id = Field(4);
  if (BeginsWithText(Field(5), "from=")) {
    if (FieldCount() < 6) return false;
    data_.assign(TrimChars(CutAfterChar(Field(5), '='), kSendmail2Sender));
    data_ += '\n';
    data_.append(TrimChars(CutAfterChar(Field(6), '='), kSendmail2Commas));
    Table().Store(queue_id, data_);
    return false;
  }
  if (!BeginsWithText(Field(5), "to=") || FieldCount() < 9) return false;
  // The pointer and the views cut from its text stay good to the end of the method, because
  // nothing below changes the table.
  const std::string* data = Table().Lookup(queue_id);
  if (!data) return false;
  const TDelivery delivery = DeliveryOf(6);
  // Leaves before the hit is touched; the line of a later attempt finds the sender still stored.
  if (delivery == TDelivery::kToBeRetried) return false;
  hit.Clear();
  hit.SetProtocol(kProtocolSMTP);
  hit.SetDateTime(DateTimeOf(Field(0), Field(1)));
  const std::string_view source = SourceText(DataPart(*data, 0));
  hit.SetSource(source);
  hit.SetSourceAddress(StringToIP(source));
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(DataPart(*data, 1), 0)));
  const std::string_view to = Field(5);
  if (ContainsChar(to, '=')) {
    SetRecipients(hit, CutAfterChar(to, '='), kSendmail2Recipient);
  } else {
    static const TCharSet kSendmail2Blanks(" ");
    SetRecipients(hit, to, kSendmail2Blanks);
  }
  hit.SetDuration(SendmailDelay(Field(8)));
  hit.SetResource(kSendmailUnspecified);
  hit.SetStatus(StatusOf(delivery));
  return true;
}

// --- TSendmail3Format ------------------------------------------------------------

bool TSendmail3Format::Recognise(std::string_view head) {
  return !StringContains(head, " [ID ") && !head.empty() && !IsSendmailDigit(head.front());
}

void TSendmail3Format::MakeDateText(std::string& text) {
  // The priority goes first, as its digits would otherwise be taken for the start of the day.
  // "<22>Jan" and "5" join to "Jan5", which is cut at the first digit into "Jan" and "5".
  month_day_.assign(SendmailWithoutPriority(Field(0)));
  month_day_.append(Field(1));
  const std::string_view joined = month_day_;
  std::size_t digit = 0;
  while (digit < joined.size() && !IsSendmailDigit(joined[digit])) ++digit;
  const std::string_view month = joined.substr(0, digit);
  const std::string_view day = joined.substr(digit);
  const int year = SyslogYearOf(MonthNameToNumber(month), ParseIntDef(day, 0), Input());
  // Month first, as the loader's order reads it.
  text.assign(month);
  text += '/';
  text.append(day);
  text += '/';
  text += std::to_string(year);
}

void TSendmail3Format::Open() {
  inherited::Open();
  // The year comes from the input, so the same "Jan 5" can be another day in the next one.
  last_day_.Forget();
}

bool TSendmail3Format::ParseLine(std::string_view line, THit& hit) {
  static const TCharSet kSendmail3Sender(" ,<>");
  static const TCharSet kSendmail3Relay(",[]");
  static const TCharSet kSendmail3Address(" ,[]");
  static const TCharSet kSendmail3Recipient(" ,<>");
  static const TCharSet kSendmail3Commas(",");
  SetFieldCount(SplitFields(line, ' ', GetFields(), false));
  if (FieldCount() < 6) return false;
  // The id keeps its colon ("k1AAA:"). Both kinds of line are read the same way, so they still
  // meet in the table.
  const std::string_view queue_id = Field(5);
  if (BeginsWithText(Field(6), "from=")) {
    std::string_view size;
    std::string_view relay;
    for (int i = 7; i < FieldCount(); ++i) {
      if (BeginsWithText(Field(i), "size=")) size = CutAfterChar(Field(i), '=');
      if (!Field(i).empty() && Field(i).front() == '[') relay = TrimChars(Field(i), kSendmail3Relay);
    }
    data_.assign(TrimChars(CutAfterChar(Field(6), '='), kSendmail3Sender));
    data_ += '\n';
    data_.append(relay);
    // Written even when no relay was found, so that the size is always part 2.
    data_ += '\n';
    data_.append(TrimChars(size, kSendmail3Commas));
    Table().Store(queue_id, data_);
    return false;
  }
  if (!BeginsWithText(Field(6), "to=")) return false;
  const std::string* data = Table().Lookup(queue_id);
  if (!data) return false;
  const TDelivery delivery = DeliveryOf(7);
  if (delivery == TDelivery::kToBeRetried) return false;
  TDateTime day = 0;
  // Lines of one day tend to follow one another, so an unchanged month and day skip the date
  // parsing.
  if (!last_day_.Find(Field(0), Field(1), day)) {
    MakeDateText(date_text_);
    day = std::trunc(ParseDate(date_text_));
    // Kept without the offset, which is added to day and time together and can move a time near
    // midnight into another day.
    last_day_.Keep(Field(0), Field(1), day);
  }
  // As DateTimeOf: the day, the time's fraction of a day, the offset.
  const double time = ParseTime(Field(2));
  const TDateTime date_time = AdjustDateTime(day + (time - std::floor(time)));
  hit.Clear();
  hit.SetProtocol(kProtocolSMTP);
  hit.SetDateTime(date_time);
  hit.SetSource(SourceText(DataPart(*data, 0)));
  hit.SetSourceAddress(StringToIP(DataPart(*data, 1)));
  hit.SetBytesIn(static_cast<uint32_t>(ParseIntDef(DataPart(*data, 2), 0)));
  SetRecipients(hit, CutAfterChar(Field(6), '='), kSendmail3Recipient);
  for (int i = 7; i < FieldCount(); ++i) {
    // Tests the field's beginning, so "xdelay=" is not taken for the delay.
    if (BeginsWithText(Field(i), "delay=")) hit.SetDuration(SendmailDelay(Field(i)));
    if (!Field(i).empty() && Field(i).front() == '[') {
      hit.SetDestinationAddress(StringToIP(TrimChars(Field(i), kSendmail3Address)));
    }
  }
  hit.SetResource(kSendmailUnspecified);
  hit.SetStatus(StatusOf(delivery));
  return true;
}

// --- TSendmail4Format ------------------------------------------------------------

bool TSendmail4Format::Recognise(std::string_view head) {
  // TSendmail3Format refuses heads with this same tag, so no head fits both; the two tests have to
  // change together.
  return StringContains(head, " [ID ");
}
