#pragma once

// Mail message assembly: the pieces with which mail formats turn a message
// logged over several lines (or one line naming several recipients) into one
// hit per recipient: the sender as the user, the recipient as the site, the
// subject as the resource.
//
// A format obtains the message of a line from its TSMTPHitManager, fills it
// and adds recipients; once the message is complete it divides the message's
// log bytes among the recipients and distributes them into its
// TSMTPHitCache, from which ReadMailHit hands out one hit per call.
//
// One import at a time; nothing here is locked.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/collections/AdvLists.h"
#include "foundation/collections/Hashes.h"
#include "foundation/support/AdvDates.h"
#include "model/hits/Hits.h"

class TSMTPHitCache;
class TSMTPHitManager;
class TTextFormat;

// Hashing and comparing of message ids (and other keys of mail logs) with
// ASCII case folded, so that an id matches in any case; transparent, so a
// view finds a stored text.
struct TMailIdHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view id) const;
};
struct TMailIdEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

// One message, and the list of its recipient records: each a TSMTPHit of the
// message's own class holding one recipient and, once distributed, a copy of
// the message's data. Texts are cut to 255 bytes at a character boundary.
class TSMTPHit : public TAdvList {
  ADV_CLASS(TSMTPHit, TAdvList)

  // The subject starts as "<Unspecified>".
  TSMTPHit();

  const TAdvClassInfo& ItemClass() const override { return TSMTPHit::ClassInfo(); }

  std::string_view MessageId() const { return message_id_; }
  void SetMessageId(std::string_view text) { message_id_.Assign(text); }
  std::string_view Sender() const { return sender_; }
  void SetSender(std::string_view text) { sender_.Assign(text); }
  std::string_view Subject() const { return subject_; }
  void SetSubject(std::string_view text) { subject_.Assign(text); }
  std::string_view Recipient() const { return recipient_; }
  void SetRecipient(std::string_view text) { recipient_.Assign(text); }
  std::string_view Classification() const { return classification_; }
  void SetClassification(std::string_view text) { classification_.Assign(text); }

  int64_t SizeIn = 0;
  int64_t SizeOut = 0;
  TDateTime Start = 0;
  TDateTime End = 0;
  bool Failed = false;
  // A recipient record's own failure (a rejected or bounced address), for
  // logs that judge recipients one by one: the message's data that
  // Distribute copies in leaves it alone, and it fails the recipient's hit
  // whatever the message's flag says.
  bool RecipientFailed = false;
  // The log bytes counted for the message; divided among the recipients
  // before Distribute, so each recipient's hit reports its share.
  int32_t BytesConsumed = 0;
  int32_t StatusCode = 0;
  bool BeingFilled() const { return being_filled_; }

  // The recipient record for the address (any case); a new one of this
  // message's class, appended, when there is none. Borrowed.
  TSMTPHit* AddRecipient(std::string_view address);
  // The recipient record for the address (any case; the later of two), or
  // none. An address longer than a hit text is compared by the part a
  // record keeps of it, so naming it again finds its record. Borrowed.
  TSMTPHit* FindRecipient(std::string_view address) const;
  TSMTPHit* GetRecipientRecord(int32_t index) const {
    return static_cast<TSMTPHit*>(GetObject(index));
  }
  bool HasRecipients() const { return Count() > 0; }

  // Empties sender, recipient, classification and subject; sizes, start and
  // end 0, not failed; being filled until EndUpdate.
  void BeginUpdate();
  void EndUpdate() { being_filled_ = false; }
  // Takes the message's data (everything but the recipient) from `message`.
  virtual void CopyFrom(const TSMTPHit& message);
  // Sender and recipient are both known.
  bool IsDeliverable() const { return !sender_.Empty() && !recipient_.Empty(); }
  // Every recipient record takes the message's data; the deliverable ones
  // join the cache; then the message has no recipients.
  void Distribute(TSMTPHitCache& cache);
  // The recipient record as a mail hit; `bytes` := its log bytes.
  virtual void BuildHit(THit& hit, int64_t& bytes) const;

 protected:
  ~TSMTPHit() override = default;

  // Whether an object of its exact class can be used again once released:
  // this class, and a subclass that clears its own fields in Recycled.
  virtual bool RecyclesItself() const { return &ClassType() == &TSMTPHit::ClassInfo(); }
  // Clears what a subclass adds when the object is used again.
  virtual void Recycled() {}

