#pragma once

// The message report of the McAfee SMTP gateway: one record per message,
// a line with its date, indented detail lines, and an empty line that ends
// it:
//   Mon Jan 05 10:00:01 2026
//      MAIL SENT:
//   \tReceived from IP address: 10.0.0.5 (relay.example.com)
//   \tSender: <ann@example.com>
//   \tRecipient list: <bob@example.org>, <cat@example.org>
//   \tSize: 2048 bytes
//   (empty line)
// A record with an event word and recipients gives one mail hit per
// recipient, the first-listed first: Successful for "SENT" and "RECEIVED",
// else Failed.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/support/AdvDates.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/MailAssembly.h"

class TMcAfeeWebShieldSMTP : public TFieldFormat {
  ADV_CLASS(TMcAfeeWebShieldSMTP, TFieldFormat)
  ADV_FORMAT_NAME("WebShield SMTP V4.5 MR1a")

  TMcAfeeWebShieldSMTP() = default;

  static bool Recognise(std::string_view head);

  // The line reader keeps leading blanks and tabs (they mark the detail
  // lines) and hands out empty lines (they end a record). The record being
  // read stays: a record cut by the end of a growing log completes when the
  // next import reads on.
  void Open() override;
  // Forgets the record and what was pending: the log is read again from its
  // start.
  void Reset() override;
  // While recipients of an ended record are pending, the next of them,
  // reading nothing; else one line, and the first recipient's hit when the
  // line ended a record.
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  bool More() override;
  // Fills the record from the line; an empty line that ends a record with an
  // event word and recipients fills the hit with the record's data and
  // queues the recipients, but gives no hit itself. Raises for a date line
  // that cannot be read.
  bool ParseLine(std::string_view line, THit& hit) override;

  int32_t PendingCount() const { return pending_.Count(); }

 protected:
  ~TMcAfeeWebShieldSMTP() override = default;

 private:
  void ResetRecord();

  // The record being read.
  TDateTime date_time_ = 0;
  std::string event_;
  std::string sender_;
  uint32_t sender_address_ = 0;
  int64_t size_ = 0;
  TPendingRecipients recipients_;
  int64_t record_bytes_ = 0;
  // The recipients of the last ended record, handed out one by one.
  TPendingRecipients pending_;
};
