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
  host_.assign(hit.GetDestination());
  resource_.assign(hit.GetResource());
  category_.assign(hit.Category());
  return this;
}

std::string TURL::GetGroupName(TGroupAccess& access) const {
  std::string group;
  access.Map(host_, true, group);
  const std::string_view prefix =
      protocol_ < kProtocolCount ? ProtocolPrefixes[protocol_] : std::string_view{};
  std::string name;
  name.reserve(prefix.size() + group.size() + resource_.size());
  name.append(prefix).append(group).append(resource_);
  return name;
}

void TURL::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TURL>(source);
  if (!other) return;
  protocol_ = other->protocol_;
  host_ = other->host_;
  resource_ = other->resource_;
  category_ = other->category_;
}

// ---- TURLs

TSummary* TURLs::AddHit(THit& hit) {
  GetHitURL(hit, url_);
  return Force(url_)->AddHit(hit);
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
