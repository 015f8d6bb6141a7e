/*
 * Counts mail traffic per address. TEmails::AddHit passes a hit to the sender's item and then to
 * the recipient's, and the item adds the byte counts as seen from its own end. The ranking
 * functions order the finished items for the most-active rows, and AddOveralls walks the table for
 * its sums. The filters look at the same two ends of a hit that the counting does.
 */
#include "model/summaries/Emails.h"

#include "foundation/objects/AsciiCase.h"
#include "model/hits/Hits.h"
#include "model/summaries/DimensionFilters.h"
#include "model/summaries/Overviews.h"

// ---- TEmail

int64_t TEmail::GetCostSize(int32_t basis) const {
  switch (basis) {
    case 0:
      return incoming_;
    case 1:
      return outgoing_;
    default:
      return GetSize();
  }
}

void TEmail::RecordSent(const THit& hit) {
  ++sent_;
  incoming_ += hit.BytesIn();
  outgoing_ += hit.BytesOut();
}

// The byte counts swap sides here, because what the sender sends out comes in at the recipient. A
// hit with BytesIn 100 and BytesOut 900 adds 100 incoming and 900 outgoing to the sender, but 900
// incoming and 100 outgoing to the recipient.
void TEmail::RecordReceived(const THit& hit) {
  ++received_;
  incoming_ += hit.BytesOut();
  outgoing_ += hit.BytesIn();
}

TSummary* TEmail::AddHit(THit& hit) {
  SetHits(Hits() + 1);
  // A message to oneself stops at the first test and counts as sent alone, whereas TEmails::AddHit
  // records it both ways.
  if (AsciiEqualsIgnoreCase(Name(), hit.GetSource())) {
    RecordSent(hit);
  } else if (AsciiEqualsIgnoreCase(Name(), hit.GetDestination())) {
    RecordReceived(hit);
  }
  return this;
}

void TEmail::Reset() {
  inherited::Reset();
  received_ = 0;
  sent_ = 0;
  incoming_ = 0;
  outgoing_ = 0;
}

void TEmail::Merge(const TSummary& other) {
  inherited::Merge(other);
  if (const auto* email = AdvCast<const TEmail>(&other)) {
    received_ += email->received_;
    sent_ += email->sent_;
    incoming_ += email->incoming_;
    outgoing_ += email->outgoing_;
  }
}

void TEmail::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TEmail>(source);
  if (!other) throw EAdvAssign(this, source);
  received_ = other->received_;
  sent_ = other->sent_;
  incoming_ = other->incoming_;
  outgoing_ = other->outgoing_;
}

// ---- TEmails

namespace {

const TEmail& AsEmail(const TSummary& item) {
  // One shared empty item stands in for anything that is no TEmail, so the comparisons can read
  // counters without a test and see zeros.
  static const TRef<TEmail> none = MakeRef<TEmail>();
  const auto* email = AdvCast<const TEmail>(&item);
  return email ? *email : *none;
}

template <class Value>
int32_t Order(Value a, Value b) {
  // Compared rather than subtracted: with unsigned counts 2 - 5 would wrap to a huge positive
  // number, while this gives -1.
  return a == b ? 0 : (a < b ? -1 : 1);
}

}  // namespace

int32_t CompareEmailSent(const TSummary& a, const TSummary& b) {
  return Order(AsEmail(a).Sent(), AsEmail(b).Sent());
}
int32_t CompareEmailReceived(const TSummary& a, const TSummary& b) {
  return Order(AsEmail(a).Received(), AsEmail(b).Received());
}
int32_t CompareEmailIncoming(const TSummary& a, const TSummary& b) {
  return Order(AsEmail(a).Incoming(), AsEmail(b).Incoming());
}
int32_t CompareEmailOutgoing(const TSummary& a, const TSummary& b) {
  return Order(AsEmail(a).Outgoing(), AsEmail(b).Outgoing());
}
int32_t CompareEmailSize(const TSummary& a, const TSummary& b) {
  return Order(AsEmail(a).GetSize(), AsEmail(b).GetSize());
}

namespace {
// The comparisons of the addresses' most-active rows.
TItemCompare EmailComparer(TDimensionMeasure measure) {
  switch (measure) {
    case TDimensionMeasure::kSent:
      return CompareEmailSent;
    case TDimensionMeasure::kReceived:
      return CompareEmailReceived;
    case TDimensionMeasure::kIncoming:
      return CompareEmailIncoming;
    case TDimensionMeasure::kOutgoing:
      return CompareEmailOutgoing;
    case TDimensionMeasure::kSize:
      return CompareEmailSize;
    default:
      return nullptr;
  }
}
}  // namespace

TSummary* TEmails::AddHit(THit& hit) {
  // Forced one after the other: items are held by reference, so the first
  // stays valid when the second grows the table.
  static_cast<TEmail*>(Force(hit.GetSource()))->RecordSent(hit);
  static_cast<TEmail*>(Force(hit.GetDestination()))->RecordReceived(hit);
  return nullptr;
}

TRef<TFilter> TEmails::Filter(const TSummary& item) { return NameFilterOf<TEmailFilter>(item); }

TRef<TFilter> TEmails::Filter(const TAdvList& items) {
  return NamesFilterOf<TEmailsFilter>(items);
}

void TEmails::AddOveralls(TOveralls& overalls) {
  uint64_t sent = 0;
  int64_t size = 0;
  // This walk uses the collection's own cursor, so it must not run inside another walk of the same
  // table.
  First();
  while (More()) {
    const TEmail& email = AsEmail(*Next());
    // Summing Sent alone counts a message once, at its sender; adding Received would count it
    // again at the recipient.
    sent += email.Sent();
    size += email.GetSize();
  }
  overalls.Add("Number of email addresses", 7, GetCount());
  overalls.Add("Total messages", 4, static_cast<int64_t>(sent));
  overalls.Add("Total size of messages", 2, size);
}

void TEmails::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension(), EmailComparer);
}

// ---- Filters

bool TEmailFilter::Accepts(THit& hit) {
  return Matches(hit.GetSource()) || Matches(hit.GetDestination());
}

bool TEmailsFilter::Accepts(THit& hit) {
  return Matches(hit.GetSource()) || Matches(hit.GetDestination());
}