 private:
  friend class TSMTPHitManager;
  friend class TSMTPHitCache;

  // Messages and records of a class that recycles itself (held by no one
  // else) are used again rather than freed, so that assembling mail
  // allocates nothing once warm: a recycled message keeps spare records for
  // its recipients.
  static constexpr std::size_t kMaxSpares = 64;
  bool IsRecyclable() const { return RecyclesItself() && ReferenceCount() == 0; }
  // Back to the state of a new object; the recipients are released.
  void Recycle();

  THitText message_id_;
  THitText sender_;
  THitText subject_;
  THitText recipient_;
  THitText classification_;
  bool being_filled_ = false;
  // The manager's arrival order, while a manager holds the message.
  TSMTPHit* older_ = nullptr;
  TSMTPHit* newer_ = nullptr;
  // The id the manager keys the message by (its own copy, which stays put).
  const std::string* manager_key_ = nullptr;
  // Records to take for new recipients.
  std::vector<TRef<TSMTPHit>> spares_;
};

// The messages still being assembled, owned, by message id (any case; when
// one id was added twice, the later message answers). At most Capacity
// messages stay open: adding one more drops the oldest, which is reported
// to the drop handler, so messages that never complete cannot exhaust
// memory.
class TSMTPHitManager : public TAdvObject {
  ADV_CLASS(TSMTPHitManager, TAdvObject)

  static constexpr int32_t kDefaultCapacity = 100000;
  using TDropHandler = std::function<void(const TSMTPHit& message)>;

  TSMTPHitManager() = default;

  // The class of new messages: TSMTPHit here, a mail product's message
  // record in subclasses.
  virtual const TAdvClassInfo& ItemClass() const { return TSMTPHit::ClassInfo(); }

  // The message with the id; a new one of ItemClass with that id when there
  // is none. Borrowed: valid until it is removed or dropped.
  TSMTPHit* Obtain(std::string_view id);
  // The message with the id, or none. Borrowed.
  TSMTPHit* Find(std::string_view id) const;
  // The place of the message with the id in arrival order, or -1.
  int32_t IndexOfId(std::string_view id) const;
  // Frees the message with the id; false when there is none.
  bool Remove(std::string_view id);
  // The message at `index` in arrival order (a walk). Borrowed.
  TSMTPHit* GetMessage(int32_t index) const;
  int32_t Count() const { return count_; }
  // The newest message and, through Older, the rest back to the oldest.
  TSMTPHit* Newest() const { return newest_; }
  static TSMTPHit* Older(const TSMTPHit& message) { return message.older_; }
  void Clear();

  int32_t Capacity() const { return capacity_; }
  void SetCapacity(int32_t capacity) { capacity_ = capacity < 1 ? 1 : capacity; }
  // Told of every message dropped for want of room, before it is freed.
  void SetDropHandler(TDropHandler handler) { on_drop_ = std::move(handler); }
  // A drop handler that gives the format a loader warning (level 2) naming
  // the message; the format must outlive the manager's use of it.
  void WarnOfDrops(TTextFormat& format);

 protected:
  ~TSMTPHitManager() override { Clear(); }

 private:
  using TById = std::unordered_map<std::string, TRef<TSMTPHit>, TMailIdHash, TMailIdEqual>;

  void Unlink(TSMTPHit* message);
  void DropOldest();
  // Takes the message out; its place in the table (and the message itself,
  // when plain) is kept for a later Obtain.
  void Retire(TById::iterator place);

  TById by_id_;
  std::vector<TById::node_type> spare_places_;
  TSMTPHit* oldest_ = nullptr;
  TSMTPHit* newest_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = kDefaultCapacity;
  TDropHandler on_drop_;
};

// The finished recipient records waiting to be read as hits, in arrival
// order; holds a reference to each.
class TSMTPHitCache : public TAdvObject {
  ADV_CLASS(TSMTPHitCache, TAdvObject)

  TSMTPHitCache() = default;

  // Queues the record (a new reference).
  void Add(TSMTPHit* record);
  bool HasHits() const { return head_ < records_.size(); }
  int32_t Count() const { return static_cast<int32_t>(records_.size() - head_); }
  // Builds the hit from the first record and drops it; false when empty.
  bool PopHit(THit& hit, int64_t& bytes);
  void Clear();

 protected:
  ~TSMTPHitCache() override = default;

