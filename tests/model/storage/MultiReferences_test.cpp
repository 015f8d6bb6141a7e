#include "model/storage/MultiReferences.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "tests/model/storage/BlockBytes.h"
#include "tests/model/storage/StorageTesting.h"

namespace {

class MultiReferences : public storage_testing::StorageFixture {
 protected:
  MultiReferences() : reference_(storage_->Resources()) { reference_->SetWindowSize(3); }

  std::string Text(int32_t index) {
    std::string text;
    reference_->GetText(index, text);
    return text;
  }

  // Rewrites the stored "_Resources" with its Total replaced: in the tagged
  // form the name's text is followed by the Integer type byte and the total.
  void StoreTotal(int32_t total) {
    std::string plain = storage_testing::PlainOfBlocks(ReadFile("_Resources"));
    const std::size_t name = plain.find("_Resources");
    ASSERT_NE(name, std::string::npos);
    const std::size_t at = name + std::string("_Resources").size();
    ASSERT_EQ(plain[at], '\x02');
    storage_testing::Overwrite(plain, at + 1, total);
    WriteFile("_Resources", storage_testing::BlocksOfPlain(plain));
  }

  TMultiReference* reference_;
};

}  // namespace

TEST_F(MultiReferences, WindowsFillSaveAndContinueWhereRoomIsLeft) {
  reference_->BeginUpdate();
  EXPECT_EQ(reference_->Intern("a"), 0);
  EXPECT_EQ(reference_->Intern("b"), 1);
  EXPECT_EQ(reference_->Intern("c"), 2);
  EXPECT_TRUE(storage_->Volume()->Exists("_Resources0"));
  EXPECT_EQ(reference_->Intern("d"), 3);
  reference_->EndUpdate();
  EXPECT_EQ(reference_->Total(), 6);
  EXPECT_TRUE(storage_->Volume()->Exists("_Resources3"));

  reference_->BeginUpdate();
  EXPECT_EQ(reference_->Total(), 4);
  EXPECT_EQ(reference_->WindowStart(), 3);
  EXPECT_EQ(reference_->Intern("D"), 3);
  EXPECT_EQ(reference_->Intern("e"), 4);
  reference_->EndUpdate();

  reference_->Release();
  EXPECT_EQ(Text(0), "a");
  EXPECT_EQ(Text(4), "e");
  EXPECT_EQ(Text(2), "c");
  EXPECT_TRUE(reference_->TakeChanged());
  EXPECT_FALSE(reference_->TakeChanged());
}

// Moving between windows keeps what the indexes mean; clearing, loading,
// assigning or another volume may change it, and two dictionaries never
// share a generation.
TEST_F(MultiReferences, TheGenerationChangesOnlyWhenIndexesMayMeanOtherTexts) {
  reference_->BeginUpdate();
  for (const char* text : {"a", "b", "c", "d"}) reference_->Intern(text);
  reference_->EndUpdate();
  const uint64_t kept = reference_->Generation();
  reference_->LoadWindow(0);
  reference_->Release();
  EXPECT_EQ(Text(3), "d");
  EXPECT_EQ(Text(0), "a");
  EXPECT_EQ(reference_->Generation(), kept) << "window moves";
  EXPECT_NE(TMultiReference::CreateNamed("_Resources")->Generation(), kept);

  TRef<TMultiReference> copy = TMultiReference::CreateNamed("_Resources");
  storage_->SavePart("_Resources", *reference_, true);
  const std::pair<const char*, std::function<void()>> resets[] = {
      {"loaded", [&] { storage_->LoadPart("_Resources", *reference_, true); }},
      {"cleared", [&] { reference_->Clear(); }},
      {"assigned", [&] { reference_->Assign(copy.get()); }},
      {"another volume", [&] { reference_->SetVolume(nullptr); }},
  };
  for (const auto& [name, reset] : resets) {
    const uint64_t before = reference_->Generation();
    reset();
    EXPECT_NE(reference_->Generation(), before) << name;
  }
}

TEST_F(MultiReferences, AValueOfAFullWindowIsAddedAgain) {
  reference_->BeginUpdate();
  for (const char* text : {"a", "b", "c"}) reference_->Intern(text);
  EXPECT_EQ(reference_->Intern("a"), 3);
  // The new window's look-up holds what went into it.
  EXPECT_EQ(reference_->Intern("A"), 3);
  EXPECT_EQ(reference_->Intern(""), -1);
  reference_->EndUpdate();
  EXPECT_EQ(Text(-1), "");
  EXPECT_EQ(Text(3), "a");
}

// Windows large enough that their look-up grows: the next window's look-up
// starts empty, so a text of the full window is added again, and finds what
// went into the new window.
TEST_F(MultiReferences, ALargeWindowLooksUpOnlyItsOwnTexts) {
  reference_->SetWindowSize(3000);
  const auto text = [](int i) { return "/page" + std::to_string(i); };
  reference_->BeginUpdate();
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(reference_->Intern(text(i)), i);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 2999; i >= 1500; --i) ASSERT_EQ(reference_->Intern(text(i)), 3000 + 2999 - i) << pass;
  }
  EXPECT_EQ(reference_->Intern(text(10)), 4500);
  reference_->EndUpdate();
  EXPECT_EQ(Text(4500), text(10));
  EXPECT_EQ(Text(3000), text(2999));
  EXPECT_EQ(Text(2999), text(2999));
}

