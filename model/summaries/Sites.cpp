/*
 * Keeps a site's last protocol in step with the inherited counting, merging, resetting and
 * copying, and puts that protocol's prefix before the name to make the full text.
 */
#include "model/summaries/Sites.h"

TSummary* TSite::AddHit(THit& hit) {
  inherited::AddHit(hit);
  last_protocol_ = hit.Protocol();
  return this;
}

void TSite::Merge(const TSummary& other) {
  inherited::Merge(other);
  if (const auto* site = AdvCast<const TSite>(&other)) last_protocol_ = site->last_protocol_;
}

void TSite::Reset() {
  inherited::Reset();
  last_protocol_ = 0;
}

std::string TSite::GetFullText() const {
  // A code at or beyond kProtocolCount gets an empty prefix, which also keeps the table index in
  // range.
  const std::string_view prefix =
      last_protocol_ < kProtocolCount ? ProtocolPrefixes[last_protocol_] : std::string_view{};
  std::string text;
  text.reserve(prefix.size() + Name().size());
  text.append(prefix).append(Name());
  return text;
}

void TSite::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<const TSite>(source)) last_protocol_ = other->last_protocol_;
}

TRef<TFilter> TSites::Filter(const TSummary& item) { return NameFilterOf<TSiteFilter>(item); }

TRef<TFilter> TSites::Filter(const TAdvList& items) { return NamesFilterOf<TSitesFilter>(items); }