 private:
  friend class TSMTPHit;

  std::vector<TRef<TSMTPHit>> records_;
  std::size_t head_ = 0;
  // Popped plain records, handed to the next message distributed.
  std::vector<TRef<TSMTPHit>> spares_;
};

// The recipients of one log line that names several: the line's hit is
// kept (the format's own copy, so nothing relies on the import handing the
// same hit object back) and given again once per recipient, each time with
// that recipient as its destination. The texts keep their room from line
// to line.
class TPendingRecipients {
 public:
  TPendingRecipients() : line_hit_(MakeRef<THit>()) {}

  // Forgets what was pending; then Add the line's recipients.
  void Clear() { head_ = count_ = 0; }
  // Queues a recipient; an empty text is passed over.
  void Add(std::string_view recipient);
  // Keeps the line's hit and the bytes its line took, shared among the
  // recipients; call once they are added.
  void Hold(const THit& hit, int64_t line_bytes);
  // Hold for a line whose hit was given as its first recipient's: the
  // pending ones and that first share the line's bytes, `bytes` becoming
  // the first's share.
  void HoldAfterFirst(const THit& hit, int64_t& bytes);
  bool HasPending() const { return head_ < count_; }
  int32_t Count() const { return static_cast<int32_t>(count_ - head_); }
  // The held hit with the next recipient as destination; `bytes` := its
  // share (the first takes what the division leaves over). False when none
  // is pending.
  bool Next(THit& hit, int64_t& bytes);

 private:
  TRef<THit> line_hit_;
  std::vector<std::string> recipients_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  int64_t line_bytes_ = 0;
};

// The keys of a table's open entries (messages, sessions, processes) in the
// order they were opened, so that a table at its cap drops its oldest entry
// rather than grow without bound. Keys of entries that left the table are
// passed over, and swept out once they outnumber the open ones.
class TOpenOrder {
 public:
  // Before an entry is opened: while `count()` is at `capacity` or more,
  // the oldest key still open (`is_open`) goes to `drop`, which removes it.
  template <class Count, class IsOpen, class Drop>
  void MakeRoom(int32_t capacity, Count count, IsOpen is_open, Drop drop) {
    while (count() >= capacity && !keys_.empty()) {
      const std::string oldest = std::move(keys_.front());
      keys_.pop_front();
      if (is_open(oldest)) drop(oldest);
    }
    if (keys_.size() > 2 * static_cast<std::size_t>(count()) + 64) {
      std::deque<std::string> open;
      for (std::string& key : keys_) {
        if (is_open(key)) open.push_back(std::move(key));
      }
      keys_.swap(open);
    }
  }
  void Opened(std::string_view key) { keys_.emplace_back(key); }

 private:
  std::deque<std::string> keys_;
};

// The reading of a mail format, for its ReadHitCounted: one line is read and
// parsed as the text format does; when it gives a hit of its own that hit is
// answered (with the line's bytes) and the cache waits. Otherwise, or when no
// line is left, the cache's next hit is answered with its share of bytes.
// So each call reads at most one line and hands out at most one cached hit.
bool ReadMailHit(TTextFormat& format, TSMTPHitCache& cache, THit& hit, int64_t& bytes);
// For the format's More: lines are left or hits are cached.
bool MoreMailHits(TTextFormat& format, const TSMTPHitCache& cache);

// A message of the formats that key messages by id in a hash: its
// recipients, host ("Server" to begin with), size (bytes in when incoming,
// else bytes out), addresses, status and date. The name is the message id.
class THitMessage : public THashable {
  ADV_CLASS(THitMessage, THashable)

  THitMessage() = default;

  std::vector<std::string> Recipients;
  std::string Host = "Server";
  int32_t Size = 0;
  bool Incoming = true;
  uint32_t SourceIP = 0;
  uint32_t DestinationIP = 0;
  // 0 Successful, 1 Failed, 2 Blocked.
  uint8_t Status = 0;
  TDateTime DateTime = 0;
  bool Seen = false;

 protected:
  ~THitMessage() override = default;
};

class THitTable : public THash {
  ADV_CLASS(THitTable, THash)

  const TAdvClassInfo& ItemClass() const override { return THitMessage::ClassInfo(); }
  // The message with the id, made when missing. Borrowed.
  THitMessage* GetMessage(std::string_view id) {
    return static_cast<THitMessage*>(Force(id));
  }
};
