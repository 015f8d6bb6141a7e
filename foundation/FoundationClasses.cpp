/*
 * Gives a class factory the descriptions of the foundation's persistent classes, so that objects
 * can be made from stored class names. One overload holds the list and fills the factory it is
 * given; the other applies it to the global factory. Both must run before stored objects are read.
 */
#include "foundation/FoundationClasses.h"

#include "foundation/collections/AdvBooleans.h"
#include "foundation/collections/AdvFileDetails.h"
#include "foundation/collections/AdvIntegers.h"
#include "foundation/collections/AdvLists.h"
#include "foundation/collections/AdvMatches.h"
#include "foundation/collections/AdvStreamLists.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/collections/AdvStringMatches.h"
#include "foundation/collections/AdvTrees.h"
#include "foundation/collections/StringSelections.h"
#include "foundation/compression/AdvGZips.h"
#include "foundation/documents/AdvHolders.h"
#include "foundation/net/FTPVolumes.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/AdvHashes.h"
#include "foundation/streams/AdvMemories.h"
#include "foundation/volumes/StreamVolumes.h"
#include "foundation/volumes/VirtualVolumes.h"
#include "foundation/volumes/Volumes.h"
#include "foundation/volumes/VXRVolumes.h"
#include "foundation/volumes/WindowsVolumes.h"

// Each entry is the address of what a class's ClassInfo returns, handed over in a single call. A
// new persistent class of this layer needs its header included above and an entry here. Three
// entries, TAdvBooleans, TAdvStringIntegerMatch and TStringSelection, stand after the volumes and
// not among the other lists and matches.
void RegisterFoundationClasses(TAdvFactory& factory) {
  // In the order in which the units start up: holders, hashes, lists and
  // buffers, string lists and matches, file details, gzip, trees, volumes.
  factory.RegisterArray({
      &TAdvHolder::ClassInfo(),         &TAdvHolders::ClassInfo(),
      &TAdvStringHash::ClassInfo(),     &TAdvStringHashable::ClassInfo(),
      &TAdvHash::ClassInfo(),           &TAdvList::ClassInfo(),
      &TAdvObjects::ClassInfo(),        &TAdvBuffer::ClassInfo(),
      &TAdvBuffers::ClassInfo(),        &TAdvMemory::ClassInfo(),
      &TAdvStrings::ClassInfo(),        &TAdvIntegers::ClassInfo(),
      &TAdvStringMatch::ClassInfo(),    &TAdvStringList::ClassInfo(),
      &TAdvPointerMatch::ClassInfo(),   &TAdvFileDetail::ClassInfo(),
      &TAdvFileDetails::ClassInfo(),    &TAdvGZip::ClassInfo(),
      &TAdvTree::ClassInfo(),           &TAdvIntegerMatch::ClassInfo(),
      &TWindowsVolume::ClassInfo(),     &TFTPVolume::ClassInfo(),
      &TVirtualDescriptor::ClassInfo(), &TVirtualDescriptors::ClassInfo(),
      &TVirtualVolume::ClassInfo(),     &TStreamVolume::ClassInfo(),
      &TVFSVolume::ClassInfo(),         &TNTFSVolume::ClassInfo(),
      &TVXRVolume::ClassInfo(),         &TTalladorVolume::ClassInfo(),
      &TAdvBooleans::ClassInfo(),       &TAdvStringIntegerMatch::ClassInfo(),
      &TStringSelection::ClassInfo(),
  });
}

// Delegates to the overload above, so the global factory and one passed in get the same list.
void RegisterFoundationClasses() { RegisterFoundationClasses(Factory()); }
