/*
 * Counts hits by full URL along two paths. A stored hit of a URL protocol is held under a key of
 * its host and resource indexes, and the URL text is composed only at settling, once for a held
 * key instead of once for each hit. Any other hit first settles what is held, then goes straight
 * to its item. Both paths end in a TURL, which takes its texts from the latest hit and reads host
 * and resource out of its own name where it can.
 */
#include "model/summaries/URLs.h"

#include <atomic>

#include "model/hits/Hits.h"
#include "model/selection/GroupAliases.h"
#include "model/storage/Storages.h"
#include "model/summaries/DimensionFilters.h"

void GetHitURL(THit& hit, std::string& url) {
  // The returned texts are dropped: these two calls put them in the hit before GetURL builds on
  // them.
  hit.GetDestination();
  hit.GetResource();
  hit.GetURL(url);
}

// ---- TURL

TSummary* TURL::AddHit(THit& hit) {
  CountHit(hit);
  protocol_ = hit.Protocol();
  // Settlings are numbered from 1, so 0 matches none and the next AddCounted replaces these texts
  // whatever its sequence number.
  settling_ = 0;
  SetParts(hit.GetDestination(), hit.GetResource());
  category_.AssignShared(hit.Category(), Pool());
  return this;
}

void TURL::AddCounted(const TTotalSums& sums, uint8_t protocol, std::string_view host,
                      std::string_view resource, std::string_view category, uint32_t settling,
                      uint32_t last) {
  // Added before the check below, since a key's hits count even when its texts lose. In one
  // settling, a key with last 12 followed by one with last 9 leaves both sums but the texts of the
  // first.
  AddTotalSums(*this, sums);
  // Keys whose texts differ only in case share the item: the texts are
  // those of whichever key was counted last.
  if (settling == settling_ && last < last_) return;
  settling_ = settling;
  last_ = last;
  protocol_ = protocol;
  SetParts(host, resource);
  category_.AssignShared(category, Pool());
}

void TURL::SetParts(std::string_view host, std::string_view resource) {
  const std::string_view name = Name();
  const std::size_t parts = host.size() + resource.size();
  if (parts <= name.size() && host.size() <= UINT16_MAX && resource.size() <= UINT16_MAX &&
      name.substr(name.size() - resource.size()) == resource &&
      name.substr(name.size() - parts, host.size()) == host) [[likely]] {
    parts_in_name_ = true;
    host_size_ = static_cast<uint16_t>(host.size());
    resource_size_ = static_cast<uint16_t>(resource.size());
    return;
  }
  KeepApart(host, resource);
}

void TURL::KeepApart(std::string_view host, std::string_view resource) {
  parts_in_name_ = false;
  if (!parts_) parts_ = std::make_unique<TParts>();
  parts_->host.Assign(host, Pool());
  parts_->resource.Assign(resource, Pool());
}

void TURL::KeepPartsApart() {
  if (parts_in_name_) KeepApart(Host(), Resource());
}

void TURL::SetName(std::string_view name) {
  // Must precede the base's change: the kept sizes count back from the end of the old name and
  // would cut the wrong pieces out of a new one.
  KeepPartsApart();
  inherited::SetName(name);
}

void TURL::Reset() {
  inherited::Reset();
  settling_ = 0;
}

std::string TURL::GetGroupName(TGroupAccess& access) const {
  std::string group;
  access.Map(Host(), true, group);
  // The bound guards the table index; a protocol outside the table gets no prefix.
  const std::string_view prefix =
      protocol_ < kProtocolCount ? ProtocolPrefixes[protocol_] : std::string_view{};
  std::string name;
  const std::string_view resource = Resource();
  name.reserve(prefix.size() + group.size() + resource.size());
  name.append(prefix).append(group).append(resource);
  return name;
}

void TURL::Assign(const TAdvObject* source) {
  const auto* other = AdvCast<const TURL>(source);
  // Another kind of source changes the name and leaves the parts.
  if (!other) KeepPartsApart();
  inherited::Assign(source);
  if (!other) return;
  protocol_ = other->protocol_;
  settling_ = 0;
  // Comes after the base's Assign because the parts are matched against the name as it stands now.
  SetParts(other->Host(), other->Resource());
  category_.AssignShared(other->Category(), Pool());
}

