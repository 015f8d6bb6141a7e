#pragma once

// The Gauntlet firewall's logs.
//
// Gauntlet 5.5 and 6.0 write syslog lines, one proxy event per line:
//   Jan  5 10:00:01 fw http-gw[411]: permit host=client/10.0.0.5 ... ID=77
//   Jan  5 10:00:02 fw http-gw[411]: log protocol=http ... dest=www.x.com path=/a ID=77
//   Jan  5 10:00:03 fw http-gw[411]: exit host=... in=120 out=4000 ... duration=2 ID=77
// Tokens at blanks are numbered from 0: month, day, time, host, the program
// with its process id, then the event word (field 5) and its name=value
// fields. Gauntlet 6.0 writes a syslog tag of three tokens ("[ID <n>
// <facility>]") after the program, so its event word is field 8. A
// connection (http-gw, ftp-gw, the SSL proxies) or a sendmail message (a
// "from=" line, then one "to=" line per recipient up to its "nrcpts") is
// kept in a TGHitCache until its last line, then handed out as hits.
//
// "Gauntlet Firewall" lines begin with a syslog priority ("<134>") and hold
// date, time and one proxy event; each line is one hit or none.

#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/support/AdvDates.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"
#include "loader/MailAssembly.h"

// One proxied connection, or a mail message, under assembly.
class TGHit : public TAdvObject {
  ADV_CLASS(TGHit, TAdvObject)

  TGHit() = default;

  void Assign(const TAdvObject* source) override;
  virtual std::string_view GetDestination() const { return Destination; }
  // The record as a hit (cleared first); `bytes` := its byte count.
  virtual void ToHit(THit& hit, int64_t& bytes);
  // More hits to come from this record.
  virtual bool HasMore() const { return false; }
  virtual void AddDestination(std::string_view text) { Destination.assign(text); }

  std::string Key;
  bool Complete = false;
  std::string Source;
  uint32_t SourceAddress = 0;
  std::string Destination;
  uint32_t DestinationAddress = 0;
  uint8_t Protocol = 10;  // Unknown
  int64_t SourceSize = 0;
  int64_t DestinationSize = 0;
  TDateTime DateTime = 0;
  uint32_t Duration = 0;
  uint16_t SourcePort = 0;
  uint16_t DestinationPort = 0;
  std::string Resource;
  int64_t ByteCount = 0;

 protected:
  ~TGHit() override = default;

 private:
  friend class TGHitCache;
  uint64_t serial_ = 0;
  TGHit* older_ = nullptr;
  TGHit* newer_ = nullptr;
};

// A mail message: one hit per recipient, in the order they were added.
class TGMailHit : public TGHit {
  ADV_CLASS(TGMailHit, TGHit)

  TGMailHit() = default;

  void Assign(const TAdvObject* source) override;
  // The first recipient not handed out yet.
  std::string_view GetDestination() const override;
  // The base, with the next recipient as the destination (which is then
  // handed out) and the byte count shared among the expected recipients.
  void ToHit(THit& hit, int64_t& bytes) override;
  bool HasMore() const override { return next_ < Recipients.size(); }
  // Appends a recipient; one named already (any case) is not added again.
  void AddDestination(std::string_view text) override;
  int32_t RecipientCount() const { return static_cast<int32_t>(Recipients.size()); }

  int32_t ExpectedRecipients = 0;
  std::vector<std::string> Recipients;

 protected:
  ~TGMailHit() override = default;

 private:
  std::size_t next_ = 0;
};

// The records under assembly, by key (any case), and the complete ones
// waiting to be read, oldest record first. At most Capacity incomplete
// records are kept: one more drops the oldest, told to the drop handler.
// Incomplete records stay from one import to the next, so a connection or
// message that a growing log finishes later is still counted.
class TGHitCache : public TAdvObject {
  ADV_CLASS(TGHitCache, TAdvObject)

  static constexpr int32_t kDefaultCapacity = 100000;
  using TDropHandler = std::function<void(const TGHit& record)>;

  TGHitCache() = default;

