/*
 * Keeps copies of hits that can be shown after their storage is gone. Add packs a hit's texts into
 * an arena and stores a small record pointing at them; Load turns a record back into a hit, which
 * is also how SortWith gets hits to compare. Lists share arenas by shared pointer, so AddAll and
 * CopyFrom copy records but no text, and an arena lives until the last list holding it lets go.
 */
#include "model/summaries/KeptHits.h"

#include <algorithm>
#include <cstring>

#include "foundation/objects/ResetWatches.h"
#include "model/hits/TalladorHits.h"
#include "model/storage/References.h"
#include "model/storage/Storages.h"

// Chunks of text, never moved once written, so kept hits point into them.
class TKeptHits::TArena {
 public:
  static constexpr std::size_t kChunk = 64 * 1024;

  char* Allocate(std::size_t size) {
    // A request that does not fit starts a new chunk and leaves the rest of the old one unused:
    // with 100 bytes left, asking for 300 opens another 65536. A request above kChunk gets a chunk
    // of exactly its size. A size of 0 never opens a chunk, so the result may be null.
    if (size > left_) {
      chunks_.push_back(std::make_unique<char[]>(std::max(kChunk, size)));
      at_ = chunks_.back().get();
      left_ = std::max(kChunk, size);
      bytes_ += left_;
    }
    char* start = at_;
    at_ += size;
    left_ -= size;
    return start;
  }
  std::size_t Bytes() const { return bytes_; }

 private:
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* at_ = nullptr;
  std::size_t left_ = 0;
  std::size_t bytes_ = 0;
};

std::string_view TKeptHit::Text(TKeptText which) const {
  const auto at = static_cast<std::size_t>(which);
  std::size_t offset = 0;
  // Only lengths are stored, so a text's start is the sum of those before it: with lengths 5, 3
  // and 7 the third text starts at byte 8. The order of TKeptText must therefore match the order
  // in which Add packs the texts.
  for (std::size_t i = 0; i < at; ++i) offset += lengths[i];
  return {texts + offset, lengths[at]};
}

TKeptHits::TKeptHits() : own_(std::make_shared<TArena>()) {}

// The hits frame borrows a level's list: it lets go here.
TKeptHits::~TKeptHits() { NotifyReset(this, TResetKind::Freed); }

int32_t TKeptHits::StorageIndex(std::string_view path) {
  if (path.empty()) return -1;
  // Searched from the newest path back, so a run of hits from the storage added last matches at
  // the first comparison.
  for (std::size_t i = storage_paths_.size(); i-- > 0;) {
    if (storage_paths_[i] == path) return static_cast<int32_t>(i);
  }
  storage_paths_.emplace_back(path);
  return static_cast<int32_t>(storage_paths_.size() - 1);
}

void TKeptHits::Add(THit& hit) {
  // A hit classified when it was imported names its profile by an index
  // into its storage's profile list, which is closed by the time the kept
  // hit is shown: keep the name itself.
  std::string profile;
  std::string_view category = hit.Category();
  const auto* bound = AdvCast<const TTalladorHit>(&hit);
  if (category.empty() && hit.ProfileIndex() >= 0 && bound && bound->Storage() &&
      bound->Storage()->Profiles() && hit.ProfileIndex() < bound->Storage()->Profiles()->Count()) {
    bound->Storage()->Profiles()->GetText(hit.ProfileIndex(), profile);
    // This is a view of the local string, which must stay unchanged until the bytes are copied
    // below.
    category = profile;
  }
  const std::array<std::string_view, kKeptTextCount> texts = {
      hit.GetSource(), hit.GetDestination(), hit.GetResource(), hit.GetQuery(),
      hit.GetAgent(),  hit.GetReferer(),     category,          hit.GetMethod()};
  TKeptHit& kept = hits_.emplace_back();
  std::size_t size = 0;
  for (std::size_t i = 0; i < kKeptTextCount; ++i) {
    // Hit texts hold at most 255 bytes; a longer view is cut the same way.
    kept.lengths[i] = static_cast<uint8_t>(std::min<std::size_t>(texts[i].size(), 255));
    size += kept.lengths[i];
  }
  // One allocation for all the texts keeps them adjacent, as Text requires.
  char* to = own_->Allocate(size);
  kept.texts = to;
  for (std::size_t i = 0; i < kKeptTextCount; ++i) {
    // A hit without texts asks for no bytes, and its pointers may be null.
    if (kept.lengths[i] == 0) continue;
    std::memcpy(to, texts[i].data(), kept.lengths[i]);
    to += kept.lengths[i];
  }
  kept.block = hit.Block();
  kept.source_address = hit.GetSourceAddress();
  kept.destination_address = hit.GetDestinationAddress();
  kept.match_position = hit.MatchPosition();
  kept.match_length = hit.MatchLength();
  if (bound) {
    kept.storage = StorageIndex(bound->StoragePath());
  }
}

