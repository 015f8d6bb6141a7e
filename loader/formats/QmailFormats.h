#pragma once

// The qmail mail server's delivery log and two logs of its scanner.
//
// The delivery log spreads a message over several lines behind a syslog
// prefix, each with the time in seconds since 1970:
//
//   Jan  5 10:00:01 mx qmail: 1767607201.1 new msg 4711
//   Jan  5 10:00:01 mx qmail: 1767607201.2 info msg 4711: bytes 2048 from <ann@x.com> qp 9 uid 7
//   Jan  5 10:00:01 mx qmail: 1767607201.3 starting delivery 12: msg 4711 to local bob@y.org
//   Jan  5 10:00:02 mx qmail: 1767607202.0 delivery 12: success: did_0+0+1/
//   Jan  5 10:00:02 mx qmail: 1767607202.1 end msg 4711
//
// "new" opens the message, "info" gives its size and sender, "starting"
// adds a recipient under its delivery number, "delivery" gives that
// delivery's result (a recipient's hit is Failed unless its last result
// was "success:") and "end" hands one hit per recipient to the cache.
// "qmail" reads the fields by position (5 the time, 6 the keyword, 8 the id
// or delivery number); "qmail flexible" finds them by the words before
// them, so any prefix is read, and takes a TAI64N label ("@4000...") for
// the time when a line has one.
//
// The scanner's own log ("qmail Scanlog") is tab-separated, one line per
// message; its syslog lines ("qmail-scanner") are blank-separated and carry
// a year-less date.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "loader/CustomFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"
#include "loader/MailAssembly.h"
#include "loader/MailFieldFormats.h"

// A message or recipient record of the delivery log; a recipient's record
// holds the number of the delivery that took it.
class TQmailHit : public TSMTPHit {
  ADV_CLASS(TQmailHit, TSMTPHit)

  TQmailHit() = default;

  std::string_view DeliveryNumber() const { return delivery_number_; }
  void SetDeliveryNumber(std::string_view text) { delivery_number_.assign(text); }

 protected:
  ~TQmailHit() override = default;

  bool RecyclesItself() const override { return &ClassType() == &TQmailHit::ClassInfo(); }
  void Recycled() override { delivery_number_.clear(); }

 private:
  std::string delivery_number_;
};

// The messages of the delivery log, and an index of their recipients by
// delivery number (any case) in which the latest "starting" line wins, so
// that a delivery line finds its recipient at once however many messages
// are open.
class TQmailHitManager : public TSMTPHitManager {
  ADV_CLASS(TQmailHitManager, TSMTPHitManager)

  TQmailHitManager() = default;

  const TAdvClassInfo& ItemClass() const override { return TQmailHit::ClassInfo(); }

  // The recipient record of the message with the id is the one the
  // delivery number names from now on.
  void NoteDelivery(std::string_view number, std::string_view message_id, TQmailHit& recipient);
  // The open recipient record the delivery number names, or none. Borrowed.
  TQmailHit* FindByDelivery(std::string_view number);
  // The delivery numbers of the message's recipients name nothing any more.
  void ForgetDeliveries(const TSMTPHit& message);
  int32_t DeliveryCount() const { return static_cast<int32_t>(deliveries_.size()); }

 protected:
  ~TQmailHitManager() override = default;

 private:
  struct TDelivery {
    std::string message_id;
    const TQmailHit* recipient = nullptr;
  };
  using TByNumber = std::unordered_map<std::string, TDelivery, TMailIdHash, TMailIdEqual>;

  // The record when it is still a recipient of its open message under the
  // number, else none.
  TQmailHit* StillOpen(std::string_view number, const TDelivery& delivery) const;
  // Takes the number out; its place is kept for a later one.
  void Release(TByNumber::iterator place);
  // Drops the numbers whose messages left (dropped for want of room) once
  // the numbers have doubled since the last sweep.
  void SweepDeliveries();

  TByNumber deliveries_;
  std::vector<TByNumber::node_type> spare_places_;
  std::size_t swept_size_ = 0;
};

class TQmailFormat : public TMailFieldFormat {
  ADV_CLASS(TQmailFormat, TMailFieldFormat)
  ADV_FORMAT_NAME("qmail")

  TQmailFormat();

  // Never a hit itself: the message's lines are gathered, and its "end"
  // line hands its recipients to the cache. Raises for a size or time that
  // does not read.
  bool ParseLine(std::string_view line, THit& hit) override;

  TQmailHitManager& Deliveries() { return *deliveries_; }

 protected:
  ~TQmailFormat() override = default;

  enum class TKeyword { kNone, kNew, kInfo, kStarting, kDelivery, kEnd };
  static TKeyword KeywordOf(std::string_view word);

  // The steps of the keywords, given what each line names.
  void NewMessage(std::string_view id);
  void MessageInfo(std::string_view id, std::string_view size, std::string_view sender,
                   std::string_view line);
  // The start time (a TAI64N label or seconds since 1970) is read only for
  // a known message; one that gives no date raises.
  void StartDelivery(std::string_view id, std::string_view recipient, std::string_view number,
                     std::string_view line, std::string_view time, bool tai64n);
  void DeliveryResult(std::string_view number, std::string_view result, std::string_view line);
  void EndMessage(std::string_view id, std::string_view line);

 private:
  TQmailHitManager* deliveries_;  // Messages(), as the qmail manager
};

class TQmailFlexibleFormat : public TQmailFormat {
  ADV_CLASS(TQmailFlexibleFormat, TQmailFormat)
  ADV_FORMAT_NAME("qmail flexible")

  TQmailFlexibleFormat() = default;

  bool ParseLine(std::string_view line, THit& hit) override;

 protected:
  ~TQmailFlexibleFormat() override = default;

 private:
  // The field after the first field equal to the word (any case); empty
  // when there is none.
  std::string_view ValueAfter(std::string_view word) const;
};

class TQMailScanLogFormat : public TIndexFormat {
  ADV_CLASS(TQMailScanLogFormat, TIndexFormat)
  ADV_FORMAT_NAME("qmail Scanlog")

  TQMailScanLogFormat();

  // The head holds "Clear: " (case-sensitive).
  static bool Recognise(std::string_view head);

  // More than 7 fields.
  bool IsValid() override;
  // "DD/MM/YYYY HH:nn:ss" in the Date field; no time offset.
  TDateTime GetDateTime() override;
  // Successful when the Status field holds "Clear:", else Blocked.
  int GetStatus() override;
  int GetProtocol() override;

 protected:
  ~TQMailScanLogFormat() override = default;
};

class TQMailScanLog2Format : public TCustomFormat {
  ADV_CLASS(TQMailScanLog2Format, TCustomFormat)
  ADV_FORMAT_NAME("qmail-scanner")

  TQMailScanLog2Format();

  // Only a line holding "qmail-scanner" (case-sensitive) is read.
  bool ParseLine(std::string_view line, THit& hit) override;
  // More than 9 fields.
  bool IsValid() override;
  // Day (field 1), month (field 0) and time (field 2), the year placed by
  // the input's time; no time offset.
  TDateTime GetDateTime() override;
  // Successful when the Status field holds "Clear:", else Blocked.
  int GetStatus() override;
  int GetProtocol() override;
  // Decimal seconds, rounded to milliseconds; raises for a text that is no
  // number.
  uint32_t GetDuration() override;

 protected:
  ~TQMailScanLog2Format() override = default;

 private:
  std::string date_text_;
};
