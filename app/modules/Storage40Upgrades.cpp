/*
 * Converts a version-4.0 storage by reading its parts up front and then moving its hits one by one
 * into a new storage. DoBegin opens the source, reads the header and the optional parts, creates
 * the target and prepares the hit store. Each DoStep then writes one hit or moves on to the next
 * day, and DoActive ends the loop once the day index has passed the last day. DoEnd closes the
 * source side and either completes the target or drops it.
 */
#include "app/modules/Storage40Upgrades.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/modules/UpgradeHitFills.h"
#include "foundation/collections/EmptyPlaces.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/volumes/AfsEntities.h"
#include "foundation/volumes/Volumes.h"
#include "model/hits/TalladorHits.h"
#include "model/inputs/Containers.h"
#include "model/inputs/Periods.h"
#include "model/inputs/StreamInputs.h"
#include "model/loaders/Loaders.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageParts.h"
#include "model/storage/Storages.h"
#include "upgrades/StorageSettings.h"
#include "upgrades/Tallador40Stores.h"
#include "upgrades/Tallador4Hits.h"
#include "upgrades/UpgradeErrors.h"

namespace {

constexpr int32_t kVolumeCopyPiece = 65536;

// The stored input's read position for its copy: size x progress, rounded,
// within 0 .. size (a damaged fraction reads the input again from 0).
int64_t UpgradedReadPosition(const TInput& input) {
  const auto size = static_cast<double>(input.GetSize());
  // A size of 1000 with progress 0.25 gives 250; progress 1.5 would give 1500 and is cut to 1000
  // below.
  const double position = std::round(size * input.GetProgress());
  // The negated test also catches a NaN, which compares false with everything and must not reach
  // the integer cast.
  if (!(position > 0)) return 0;
  return position >= size ? input.GetSize() : static_cast<int64_t>(position);
}

void SetUpgradedReadPositionsOf(const TInputs& source, TInputs& copy) {
  const int32_t count = std::min(source.Count(), copy.Count());
  for (int32_t i = 0; i < count; ++i) {
    const TInput* from = source.GetInput(i);
    TInput* to = copy.GetInput(i);
    const auto* from_container = AdvCast<TContainer>(from);
    auto* to_container = AdvCast<TContainer>(to);
    // Two containers are matched child by child. A container facing a plain input is left alone,
    // since the progress of a whole container says nothing about one stream's position.
    if (from_container && to_container) {
      SetUpgradedReadPositionsOf(*from_container->Inputs(), *to_container->Inputs());
    } else if (auto* stream = AdvCast<TStreamInput>(to); stream && !from_container) {
      stream->SetIndex(UpgradedReadPosition(*from));
    }
  }
}

// Reads a part into `object`; one that cannot be read leaves it to `empty`.
template <class Empty>
void ReadOptionalStorage40Part(TAfsVolume& volume, const char* name, TAdvPersistent& object, Empty empty) {
  try {
    LoadVolumePart(volume, name, object, true);
  } catch (const EAdvanced&) {
    // A read that raises may have filled the object in part, so it is emptied rather than used as
    // it is. Only EAdvanced is handled so; other exceptions end the conversion.
    empty();
  }
}

}  // namespace

void CopyVolumeFile(TAfsVolume& from, TAfsVolume& to, const std::string& name) {
  auto source = TAfsEntity::CreateOn<TAfsFile>(&from, name);
  source->OpenWithMode(kAfsModeRead, kAfsShareRead);
  auto target = TAfsEntity::CreateOn<TAfsFile>(&to, name);
  try {
    target->OpenWithMode(kAfsModeCreate, kAfsShareRead);
    TAfsStream& in = *source->Stream();
    TAfsStream& out = *target->Stream();
    std::vector<uint8_t> piece(kVolumeCopyPiece);
    // A file of 150000 bytes goes over in pieces of 65536, 65536 and 18928; an empty one is
    // created and nothing is written.
    for (int64_t left = in.GetSize(); left > 0;) {
      const auto step = static_cast<int32_t>(std::min<int64_t>(left, kVolumeCopyPiece));
      in.Read(piece.data(), step);
      out.Write(piece.data(), step);
      left -= step;
    }
  } catch (...) {
    target->Close();
    source->Close();
    throw;
  }
  target->Close();
  source->Close();
}

void SetUpgradedReadPositions(const TStorageInputs& source, TStorageInputs& copy) {
  SetUpgradedReadPositionsOf(source, copy);
}

TTallador40to41Upgrade::TTallador40to41Upgrade()
    : periods_(MakeRef<TPeriods>()),
      inputs_(MakeRef<TStorageInputs>()),
      loader_(MakeRef<TLoader>()),
      store_(MakeRef<TTallador40HitStore>()),
      record_(MakeRef<TTallador4Hit>()) {}

