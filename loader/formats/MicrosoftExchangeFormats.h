#pragma once

// The Exchange message tracking logs. A tracking log writes one message on
// several lines, or once per event, so each format keeps state to give one
// mail hit per message and recipient:
//
// Exchange 5.5, tab-separated: a message line (its X.400 id first) says how
// many recipient lines follow; only the message line's event code decides
// whether they count:
//   C=US;A= ;P=Corp;L=SRV-1 <tab> 4 <tab> 1/5/2026 10:00:01 <tab> ... <tab> 2
//   bob@example.org
//   C=US;A= ;P=Corp;O=Exchange;S=Carol;
// Exchange 2000/2003, tab-separated, one event per line; a recipient's
// delivery events (1020, 1023) count once per message.
// Exchange 2007, comma-separated with quoted fields and a "#Fields:" head; a
// line naming several recipients ("a@x;b@y") gives a hit for each.
//
// The recipients counted per message live in the loader's tables (one per
// log generation), stored with its settings, so a message seen again in a
// later file or import is not counted twice.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/collections/Hashes.h"
#include "loader/CommonFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"
#include "loader/LastDays.h"
#include "loader/MailAssembly.h"

class TAdvFactory;
class TTextFormat;

// The address in an X.400 text: the part after the last "=", without ";"
// at either end, "(a)" read as "@" and "(u)" as "_".
std::string X400ToAddress(std::string_view text);

// The event codes that count (sorted; any case; each once).
class TMicrosoftExchangeCodes : public TAdvStrings {
  ADV_CLASS(TMicrosoftExchangeCodes, TAdvStrings)

  TMicrosoftExchangeCodes();

 protected:
  ~TMicrosoftExchangeCodes() override = default;
};

// One message id and the recipients already counted for it (sorted, any
// case, each once). Stored as the hashable's "Name", then "Users".
class TMicrosoftExchangeMessage : public THashable {
  ADV_CLASS(TMicrosoftExchangeMessage, THashable)

  TMicrosoftExchangeMessage();

  TAdvStrings& Users() const { return *users_; }

  void Define(TAdvFiler& filer) override;
  void Assign(const TAdvObject* source) override;

 protected:
  ~TMicrosoftExchangeMessage() override = default;

 private:
  friend class TMicrosoftExchangeTable;

  TRef<TAdvStrings> users_;
  // The table's order of arrival, while the table holds the message.
  TMicrosoftExchangeMessage* older_ = nullptr;
  TMicrosoftExchangeMessage* newer_ = nullptr;
};

// The messages whose recipients were counted, by message id (any case). At
// most Capacity messages are kept: one more forgets the oldest (a message
// loaded from a stored table counts as arriving in stored order), so a log
// that never repeats an id cannot grow the table, and the loader's stored
// settings, without bound. Stored as the hash it is.
class TMicrosoftExchangeTable : public THash {
  ADV_CLASS(TMicrosoftExchangeTable, THash)

  static constexpr int32_t kDefaultCapacity = 50000;

  TMicrosoftExchangeTable() = default;

  // The object's own Link (the hash's links items).
  using TAdvObject::Link;

  const TAdvClassInfo& ItemClass() const override {
    return TMicrosoftExchangeMessage::ClassInfo();
  }

  // Notes the user as counted for the message: true when it was not yet,
  // false when it was. A new message may forget the oldest.
  bool AddMessageUser(std::string_view message_id, std::string_view user);
  TMicrosoftExchangeMessage* Message(std::string_view message_id) const {
    return static_cast<TMicrosoftExchangeMessage*>(Find(message_id));
  }

  int32_t MessageCapacity() const { return capacity_; }
  // At least 1; the oldest beyond it are forgotten at once.
  void SetMessageCapacity(int32_t capacity);
  // Messages forgotten for want of room since the table was made, and the
  // id of the last one: a format reading a growing count tells of them.
  int64_t DroppedCount() const { return dropped_; }
  const std::string& LastDropped() const { return last_dropped_; }

  void Clear() override;
  void Insert(TAdvHashable* item) override;
  using THash::Insert;
  void Remove(const TAdvHashable* item) override;
  void Assign(const TAdvObject* source) override;
  void Load(TAdvFiler& filer) override;

 protected:
  ~TMicrosoftExchangeTable() override { Clear(); }

 private:
  void Unlink(TMicrosoftExchangeMessage& message);
  void LinkNewest(TMicrosoftExchangeMessage& message);
  void DropOldest();
  void TrimToCapacity();

  TMicrosoftExchangeMessage* oldest_ = nullptr;
  TMicrosoftExchangeMessage* newest_ = nullptr;
  int32_t capacity_ = kDefaultCapacity;
  int64_t dropped_ = 0;
  std::string last_dropped_;
};

// Registers the Exchange tables and code lists with the factory (the loader
// stores them).
void RegisterMicrosoftExchangeClasses(TAdvFactory& factory);

// The table and codes a format works with: the loader's, lent by its
// PrepareFormat; a format's own when none was lent.
class TMicrosoftExchangeTables {
 public:
  TMicrosoftExchangeTable& Messages();
  TMicrosoftExchangeCodes& Codes();
  void Lend(TMicrosoftExchangeTable* messages, TMicrosoftExchangeCodes* codes);
  // AddMessageUser on the table. The first message it forgets to make room
  // while an input is read is told to the format as a warning (level 2):
  // once the table is full every new message forgets one, and an issue for
  // each would bury the input's other issues.
  bool AddMessageUser(TTextFormat& format, std::string_view message_id, std::string_view user);
  // A new reading of an input: its first forgotten message is told again.
  void Rearm() { warned_ = false; }

