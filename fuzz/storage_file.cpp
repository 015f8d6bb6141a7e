// Fuzz target: a storage file and its parts.
//
// The first byte picks what the rest is:
//   0  a whole storage file (a paged container of any page size): opened,
//      loaded, its day stores walked, every dictionary text asked for
//   1  the header (XML, not compressed)
//   2  "_Periods"   3  "_Inputs"   4  "_Loader"   5  "_Filters"
//      (tagged objects through compressed blocks)
// Any input must end in a clean error or a result: no crash, no hang, no
// allocation larger than a block. Whatever loads holds no input, issue or
// filter stored as nil, and takes what an import does with them: an issue
// added after the last, the filters built, prepared and asked about a hit.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/collections/EmptyPlaces.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/streams/AdvMemories.h"
#include "foundation/volumes/Volumes.h"
#include "fuzz/FuzzInputs.h"
#include "model/ModelClasses.h"
#include "model/hits/Hits.h"
#include "model/inputs/Containers.h"
#include "model/inputs/Issues.h"
#include "model/inputs/Periods.h"
#include "model/loaders/Loaders.h"
#include "model/selection/Criteria.h"
#include "model/selection/HitFilters.h"
#include "model/storage/Compressed.h"
#include "model/storage/StorageParts.h"
#include "model/storage/Storages.h"

namespace {

// Every text of a dictionary by index, including indexes never given out.
template <class Reference>
void AskTexts(Reference& reference, int32_t count) {
  std::string text;
  for (int32_t i = -1; i <= count + 1 && i < 100000; ++i) reference.GetText(i, text);
}

void RequireNoEmptyPlace(const TAdvList& list) {
  if (HasEmptyPlace(list)) std::abort();
}

void UseInputs(const TInputs& inputs) {
  RequireNoEmptyPlace(inputs);
  for (int32_t i = 0; i < inputs.Count(); ++i) {
    TInput& input = *inputs.GetInput(i);
    RequireNoEmptyPlace(*input.Issues());
    input.Issues()->AddFileFailure(EAdvanced("Open", "The log is gone."));
    if (const auto* container = AdvCast<TContainer>(&input)) UseInputs(*container->Inputs());
  }
}

void UseFilters(const THitFilters& filters) {
  const TCriteria& criteria = filters.Criteria();
  for (int32_t i = 0; i < criteria.GetCount(); ++i) {
    if (!criteria.GetFilter(i)) std::abort();
  }
  auto built = MakeRef<TFilters>();
  filters.BuildFilters(*built);
  built->Prepare();
  auto hit = MakeRef<THit>();
  hit->Clear();
  built->Accepts(*hit);
  built->Unprepare();
}

void ReadStorage(const uint8_t* data, std::size_t size) {
  const std::string path = fuzzing::ScratchFileOf(data, size, ".Storage");
  auto storage = MakeRef<TStorage>();
  storage->SetPath(path);
  storage->SetVolume(TVFSVolume::CreateNamed(path).release());
  storage->Open();
  try {
    storage->Load();
    storage->GetSize();
    storage->GetHits();
    for (TReference* reference :
         {storage->Sources(), storage->Destinations(), storage->Agents(), storage->Referers(),
          storage->Extensions(), storage->Keywords(), storage->HTTPMethods(), storage->Profiles(),
          static_cast<TReference*>(storage->SourceIP()),
          static_cast<TReference*>(storage->DestinationIP())}) {
      AskTexts(*reference, reference->Count());
    }
    AskTexts(*storage->Resources(), storage->Resources()->Total());
    AskTexts(*storage->Queries(), storage->Queries()->Total());
    UseInputs(*storage->Inputs());
    UseFilters(*storage->Filters());
  } catch (...) {
    storage->Close();
    throw;
  }
  storage->Close();
}

void ReadPart(TAdvPersistent& object, TAdvMemory& memory) {
  TRef<TCompressed> blocks =
      TCompressed::CreateOn(&memory, kPartWriteCapacity, kPartReadCapacity);
  blocks->Open();
  object.LoadFromStream(blocks.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    fuzzing::RegisterClassesOnce();
    RegisterModelClasses();
    return true;
  }();
  (void)registered;
  if (size < 1 || size > (1 << 20)) return 0;
  try {
    TRef<TAdvMemory> memory = fuzzing::MemoryOf(data + 1, size - 1);
    switch (data[0] % 6) {
      case 0:
        ReadStorage(data + 1, size - 1);
        break;
      case 1:
        MakeRef<TStorage>()->LoadFromStream(memory.get());
        break;
      case 2:
        ReadPart(*MakeRef<TPeriods>(), *memory);
        break;
      case 3: {
        auto inputs = MakeRef<TStorageInputs>();
        ReadPart(*inputs, *memory);
        UseInputs(*inputs);
        break;
      }
      case 4:
        ReadPart(*MakeRef<TLoader>(), *memory);
        break;
      default: {
        auto filters = MakeRef<THitFilters>();
        ReadPart(*filters, *memory);
        UseFilters(*filters);
        break;
      }
    }
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
  }
  return 0;
}
