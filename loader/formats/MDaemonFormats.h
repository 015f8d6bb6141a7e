#pragma once

// The logs of the MDaemon mail server, in three layouts.
//
// The statistics log, one quoted, comma-separated record per message:
//   "2026-01-05 10:00:01","2026-01-05 10:00:04","in","ok","ann@x","bob@y",...
// field 0 the date, 4 the sender, 5 the recipient, 12 the size (empty
// fields do not count).
//
// The older log, blank-separated: field 1 the date, 2 the time, 3 the
// session, 4 the event. It is read either as header lines, each naming the
// session's "From:", "To:" or "Subject:" (a hit once all three are known),
// or as one "Message" line per message.
//
// The session logs of versions 7 and 8, in blocks ended by a line of dashes;
// field 3 opens each block with its kind:
//   Session 00012; thread 3                       an SMTP session:
//   Accepting SMTP connection from [10.0.0.5]     inbound ("Parsing" outbound)
//   <-- MAIL From:<ann@x>   --> 250 ...           commands and replies
//   <-- RCPT To:<bob@y>     --> 250 ... or 5xx    (a 5xx fails that recipient)
//   SMTP session successful (Bytes in/out: 4096/120)
//   From: a@x; To: b@y; Size: 1234;              a compact entry
//   [RAW] From: a@x                               a raw entry
//   SecurityPlus AntiVirus ... > Message from: a@x an anti-virus entry
// A message gives one mail hit per recipient once its block ends.

#include <cstdint>
#include <string>
#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"
#include "loader/MailAssembly.h"

class TMDaemonStatFormat : public TIndexFormat {
  ADV_CLASS(TMDaemonStatFormat, TIndexFormat)
  ADV_FORMAT_NAME("MDaemon Statistics log")

  TMDaemonStatFormat();

  // The head begins with a double quote.
  static bool Recognise(std::string_view head);

  // Quoted fields at ","; empty ones dropped.
  void Split(std::string_view line) override;
  // The Date field as "YYYY-MM-DD HH:NN:SS", the zone not applied.
  TDateTime GetDateTime() override;
  // Mail.
  int GetProtocol() override;
  // From the date of field 0 to that of field 1, when field 1 holds a
  // later one; else 0.
  uint32_t GetDuration() override;

 protected:
  ~TMDaemonStatFormat() override = default;
};

class TMDaemonFormat : public TFieldFormat {
  ADV_CLASS(TMDaemonFormat, TFieldFormat)
  ADV_FORMAT_NAME("MDaemon")

  TMDaemonFormat();

  // Any head: the loader's catch-all.
  static bool Recognise(std::string_view /*head*/) { return true; }

  // More than 5 fields; a shorter line also forgets the sender, recipient
  // and subject collected so far.
  bool IsValid() override;
  // A hit for a "Message" line, or (with IsSubject) once the session's
  // sender, recipient and subject are known. Raises for a date or time
  // that does not read on a line that gives a hit.
  bool ParseLine(std::string_view line, THit& hit) override;

  // Whether the log is read as From/To/Subject header lines (on) or as
  // one-line "Message" records.
  bool IsSubject() const { return is_subject_; }
  void SetIsSubject(bool on) { is_subject_ = on; }

 protected:
  ~TMDaemonFormat() override = default;

  // The whole days of field 1's date plus field 2's time of day, less the
  // time offset.
  TDateTime LineDateTime();
  // Fields `first` onwards joined by blanks, into the format's scratch text.
  std::string_view JoinFrom(int first);

 private:
  bool ParseMessageLine(THit& hit);
  bool ParseHeaderLine(THit& hit);
  void ForgetHeaders();

  bool is_subject_ = true;
  std::string sender_;
  std::string recipient_;
  std::string subject_;
  bool has_subject_ = false;
  std::string session_;
  std::string joined_;
};

class TMDaemon7Format : public TMDaemonFormat {
  ADV_CLASS(TMDaemon7Format, TMDaemonFormat)
  ADV_FORMAT_NAME("MDaemon 7 & 8")

  TMDaemon7Format();

  // The head names "MDaemon PRO v7" or "MDaemon PRO v8".
  static bool Recognise(std::string_view head);

  // One line per call, then the finished messages' hits one per call.
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  bool More() override;
  // Follows the line's block; never a hit itself. Raises for a date or
  // time that does not read where a message starts or ends, and for byte
  // counts that are no integers.
  bool ParseLine(std::string_view line, THit& hit) override;

  // The entry kinds read; all on to begin with.
  bool EntryTypeSMTP = true;
  bool EntryTypeAntiVirus = true;
  bool EntryTypeCompact = true;
  bool EntryTypeRAW = true;

  TSMTPHitManager& Messages() { return *messages_; }
  TSMTPHitCache& Cache() { return *cache_; }

 protected:
  ~TMDaemon7Format() override;

 private:
  enum class TEntryKind : uint8_t { kNone = 0, kSession = 1, kCompact = 2, kRaw = 3, kAntiVirus = 4 };

  // The record "1", made (dated by the line) when there is none.
  void StartMessage();
  // The message's recipients to the cache when it has a sender and
  // recipients and is not skipped; the record is gone either way.
  void FinishMessage();
  void ReadSessionLine();
  void ReadCompactLine();
  void ReadRawLine();
  void ReadAntiVirusLine();
  // The address of a MAIL or RCPT command: after the colon of field 5,
  // else in field 6, else "Unspecified".
  std::string_view CommandAddress();

  TRef<TSMTPHitManager> messages_;
  TRef<TSMTPHitCache> cache_;
  TSMTPHit* current_ = nullptr;  // borrowed from the manager
  TEntryKind kind_ = TEntryKind::kNone;
  bool in_session_ = false;
  bool session_header_seen_ = false;
  bool sender_pending_ = false;
  bool recipient_pending_ = false;
  bool outbound_ = false;
  bool subject_reset_ = false;
  bool skip_ = false;
  int32_t line_length_ = 0;
  std::string pending_sender_ = " ";
  std::string pending_recipient_ = " ";
};
