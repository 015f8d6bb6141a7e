// Fuzz target: the readers of a storage's day stores and dictionaries.
//
// The first byte picks the reader, the rest is its stored data:
//   0  a hit store's blocks (after the version), read hit by hit
//   1  a content store's item at offset 0, read to its end
//   2  a TReference part (tagged, through compressed blocks)
//   3  a TIPReference (tagged)
//   4  a TMultiReference (tagged)
//   5  a TReference (tagged, plain)
// Any input must end in a clean error or a result: no crash, no hang, no
// allocation larger than a block.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/FoundationClasses.h"
#include "foundation/streams/AdvMemories.h"
#include "model/ModelClasses.h"
#include "model/hits/Hits.h"
#include "model/storage/Compressed.h"
#include "model/storage/MultiReferences.h"
#include "model/storage/References.h"
#include "model/storage/Stores.h"

namespace {

TRef<TAdvMemory> MemoryOf(const uint8_t* data, size_t size) {
  TRef<TAdvMemory> memory = TAdvMemory::CreateCapacity(static_cast<int32_t>(size) + 1);
  if (size) memory->Write(data, static_cast<int32_t>(size));
  memory->SetPosition(0);
  return memory;
}

void ReadHits(TAdvMemory& memory) {
  TRef<THitStore> store(new THitStore());
  store->SetStream(&memory);
  store->TCompressed::Open();
  TRef<THit> hit(new THit());
  while (store->HasMore()) store->ReadHit(*hit);
  store->SetStream(nullptr);
}

void ReadContent(TAdvMemory& memory) {
  TRef<TDataStore> store(new TDataStore());
  store->SetStream(&memory);
  store->TCompressed::Open();
  TDataStoreWindow* window = store->ReadContent(0);
  uint8_t buffer[4096];
  while (window->Readable() > 0) {
    auto step = static_cast<int32_t>(std::min<int64_t>(window->Readable(), sizeof buffer));
    window->Read(buffer, step);
  }
  store->SetStream(nullptr);
}

// Every text by index, including indexes never given out.
void ReadTexts(TReference& reference) {
  std::string text;
  for (int32_t i = -1; i <= reference.Count() + 1 && i < 100000; ++i) reference.GetText(i, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    RegisterFoundationClasses();
    RegisterModelClasses();
    return true;
  }();
  (void)registered;
  if (size < 1 || size > (1 << 20)) return 0;
  TRef<TAdvMemory> memory = MemoryOf(data + 1, size - 1);
  try {
    switch (data[0] % 6) {
      case 0:
        ReadHits(*memory);
        break;
      case 1:
        ReadContent(*memory);
        break;
      case 2: {
        TRef<TReference> reference(new TReference());
        TRef<TCompressed> blocks = TCompressed::CreateOn(memory.get(), 262144, 65536);
        blocks->Open();
        reference->LoadFromStream(blocks.get());
        ReadTexts(*reference);
        reference->BeginUpdate();
        reference->Intern("probe");
        reference->EndUpdate();
        break;
      }
      case 3: {
        TRef<TIPReference> reference(new TIPReference());
        reference->LoadFromStream(memory.get());
        ReadTexts(*reference);
        break;
      }
      case 4: {
        TRef<TMultiReference> reference(new TMultiReference());
        reference->LoadFromStream(memory.get());
        break;
      }
      default: {
        TRef<TReference> reference(new TReference());
        reference->LoadFromStream(memory.get());
        ReadTexts(*reference);
        break;
      }
    }
  } catch (const EAdvanced&) {
  }
  return 0;
}
