/*
 * Checks a list of named objects: finding by name whatever the case, finding and removing by
 * identity, and the stored form of one named object. The list takes over the reference that
 * release() gives up. A test that needs the object afterwards keeps a TRef of its own.
 */
#include "foundation/collections/AdvNamedLists.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/foundation/collections/CollectionsTesting.h"
#include "tests/foundation/persistence/PersistenceTesting.h"

namespace {

TEST(AdvNamedLists, FindsNamesIgnoringCase) {
  for (bool sorted : {false, true}) {
    SCOPED_TRACE(sorted);
    auto list = MakeRef<TAdvNamedList>();
    for (const char* name : {"Zeta", "alpha", "Mid"})
      list->Add(TAdvNamed::CreateNamed(name).release());
    list->SetSorted(sorted);
    EXPECT_EQ(list->GetNamed(list->IndexByName("ALPHA"))->Name(), "alpha");
    EXPECT_TRUE(list->ExistsByName("mid"));
    EXPECT_EQ(list->IndexByName("beta"), -1);
  }
}

TEST(AdvNamedLists, RemovesByIdentity) {
  auto list = MakeRef<TAdvNamedList>();
  list->Add(TAdvNamed::CreateNamed("same").release());
  auto second = TAdvNamed::CreateNamed("SAME");
  // The copied TRef gives the list a separate reference, so second.get() stays usable after
  // Remove.
  list->Add(TRef<TAdvNamed>(second).release());
  EXPECT_EQ(list->IndexOf(second.get()), 1);
  auto stranger = TAdvNamed::CreateNamed("same");
  EXPECT_EQ(list->IndexOf(stranger.get()), -1);
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { list->Remove(stranger.get()); }),
            "Object not found in list.");
  list->Remove(second.get());
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(list->GetNamed(0)->Name(), "same");
}

TEST(AdvNamedLists, StoresTheName) {
  auto named = TAdvNamed::CreateNamed("ab");
  auto memory = MakeRef<TAdvStretchMemory>();
  named->SaveToStream(memory.get());
  // The first 9 is the length of the class name; 2, 0, 0, 0 is the little-endian length of ab.
  EXPECT_EQ(BytesOf(*memory),
            Bytes({7, 9}) + "TAdvNamed" + Bytes({8, 3, 2, 0, 0, 0}) + "ab" + Bytes({9}));
  TRef<TAdvNamed> copy(AdvClone(named.get()));
  EXPECT_EQ(copy->Name(), "ab");
}

}  // namespace
