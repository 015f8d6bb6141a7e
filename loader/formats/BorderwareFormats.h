#pragma once

// The logs of the BorderWare firewall (versions 6 and 7) and of its mail
// server's router, both syslog-style:
//
//   head     := month " " day " " time " " (year | host) ... "]"
//   line     := head ": " message
//
// The head's fourth word is the year when it has four characters and
// begins with "1" or "2" (a host so named is taken for a year too);
// otherwise the year is that of year-less dates (SyslogDates.h). The date
// reads as "year/month/day" by the loader's date order.
//
// Firewall messages (TBorderwareFormat):
//   connection  [iface: ] src ":" sport "," dst ":" dport "," status "," proto ...
//               ("FAIL" after the ports makes the hit Failed)
//   run stats   "run stats for," proxy ": src addr=" a ", dest addr=" b
//               ", port=" p ", bytes in=" n ", bytes out=" n ", actual time=" secs
// Lines about the log itself ("logfile turned over", "service ignored",
// " squid[") and the reset notices (a message beginning "reset", such as
// "Reseting counters") give no hit; the word elsewhere in a line, in a host
// name say, does not.
//
// Mail router deliveries (TBorderwareMailFormat):
//   "router[" ... "]: file: " number " " sender " => " rcpt ["," rcpt]...
// give one Mail hit per recipient, in the order of the line; "(illegal " or
// " tokenillegal " in the line makes each of them Failed.
//
// Slot n holds the n-th value of a line (1 date, 2 time, 4 and on the
// message's values); slots a line does not fill hold the empty-value marker.
// Every flag belongs to the line that set it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TStreamInput;

// The values of one BorderWare line.
class TBorderwareSlots {
 public:
  static constexpr int kSlots = 11;

  // Every slot back to `marker`, the count to 0.
  void Reset(std::string_view marker) {
    slots_.fill(marker);
    count_ = 0;
  }
  std::string_view operator[](int n) const { return slots_[static_cast<std::size_t>(n)]; }
  // Slot n := text, and the count up by one.
  void Fill(int n, std::string_view text) {
    slots_[static_cast<std::size_t>(n)] = text;
    ++count_;
  }
  int Count() const { return count_; }
  void SetCount(int count) { count_ = count; }

  // The head up to its "]" into slots 1 (date text, kept in `date`) and 2;
  // false for a head of fewer than two words.
  bool ReadHead(std::string_view head, const TStreamInput* input, std::string& date);

 private:
  std::array<std::string_view, kSlots> slots_{};
  int count_ = 0;
};

class TBorderwareFormat : public TFieldFormat {
  ADV_CLASS(TBorderwareFormat, TFieldFormat)
  ADV_FORMAT_NAME("BorderWare Firewall 6 & 7")

  // Any head (the loader tries it after the mail format).

  bool ParseLine(std::string_view line, THit& hit) override;
  void Split(std::string_view line) override;
  std::string_view DateText() override { return slots_[1]; }

  const TBorderwareSlots& Slots() const { return slots_; }

 protected:
  ~TBorderwareFormat() override = default;

 private:
  void SplitConnection(std::string_view rest);
  void SplitRunStats(std::string_view rest);

  TBorderwareSlots slots_;
  std::string date_text_;
  bool run_stats_ = false;
  bool failed_ = false;
};

class TBorderwareMailFormat : public TFieldFormat {
  ADV_CLASS(TBorderwareMailFormat, TFieldFormat)
  ADV_FORMAT_NAME("BorderWare Mail")

  // The head holds "smtpserver:", "router[" or "scheduler[".
  static bool Recognise(std::string_view head);

  // While recipients of the last delivery are pending, the next hit is the
  // next of them, and no line is read (0 bytes).
  bool ReadHit(THit& hit) override;
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  // A line is left to read or a recipient is pending.
  bool More() override;
  // Base, then the pending recipients dropped.
  void Reset() override;

  // A delivery line: its first recipient's hit, the others pending.
  bool ParseLine(std::string_view line, THit& hit) override;
  void Split(std::string_view line) override;
  std::string_view DateText() override { return slots_[1]; }

  // The recipients not given out yet.
  int Pending() const { return static_cast<int>(recipient_count_ - next_recipient_); }

 protected:
  ~TBorderwareMailFormat() override = default;

 private:
  void AddRecipient(std::string_view text);
  // The hit of the next pending recipient.
  void FillHit(THit& hit);

  TBorderwareSlots slots_;
  std::string date_text_;
  bool illegal_ = false;
  // The delivery being given out: owned, as the line is gone by the time
  // its later recipients are.
  TDateTime date_time_ = 0;
  std::string sender_;
  std::vector<std::string> recipients_;  // strings reused delivery after delivery
  std::size_t recipient_count_ = 0;
  std::size_t next_recipient_ = 0;
  std::array<std::string_view, kMaxFields> items_{};
};
