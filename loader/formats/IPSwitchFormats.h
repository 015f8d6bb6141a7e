#pragma once

// The SMTP service log of the IPSwitch mail server. A message is told over
// several lines of one connection, named by the identifier in the first
// brackets:
//   20260105 100001 SMTPD (00A1B2C3) connect 10.0.0.5 port 1025
//   20260105 100001 SMTPD (00A1B2C3) MAIL FROM:<ann@example.com>
//   20260105 100001 SMTPD (00A1B2C3) RCPT TO:<bob@example.org> ...
//   20260105 100002 SMTPD (00A1B2C3) D:\IMail\spool\D12.SMD 2048
// The spool path line (or an " ERR " line) completes the message, which
// then gives one mail hit per recipient, the last-listed recipient first.
// The date is "yyyymmdd" or a year-less "MM:DD", the time "hhnnss" or
// "hh:nn".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/Hashes.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/MailAssembly.h"

namespace imail {

// One open connection of the log: what its lines told so far.
class TPunch : public THashable {
  ADV_CLASS(TPunch, THashable)

  TPunch() = default;

  std::string Source;    // the sender as written after "MAIL FROM:"
  std::string SourceIP;  // the client address of the connect line
  int32_t SPort = 0;
  int32_t Size = 0;
  int32_t Duration = 0;
  bool Success = false;
  std::string Date;  // "yyyy-mm-dd" of the connect line
  std::string Time;  // "hh:nn:ss" of the connect line
  // The log bytes of the connection's lines, shared among its hits.
  int64_t Bytes = 0;

  // The recipients in the order of their RCPT lines. Their texts keep their
  // room when the entry is used again.
  int32_t DestCount() const { return dest_count_; }
  std::string_view Dest(int32_t index) const { return dest_[static_cast<std::size_t>(index)]; }
  void AddDest(std::string_view recipient);

  // Every field back to a new entry's, keeping the texts' room.
  void Empty();

  void Assign(const TAdvObject* source) override;
  // "Source", "SourceIP", "SPort", "Dest" (the recipients as a string list),
  // "Size", "Duration", "Success", "Date", "Time".
  void Define(TAdvFiler& filer) override;

 protected:
  ~TPunch() override = default;

 private:
  std::vector<std::string> dest_;
  int32_t dest_count_ = 0;
};

// The open connections by identifier (any case).
class TBeating : public THash {
  ADV_CLASS(TBeating, THash)

  TBeating() = default;

  const TAdvClassInfo& ItemClass() const override { return TPunch::ClassInfo(); }
  TPunch* FindPunch(std::string_view id) const { return static_cast<TPunch*>(Find(id)); }

 protected:
  ~TBeating() override = default;
};

}  // namespace imail

class TIPSwitchMailFormat : public TFieldFormat {
  ADV_CLASS(TIPSwitchMailFormat, TFieldFormat)
  ADV_FORMAT_NAME("IPSwitch iMail Server")

  // At most this many connections stay open; one more drops the oldest.
  static constexpr int32_t kDefaultCapacity = TSMTPHitManager::kDefaultCapacity;

  TIPSwitchMailFormat();

  // Any head: the loader's only format.
  static bool Recognise(std::string_view /*head*/) { return true; }

  // Takes the year of "MM:DD" dates from the input once.
  void Open() override;
  // Forgets the open connections and what was pending: the log is read
  // again from its start. (An import that ends keeps them, so that a
  // connection still open at the end of a growing log completes next time.)
  void Reset() override;
  // While recipients of a completed message are pending, the next of them
  // (last-listed first), reading nothing; else one line, and the first
  // recipient's hit when the line completed a message.
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  bool More() override;
  // Reads the line into the connection table; a line completing a message
  // fills the hit with the message's data and queues its recipients, but
  // gives no hit itself.
  bool ParseLine(std::string_view line, THit& hit) override;
  // The line's date, time and connection, and its event into the table.
  void Split(std::string_view line) override;

  imail::TBeating& Connections() const { return *connections_; }
  int32_t Capacity() const { return capacity_; }
  void SetCapacity(int32_t capacity) { capacity_ = capacity < 1 ? 1 : capacity; }
  int32_t PendingCount() const { return pending_.Count(); }
  // The connections dropped unfinished in this import.
  int64_t DroppedCount() const { return dropped_; }

 protected:
  ~TIPSwitchMailFormat() override;

 private:
  // The connection's entry, made (or taken from the spares) when missing;
  // the oldest open one is dropped when the table is full (the first drop
  // of an import gives a warning).
  imail::TPunch& ObtainPunch(std::string_view id);
  // The entry leaves the table and waits, emptied, for a later connection.
  void RetirePunch(imail::TPunch& punch);
  // The date and time of the connect line, with the time offset added.
  // Raises for texts that do not read as a date and time.
  TDateTime PunchDateTime(const imail::TPunch& punch);
  // The line's date and time texts from its first two tokens.
  void ReadLineDate(std::string_view line);

  TRef<imail::TBeating> connections_;
  std::vector<TRef<imail::TPunch>> spares_;
  TOpenOrder arrivals_;
  int32_t capacity_ = kDefaultCapacity;
  int64_t dropped_ = 0;
  TPendingRecipients pending_;
  // The log bytes of the message whose recipients are pending.
  int64_t held_bytes_ = 0;
  TDateTime year_reference_ = 0;
  // The current line's date, time and connection identifier.
  std::string date_text_;
  std::string time_text_;
  std::string stamp_text_;
  std::string_view connection_;
  // The connection the current line completed, or none.
  imail::TPunch* completed_ = nullptr;
};