  // Keeps the record (a new reference), incomplete, under its key.
  void Add(TGHit* record);
  // The incomplete record with the key, or none. Borrowed.
  TGHit* Find(std::string_view key) const;
  // The record is complete: it waits to be read.
  void SetComplete(TGHit& record);
  // The oldest complete record's next hit; the record goes once it has no
  // more. False when no record is complete.
  bool ReadHit(THit& hit, int64_t& bytes);
  // For the format's More once its lines are read: complete records wait.
  bool Finish() const { return !ready_.empty(); }
  int32_t IncompleteCount() const { return static_cast<int32_t>(by_key_.size()); }
  int32_t Capacity() const { return capacity_; }
  void SetCapacity(int32_t capacity) { capacity_ = capacity < 1 ? 1 : capacity; }
  void SetDropHandler(TDropHandler handler) { on_drop_ = std::move(handler); }
  void Clear();

 protected:
  ~TGHitCache() override { Clear(); }

 private:
  struct TOlderFirst {
    bool operator()(const TRef<TGHit>& a, const TRef<TGHit>& b) const {
      return a->serial_ > b->serial_;
    }
  };

  void Unlink(TGHit& record);

  std::unordered_map<std::string, TRef<TGHit>, TMailIdHash, TMailIdEqual> by_key_;
  TGHit* oldest_ = nullptr;
  TGHit* newest_ = nullptr;
  std::priority_queue<TRef<TGHit>, std::vector<TRef<TGHit>>, TOlderFirst> ready_;
  uint64_t next_serial_ = 0;
  int32_t capacity_ = kDefaultCapacity;
  TDropHandler on_drop_;
};

class TGauntlet5NewFormat : public TFieldFormat {
  ADV_CLASS(TGauntlet5NewFormat, TFieldFormat)
  ADV_FORMAT_NAME("Gauntlet 5.5")

  TGauntlet5NewFormat();

  // The head's first character is a letter or a line feed.
  static bool Recognise(std::string_view head);

  // One line per call; then the cache's next hit.
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  // Lines remain, or complete records wait.
  bool More() override;
  // Follows the line's connection or message; never a hit itself. Raises for
  // a day, size or duration that is no number and for an impossible date.
  bool ParseLine(std::string_view line, THit& hit) override;
  // More than 5 fields.
  bool IsValid() override;
  // The number of tokens between the program and the event word.
  virtual void SetFieldOffset(int32_t offset) { offset_ = offset; }
  int32_t FieldOffset() const { return offset_; }

  TGHitCache& Cache() { return *cache_; }

 protected:
  ~TGauntlet5NewFormat() override;

 private:
  // The date of a new record: fields 0 to 2, the year placed by the
  // input's time. No offset. Raises for a month that is no month name and
  // for a day the month does not have, so the line opens no record.
  TDateTime RecordDate();
  // A new record with the key and the line's date, kept by the cache.
  TGHit& NewRecord(TRef<TGHit> record, std::string_view key, uint8_t protocol);
  // "name/address": the name as the source, or the address when the name
  // is "nodnsquery"; the address as the source address.
  void SetSourceFromHost(TGHit& record, std::string_view host);
  void SetDestination(TGHit& record, std::string_view text);
  // The value of the first field from `first` on that begins with `name`.
  std::string_view Value(std::string_view name, int32_t first) const;
  // The value trimmed of "," as an integer; raises for other text.
  int64_t Number(std::string_view name, int32_t first) const;
  TGHit* ParseProxyLine(std::string_view program, std::string_view event);
  TGHit* ParseSendmailLine();

  TRef<TGHitCache> cache_;
  int32_t offset_ = 0;
};

class TGauntlet6NewFormat : public TGauntlet5NewFormat {
  ADV_CLASS(TGauntlet6NewFormat, TGauntlet5NewFormat)
  ADV_FORMAT_NAME("Gauntlet 6.0")

  TGauntlet6NewFormat();

  // The head contains " [ID ".
  static bool Recognise(std::string_view head);

  // The tag's three tokens always stand between program and event word.
  void SetFieldOffset(int32_t offset) override;

 protected:
  ~TGauntlet6NewFormat() override = default;
};

class TGauntletNewFormat : public TIndexFormat {
  ADV_CLASS(TGauntletNewFormat, TIndexFormat)
  ADV_FORMAT_NAME("Gauntlet Firewall")

  TGauntletNewFormat();

  // The head's first character is "<".
  static bool Recognise(std::string_view head);

  // At blanks; then date, time, protocol, user, site and both sizes become
  // the texts the line's proxy event gives (see the .cpp).
  void Split(std::string_view line) override;
  // False when the protocol or the site text begins with "-".
  bool IsValid() override;

 protected:
  ~TGauntletNewFormat() override = default;
};
