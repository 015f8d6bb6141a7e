#pragma once

// The e-mail addresses dimension: TEmail counts one address's messages in
// both directions, TEmails holds the addresses of the mail hits (sender and
// recipient), and its filters keep the messages of chosen addresses in either
// role.
//
// A mail hit's Source is the sender, its Destination the recipient and its
// byte counts the message's sizes. A message counts once for each address;
// a message to oneself is one item with both a sent and a received message.

#include <cstdint>
#include <string>

#include "model/selection/ValueFilters.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/SummaryHashes.h"

class TEmail : public TSummary {
  ADV_CLASS(TEmail, TSummary)

  TEmail() = default;

  // Messages; 64-bit like Hits, so no count wraps on a large storage.
  uint64_t Received() const { return received_; }
  uint64_t Sent() const { return sent_; }
  void SetReceived(uint64_t count) { received_ = count; }
  void SetSent(uint64_t count) { sent_ = count; }
  // Bytes that came to the address: BytesIn of what it sent plus BytesOut of
  // what it received.
  int64_t Incoming() const { return incoming_; }
  void SetIncoming(int64_t bytes) { incoming_ = bytes; }
  // Bytes that went from it: BytesOut of what it sent plus BytesIn of what
  // it received.
  int64_t Outgoing() const { return outgoing_; }
  void SetOutgoing(int64_t bytes) { outgoing_ = bytes; }

  int64_t GetSize() const { return incoming_ + outgoing_; }
  // Incoming for basis 0, Outgoing for 1, the size otherwise.
  int64_t GetCostSize(int32_t basis) const;
  uint64_t GetCountedHits() const override { return sent_ + received_; }

  void RecordSent(const THit& hit);
  void RecordReceived(const THit& hit);
  // For a caller that feeds one address directly: Hits + 1, then the message
  // recorded as sent when the name is the hit's Source, else as received
  // when it is its Destination (case ignored).
  TSummary* AddHit(THit& hit) override;

  // Hits and the four counters to 0.
  void Reset() override;
  // Hits and the four counters added.
  void Merge(const TSummary& other) override;
  void Assign(const TAdvObject* source) override;

 private:
  uint64_t received_ = 0;
  uint64_t sent_ = 0;
  int64_t incoming_ = 0;
  int64_t outgoing_ = 0;
};

// Ascending comparisons of two addresses with no tie-break; items that are
// no addresses count as empty ones.
int32_t CompareEmailSent(const TSummary& a, const TSummary& b);
int32_t CompareEmailReceived(const TSummary& a, const TSummary& b);
int32_t CompareEmailIncoming(const TSummary& a, const TSummary& b);
int32_t CompareEmailOutgoing(const TSummary& a, const TSummary& b);
int32_t CompareEmailSize(const TSummary& a, const TSummary& b);

class TEmails : public THashSummaries {
  DIMENSION_CLASS(TEmails, THashSummaries)

  TEmails() = default;

  static const TAdvClassInfo& ItemClass() { return TEmail::ClassInfo(); }

  // The sender's item records the message as sent, the recipient's as
  // received; answers none (the items' own Hits stay 0).
  TSummary* AddHit(THit& hit) override;
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  void AddOveralls(TOveralls& overalls) override;
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TEmails() override = default;
};

// Messages from or to one address.
class TEmailFilter : public TNameFilter {
  ADV_CLASS(TEmailFilter, TNameFilter)

  TEmailFilter() = default;
  explicit TEmailFilter(std::string_view address) : TNameFilter(address) {}

  // The hit's Source, or else its Destination, is the address.
  bool Accepts(THit& hit) override;
};

// Messages from or to any address of a set.
class TEmailsFilter : public TNamesFilter {
  ADV_CLASS(TEmailsFilter, TNamesFilter)

  TEmailsFilter() = default;

  bool Accepts(THit& hit) override;
};
