#include "model/storage/MultiReferences.h"

#include <gtest/gtest.h>

#include <string>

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
