/*
 * Tests loading a shared library, calling its exports by name, and comparing classes by name
 * instead of by inheritance. A library object opens, serves calls while active, and can be closed
 * and opened again; failures arrive as EAdvLibrary with the method and a reason. The tests use
 * counters kept by the test library to see real loads and closes.
 */
#include "foundation/threads/AdvLibraries.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

const char* const kTestLibrary = TALLADOR_TEST_LIBRARY;

TEST(AdvLibraries, OpensOnceCallsEntryPointsAndCloses) {
  // Declared before the library object, so it is still alive whenever the library closes and
  // writes to it.
  int32_t closes = 0;
  auto library = TAdvLibrary::CreateOpen(kTestLibrary);
  ASSERT_TRUE(library->Active());
  EXPECT_EQ(library->FileName(), kTestLibrary);
  EXPECT_EQ(library->CallFunction("OpenCount"), 1);

  library->Open(kTestLibrary);  // already active: nothing happens
  EXPECT_EQ(library->CallFunction("OpenCount"), 1);

  EXPECT_EQ(library->CallFunction("Answer"), 42);
  // A missing export gives 0, just like an export that returns 0; GetProc tells the two apart by
  // returning null.
  EXPECT_EQ(library->CallFunction("NoSuchExport"), 0);
  EXPECT_EQ(library->GetProc("NoSuchExport"), nullptr);
  library->CallProcedure("NoSuchExport");

  // GetProc gives an untyped address, so the signature written here must match the export's.
  auto watch = reinterpret_cast<void (*)(int32_t*)>(library->GetProc("WatchClose"));
  ASSERT_NE(watch, nullptr);
  watch(&closes);
  library->Close();
  EXPECT_FALSE(library->Active());
  EXPECT_EQ(library->Handle(), nullptr);
  EXPECT_EQ(closes, 1);
  // After Close the lookup gives null even for a name that was found before.
  EXPECT_EQ(library->GetProc("Answer"), nullptr);

  library->Close();  // not active: nothing happens
  EXPECT_EQ(closes, 1);
}

// Caught where they are called, their text taken while the library that
// raised them is loaded.
TEST(AdvLibraries, WhatAnExportRaisesBecomesALibraryError) {
  auto library = TAdvLibrary::CreateOpen(kTestLibrary);
  // One row goes through CallFunction with an exception that has a text, the other through
  // CallProcedure with one that has none.
  const struct {
    const char* name;
    bool function;
    const char* message;
  } cases[] = {{"Refuse", true, "Export Refuse failed: refused by the test library"},
               {"Throw", false, "Export Throw raised an unknown exception"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      if (c.function) {
        library->CallFunction(c.name);
      } else {
        library->CallProcedure(c.name);
      }
      ADD_FAILURE() << "nothing raised";
    } catch (const EAdvLibrary& e) {
      // The error carries the export's name as its method, not the name of the calling function.
      EXPECT_EQ(e.MethodName(), c.name);
      EXPECT_NE(e.Reason().find(c.message), std::string::npos) << e.Reason();
    }
  }
}

TEST(AdvLibraries, ReopensAfterClose) {
  auto library = TAdvLibrary::CreateOpen(kTestLibrary);
  library->Close();
  library->Open(kTestLibrary);
  EXPECT_TRUE(library->Active());
  EXPECT_EQ(library->CallFunction("Answer"), 42);
}

TEST(AdvLibraries, FailureNamesTheFile) {
  struct Case {
    const char* name;
    const char* file;
  };
  // A bare name is looked for in the working folder only, never along the
  // loader's search path, so even the C library is not found that way.
  const Case cases[] = {{"missing file", "/nonexistent/folder/libnothing.so"},
                        {"bare name", "libc.so.6"},
                        {"not a library", TALLADOR_TEST_SOURCE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made without a file, so the object exists outside the try block and can be checked after
    // Open has thrown.
    auto library = MakeRef<TAdvLibrary>();
    try {
      library->Open(c.file);
      ADD_FAILURE() << "no exception";
    } catch (const EAdvLibrary& e) {
      EXPECT_EQ(e.MethodName(), "Open");
      // The reason begins with the file name exactly as it was passed in.
      EXPECT_EQ(e.Reason(), std::string(c.file) + ": Unable to open library");
    }
    EXPECT_FALSE(library->Active());
  }
}

class TLibGrandparent : public TAdvObject {
  ADV_CLASS(TLibGrandparent, TAdvObject)
};
class TLibParent : public TLibGrandparent {
  ADV_CLASS(TLibParent, TLibGrandparent)
};
class TLibChild : public TLibParent {
  ADV_CLASS(TLibChild, TLibParent)
};
// What the library's own copy of TLibParent looks like to the program: the
// same name, no relation by inheritance.
class TLIBPARENT : public TAdvObject {
  ADV_CLASS(TLIBPARENT, TAdvObject)
};

// A class matches when its own name or that of an ancestor is equal, ignoring case. The test does
// not work downwards, so a parent is not its child, and a null class or object matches nothing.
TEST(AdvLibraries, ClassTestsGoByNameIgnoringCase) {
  EXPECT_TRUE(ClassIsByName(&TLibChild::ClassInfo(), "tlibGRANDPARENT"));
  EXPECT_TRUE(ClassIsByName(&TLibChild::ClassInfo(), "TAdvObject"));
  EXPECT_FALSE(ClassIsByName(&TLibParent::ClassInfo(), "TLibChild"));
  EXPECT_FALSE(ClassIsByName(nullptr, "TAdvObject"));

  auto child = MakeRef<TLibChild>();
  // The child's ancestor TLibParent has the same name as TLIBPARENT apart from case, so the match
  // by name holds, while IsA finds no inheritance between them.
  EXPECT_TRUE(ObjectIsClassByName(child.get(), &TLIBPARENT::ClassInfo()));
  EXPECT_FALSE(IsA<TLIBPARENT>(child.get()));
  auto other = MakeRef<TLIBPARENT>();
  // The names on this object's side are TLIBPARENT and those above it, and TLibChild is not among
  // them.
  EXPECT_FALSE(ObjectIsClassByName(other.get(), &TLibChild::ClassInfo()));
  EXPECT_FALSE(ObjectIsClassByName(nullptr, &TAdvObject::ClassInfo()));
}

}  // namespace
