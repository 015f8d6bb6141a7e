/*
 * Checks what RegisterFoundationClasses puts into a factory: the exact set of stored names, that
 * each name makes an object of its own class, that names of other classes stay unknown, and that a
 * second call alters nothing. Each test fills a fresh factory, so whatever else sits in the global
 * one cannot disturb names or counts. The last test alone also fills the global Factory() and
 * compares it with the local one.
 */
#include "foundation/persistence/FoundationClasses.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "foundation/persistence/AdvFactories.h"

namespace {

// The stored name of every entry of `factory`, with its class.
std::set<std::string> NamesOf(const TAdvFactory& factory) {
  std::set<std::string> names;
  factory.ForEach([&](TAdvHashable* item) {
    // ForEach hands out the base type, so this unchecked cast relies on a class factory holding
    // nothing but TAdvClassHashable entries.
    auto* entry = static_cast<TAdvClassHashable*>(item);
    names.insert(entry->Name());
    EXPECT_STREQ(entry->ClassReference()->name, entry->Name().c_str())
        << "registered under another name than its own";
  });
  return names;
}

TEST(FoundationClasses, EveryNameMakesItsOwnClass) {
  auto factory = MakeRef<TAdvFactory>();
  RegisterFoundationClasses(*factory);
  const std::set<std::string> names = NamesOf(*factory);
  // What the foundation declares of the stored classes, by their stored names.
  const std::set<std::string> expected = {
      "TAdvHolder",         "TAdvHolders",        "TAdvStringHash",
      "TAdvStringHashable", "TAdvHash",           "TAdvList",
      "TAdvObjects",        "TAdvBuffer",         "TAdvBuffers",
      "TAdvMemory",         "TAdvStrings",        "TAdvIntegers",
      "TAdvStringMatch",    "TAdvStringList",     "TAdvPointerMatch",
      "TAdvFileDetail",     "TAdvFileDetails",    "TAdvGZip",
      "TAdvTree",           "TAdvIntegerMatch",   "TWindowsVolume",
      "TFTPVolume",         "TVirtualDescriptor", "TVirtualDescriptors",
      "TVirtualVolume",     "TStreamVolume",      "TVFSVolume",
      "TNTFSVolume",        "TAdvBooleans",       "TAdvStringIntegerMatch",
  };
  EXPECT_EQ(names, expected);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TRef<TAdvObject> made = factory->Make(name);
    EXPECT_EQ(made->ClassName(), name);
    // Addresses are compared here, not texts: the object must carry the very descriptor that the
    // factory holds for the name.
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
        "TTalladorTask",     "TTalladorTasks", "TFolder",    "TFile",       "TAdvFactory",
        "TAdvClassHashable", "TAdvPersistent", "TAdvItems",  "TAdvReader",  "TAdvWriter",
        "TAdvXMLReader",     "TAdvFile",       "TAdvSet",    "THash",       "TAdvTable",
        "TAdvTask",          "TAfsVolume"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(factory->GetClass(name), nullptr);
  }
}

TEST(FoundationClasses, RegisteringAgainChangesNothing) {
  auto factory = MakeRef<TAdvFactory>();
  RegisterFoundationClasses(*factory);
  const int32_t count = factory->Count();
  const TAdvClass holders = factory->GetClass("TAdvHolders");
  RegisterFoundationClasses(*factory);
  EXPECT_EQ(factory->Count(), count);
  // The lower-case spelling must find the same entry, since lookup ignores case; an equal pointer
  // also shows that the second call did not replace the class.
  EXPECT_EQ(factory->GetClass("tadvholders"), holders);

  // The global factory gets the same entries.
  RegisterFoundationClasses();
  // The names come from the local factory because the global one may hold more classes than these.
  for (const std::string& name : NamesOf(*factory)) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Factory().GetClass(name), factory->GetClass(name));
  }
}

}  // namespace
