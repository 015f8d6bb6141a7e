#pragma once

// The postfix mail server's syslog lines, one message spread over the lines
// of its daemons, all naming the message's queue id:
//
//   Jan  5 10:00:01 mx postfix/qmgr[1201]: 4A1B2C: from=<ann@x.com>, size=2048, nrcpt=2 (queue active)
//   Jan  5 10:00:02 mx postfix/smtp[1305]: 4A1B2C: to=<bob@y.org>, relay=..., delays=..., dsn=2.0.0, status=sent (250 OK)
//   Jan  5 10:00:02 mx postfix/qmgr[1201]: 4A1B2C: removed
//
// Fields at blanks: 0 to 2 the month, day and time (the year is placed by
// the input's time, see SyslogDates.h), 3 the host, 4 the daemon, 5 the
// queue id with its ":", 6 on the message's details. A syslog tag "[ID
// <number> <facility>]" after the daemon is dropped, so tagged lines read as
// untagged ones.
//
// The message's record lives from its first line to qmgr's "removed": each
// "to=" line adds its recipient (a recipient named again keeps one record,
// its last status deciding), and "removed" hands one hit per recipient to
// the cache. The status is read from the "status=" field wherever it
// stands, as the fields before it differ between releases.

#include <cstdint>
#include <string>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/LastDays.h"
#include "loader/MailFieldFormats.h"

class TPostFixFormat : public TMailFieldFormat {
  ADV_CLASS(TPostFixFormat, TMailFieldFormat)
  ADV_FORMAT_NAME("PostFix Mail Server")

  TPostFixFormat();

  // Any head: the loader's only format.
  static bool Recognise(std::string_view /*head*/) { return true; }

  // Never a hit itself; raises for a date that cannot be read.
  bool ParseLine(std::string_view line, THit& hit) override;
  // At blanks (keep-empty as set), without the "[ID n facility]" tag.
  void Split(std::string_view line) override;
  // Base; the dates read before are forgotten (the input's time, and with
  // it their year, may have changed).
  void Open() override;

 protected:
  ~TPostFixFormat() override = default;

 private:
  // Fields 0 and 1 with their year, whole days, plus the time of field 2;
  // no offset.
  TDateTime LineDateTime();
  // The day of fields 0 and 1 with their year. A log's lines share a few
  // days, so the last day read is kept with the texts it was read from.
  TDateTime LineDay(std::string_view month, std::string_view day);

  std::string tagged_line_;  // a tagged line with its tag made one field
  std::string date_text_;
  TLastDay last_day_;
  std::string unspecified_;
};
