#include "model/summaries/URLs.h"

#include "model/hits/Hits.h"
#include "model/selection/GroupAliases.h"
#include "model/summaries/DimensionFilters.h"

void GetHitURL(THit& hit, std::string& url) {
  hit.GetDestination();
  hit.GetResource();
  hit.GetURL(url);
}

// ---- TURL

TSummary* TURL::AddHit(THit& hit) {
  CountHit(hit);
  protocol_ = hit.Protocol();
  stored_binding_ = 0;
  host_.Assign(hit.GetDestination(), Pool());
  resource_.Assign(hit.GetResource(), Pool());
  category_.Assign(hit.Category(), Pool());
  return this;
}

TSummary* TURL::AddStoredHit(THit& hit, uint64_t binding, uint64_t key) {
  if (binding == 0 || binding != stored_binding_ || key != stored_key_) [[unlikely]] {
    AddHit(hit);
    stored_binding_ = binding;
    stored_key_ = key;
    return this;
  }
  CountHit(hit);
  protocol_ = hit.Protocol();
  category_.Assign(hit.Category(), Pool());
  return this;
}

void TURL::Reset() {
  inherited::Reset();
  stored_binding_ = 0;
}

std::string TURL::GetGroupName(TGroupAccess& access) const {
  std::string group;
  access.Map(host_.View(), true, group);
  const std::string_view prefix =
      protocol_ < kProtocolCount ? ProtocolPrefixes[protocol_] : std::string_view{};
  std::string name;
  const std::string_view resource = resource_.View();
  name.reserve(prefix.size() + group.size() + resource.size());
  name.append(prefix).append(group).append(resource);
  return name;
}

void TURL::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TURL>(source);
  if (!other) return;
  protocol_ = other->protocol_;
  stored_binding_ = 0;
  host_.Assign(other->Host(), Pool());
  resource_.Assign(other->Resource(), Pool());
  category_.Assign(other->Category(), Pool());
}

// ---- TURLs

namespace {

// The stored indexes a hit's URL is made of, as ComposeURL puts it together.
uint64_t StoredURLKey(const THit& hit, uint8_t protocol) {
  if (IsURLProtocol(protocol)) {
    return TStoredIndexItems::Key(hit.DestinationIndex(), hit.ResourceIndex());
  }
  if (protocol == kProtocolNNTP) {
    return TStoredIndexItems::Key(hit.DestinationAddressIndex(), hit.DestinationIndex());
  }
  return hit.DestinationIndex();
}

}  // namespace

TSummary* TURLs::AddHit(THit& hit) {
  const auto by_url = [&] {
    GetHitURL(hit, url_);
    return Force(url_);
  };
  const uint8_t protocol = hit.Protocol();
  // Codes past the table come only from damaged stores.
  if (protocol >= kProtocolCount || !hit.IndexedStorage()) [[unlikely]] {
    return by_url()->AddHit(hit);
  }
  TStoredIndexItems& table = ByIndex(protocol);
  const uint64_t key = StoredURLKey(hit, protocol);
  TSummary* item = table.Find(hit, key, by_url);
  // Only a URL protocol's key holds both texts the item keeps; the item
  // class is TURL's unless a descendant chose another.
  if (!IsURLProtocol(protocol)) return item->AddHit(hit);
  if (auto* url = AdvCast<TURL>(item)) [[likely]] return url->AddStoredHit(hit, table.Binding(), key);
  return item->AddHit(hit);
}

TRef<TFilter> TURLs::Filter(const TSummary& item) { return NameFilterOf<TURLFilter>(item); }

TRef<TFilter> TURLs::Filter(const TAdvList& items) { return NamesFilterOf<TURLsFilter>(items); }

void TURLs::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}

// ---- Filters

bool TURLFilter::Accepts(THit& hit) {
  GetHitURL(hit, url_);
  return Matches(url_);
}

bool TURLsFilter::Accepts(THit& hit) {
  GetHitURL(hit, url_);
  return Matches(url_);
}
