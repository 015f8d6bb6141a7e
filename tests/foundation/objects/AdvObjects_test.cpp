/*
 * Exercises reference counting, cloning, assignment checks and class information through small
 * classes derived from TAdvObject. Objects are made directly, by MakeRef, by Clone or from their
 * class information, and a shared counter in the base test class's destructor shows when the last
 * reference goes. Tests that read this counter set it to 0 first, since it outlives each of them.
 */
#include "foundation/objects/AdvObjects.h"

#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"

namespace {

int g_destroyed = 0;

class TTestBase : public TAdvObject {
  ADV_CLASS(TTestBase, TAdvObject)
  ~TTestBase() override { ++g_destroyed; }
  // The check comes before the cast: static_cast verifies nothing, so a source of another class
  // would otherwise be read as if it had a value field.
  void Assign(const TAdvObject* source) override {
    inherited::Assign(source);
    CheckAssignable(source);
    value = static_cast<const TTestBase*>(source)->value;
  }
  int value = 0;
};

class TTestDerived : public TTestBase {
  ADV_CLASS(TTestDerived, TTestBase)
  void Assign(const TAdvObject* source) override {
    // Must stay first. The inherited Assign runs CheckAssignable on this object, which refuses a
    // plain TTestBase here, so the cast below is reached only with a source that has extra.
    inherited::Assign(source);
    extra = static_cast<const TTestDerived*>(source)->extra;
  }
  std::string extra;
};

// Same name as TTestBase but for letter case, and unrelated by inheritance:
// what a class made on the other side of a library boundary looks like.
class TTESTBASE : public TAdvObject {
  ADV_CLASS(TTESTBASE, TAdvObject)
};

class TAbstractThing : public TAdvObject {
  ADV_ABSTRACT_CLASS(TAbstractThing, TAdvObject)
  virtual int Kind() const = 0;
};

TEST(AdvObjects, NoObjectIsHarmless) {
  TAdvObject* none = nullptr;
  EXPECT_EQ(AdvLink(none), nullptr);
  AdvFree(none);
  EXPECT_EQ(AdvClone(none), nullptr);
}

// A new object counts 0 while it has one owner, so two links need three frees: the count reaches
// 2, the first two frees use up the links, and the third destroys.
TEST(AdvObjects, LinkedTwiceSurvivesTwoFrees) {
  g_destroyed = 0;
  auto* object = new TTestBase;
  EXPECT_EQ(object->Link(), object);
  object->Link();
  EXPECT_EQ(object->ReferenceCount(), 2);
  object->Free();
  object->Free();
  EXPECT_EQ(g_destroyed, 0);
  object->Free();
  EXPECT_EQ(g_destroyed, 1);
}

TEST(AdvObjects, HandleCountsReferences) {
  g_destroyed = 0;
  {
    TRef<TTestBase> a = MakeRef<TTestBase>();
    TRef<TTestBase> b = a;
    TRef<TAdvObject> c = b;
    // Three handles share the object, which makes the count 2, one less than the number of owners.
    EXPECT_EQ(a->ReferenceCount(), 2);
    // A move hands the reference over, leaving b empty and the count unchanged.
    TRef<TTestBase> d = std::move(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(a->ReferenceCount(), 2);
    // Linked adds a reference to a borrowed raw pointer. Without it, this handle and a would both
    // release the same one.
    auto borrowed = TRef<TTestBase>::Linked(a.get());
    EXPECT_EQ(a->ReferenceCount(), 3);
  }
  EXPECT_EQ(g_destroyed, 1);
}

TEST(AdvObjects, CloneMakesOwnClassAndAssigns) {
  auto source = MakeRef<TTestDerived>();
  source->value = 7;
  source->extra = "x";
  // The handle takes over the reference that Clone returns instead of adding one, hence the count
  // of 0 at the end.
  TRef<TAdvObject> copy(source->Clone());
  ASSERT_STREQ(copy->ClassName(), "TTestDerived");
  auto* derived = AdvCast<TTestDerived>(copy.get());
  ASSERT_NE(derived, nullptr);
  EXPECT_EQ(derived->value, 7);
  EXPECT_EQ(derived->extra, "x");
  EXPECT_EQ(derived->ReferenceCount(), 0);
}

TEST(AdvObjects, CheckAssignable) {
  auto base = MakeRef<TTestBase>();
  auto derived = MakeRef<TTestDerived>();
  auto bare = MakeRef<TAdvObject>();
  // The check is one-way: a derived source has all that the base copies, but a base source lacks
  // the derived part.
  EXPECT_TRUE(base->CheckAssignable(derived.get()));
  try {
    derived->CheckAssignable(base.get());
    FAIL();
  } catch (const EAdvAssign& e) {
    EXPECT_EQ(e.Reason(), "Invalid source type \"TTestBase\"");
    EXPECT_EQ(e.MethodName(), "Assign");
    EXPECT_EQ(e.Message(), "(TTestDerived.Assign): Invalid source type \"TTestBase\"");
  }
  try {
    base->CheckAssignable(bare.get());
    FAIL();
  } catch (const EAdvAssign& e) {
    EXPECT_EQ(e.Reason(), "Invalid source type \"TAdvObject\"");
  }
  try {
    base->CheckAssignable(nullptr);
    FAIL();
  } catch (const EAdvAssign& e) {
    EXPECT_EQ(e.Reason(), "Source not assigned");
  }
  // A class of the same name but another hierarchy is not assignable.
  auto look_alike = MakeRef<TTESTBASE>();
  EXPECT_THROW(base->CheckAssignable(look_alike.get()), EAdvAssign);
}

TEST(AdvObjects, IsClassByNameFollowsAncestorsIgnoringCase) {
  auto derived = MakeRef<TTestDerived>();
  EXPECT_TRUE(derived->IsClassByName(TTestDerived::ClassInfo()));
  EXPECT_TRUE(derived->IsClassByName(TTestBase::ClassInfo()));
  EXPECT_TRUE(derived->IsClassByName(TAdvObject::ClassInfo()));
  // Names are compared without case, so the unrelated TTESTBASE passes for an ancestor;
  // InheritsFrom below goes by real ancestry and says no.
  EXPECT_TRUE(derived->IsClassByName(TTESTBASE::ClassInfo()));
  EXPECT_FALSE(TTestBase::ClassInfo().IsClassByName(TTestDerived::ClassInfo()));
  EXPECT_FALSE(derived->InheritsFrom(TTESTBASE::ClassInfo()));
}

TEST(AdvObjects, VirtualConstructor) {
  TRef<TAdvObject> made(TTestDerived::ClassInfo().CreateInstance());
  EXPECT_TRUE(IsA<TTestBase>(made.get()));
  // An abstract class has no create function, and CreateInstance turns that null into an
  // exception.
  EXPECT_EQ(TAbstractThing::ClassInfo().create, nullptr);
  EXPECT_THROW(TAbstractThing::ClassInfo().CreateInstance(), EAdvanced);
}

TEST(AdvObjects, ErrorRaisesWithSender) {
  auto object = MakeRef<TTestBase>();
  try {
    object->Error("Open", "Nothing there");
    FAIL();
  } catch (const EAdvanced& e) {
    EXPECT_EQ(e.Sender(), object.get());
    EXPECT_EQ(e.Message(), "(TTestBase.Open): Nothing there");
  }
}

TEST(AdvObjects, SizeInMemoryIsInstanceSize) {
  auto object = MakeRef<TTestDerived>();
  EXPECT_EQ(object->SizeInMemory(), sizeof(TTestDerived));
  EXPECT_EQ(object->GetClassName(), "TTestDerived");
}

}  // namespace
