#pragma once

// The PostOffice mail server's log, fields separated by ":" (empty ones
// kept). Only the "SMTP-Accept" line of a message gives hits, one per
// recipient:
//   20260105103000+0100:SMTP-Accept:id:host:address:4096:proto:<a@x>:<b@y>,<c@y>
// field 0 the date and time (yyyymmddhhnnss, a zone after it), field 5 the
// size, field 7 the sender, field 8 the recipients. The last-listed
// recipient comes first, then the others from the end of the list back, each
// with the line's sender, size and date.

#include <string>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"
#include "loader/MailAssembly.h"

class TPostOfficeFormat : public TIndexFormat {
  ADV_CLASS(TPostOfficeFormat, TIndexFormat)
  ADV_FORMAT_NAME("PostOffice")

  TPostOfficeFormat();

  // Any head: the loader's only format.
  static bool Recognise(std::string_view /*head*/) { return true; }

  // While recipients of the last line are pending, the line's hit again
  // (the format's own copy) with the next of them as its destination,
  // reading nothing; else one line.
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  bool More() override;
  // A hit for an accepted message of exactly nine fields, its last-listed
  // recipient as the destination; the other recipients wait. Raises for a
  // date that does not read.
  bool ParseLine(std::string_view line, THit& hit) override;

  int32_t PendingCount() const { return pending_.Count(); }

 protected:
  ~TPostOfficeFormat() override = default;

 private:
  // Field 0 up to its zone as "yyyy/mm/dd-hh:nn:ss"; empty when the text is
  // too short to be one.
  void RebuildDate(std::string_view stamp);

  TPendingRecipients pending_;
  std::string date_text_;    // the rebuilt date, reused line after line
  std::string unspecified_;  // the unspecified text of a missing address
};
