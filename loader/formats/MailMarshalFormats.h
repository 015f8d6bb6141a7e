#pragma once

// The receiver and sender logs of the MailMarshal mail gateway: a head
// line naming the product version, then one line per event in fixed
// columns, the session number first:
//   0012 10:00:01.250 RX: MAIL FROM:<ann@example.com>
//   0012 10:00:01.300 TX: 250 OK
//   0012 10:00:02.000 Received Mail Message 77 of size 4096 bytes
// (columns 1-4 the session, 6-17 the time of day, the text from column 19).
// The lines carry no date: it is the day the input was last written. A
// session's SMTP lines give its sender and recipients, its connection lines
// the peer's address; "Received Mail Message" or "Sending final QUIT msg"
// ends it, and it gives one mail hit per recipient.

#include <cstdint>
#include <string>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/MailAssembly.h"
#include "loader/MailFieldFormats.h"

// One session: the message record of the assembly (sender, recipients,
// size in, failed, start and end) and the peer's address, which is the
// destination of an outgoing session and the source of an incoming one.
class TMailMarshalCacheEntry : public TSMTPHit {
  ADV_CLASS(TMailMarshalCacheEntry, TSMTPHit)

  TMailMarshalCacheEntry() = default;

  uint32_t HostAddress = 0;
  // Never written by the log; kept for the hit's port.
  uint16_t HostPort = 0;
  bool Outgoing = false;

  void CopyFrom(const TSMTPHit& message) override;
  // Dated at the start; the duration from start to end; no subject.
  void BuildHit(THit& hit, int64_t& bytes) const override;

 protected:
  ~TMailMarshalCacheEntry() override = default;

  bool RecyclesItself() const override {
    return &ClassType() == &TMailMarshalCacheEntry::ClassInfo();
  }
  void Recycled() override;
};

// The open sessions by session number (capped as the assembly's messages
// are).
class TMailMarshalCache : public TSMTPHitManager {
  ADV_CLASS(TMailMarshalCache, TSMTPHitManager)

  TMailMarshalCache() = default;

  const TAdvClassInfo& ItemClass() const override {
    return TMailMarshalCacheEntry::ClassInfo();
  }

 protected:
  ~TMailMarshalCache() override = default;
};

class TMailMarshalReceiverSenderFormat : public TMailFieldFormat {
  ADV_CLASS(TMailMarshalReceiverSenderFormat, TMailFieldFormat)
  ADV_FORMAT_NAME("Mail Marshal Receiver/Sender logs")

  TMailMarshalReceiverSenderFormat();

  // The head begins with "Product Version 6.1." (any case).
  static bool Recognise(std::string_view head);

  // The inherited open; then the day of the lines: the input's modified
  // time, else (with an issue) today.
  void Open() override;
  // Sessions open at the end of the log stay for the next import of the
  // growing log; a restart from the beginning forgets them.
  void Reset() override;
  // Follows the line's session; never a hit itself. Raises for a time of
  // day that does not read and for a message size that is no integer.
  bool ParseLine(std::string_view line, THit& hit) override;

  TMailMarshalCache& Sessions() { return static_cast<TMailMarshalCache&>(Messages()); }
  TDateTime FileDate() const { return file_date_; }

 protected:
  ~TMailMarshalReceiverSenderFormat() override = default;

 private:
  void ReadSMTPText(TMailMarshalCacheEntry& session, std::string_view text, bool received);
  void EndSession(TMailMarshalCacheEntry& session, std::string_view number,
                  std::string_view text, TDateTime at);

  TDateTime file_date_ = 0;
  std::string unspecified_;  // the sender of a bounce
};
