// TOutputAction: the worker's side of the output engine.

#include <new>
#include <utility>

#include "foundation/volumes/AfsEntities.h"
#include "model/hits/TalladorHits.h"
#include "model/selection/Profilers.h"
#include "model/selection/Profiles.h"
#include "model/storage/Storages.h"
#include "model/storage/Stores.h"
#include "model/summaries/PoolReserves.h"
#include "reports/engines/OutputEngines.h"

namespace {

// The profile name a hit carries holds at most this many characters.
constexpr std::size_t kProfileNameLimit = 255;

// How many records pass between two updates of the progress position.
constexpr uint32_t kPositionStride = 1024;

std::string_view Limited(std::string_view name) { return name.substr(0, kProfileNameLimit); }

}  // namespace

int32_t DayOfStoreName(std::string_view name) {
  int64_t day = 0;
  for (char c : name) {
    if (c < '0' || c > '9') break;
    day = day * 10 + (c - '0');
    if (day > INT32_MAX) return 0;
  }
  return static_cast<int32_t>(day);
}

TOutputAction::TOutputAction()
    : store_(MakeRef<THitStore>()),
      hit_(MakeRef<TTalladorHit>()),
      files_(MakeRef<TAfsFiles>()),
      failed_files_(MakeRef<TAfsFiles>()) {
  // Day names are day numbers of equal length: descending name order reads
  // the newest day first.
  files_->SetDirection(-1);
  files_->SetSorted(true);
  store_->ForReading();
}

TOutputAction::~TOutputAction() {
  if (pool_reserve_) pool_reserve_->Release();
}

void TOutputAction::SetPoolReserve(TPoolReserve* reserve) {
  if (reserve == pool_reserve_) return;
  if (reserve) reserve->Link();
  if (pool_reserve_) pool_reserve_->Release();
  pool_reserve_ = reserve;
}

int32_t TOutputAction::LookupCount() const { return static_cast<int32_t>(lookups_.Count()); }

void TOutputAction::Initialise() {
  inherited::Initialise();
  previous_reserve_ = TPoolReserve::SetCurrent(pool_reserve_);
  reserve_in_use_ = true;
  current_ = 0;
  finished_bytes_ = 0;
  store_position_ = 0;
  out_of_memory_ = false;
  failed_files_->Clear();
}

void TOutputAction::Execute() {
  const int32_t current = current_.load();
  if (current < 0 || current >= files_->Count()) return;
  TAfsEntity* entry = files_->GetEntity(current);
  try {
    ReadStore(*entry);
  } catch (const std::bad_alloc&) {
    out_of_memory_ = true;
    Stop();
  } catch (const EOutOfMemory&) {
    out_of_memory_ = true;
    Stop();
  } catch (const std::exception&) {
    // A damaged store costs its day, not the analysis.
    failed_files_->Add(AdvLink(entry));
  }
  ++current_;
}

void TOutputAction::ReadStore(TAfsEntity& entry) {
  TStorage* storage = store_->Storage();
  try {
    store_->SetVolume(entry.Volume());
    store_->SetDay(DayOfStoreName(entry.Name()));
    store_->Open();
    store_->Rewind();
    hit_->SetStorage(storage);
    ForgetLookupsOfOtherIndexes(storage);
    uint32_t stride = 0;
    while (store_->HasMore() && !Stopped()) {
      store_->ReadHit(*hit_);
      // The content is found again through the storage file once the store
      // is closed.
      if (hit_->HasContent() && storage) hit_->SetStoragePath(storage->Path());
      ResolveProfile(*hit_);
      if (++stride == kPositionStride) {
        stride = 0;
        store_position_.store(store_->GetPosition(), std::memory_order_relaxed);
      }
    }
  } catch (...) {
    finished_bytes_ += store_->IsOpen() ? store_->GetSize() : 0;
    store_position_ = 0;
    store_->Close();
    throw;
  }
  finished_bytes_ += store_->GetSize();
  store_position_ = 0;
  store_->Close();
}

void TOutputAction::Finalise() {
  if (std::exchange(reserve_in_use_, false)) TPoolReserve::SetCurrent(previous_reserve_);
  ReleaseLookups();
  inherited::Finalise();
}

void TOutputAction::ReleaseLookups() { lookups_.Clear(); }

void TOutputAction::ForgetLookupsOfOtherIndexes(TStorage* storage) {
  // Pairs are remembered by index: once the resources may stand for other
  // texts (a cleared, reloaded or other dictionary) the answers would lie.
  // Moving between the dictionary's windows keeps what the indexes mean, and
  // so keeps the pairs.
  if (!storage) return;
  const uint64_t generation = storage->Resources()->Generation();
  if (generation == lookups_generation_) return;
  ReleaseLookups();
  lookups_generation_ = generation;
}

bool TOutputAction::Active() { return current_.load() < files_->Count() && !Stopped(); }

void TOutputAction::Reset() {
  inherited::Reset();
  total_bytes_ = 0;
  finished_bytes_ = 0;
  current_ = 0;
  files_->Clear();
  failed_files_->Clear();
}

bool TOutputAction::Ready() { return files_->Count() > 0; }

int64_t TOutputAction::Position() {
  return finished_bytes_.load() + store_position_.load(std::memory_order_relaxed);
}

void TOutputAction::AddFile(TAfsEntity& entry) {
  TRef<TAfsFile> file = TAfsEntity::CreateOn<TAfsFile>(entry.Volume(), entry.Name());
  try {
    file->OpenWithMode(kAfsModeRead, kAfsShareRead);
    total_bytes_ += file->Stream()->GetSize();
  } catch (const std::exception&) {
    // A store whose size cannot be read still goes to be read, and fails
    // there with its day counted.
  }
  file->Close();
  files_->Add(file.release());
}

void TOutputAction::ResolveProfile(TTalladorHit& hit) {
  if (!profiling_ || !profiler_) return;
  if (hit.ProfileIndex() != -1) {
    TStorage* storage = hit.Storage();
    if (storage) {
      storage->Profiles()->GetText(hit.ProfileIndex(), profile_name_);
      hit.SetCategory(Limited(profile_name_));
    }
    return;
  }
  if (const TProfileCache::TAnswer* cached =
          lookups_.Find(hit.DestinationIndex(), hit.ResourceIndex())) {
    hit.SetCategory(cached->profile ? Limited(cached->profile->Name())
                                    : Limited(profiler_->ProfileAccess().DefaultName()));
    hit.SetMatchPosition(cached->position);
    hit.SetMatchLength(cached->length);
    return;
  }
  ClassifyAndCache(hit);
}

void TOutputAction::ClassifyAndCache(TTalladorHit& hit) {
  const TProfileNode* profile = profiler_->ProfileHit(hit);
  if (profile) hit.SetCategory(Limited(profile->Name()));
  ForgetLookupsOfOtherIndexes(hit.Storage());
  lookups_.Add(hit.DestinationIndex(), hit.ResourceIndex(),
               {profile, hit.MatchPosition(), hit.MatchLength()});
}
