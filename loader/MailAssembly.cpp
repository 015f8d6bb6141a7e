/*
 * Gathers what a mail log tells of a message and turns it into one hit per recipient. Obtain gives
 * the message for an id, AddRecipient hangs records on it, and Distribute copies the message's
 * data into them and queues the deliverable ones in the cache, which yields one hit per PopHit.
 * The manager holds open messages both in a hash by id and in a linked list by arrival, and the
 * two must change together. Used records and hash places are kept for reuse. A single line naming
 * several recipients goes through TPendingRecipients instead, which repeats one held hit.
 */
#include "loader/MailAssembly.h"

#include <cmath>
#include <limits>

#include "foundation/support/AdvStrings.h"
#include "loader/TextFormats.h"

namespace {

constexpr std::string_view kUnspecifiedSubject = "<Unspecified>";

// Keeps a value outside the range from wrapping: -5 gives 0 and 5000000000 gives 4294967295.
uint32_t ClampToCardinal(int64_t value) {
  if (value <= 0) return 0;
  return value >= std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                       : static_cast<uint32_t>(value);
}

}  // namespace

// --- TSMTPHit --------------------------------------------------------------------

TSMTPHit::TSMTPHit() { subject_.Assign(kUnspecifiedSubject); }

TSMTPHit* TSMTPHit::AddRecipient(std::string_view address) {
  if (TSMTPHit* found = FindRecipient(address)) return found;
  TRef<TSMTPHit> record;
  // Only the last spare is tried, and it must be of this message's exact class, as Distribute
  // calls the record's own virtual methods. Recycle empties the recipient, so SetRecipient has to
  // follow it.
  if (!spares_.empty() && &spares_.back()->ClassType() == &ClassType()) {
    record = std::move(spares_.back());
    spares_.pop_back();
    record->Recycle();
  } else {
    record.reset(static_cast<TSMTPHit*>(ClassType().CreateInstance()));
  }
  record->SetRecipient(address);
  TSMTPHit* added = record.get();
  Add(record.release());
  return added;
}

void TSMTPHit::Recycle() {
  SetCount(0);
  message_id_.Clear();
  BeginUpdate();
  // BeginUpdate empties the subject and marks the record as being filled, so both are put right
  // only after it.
  subject_.Assign(kUnspecifiedSubject);
  BytesConsumed = 0;
  StatusCode = 0;
  being_filled_ = false;
  Recycled();
}

TSMTPHit* TSMTPHit::FindRecipient(std::string_view address) const {
  // A record holds the address as its hit text keeps it.
  const std::string_view held = THitText::Kept(address);
  for (int32_t i = Count() - 1; i >= 0; --i) {
    TSMTPHit* record = GetRecipientRecord(i);
    if (StringCompareInsensitive(record->Recipient(), held) == 0) return record;
  }
  return nullptr;
}

// Leaves the id, the recipient records, BytesConsumed and StatusCode alone, so bytes already
// counted for the message stay counted.
void TSMTPHit::BeginUpdate() {
  sender_.Clear();
  recipient_.Clear();
  classification_.Clear();
  subject_.Clear();
  SizeIn = 0;
  SizeOut = 0;
  Start = 0;
  End = 0;
  Failed = false;
  RecipientFailed = false;
  being_filled_ = true;
}

void TSMTPHit::CopyFrom(const TSMTPHit& message) {
  sender_ = message.sender_;
  subject_ = message.subject_;
  message_id_ = message.message_id_;
  classification_ = message.classification_;
  SizeIn = message.SizeIn;
  SizeOut = message.SizeOut;
  Start = message.Start;
  End = message.End;
  Failed = message.Failed;
  // Copied undivided: for 900 log bytes and three recipients the message must already say 300
  // here, or each hit would report 900.
  BytesConsumed = message.BytesConsumed;
  StatusCode = message.StatusCode;
}

void TSMTPHit::Distribute(TSMTPHitCache& cache) {
  for (int32_t i = 0; i < Count(); ++i) {
    TSMTPHit* record = GetRecipientRecord(i);
    record->CopyFrom(*this);
    if (record->IsDeliverable()) cache.Add(record);
  }
  SetCount(0);  // keeps the places for the next recipients
  if (!RecyclesItself()) return;
  // Records whose hits have been read come back for the next AddRecipient. The move stops at one
  // of another class, which AddRecipient would not take.
  while (!cache.spares_.empty() && spares_.size() < kMaxSpares &&
         &cache.spares_.back()->ClassType() == &ClassType()) {
    spares_.push_back(std::move(cache.spares_.back()));
    cache.spares_.pop_back();
  }
}