// ---- TURLs

namespace {

// Numbers the settlings of every collection, workers' copies included, so
// that an item never mistakes another settling's sequence numbers for its
// own.
std::atomic<uint32_t> next_settling{1};

// The marks a collection gives categories (16 bits).
constexpr std::size_t kMarkLimit = 65536;

}  // namespace

TURLs::~TURLs() = default;

TSummary* TURLs::AddHit(THit& hit) {
  const uint8_t protocol = hit.Protocol();
  if (!IsURLProtocol(protocol) || !HoldingStorage(hit)) [[unlikely]] {
    // Counts held come first, in the order of their hits; settling them
    // fills its own buffers.
    Settle();
    GetHitURL(hit, url_);
    return Force(url_)->AddHit(hit);
  }
  // Taken before Hold, because CategoryMark may settle and clear the table; a mark held earlier
  // would then point at nothing or at another category.
  const uint16_t mark = CategoryMark(hit);
  // Host index in the high half, resource index in the low: 3 and 5 give 0x0000000300000005.
  // SettleCounts takes the key apart the same way.
  Hold((uint64_t{hit.DestinationIndex()} << 32) | hit.ResourceIndex(), protocol, mark, hit);
  return this;
}

uint16_t TURLs::CategoryMark(const THit& hit) {
  const std::string_view category = hit.Category();
  if (last_mark_ < categories_.size() && categories_[last_mark_] == category) [[likely]] {
    return last_mark_;
  }
  for (std::size_t mark = 0; mark < categories_.size(); ++mark) {
    if (categories_[mark] == category) return last_mark_ = static_cast<uint16_t>(mark);
  }
  if (categories_.size() == kMarkLimit) [[unlikely]] {
    // Marks 0 to 65535 are all in use. Held counts refer to categories by mark, so they are
    // settled while the table still answers for them, and numbering restarts at 0.
    Settle();
    categories_.clear();
  }
  categories_.emplace_back(category);
  return last_mark_ = static_cast<uint16_t>(categories_.size() - 1);
}

void TURLs::SettleCounts() {
  // Relaxed order is enough: the number only has to be unique and publishes no other data.
  const uint32_t settling = next_settling.fetch_add(1, std::memory_order_relaxed);
  SettleByName(
      [&](const TStorage& storage) {
        ReadHeldTexts(*storage.Resources(), [](const TStoredKeySums::TEntry& entry) {
          return static_cast<int32_t>(entry.key & 0xFFFFFFFFu);
        });
      },
      [&](const TStorage& storage, const TStoredKeySums::TEntry& entry, std::size_t position,
          int buffer) {
        // The texts the hit's own getters fetch for these indexes.
        TSettledTexts& texts = settled_[buffer];
        // Kept per buffer because the counting step below reads the same texts again for this key,
        // and the name returned here is a view into texts.url.
        texts.host = storage.Destinations()->Text(static_cast<int32_t>(entry.key >> 32));
        texts.resource = HeldText(position);
        ComposeURL(entry.table, texts.host, texts.resource, 0, texts.url);
        return std::string_view(texts.url);
      },
      [&](const TStoredKeySums::TEntry& entry, const TTotalSums& sums, TSummary& item,
          int buffer) {
        const TSettledTexts& texts = settled_[buffer];
        if (auto* url = AdvCast<TURL>(&item)) [[likely]] {
          url->AddCounted(sums, entry.table, texts.host, texts.resource, categories_[entry.mark],
                          settling, entry.last);
        } else if (auto* total = AdvCast<TTotal>(&item)) {
          AddTotalSums(*total, sums);
        }
      });
}

uint32_t TURLs::DenseKeyCount(const TStorage& storage) const {
  return DenseCountOf(*storage.Resources());
}

void TURLs::ForgetCounts() {
  inherited::ForgetCounts();
  // Goes together with the held counts, the users of these marks.
  categories_.clear();
  last_mark_ = 0;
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