TEST_F(MultiReferences, IndexesNeverGivenOutAndMissingWindowsReadEmpty) {
  reference_->BeginUpdate();
  for (const char* text : {"a", "b", "c", "d"}) reference_->Intern(text);
  reference_->EndUpdate();
  EXPECT_EQ(Text(5), "");    // inside the last window, never given out
  EXPECT_EQ(Text(6), "");    // past the total
  EXPECT_EQ(Text(1), "b");
  storage_->Volume()->Delete("_Resources3");
  EXPECT_EQ(Text(3), "");    // its window is gone: empty, not window 0's texts
}

TEST_F(MultiReferences, StoredFormAndAWindowSizeOfZero) {
  reference_->BeginUpdate();
  reference_->Intern("a");
  reference_->EndUpdate();
  storage_->SavePart("_Resources", *reference_, true);

  TRef<TMultiReference> loaded = TMultiReference::CreateNamed("_Resources");
  storage_->LoadPart("_Resources", *loaded, true);
  EXPECT_EQ(loaded->Total(), 3);
  EXPECT_EQ(loaded->WindowSize(), 3);
  EXPECT_FALSE(loaded->Changed());

  TRef<TMultiReference> broken = TMultiReference::CreateNamed("_Resources");
  broken->SetVolume(storage_->Volume());
  // A stored window size of 0, written by an object that stores it so.
  struct ZeroWindow : TMultiReference {
    void Define(TAdvFiler& filer) override {
      int32_t total = 0, size = 0;
      TAdvNamed::Define(filer);
      filer.Field("Total").DefineInteger(total);
      filer.Field("WindowSize").DefineInteger(size);
    }
    std::string GetClassName() const override { return "TMultiReference"; }
  };
  TRef<ZeroWindow> writer(new ZeroWindow());
  storage_->SavePart("_Zero", *writer, true);
  EXPECT_THROW(storage_->LoadPart("_Zero", *broken, true), EAdvanced);
  EXPECT_GT(broken->WindowSize(), 0);
}

// A stored total that no run of whole windows of 32-bit indexes reaches is
// damaged: the load fails with the dictionary's error and leaves it cleared.
TEST_F(MultiReferences, ADamagedStoredTotalFailsTheLoad) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  reference_->BeginUpdate();
  reference_->Intern("a");
  reference_->EndUpdate();
  storage_->SavePart("_Resources", *reference_, true);
  // Windows of 3 end at most at 2147483646.
  struct Case {
    int32_t total;
    bool loads;
  };
  for (const Case& c : {Case{3, true}, Case{kMax - 1, true}, Case{kMax, false},
                        Case{-1, false}, Case{std::numeric_limits<int32_t>::min(), false}}) {
    SCOPED_TRACE(c.total);
    StoreTotal(c.total);
    TRef<TMultiReference> loaded = TMultiReference::CreateNamed("_Resources");
    loaded->SetVolume(storage_->Volume());
    if (!c.loads) {
      try {
        storage_->LoadPart("_Resources", *loaded, true);
        ADD_FAILURE() << "loaded";
      } catch (const EReference& e) {
        EXPECT_NE(e.Message().find("Invalid window size 3 or total " + std::to_string(c.total)),
                  std::string::npos)
            << e.Message();
      }
      EXPECT_EQ(loaded->Total(), 0);
      continue;
    }
    storage_->LoadPart("_Resources", *loaded, true);
    EXPECT_EQ(loaded->Total(), c.total);
    // The last index it may give out reads as a missing window: empty.
    std::string text = "x";
    loaded->GetText(c.total - 1, text);
    EXPECT_EQ(text, "");
    loaded->GetText(0, text);
    EXPECT_EQ(text, "a");
  }
}

// A dictionary whose windows reach the end of the 32-bit indexes refuses new
// values; its windows and total never wrap.
TEST_F(MultiReferences, AFullDictionaryRefusesNewValuesInsteadOfWrapping) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  reference_->SetWindowSize(1);
  reference_->BeginUpdate();
  reference_->Intern("a");
  reference_->EndUpdate();
  storage_->SavePart("_Resources", *reference_, true);
  StoreTotal(kMax);

  TRef<TMultiReference> full = TMultiReference::CreateNamed("_Resources");
  full->SetVolume(storage_->Volume());
  storage_->LoadPart("_Resources", *full, true);
  ASSERT_EQ(full->Capacity(), kMax);
  full->BeginUpdate();
  // The last window had no part: the update continues in it.
  EXPECT_EQ(full->Total(), kMax - 1);
  EXPECT_EQ(full->Intern("last"), kMax - 1);
  EXPECT_EQ(full->WindowStart(), kMax);
  try {
    full->Intern("more");
    ADD_FAILURE() << "interned past the last index";
  } catch (const EReference& e) {
    EXPECT_NE(e.Message().find("The dictionary is full."), std::string::npos) << e.Message();
  }
  EXPECT_EQ(full->Intern(""), -1);
  full->EndUpdate();
  EXPECT_EQ(full->Total(), kMax);
  std::string text;
  full->GetText(kMax - 1, text);
  EXPECT_EQ(text, "last");
}