void TSMTPHit::BuildHit(THit& hit, int64_t& bytes) const {
  hit.Clear();
  hit.SetProtocol(kProtocolSMTP);
  hit.SetSource(sender_);
  hit.SetDestination(recipient_);
  hit.SetDateTime(Start);
  // Times count in days, so a difference of 0.25 becomes 21600000 milliseconds; an end missing or
  // before the start gives 0.
  hit.SetDuration(End > Start ? ClampToCardinal(std::llround((End - Start) * kMillisecondsPerDay))
                              : 0);
  if (!classification_.Empty()) hit.SetCategory(classification_);
  hit.SetBytesIn(ClampToCardinal(SizeIn));
  hit.SetBytesOut(ClampToCardinal(SizeOut));
  hit.SetStatus(Failed || RecipientFailed ? kStatusFailed : kStatusSuccessful);
  hit.SetResource(subject_.Empty() ? kUnspecifiedSubject : subject_.View());
  bytes = BytesConsumed;
  hit.SetStatusCode(static_cast<int16_t>(StatusCode));
  // Overrides the status set above: code 550 fails the hit even when neither failure flag is set.
  if (StatusCode >= 400) hit.SetStatus(kStatusFailed);
}

// --- TSMTPHitManager -------------------------------------------------------------

std::size_t TMailIdHash::operator()(std::string_view id) const {
  // FNV-1a over the case-folded bytes.
  std::size_t hash = 14695981039346656037ull;
  // Ids that TMailIdEqual holds equal must hash alike, or the table would miss them; hence the
  // folding before each byte is mixed in.
  for (char c : id) {
    hash ^= static_cast<unsigned char>(CharacterUpper(c));
    hash *= 1099511628211ull;
  }
  return hash;
}

bool TMailIdEqual::operator()(std::string_view a, std::string_view b) const {
  return StringCompareInsensitive(a, b) == 0;
}

TSMTPHit* TSMTPHitManager::Obtain(std::string_view id) {
  if (TSMTPHit* found = Find(id)) return found;
  // Dropping comes first so that the freed place can serve at once: at capacity 2 with A and B
  // open, C drops A and may take over its place. An id found above keeps its old position in the
  // arrival order.
  if (count_ >= capacity_) DropOldest();
  // A kept place (with its message, when new ones are plain messages too) or
  // a new one.
  TSMTPHit* added;
  if (!spare_places_.empty()) {
    TById::node_type place = std::move(spare_places_.back());
    spare_places_.pop_back();
    place.key().assign(id);
    // Retire leaves a place without a message when that message could not be recycled, and the
    // item class may differ from the kept one's.
    if (!place.mapped() || &place.mapped()->ClassType() != &ItemClass()) {
      place.mapped().reset(static_cast<TSMTPHit*>(ItemClass().CreateInstance()));
    }
    added = place.mapped().get();
    // A key in the table stays at its address when the table rehashes. The message's own id cannot
    // replace it, since that text may be cut.
    added->manager_key_ = &by_id_.insert(std::move(place)).position->first;
  } else {
    TRef<TSMTPHit> message(static_cast<TSMTPHit*>(ItemClass().CreateInstance()));
    added = message.get();
    added->manager_key_ = &by_id_.emplace(std::string(id), std::move(message)).first->first;
  }
  added->SetMessageId(id);
  added->older_ = newest_;
  if (newest_) newest_->newer_ = added;
  newest_ = added;
  if (!oldest_) oldest_ = added;
  ++count_;
  return added;
}

TSMTPHit* TSMTPHitManager::Find(std::string_view id) const {
  const auto found = by_id_.find(id);
  return found == by_id_.end() ? nullptr : found->second.get();
}

int32_t TSMTPHitManager::IndexOfId(std::string_view id) const {
  const TSMTPHit* target = Find(id);
  if (!target) return -1;
  int32_t index = 0;
  for (const TSMTPHit* message = oldest_; message != target; message = message->newer_) ++index;
  return index;
}

bool TSMTPHitManager::Remove(std::string_view id) {
  const auto found = by_id_.find(id);
  if (found == by_id_.end()) return false;
  Retire(found);
  return true;
}

// Unlink needs the message's neighbours, so it runs before the message is recycled or released.
// With 64 places already kept, the extracted node simply goes out of scope and lets its message
// go.
void TSMTPHitManager::Retire(TById::iterator place) {
  Unlink(place->second.get());
  TById::node_type node = by_id_.extract(place);
  if (spare_places_.size() >= TSMTPHit::kMaxSpares) return;
  if (node.mapped()->IsRecyclable()) {
    node.mapped()->Recycle();
  } else {
    node.mapped().reset();
  }
  spare_places_.push_back(std::move(node));
}

