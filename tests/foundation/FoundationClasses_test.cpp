/*
 * Checks which classes the foundation layer registers with an object factory, since stored data
 * names its classes and the factory must make them from those names. The registered names are
 * compared in both directions: a fixed list has to be present, and each entry found has to be on
 * the list of stored names. Further tests make sure that other classes stay out and that
 * registering twice, or into the global factory, gives the same entries.
 */
#include "foundation/FoundationClasses.h"

#include <set>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "foundation/persistence/AdvFactories.h"
#include "tests/foundation/persistence/FactoryNames.h"
#include "tests/foundation/persistence/StoredClassNames.h"

namespace {

// Splits the shared word list into a set, where a name listed twice would count once.
std::set<std::string> StoredClassNames() {
  const std::vector<std::string> words = NameWords(kStoredClassNames);
  return {words.begin(), words.end()};
}

TEST(FoundationClasses, RegistersTheStoredClassesUnderTheirOwnNames) {
  // Guards the list itself: a lost or doubled name changes the size, before the tests below rely
  // on it.
  ASSERT_EQ(StoredClassNames().size(), 322u);
  auto factory = MakeRef<TAdvFactory>();
  RegisterFoundationClasses(*factory);
  const std::set<std::string> names = FactoryNames(*factory);

  // The foundation's stored classes: none may be missing.
  for (const char* name :
       {"TAdvHolder",         "TAdvHolders",     "TAdvStringHash",   "TAdvStringHashable",
        "TAdvHash",           "TAdvList",        "TAdvObjects",      "TAdvBuffer",
        "TAdvBuffers",        "TAdvMemory",      "TAdvStrings",      "TAdvIntegers",
        "TAdvStringMatch",    "TAdvStringList",  "TAdvPointerMatch", "TAdvFileDetail",
        "TAdvFileDetails",    "TAdvGZip",        "TAdvTree",         "TAdvIntegerMatch",
        "TWindowsVolume",     "TFTPVolume",      "TVirtualDescriptor",
        "TVirtualDescriptors", "TVirtualVolume", "TStreamVolume",    "TVFSVolume",
        "TNTFSVolume",        "TAdvBooleans",    "TAdvStringIntegerMatch"}) {
    // EXPECT rather than ASSERT, so one run reports all missing names.
    EXPECT_TRUE(names.contains(name)) << name << " is not registered";
  }
  // And nothing else: every entry is a stored class, made as itself.
  const std::set<std::string> stored = StoredClassNames();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(stored.contains(name)) << "not a stored class name";
    TRef<TAdvObject> made = factory->Make(name);
    // The object must answer with the very name it was asked for. A class registered without its
    // own class information would give its parent's name here.
    EXPECT_EQ(made->ClassName(), name);
    // Classes are compared by address, so the object's class and the registered one must be the
    // same object, not just share a name.
    EXPECT_EQ(&made->ClassType(), factory->GetClass(name));
  }
}

TEST(FoundationClasses, NamesOfOtherClassesStayUnregistered) {
  auto factory = MakeRef<TAdvFactory>();
  RegisterFoundationClasses(*factory);
  // The version-3 names and the renamed classes' stored names belong to later
  // layers; the rest are foundation classes that are never stored by name.
  for (const char* name :
       {"TSummaries",        "TSummary",       "TDrilldown", "TDrilldowns", "TLevels",
        "TProtocol",         "TProtocols",     "TSource",    "TSources",    "TOrganisation",
        "TTalladorTask",     "TTalladorTasks", "TFolder",    "TFile",       "TAdvFactory",
        "TAdvClassHashable", "TAdvPersistent", "TAdvItems",  "TAdvReader",  "TAdvWriter",
        "TAdvXMLReader",     "TAdvFile",       "TAdvSet",    "THash",       "TAdvTable",
        "TAdvTask",          "TAfsVolume"}) {
    SCOPED_TRACE(name);
    // Looking up an unregistered name returns null and does not raise.
    EXPECT_EQ(factory->GetClass(name), nullptr);
  }
}

TEST(FoundationClasses, RegisteringAgainChangesNothing) {
  auto factory = MakeRef<TAdvFactory>();
  RegisterFoundationClasses(*factory);
  const int32_t count = factory->Count();
  // Kept from before the second registration, to show that the entry still leads to the same class
  // afterwards.
  const TAdvClass holders = factory->GetClass("TAdvHolders");
  RegisterFoundationClasses(*factory);
  EXPECT_EQ(factory->Count(), count);
  // The lower-case spelling finds the same entry, as lookup ignores case.
  EXPECT_EQ(factory->GetClass("tadvholders"), holders);

  // The global factory gets the same entries.
  RegisterFoundationClasses();
  // Only the names of the local factory are looked up. The global one is shared by the whole test
  // program and may hold more, so its count is not compared.
  for (const std::string& name : FactoryNames(*factory)) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Factory().GetClass(name), factory->GetClass(name));
  }
}

}  // namespace
