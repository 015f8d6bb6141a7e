#pragma once

// The Exim mail server's main log, one event per line, keyed by the
// message id ("1a2B3c-4D5e6F-7g": six, six and two characters; from Exim
// 4.97 on "1tUaBc-00000000AbC-0XyZ": six, eleven and four):
//
//   2026-01-05 10:00:01 1a2B3c-4D5e6F-7g <= ann@x.com H=client [10.0.0.5] P=esmtp S=2048 id=m@x
//   2026-01-05 10:00:02 1a2B3c-4D5e6F-7g => bob@y.org R=dnslookup T=remote_smtp H=mx.y.org [10.0.0.9]
//   2026-01-05 10:00:02 1a2B3c-4D5e6F-7g Completed
//
// Fields at blanks: 0 date, 1 time, 2 the message id, 3 the event marker,
// 4 on the event's data. A message is kept in a table from its first line
// to "Completed", which gives one hit per recipient with the message's
// status ("<=" arrival: sender, size; "=>" delivery, "->" a further address
// of that delivery, ">>" a delivery during reception: recipients; "**",
// "Error", "Failed", "discarded": failed; "Cancelled", "refused": blocked;
// "==" a deferral: nothing). A delivery line whose recipient list ends with "," goes on in
// the lines after it, up to a line whose last field holds "T=" or a line
// of a message of its own.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"
#include "loader/MailAssembly.h"

class TEximFormat : public TFieldFormat {
  ADV_CLASS(TEximFormat, TFieldFormat)
  ADV_FORMAT_NAME("Exim")

  static constexpr int32_t kDefaultCapacity = 100000;

  TEximFormat();

  // Any head: the loader's only format.
  static bool Recognise(std::string_view /*head*/) { return true; }

  // While recipients of the last completed message wait, the next one's
  // hit; else one line.
  bool ReadHitCounted(THit& hit, int64_t& bytes) override;
  bool More() override;
  // A hit at "Completed" (the message's first recipient); raises for a
  // size after "S=" that is no integer and for a date that cannot be read.
  bool ParseLine(std::string_view line, THit& hit) override;

  using TDropHandler = std::function<void(const std::string& id)>;

  THitTable& Messages() { return *messages_; }
  // Told of every message dropped for want of room; a loader warning
  // (level 2) naming it unless replaced.
  void SetDropHandler(TDropHandler handler) { on_drop_ = std::move(handler); }
  int32_t Capacity() const { return capacity_; }
  void SetCapacity(int32_t capacity) { capacity_ = capacity < 1 ? 1 : capacity; }

  // Whether the text is a message id: six, six and two letters or digits
  // joined by "-", or six, eleven and four.
  static bool IsMessageId(std::string_view text);

 protected:
  ~TEximFormat() override;

 private:
  // The message with the id, made when missing (the oldest dropped, with a
  // warning, when the table is full).
  THitMessage& MessageOf(std::string_view id);
  // Field 0's whole days plus field 1's time, less the time offset.
  TDateTime LineDateTime();
  // The recipients the line names from field `first` on (never its last
  // field), appended to the message's list.
  void AddRecipients(THitMessage& message, int first);
  void AddRecipient(THitMessage& message, std::string_view text);
  // The hits of the completed message: the first into `hit`, the others
  // pending; the message leaves the table.
  void Complete(THitMessage& message, THit& hit);

  TRef<THitTable> messages_;
  // Message ids in arrival order, for dropping the oldest.
  TOpenOrder arrivals_;
  int32_t capacity_ = kDefaultCapacity;
  TDropHandler on_drop_;
  bool continuing_ = false;
  std::string pending_id_;  // the message a continuation line adds to
  TPendingRecipients pending_;
  std::string recipient_;   // a recipient joined from several fields
};