 private:
  TRef<TMicrosoftExchangeTable> messages_;
  TRef<TMicrosoftExchangeCodes> codes_;
  bool warned_ = false;
};

class TMicrosoftExchange55Format : public TFieldFormat {
  ADV_CLASS(TMicrosoftExchange55Format, TFieldFormat)
  ADV_FORMAT_NAME("Exchange 5.5")

  TMicrosoftExchange55Format();

  // The head's first character is "C" (any case).
  static bool Recognise(std::string_view head);

  // After the field format's keys, the message being read: "Recipients",
  // "Valid", "Source", "SourceIP", "Initiated", "Duration", "Size",
  // "MessageID".
  void Define(TAdvFiler& filer) override;
  // Reading restarts: no message is being read.
  void Reset() override;
  // Base; a forgotten message is told again.
  void Open() override;
  // A message line starts a message (no hit); the recipient lines after it
  // give a hit each when the message counts and the recipient was not
  // counted for it before.
  bool ParseLine(std::string_view line, THit& hit) override;

  TMicrosoftExchangeTables& Tables() { return tables_; }
  int32_t RecipientsExpected() const { return recipients_; }

 protected:
  ~TMicrosoftExchange55Format() override = default;

 private:
  void StartMessage();
  bool ParseRecipient(std::string_view line, THit& hit);

  TMicrosoftExchangeTables tables_;
  int32_t recipients_ = 0;
  bool valid_ = false;
  std::string source_;
  uint32_t source_ip_ = 0;
  TDateTime initiated_ = 0;
  uint32_t duration_ = 0;
  uint32_t size_ = 0;
  std::string message_id_;
  std::string recipient_;
};

class TMicrosoftExchange2KFormat : public TIndexFormat {
  ADV_CLASS(TMicrosoftExchange2KFormat, TIndexFormat)
  ADV_FORMAT_NAME("Exchange 2000")

  static constexpr int32_t kDefaultHostIndex = 3;
  static constexpr int32_t kDefaultMessageIndex = 9;

  // Tab-separated, "-" for empty; Date 0, Time 1, User IP 2, Site IP 6,
  // Site 7, Action 8, DestinationSize 12, Resource 18, User 19.
  TMicrosoftExchange2KFormat();

  static bool Recognise(std::string_view /*head*/) { return true; }

  // Copies the host and message-id field indices too.
  void Assign(const TAdvObject* source) override;
  // After the index format's keys: "Host", "Message".
  void Define(TAdvFiler& filer) override;
  // Base; a forgotten message is told again.
  void Open() override;
  // A line beginning with "#" gives no hit.
  bool ParseLine(std::string_view line, THit& hit) override;
  // The index test; then a delivery event (1020, 1023) counts once per
  // message and recipient, any other event when its code counts.
  bool IsValid() override;
  // Neither empty, nor "-", nor the null sender "<>".
  bool IsPresent(std::string_view text) const override;
  int GetProtocol() override;
  // The sender; the client's host name when there is none.
  std::string_view GetUser() override;

  int32_t HostIndex() const { return host_index_; }
  void SetHostIndex(int32_t index) { host_index_ = index; }
  int32_t MessageIndex() const { return message_index_; }
  void SetMessageIndex(int32_t index) { message_index_ = index; }
  TMicrosoftExchangeTables& Tables() { return tables_; }

 protected:
  ~TMicrosoftExchange2KFormat() override = default;

 private:
  int32_t host_index_ = kDefaultHostIndex;
  int32_t message_index_ = kDefaultMessageIndex;
  TMicrosoftExchangeTables tables_;
};

class TMicrosoftExchange2007Format : public TCommonFormat {
  ADV_CLASS(TMicrosoftExchange2007Format, TCommonFormat)
  ADV_FORMAT_NAME("Exchange 2007")

  TMicrosoftExchange2007Format();

  // The head names the server software and version 8.
  static bool Recognise(std::string_view head);

  // Base; the day read last is forgotten.
  void Open() override;
  // While recipients of the last line naming several wait, the next one's
  // hit (that line's hit with the recipient as destination); else a line.
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  bool More() override;
  // A line naming several recipients gives no hit itself: its recipients
  // follow, one per read.
  bool ParseLine(std::string_view line, THit& hit) override;
  // Quoted fields at ","; notes whether the line is a SEND event.
  void Split(std::string_view line) override;
  // Every mapped field present, and a SEND or DELIVER event.
  bool IsValid() override;
  // "yyyy-mm-ddThh:nn:ss.zzzZ": the date, the time of day, the offset.
  TDateTime GetDateTime() override;
  // Failed for a recipient status beginning with "5".
  int GetStatus() override;
  int GetProtocol() override;
  // The recipient; for several (";"-separated) none, the recipients waiting.
  std::string_view GetSite() override;
  // The message's bytes: sent on SEND lines, received on the others.
  uint32_t GetSourceSize() override;
  uint32_t GetDestinationSize() override;
  // Every header line counts as understood.
  bool ParseHeader(std::string_view line) override;
  void GetHeaderNames(THeaderNames& names) override;
  bool CheckSoftware(std::string_view line) override;
  bool CheckVersion(std::string_view line) override;

  int32_t PendingCount() const { return pending_.Count(); }

 protected:
  ~TMicrosoftExchange2007Format() override = default;

 private:
  TPendingRecipients pending_;
  // The day of the last date text read: a log's lines share a few days.
  // Only the last text is kept, so a change of date order (made while
  // another text is read) never leaves a day read in the old order.
  TLastDay last_day_;
  bool send_ = false;
  // The current line's recipients went to the pending list.
  bool several_ = false;
};
