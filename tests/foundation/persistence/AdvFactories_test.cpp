/*
 * Covers the table that maps class names to class information and makes objects by name. Register
 * files a class under its own name or a given one, GetClass and Make look it up without regard to
 * case, and Matches tells whether a name stands for a class. The last test uses the shared
 * Factory() after the foundation classes have been registered in it.
 */
#include "foundation/persistence/AdvFactories.h"

#include <gtest/gtest.h>

#include "foundation/FoundationClasses.h"
#include "tests/foundation/persistence/PersistenceTesting.h"

namespace {

class TTestTask : public TAdvPersistent {
  ADV_CLASS(TTestTask, TAdvPersistent)
};
class TTestOtherTask : public TAdvPersistent {
  ADV_CLASS(TTestOtherTask, TAdvPersistent)
};

// The thresholds fit a load of 0.85, rounded down: 211 gives 179.35, so 179. The 180th name
// therefore grows the table to 2 * 211 + 1 = 423 buckets, whose threshold is 359.
TEST(AdvFactories, StartsWith211Buckets) {
  auto factory = MakeRef<TAdvFactory>();
  EXPECT_EQ(factory->Capacity(), 211u);
  EXPECT_EQ(factory->Threshold(), 179);
  for (int i = 0; i < 180; ++i) {
    factory->Register(&TTestTask::ClassInfo(), "TName" + std::to_string(i));
  }
  EXPECT_EQ(factory->Capacity(), 423u);
  EXPECT_EQ(factory->Threshold(), 359);
}

TEST(AdvFactories, NamesCompareIgnoringCase) {
  auto factory = MakeRef<TAdvFactory>();
  factory->Register(&TTestTask::ClassInfo());
  factory->Register(&TTestOtherTask::ClassInfo(), "TTESTTASK");  // replaces the entry
  EXPECT_EQ(factory->Count(), 1);
  // Class information is compared by address, which works because ClassInfo() gives the same
  // object for a class each time.
  EXPECT_EQ(factory->GetClass("ttesttask"), &TTestOtherTask::ClassInfo());
  auto made = factory->Make("tTestTask");
  EXPECT_TRUE(IsA<TTestOtherTask>(made.get()));
  EXPECT_EQ(made->ReferenceCount(), 0);
  // GetClass answers an unknown name with null, while Make raises.
  EXPECT_EQ(factory->GetClass("TNobody"), nullptr);
  try {
    factory->Make("TNobody");
    FAIL();
  } catch (const EAdvFactory& e) {
    EXPECT_EQ(e.MethodName(), "Make");
    EXPECT_EQ(e.Reason(), "Unknown class TNobody");
  }
}

TEST(AdvFactories, AliasedNamesMatchTheirClass) {
  auto factory = MakeRef<TAdvFactory>();
  factory->RegisterArray({&TTestTask::ClassInfo(), &TTestOtherTask::ClassInfo()});
  // Adds a second name for a class that is already registered; its own name keeps matching, as the
  // cases below show.
  factory->Register(&TTestTask::ClassInfo(), "TOldTask");
  struct Case {
    TAdvClass cls;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {&TTestTask::ClassInfo(), "TOldTask", true},
      {&TTestTask::ClassInfo(), "ttesttask", true},
      {&TTestTask::ClassInfo(), "TTestOtherTask", false},
      {&TTestOtherTask::ClassInfo(), "TOldTask", false},
      {&TTestTask::ClassInfo(), "TNothing", false},
      {&TTestPair::ClassInfo(), "ttestpair", true},  // by its own name, registered or not
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls->name) + " / " + c.name);
    EXPECT_EQ(factory->Matches(c.cls, c.name), c.matches);
  }
  EXPECT_TRUE(IsA<TTestTask>(factory->Make("toldtask").get()));
}

TEST(AdvFactories, FoundationClassesAreRegistered) {
  // Needed before any Make below, since this test may run alone.
  RegisterFoundationClasses();
  for (const char* name :
       {"TAdvStringHash",   "TAdvStringHashable", "TAdvHash",        "TAdvList",
        "TAdvObjects",      "TAdvBuffer",         "TAdvBuffers",     "TAdvMemory",
        "TAdvStrings",      "TAdvIntegers",       "TAdvStringMatch", "TAdvStringList",
        "TAdvPointerMatch", "TAdvFileDetail",     "TAdvFileDetails", "TAdvGZip",
        "TAdvTree",         "TAdvIntegerMatch",   "TAdvBooleans",    "TAdvStringIntegerMatch"}) {
    SCOPED_TRACE(name);
    auto made = Factory().Make(name);
    // Comparing the class name proves more than that the name was found: it must also lead to the
    // class of that name.
    EXPECT_STREQ(made->ClassName(), name);
  }
  EXPECT_STREQ(Factory().Make("tadvstrings")->ClassName(), "TAdvStrings");
  EXPECT_EQ(&Factory(), &Factory());
}

}  // namespace
