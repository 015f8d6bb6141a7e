#pragma once

// The logs of Astaro security gateways: the v7 gateway's name=value lines,
// its web proxy's Squid access log with or without a syslog prefix, and
// the lines of its SMTP engine.
//
// A v7 line: "<date> <host> <daemon>[<pid>]: id="..." severity="..."
// sys="..." sub="..." name="..." action="..." ...". Which names a line holds
// decides the split and the attribute map of its fields (each a
// case-sensitive test of the line).
//
// The SMTP engine writes a verification line per recipient
// ("Verifying recipient address R=<to>") before the message's arrival line
// ("<= sender ... [address]:port ... S=size") under the same process
// number, which gives a hit per recipient; a rejection line ("H=host
// [address]:port ... <from> ... <to>") gives its own Blocked hit and leaves
// the recipients verified under its process number for the arrival.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/Hashes.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"
#include "loader/MailAssembly.h"
#include "loader/formats/SquidFormats.h"

namespace Astaro {

// The recipients verified under one process number of the SMTP engine, in
// order, until the process's message arrives.
class TSMTPItem : public THashable {
  ADV_CLASS(TSMTPItem, THashable)

  std::vector<std::string>& Recipients() { return recipients_; }

 protected:
  ~TSMTPItem() override = default;

 private:
  std::vector<std::string> recipients_;
};

// TSMTPItems by process number.
class TSMTPTable : public THash {
  ADV_CLASS(TSMTPTable, THash)

  const TAdvClassInfo& ItemClass() const override { return TSMTPItem::ClassInfo(); }

 protected:
  ~TSMTPTable() override = default;
};

}  // namespace Astaro

// The web proxy's Squid access log as it stands.
class TAstaroFormat : public TSquidNativeFormat {
  ADV_CLASS(TAstaroFormat, TSquidNativeFormat)
  ADV_FORMAT_NAME("Astaro")

  TAstaroFormat() = default;

 protected:
  ~TAstaroFormat() override = default;
};

// The web proxy's access log behind a syslog prefix ending "squid_access[pid]: ".
class TAstaroWithSyslogFormat : public TAstaroFormat {
  ADV_CLASS(TAstaroWithSyslogFormat, TAstaroFormat)
  ADV_FORMAT_NAME("Astaro with syslog prefix")

  TAstaroWithSyslogFormat() = default;

  // The head holds ": " or has its first ":" as its fifth character, and
  // holds no "pid".
  static bool Recognise(std::string_view head);

  // A line whose word before "]: " begins with "squid_access" (any case) is
  // read from the blank after "]:" as a Squid access line; other lines give
  // no hit.
  bool ParseLine(std::string_view line, THit& hit) override;

 protected:
  ~TAstaroWithSyslogFormat() override = default;
};

class TAstaroSecurity7Format : public TIndexFormat {
  ADV_CLASS(TAstaroSecurity7Format, TIndexFormat)
  ADV_FORMAT_NAME("Astaro Security Gateway v7")

  TAstaroSecurity7Format();

  // The head holds " id=" or "sc_check_servers".
  static bool Recognise(std::string_view head);

  // The attribute map the line's names call for, then the field parse;
  // server checks, scanner and proxy-engine lines and requests without a
  // name give no hit (the hit is left cleared).
  bool ParseLine(std::string_view line, THit& hit) override;
  // The message after the first "]: " by the names it holds (values in
  // double quotes), or at blanks when it names no "name"; the head's first
  // word is the date text.
  void Split(std::string_view line) override;
  // The date text by the date parser, plus the loader's offset.
  TDateTime GetDateTime() override;
  std::string_view DateText() override { return date_text_; }
  // Blocked for the Status field "block" exactly; else Successful.
  int GetStatus() override;
  // "SecureWeb" is Secure Web; else the protocol the Protocol field, then
  // the "name" value, begins with; else the URL's scheme or the site port.
  int GetProtocol() override;
  // The Duration field's first word ("12 ms") as a number.
  uint32_t GetDuration() override;

 protected:
  ~TAstaroSecurity7Format() override = default;

 private:
  std::string_view date_text_;
};

class TAstaroSMTPFormat : public TFieldFormat {
  ADV_CLASS(TAstaroSMTPFormat, TFieldFormat)
  ADV_FORMAT_NAME("Astaro SMTP Engine")

  // Process numbers with recipients kept at once; beyond it the oldest is
  // dropped with a warning.
  static constexpr int32_t kDefaultCapacity = 100000;
  // Recipients kept for one process; later ones are passed over with a
  // warning.
  static constexpr std::size_t kMaxRecipients = 1000;

  TAstaroSMTPFormat();

  // The head holds "]: " and "pid".
  static bool Recognise(std::string_view head);

  // While recipients of the last arrival wait, the next one's hit; else
  // one line.
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  bool More() override;
  // A rejection line gives a Blocked hit for its recipient, the process's
  // verified recipients kept (but for that one); an arrival line a
  // Successful hit for each recipient verified under its process number
  // (one with no recipient when none was), the process then forgotten; a
  // verification line keeps its recipient. Other lines give no hit.
  bool ParseLine(std::string_view line, THit& hit) override;
  // Positions 0 (date and time), 1 (client address), 2 (its port), 3
  // (sender), 4 (recipient, "<UNKNOWN>" for an arrival), 5 (size) of a
  // rejection or arrival line; count 7, else 0.
  void Split(std::string_view line) override;
  // Exactly 7 positions.
  bool IsValid() override;
  std::string_view DateText() override { return Field(0); }

  Astaro::TSMTPTable& Table() { return *table_; }
  int32_t Capacity() const { return capacity_; }
  void SetCapacity(int32_t capacity) { capacity_ = capacity < 1 ? 1 : capacity; }

 protected:
  ~TAstaroSMTPFormat() override = default;

 private:
  // The process's item, made when missing (the oldest dropped, with a
  // warning, when the table is full).
  Astaro::TSMTPItem& ItemOf(std::string_view process);
  void Verify(Astaro::TSMTPItem& item, std::string_view rest);
  // Takes a refused recipient (any case) off the ones verified.
  void ForgetRefused(Astaro::TSMTPItem& item, std::string_view recipient);
  void GiveMessage(std::string_view process, THit& hit);

  TRef<Astaro::TSMTPTable> table_;
  // Process numbers in the order their items were made, for dropping the
  // oldest.
  TOpenOrder arrivals_;
  int32_t capacity_ = kDefaultCapacity;
  bool accepted_ = true;
  TPendingRecipients pending_;
};
