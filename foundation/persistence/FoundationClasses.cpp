#include "foundation/persistence/FoundationClasses.h"

#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/AdvHashes.h"
#include "foundation/streams/AdvMemories.h"

void RegisterFoundationClasses() {
  Factory().RegisterArray({
      &TAdvStringHash::ClassInfo(),
      &TAdvStringHashable::ClassInfo(),
      &TAdvHash::ClassInfo(),
      &TAdvBuffer::ClassInfo(),
      &TAdvMemory::ClassInfo(),
  });
}