TSMTPHit* TSMTPHitManager::GetMessage(int32_t index) const {
  if (index < 0 || index >= count_) {
    Error("GetMessage", "Index out of bounds (" + std::to_string(index) + ")");
  }
  // Each call walks from the oldest, so visiting ten messages by index takes 45 steps; Newest and
  // Older visit them in one pass.
  TSMTPHit* message = oldest_;
  while (index-- > 0) message = message->newer_;
  return message;
}

void TSMTPHitManager::Clear() {
  oldest_ = newest_ = nullptr;
  count_ = 0;
  by_id_.clear();
  spare_places_.clear();
}

void TSMTPHitManager::WarnOfDrops(TTextFormat& format) {
  SetDropHandler([&format, this](const TSMTPHit& message) {
    format.Warning("Mail message '" + std::string(message.MessageId()) +
                       "' dropped unfinished: more than " + std::to_string(capacity_) +
                       " messages were open",
                   2);
  });
}

void TSMTPHitManager::Unlink(TSMTPHit* message) {
  (message->older_ ? message->older_->newer_ : oldest_) = message->newer_;
  (message->newer_ ? message->newer_->older_ : newest_) = message->older_;
  // Obtain sets only older_ on a reused message, so a newer_ left over here would lead later walks
  // astray.
  message->older_ = message->newer_ = nullptr;
  --count_;
}

void TSMTPHitManager::DropOldest() {
  TSMTPHit* oldest = oldest_;
  if (!oldest) return;
  // The handler runs while the message still has its data, and must not remove it, because its key
  // is read next.
  if (on_drop_) on_drop_(*oldest);
  Retire(by_id_.find(*oldest->manager_key_));
}

// --- TSMTPHitCache ---------------------------------------------------------------

void TSMTPHitCache::Add(TSMTPHit* record) {
  if (head_ > 0 && head_ == records_.size()) Clear();
  records_.push_back(TRef<TSMTPHit>::Linked(record));
}

bool TSMTPHitCache::PopHit(THit& hit, int64_t& bytes) {
  if (!HasHits()) return false;
  TRef<TSMTPHit> record = std::move(records_[head_++]);
  record->BuildHit(hit, bytes);
  if (head_ == records_.size()) Clear();
  // The record is kept with its old data; AddRecipient recycles it on taking it.
  if (record->IsRecyclable() && spares_.size() < TSMTPHit::kMaxSpares) {
    spares_.push_back(std::move(record));
  }
  return true;
}

void TSMTPHitCache::Clear() {
  records_.clear();
  head_ = 0;
}

// --- TPendingRecipients ----------------------------------------------------------

void TPendingRecipients::Add(std::string_view recipient) {
  if (recipient.empty()) return;
  // Texts beyond count_ are leftovers from earlier lines, kept for their room, so count_ and not
  // the vector's size tells how many are valid.
  if (count_ == recipients_.size()) recipients_.emplace_back();
  recipients_[count_++].assign(recipient);
}

void TPendingRecipients::Hold(const THit& hit, int64_t line_bytes) {
  line_hit_->Assign(&hit);
  line_bytes_ = line_bytes;
}

void TPendingRecipients::HoldAfterFirst(const THit& hit, int64_t& bytes) {
  // With 100 bytes and two pending recipients the share is 33: 66 are held and the first keeps 34.
  // With none pending, `bytes` stays as it was.
  const int64_t others = Count();
  const int64_t share = bytes / (others + 1);
  Hold(hit, share * others);
  bytes -= share * others;
}

bool TPendingRecipients::Next(THit& hit, int64_t& bytes) {
  if (!HasPending()) return false;
  hit.Assign(line_hit_.get());
  hit.SetDestination(recipients_[head_++]);
  const auto recipients = static_cast<int64_t>(count_);
  const int64_t share = line_bytes_ / recipients;
  // Shares divide by all recipients, not those left: 100 bytes among three give 34, 33 and 33.
  bytes = head_ == 1 ? line_bytes_ - share * (recipients - 1) : share;
  if (head_ == count_) Clear();
  return true;
}

// --- Reading ---------------------------------------------------------------------

bool ReadMailHit(TTextFormat& format, TSMTPHitCache& cache, THit& hit, int64_t& bytes) {
  bytes = 0;
  // The qualified calls bypass virtual dispatch; a format whose own More and ReadHitCounted call
  // these functions would otherwise recurse without end. False need not mean the end of the log,
  // as a line may give no hit while the cache is empty.
  if (format.TTextFormat::More() && format.TTextFormat::ReadHitCounted(hit, bytes)) return true;
  return cache.PopHit(hit, bytes);
}

bool MoreMailHits(TTextFormat& format, const TSMTPHitCache& cache) {
  return format.TTextFormat::More() || cache.HasHits();
}