TTallador40to41Upgrade::~TTallador40to41Upgrade() = default;

std::string TTallador40to41Upgrade::GetName() {
  return "Upgrading storage <b>" + SourceTitle() + "</b> to latest version...";
}

void TTallador40to41Upgrade::ReadSource() {
  TRef<TStorageSettings> header = MakeRef<TStorageSettings>();
  TStorageSettings& settings = *header;
  try {
    // A header that is absent and one that cannot be read end in the same message: the first is
    // raised here and passed on unchanged, the second is translated below.
    if (!LoadVolumePart(*source_, "", settings, false)) {
      throw EBackCompat(this, "Open", "Storage header data not found");
    }
  } catch (const EBackCompat&) {
    throw;
  } catch (const EAdvanced&) {
    throw EBackCompat(this, "Open", "Storage header data not found");
  }
  // The constructor's plain loader stays when the stored name is its own class, and also when the
  // name is not that of a registered loader class that can be created.
  if (!AsciiEqualsIgnoreCase(settings.loader, loader_->ClassName())) {
    // Only a registered loader class is made of the stored name.
    TAdvClass loader_class = Factory().GetClass(settings.loader);
    if (loader_class && loader_class->create && loader_class->InheritsFrom(TLoader::ClassInfo())) {
      loader_ = TRef<TLoader>(static_cast<TLoader*>(loader_class->CreateInstance()));
    }
  }
  ReadOptionalStorage40Part(*source_, "_Periods", *periods_, [&] { periods_->Clear(); });
  ReadOptionalStorage40Part(*source_, "_Inputs", *inputs_, [&] { inputs_->Clear(); });
  ReadOptionalStorage40Part(*source_, "_Loader", *loader_, [&] { loader_->Reset(); });
  // A day or an input stored as nil is passed over.
  DropEmptyPlaces(*periods_);
  DropEmptyPlaces(*inputs_);
}

void TTallador40to41Upgrade::TakeInputs() {
  TStorageInputs& copy = *target_.Storage().Inputs();
  // The copy must exist before the positions are set, because they are matched by index against
  // it.
  copy.Assign(inputs_.get());
  SetUpgradedReadPositions(*inputs_, copy);
}

void TTallador40to41Upgrade::DoBegin() {
  source_ = MakeRef<TVFSVolume>();
  source_->SetName(SourcePath());
  source_->SetMode(kAfsModeRead);
  source_->Open();
  // The source is read before the target is created, so an unusable header raises while there is
  // no new storage yet.
  ReadSource();
  target_.Create(TargetPath(), Product(), nullptr);
  TakeInputs();
  // A second reference is made for the new storage to take over, so `loader_` stays valid here.
  TRef<TLoader> shared = loader_;
  target_.Storage().SetLoader(shared.release());
  target_.BeginWriting();
  store_->SetVolume(source_.get());
  store_->PrepareRead();
  // Starting before the first day lets the first step select day 0 through NextDay. Without any
  // day that step raises the index to 0, which equals the count, and the conversion ends.
  period_ = -1;
  SetTotal(static_cast<int64_t>(inputs_->GetHits()));
  record_->Clear();
}

bool TTallador40to41Upgrade::DoActive() { return period_ < periods_->Count(); }

void TTallador40to41Upgrade::DoStep() {
  if (period_ >= 0 && store_->HasMore()) {
    store_->ReadHit(*record_);
    FillHitFromVersion40(*record_, target_.Hit());
    target_.WriteHit();
    AddPosition(1);
    return;
  }
  // Changing the day takes a step of its own without moving the position, so a day without hits
  // costs one step.
  NextDay();
}

void TTallador40to41Upgrade::NextDay() {
  // The index is raised even past the last day, which is what makes DoActive false.
  if (++period_ >= periods_->Count()) return;
  const int32_t day = periods_->GetPeriod(period_)->Date();
  const std::string contents = "+" + std::to_string(day);
  // A day without a content store is normal and skipped. The copy is made before the day's first
  // hit is written.
  if (source_->Exists(contents)) CopyVolumeFile(*source_, *target_.Storage().Volume(), contents);
  store_->SelectDay(day);
  store_->Rewind();
}

void TTallador40to41Upgrade::DoEnd(bool complete) {
  try {
    store_->Close();
  } catch (...) {
    // Only read: nothing is lost.
  }
  // Closes the source on every way out, also when completing the target raises. Its own failures
  // are swallowed, because an exception leaving a destructor would end the program.
  struct TSourceClose {
    TAfsVolume* volume;
    ~TSourceClose() {
      try {
        if (volume) volume->Close();
      } catch (...) {
      }
    }
  } source_close{source_.get()};
  if (!complete) {
    target_.Drop(true);
    return;
  }
  target_.CompleteOrRemove();
}
