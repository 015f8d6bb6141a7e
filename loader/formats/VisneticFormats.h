#pragma once

// The logs of the Visnetic mail products: the mail server's session log, the
// SMTP service's log and the mail router's delivery log. Each gives one mail
// hit per message and recipient.
//
// Mail Server, blank-separated; field 1 the session, fields 3 to 5 the date,
// 6 the time, 8 the direction mark, then the dialogue:
//   0001 S12 SMTP 05 Jan 2026 10:00:01 10.0.0.5 <<< MAIL FROM:<a@x.com>
//   0002 S12 SMTP 05 Jan 2026 10:00:01 10.0.0.5 <<< RCPT TO:<b@y.com>
//   ... >>> 550 5.1.1 <b@y.com>               (that recipient failed)
//   ... *** Message accepted, size 4096       (field 12 the size out; the end)
//   ... Disconnected                          (the message is complete)
//
// SMTP service: "<date> <time>  [ <session> ]  : <command> <words>":
//   #MAIL <a@x.com> opens the session's message (status 400 until data
//   completes), #RCPT adds a recipient; "Data completed ..." (its size in
//   field 8), #QUIT, "Error..." or "<mark> Client Session Completed" end it.
//
// Mail Router, one line per delivery:
//   <date>;<time>;[From: <a@x.com>];[To: <b@y.com>,<c@y.com>];
//   [Status: Delivery Successful];[2.5 KB];[Subject: Hello];[3 sec]
// (as one line): source, recipients, status, size in KB, subject and
// seconds. A line naming several recipients gives one hit for each.

#include <cstdint>
#include <string>
#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/MailFieldFormats.h"

class TVisneticFormat : public TMailFieldFormat {
  ADV_CLASS(TVisneticFormat, TMailFieldFormat)
  ADV_FORMAT_NAME("Visnetic Mail Server")

  TVisneticFormat();

  static bool Recognise(std::string_view head);

  // Follows the line's session; never a hit itself.
  bool ParseLine(std::string_view line, THit& hit) override;

 protected:
  ~TVisneticFormat() override = default;

 private:
  // Fields 3 to 5 (the date) and 6 (the time), whole days plus the time's
  // fraction; no offset.
  TDateTime LineDateTime();

  std::string date_text_;  // fields 3 to 5 joined, reused line after line
};

class TVisneticSMTPFormat : public TMailFieldFormat {
  ADV_CLASS(TVisneticSMTPFormat, TMailFieldFormat)
  ADV_FORMAT_NAME("Visnetic SMTP")

  TVisneticSMTPFormat();

  static bool Recognise(std::string_view head);

  // Follows the line's session; never a hit itself. Raises for a data size
  // that is no integer and for a date that cannot be read when the line
  // needs it.
  bool ParseLine(std::string_view line, THit& hit) override;

 protected:
  ~TVisneticSMTPFormat() override = default;

 private:
  // The status code and the end date-time, the recipients to the cache; the
  // session's message is then gone.
  void EndSession(TSMTPHit& message, std::string_view session, int32_t code, TDateTime end);
};

class TVisneticRouterFormat : public TFieldFormat {
  ADV_CLASS(TVisneticRouterFormat, TFieldFormat)
  ADV_FORMAT_NAME("Visnetic Mail Router")

  TVisneticRouterFormat();

  static bool Recognise(std::string_view head);

  // While recipients of the last line are pending, the line's hit again
  // (from the format's own copy) with the next of them as its destination,
  // reading nothing; else one line.
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  bool More() override;
  // A hit for a line with one recipient; a line with several queues them
  // and gives none itself.
  bool ParseLine(std::string_view line, THit& hit) override;

  int32_t PendingCount() const { return pending_.Count(); }

 protected:
  ~TVisneticRouterFormat() override = default;

 private:
  TPendingRecipients pending_;
};