const std::string& TKeptHits::StoragePath(const TKeptHit& hit) const {
  static const std::string kNone;
  return hit.storage >= 0 ? storage_paths_[static_cast<std::size_t>(hit.storage)] : kNone;
}

void TKeptHits::Load(int32_t index, THit& hit) const {
  const TKeptHit& kept = Get(index);
  hit.Clear();
  if (auto* bound = AdvCast<TTalladorHit>(&hit)) {
    bound->SetStorage(nullptr);
    bound->SetStoragePath(StoragePath(kept));
  }
  hit.SetSource(kept.Text(TKeptText::kSource));
  hit.SetDestination(kept.Text(TKeptText::kDestination));
  hit.SetResource(kept.Text(TKeptText::kResource));
  hit.SetQuery(kept.Text(TKeptText::kQuery));
  hit.SetAgent(kept.Text(TKeptText::kAgent));
  hit.SetReferer(kept.Text(TKeptText::kReferer));
  hit.SetCategory(kept.Text(TKeptText::kCategory));
  hit.SetMethod(kept.Text(TKeptText::kMethod));
  // Put back whole after the text setters, so nothing they may write to the block survives.
  hit.Block() = kept.block;
  hit.SetSourceAddress(kept.source_address);
  hit.SetDestinationAddress(kept.destination_address);
  hit.SetMatchPosition(kept.match_position);
  hit.SetMatchLength(kept.match_length);
}

void TKeptHits::Clear() {
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  // The arena is replaced rather than emptied, because other lists may still point into it.
  std::vector<TKeptHit>().swap(hits_);
  std::vector<std::shared_ptr<TArena>>().swap(shared_);
  std::vector<std::string>().swap(storage_paths_);
  own_ = std::make_shared<TArena>();
  has_content_ = false;
}

void TKeptHits::AddAll(const TKeptHits& other) {
  if (&other == this || other.hits_.empty()) return;
  shared_.push_back(other.own_);
  // The other list's records may also point into arenas it took from further lists, so those must
  // be held here too.
  for (const auto& arena : other.shared_) {
    if (std::find(shared_.begin(), shared_.end(), arena) == shared_.end()) shared_.push_back(arena);
  }
  hits_.reserve(hits_.size() + other.hits_.size());
  for (const TKeptHit& kept : other.hits_) {
    TKeptHit& copy = hits_.emplace_back(kept);
    // The index is a position in the other list's own path table, so it is looked up again by
    // path: 0 there may be 2 here.
    copy.storage = kept.storage >= 0 ? StorageIndex(other.StoragePath(kept)) : -1;
  }
  if (other.has_content_) has_content_ = true;
}

void TKeptHits::CopyFrom(const TKeptHits& other) {
  if (&other == this) return;
  Clear();
  AddAll(other);
  // AddAll returns early for an empty list without touching the flag, so it is copied here in
  // every case.
  has_content_ = other.has_content_;
}

void TKeptHits::SortWith(int (*compare)(const THit*, const THit*), int32_t direction) {
  auto first = MakeRef<TTalladorHit>();
  auto second = MakeRef<TTalladorHit>();
  std::vector<int32_t> order(hits_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  // Sorts positions, loading both records into two scratch hits for each comparison, and moves the
  // records only once at the end. Equal hits give false in both directions, as std::sort requires,
  // but their relative order is not kept.
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    Load(a, *first);
    Load(b, *second);
    const int order = compare(first.get(), second.get());
    return direction < 0 ? order > 0 : order < 0;
  });
  std::vector<TKeptHit> sorted;
  sorted.reserve(hits_.size());
  for (int32_t index : order) sorted.push_back(hits_[static_cast<std::size_t>(index)]);
  hits_.swap(sorted);
}

std::size_t TKeptHits::BytesKept() const {
  // Counts reserved memory, not bytes in use: vector capacity and whole chunks. A shared arena
  // counts in every list that holds it, so sums over several lists can exceed the real total.
  std::size_t bytes = hits_.capacity() * sizeof(TKeptHit) + own_->Bytes();
  for (const auto& arena : shared_) bytes += arena->Bytes();
  return bytes;
}
