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
  host_.Assign(hit.GetDestination(), Pool());
  resource_.Assign(hit.GetResource(), Pool());
  category_.Assign(hit.Category(), Pool());
  return this;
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
  if (protocol >= kProtocolCount) [[unlikely]] return by_url()->AddHit(hit);
  return ByIndex(protocol).Find(hit, StoredURLKey(hit, protocol), by_url)->AddHit(hit);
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
