/*
 * Passes the class factory one array with the class descriptions of the foundation's storable
 * types, from hashes, lists and matches to memory streams and trees, so that they can be found by
 * name.
 */
#include "foundation/persistence/FoundationClasses.h"

#include "foundation/collections/AdvBooleans.h"
#include "foundation/collections/AdvFileDetails.h"
#include "foundation/collections/AdvIntegers.h"
#include "foundation/collections/AdvLists.h"
#include "foundation/collections/AdvMatches.h"
#include "foundation/collections/AdvStreamLists.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/collections/AdvStringMatches.h"
#include "foundation/collections/AdvTrees.h"
#include "foundation/compression/AdvGZips.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/AdvHashes.h"
#include "foundation/streams/AdvMemories.h"

// In the order in which the units start up; the stored names are the classes'
// own names.
void RegisterFoundationClasses() {
  // The array holds the address of each class's ClassInfo, so the class descriptions must stay
  // alive for as long as the factory uses them. A further foundation class that is to be
  // registered with these needs its header included above and its entry here.
  Factory().RegisterArray({
      &TAdvStringHash::ClassInfo(),   &TAdvStringHashable::ClassInfo(),
      &TAdvHash::ClassInfo(),         &TAdvList::ClassInfo(),
      &TAdvObjects::ClassInfo(),      &TAdvBuffer::ClassInfo(),
      &TAdvBuffers::ClassInfo(),      &TAdvMemory::ClassInfo(),
      &TAdvStrings::ClassInfo(),      &TAdvIntegers::ClassInfo(),
      &TAdvStringMatch::ClassInfo(),  &TAdvStringList::ClassInfo(),
      &TAdvPointerMatch::ClassInfo(), &TAdvFileDetail::ClassInfo(),
      &TAdvFileDetails::ClassInfo(),  &TAdvGZip::ClassInfo(),
      &TAdvTree::ClassInfo(),         &TAdvIntegerMatch::ClassInfo(),
      &TAdvBooleans::ClassInfo(),     &TAdvStringIntegerMatch::ClassInfo(),
  });
}
