#pragma once

// The sendmail mail server's logs: a "from=" line stores the message's
// sender by its queue id, each "to=" line then gives a hit per recipient.
//
// Sendmail 2, lines beginning with a date:
//   01/05/2026 10:00:01 mx sendmail k1AAA from=<ann@x.com>, size=2048, ...
//   01/05/2026 10:00:03 mx sendmail k1AAA to=<bob@y.org>, ctladdr=..., delay=00:00:02, ...
// Sendmail 3, syslog lines (the year placed by the input's time; a syslog
// priority in front, "<22>Jan  5 ...", is passed over):
//   Jan  5 10:00:01 mx sendmail[12]: k1AAA: from=<ann@x.com>, size=2048, ..., relay=c.x.com [10.0.0.5]
//   Jan  5 10:00:03 mx sendmail[13]: k1AAA: to=<bob@y.org>,<eve@y.org>, delay=00:00:02, ..., relay=mx.y.org. [10.0.0.9], ...
// Sendmail 4 is the Gauntlet 6.0 reading of syslog lines tagged "[ID n
// facility]".
//
// The senders live in the loader's TSendmailTable, so a message whose
// "to=" lines come in a later import (or after the loader was stored and
// loaded again) still finds its sender. An entry stays after its first
// "to=" line, for the message's later recipients. A "to=" listing several
// recipients gives a hit for each.
//
// A recipient is counted once, by its final attempt: a delivery to be tried
// again ("stat=Deferred: ...", "stat=queued") gives no hit, the later line
// of the same recipient does; "stat=Sent" is Successful, any other "stat="
// (a bounce: "User unknown", "Service unavailable") Failed.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "foundation/collections/AdvStringMatches.h"
#include "foundation/support/AdvStrings.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/LastDays.h"
#include "loader/MailAssembly.h"
#include "loader/formats/GauntletFormats.h"

class TAdvFactory;

// The senders of the messages by queue id (any case): the sender's data
// joined by line feeds (Sendmail 2: sender, size; Sendmail 3: sender,
// relay address, size). At most Capacity entries are kept, the oldest
// going first.
//
// Stored as the string match it derives from, sorted by queue id: each
// item "Key" the queue id, "Value" the joined data. Between loading and
// storing the entries live in a hash with their age, as lines look them up
// and add to them far more often than the table is stored.
class TSendmailTable : public TAdvStringMatch {
  ADV_CLASS(TSendmailTable, TAdvStringMatch)

  static constexpr int32_t kDefaultCapacity = 50000;

  TSendmailTable();

  // The data stored for the queue id, or none. Borrowed until the next
  // change of the table.
  const std::string* Lookup(std::string_view queue_id) const;
  // Stores the data for the queue id (the newest entry then).
  void Store(std::string_view queue_id, std::string_view data);
  int32_t EntryCount() const { return static_cast<int32_t>(entries_.size()); }
  int32_t Capacity() const { return capacity_; }
  void SetCapacity(int32_t capacity);
  void Clear() override;

  void Assign(const TAdvObject* source) override;
  void Save(TAdvFiler& filer) override;
  void Load(TAdvFiler& filer) override;

 protected:
  ~TSendmailTable() override = default;

 private:
  struct TEntry {
    std::string data;
    TEntry* older = nullptr;
    TEntry* newer = nullptr;
    const std::string* key = nullptr;
  };
  using TEntries = std::unordered_map<std::string, TEntry, TMailIdHash, TMailIdEqual>;

  void Unlink(TEntry& entry);
  void LinkNewest(TEntry& entry);
  void DropOldest();

  // The entry last looked up: a message's "to=" lines tend to follow one
  // another. Forgotten at every change of the table.
  void ForgetLastLookup() const { last_entry_ = nullptr; }

  TEntries entries_;
  mutable const TEntry* last_entry_ = nullptr;
  TEntry* oldest_ = nullptr;
  TEntry* newest_ = nullptr;
  int32_t capacity_ = kDefaultCapacity;
  // An entry's room taken back from the oldest, for the next queue id.
  TEntries::node_type spare_;
};

// Registers TSendmailTable with the factory (the loader stores it).
void RegisterSendmailClasses(TAdvFactory& factory);

// The base of Sendmail 2 and 3: the loader's table, and the recipients of
// a "to=" line beyond its first, given one per call after the line.
class TSendmailFormat : public TFieldFormat {
  ADV_CLASS(TSendmailFormat, TFieldFormat)

  TSendmailFormat();

  // The loader's table (shared; lent by its PrepareFormat). A table of the
  // format's own is made on first use when none was lent.
  TSendmailTable& Table();
  void SetTable(TSendmailTable* table) { table_ = TRef<TSendmailTable>::Linked(table); }

  // While recipients of the last "to=" line wait, the next one's hit;
  // else one line.
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  bool More() override;

 protected:
  ~TSendmailFormat() override = default;

  // The recipients of a "to=" value: the first becomes the hit's
  // destination ("<Unspecified>" when there is none), the others wait.
  void SetRecipients(THit& hit, std::string_view list, const TCharSet& trim);
  // The stored data's part `n` (0 the sender), empty when missing.
  static std::string_view DataPart(std::string_view data, int n);
  // The sender as a hit's source: "<Unspecified>" when empty.
  static std::string_view SourceText(std::string_view sender);

  // What the "stat=" field of a "to=" line (searched from field `first`
  // on) says of its delivery. A line without one is taken as sent.
  enum class TDelivery : uint8_t { kToBeRetried, kSent, kFailed };
  TDelivery DeliveryOf(int first) const;
  // The hit's status for a delivery that is not to be retried.
  static uint8_t StatusOf(TDelivery delivery);

  std::string data_;  // the data being stored, reused line after line

 private:
  TRef<TSendmailTable> table_;
  TPendingRecipients pending_;
};

class TSendmail2Format : public TSendmailFormat {
  ADV_CLASS(TSendmail2Format, TSendmailFormat)
  ADV_FORMAT_NAME("Sendmail 2")

  TSendmail2Format() = default;

  // The head's first character is a digit.
  static bool Recognise(std::string_view head);

  // "from=" stores the sender and size; "to=" of a stored queue id gives
  // its hits.
  bool ParseLine(std::string_view line, THit& hit) override;

 protected:
  ~TSendmail2Format() override = default;
};

class TSendmail3Format : public TSendmailFormat {
  ADV_CLASS(TSendmail3Format, TSendmailFormat)
  ADV_FORMAT_NAME("Sendmail 3")

  TSendmail3Format() = default;

  // No " [ID " tag, and the first character is no digit.
  static bool Recognise(std::string_view head);

  // "from=" stores sender, relay address and size; "to=" of a stored queue
  // id gives its hits.
  bool ParseLine(std::string_view line, THit& hit) override;
  // The date of fields 0 and 1 ("Jan" and "5", or "Jan5"; a syslog
  // priority in front, "<22>Jan", passed over): month, day and the year the
  // input's time places it in, as "Jan/5/2026".
  virtual void MakeDateText(std::string& text);
  // Base; the days read before are forgotten.
  void Open() override;

 protected:
  ~TSendmail3Format() override = default;

 private:
  std::string date_text_;
  std::string month_day_;
  TLastDay last_day_;
};

class TSendmail4Format : public TGauntlet6NewFormat {
  ADV_CLASS(TSendmail4Format, TGauntlet6NewFormat)
  ADV_FORMAT_NAME("Sendmail 4")

  TSendmail4Format() = default;

  // The head contains " [ID ".
  static bool Recognise(std::string_view head);

 protected:
  ~TSendmail4Format() override = default;
};
