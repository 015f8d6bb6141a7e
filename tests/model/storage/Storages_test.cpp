/*
 * Saves single parts of a storage and checks what a later load finds. Dictionaries come back in a
 * second storage that shares the first one's volume, and a save that throws midway leaves the
 * earlier bytes of the part as they were.
 */
#include "model/storage/Storages.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/persistence/AdvFilers.h"
#include "tests/model/storage/StorageTesting.h"

namespace {

class Storages : public storage_testing::StorageFixture {};

// Writes a few values, then fails.
class FailingReference : public TReference {
 public:
  void Define(TAdvFiler& filer) override {
    TReference::Define(filer);
    Error("Define", "disk full");
  }
  std::string GetClassName() const override { return "TReference"; }
};

}  // namespace

TEST_F(Storages, DictionaryPartsRoundTrip) {
  storage_->BeginUpdate();
  storage_->Agents()->Intern("Agent/1");
  storage_->DestinationIP()->InternAddress(0x7F000001);
  storage_->Queries()->Intern("q=1");
  storage_->EndUpdate();
  storage_->SavePart("_Agents", *storage_->Agents(), true);
  storage_->SavePart("_DestinationIP", *storage_->DestinationIP(), true);
  storage_->SavePart("_Queries", *storage_->Queries(), true);

  TRef<TStorage> other(new TStorage());
  // SetVolume takes over one reference, so Linked makes a further one and storage_ keeps its own.
  other->SetVolume(TRef<TAfsVolume>::Linked(storage_->Volume()).release());
  other->LoadPart("_Agents", *other->Agents(), true);
  other->LoadPart("_DestinationIP", *other->DestinationIP(), true);
  other->LoadPart("_Queries", *other->Queries(), true);
  other->LoadPart("_Missing", *other->Sources(), true);  // left as it was
  EXPECT_EQ(other->Agents()->Text(0), "Agent/1");
  EXPECT_EQ(other->DestinationIP()->GetAddress(0), 0x7F000001u);
  std::string text;
  other->Queries()->GetText(0, text);
  EXPECT_EQ(text, "q=1");
  // Lets go of the shared volume before the second storage is destroyed; storage_ goes on using
  // it.
  other->SetVolume(nullptr);
}

TEST_F(Storages, AFailedSaveLeavesThePreviousPartWhole) {
  storage_->Sources()->Intern("kept");
  storage_->SavePart("_Sources", *storage_->Sources(), true);
  const std::string before = ReadFile("_Sources");

  TRef<FailingReference> failing(new FailingReference());
  failing->Intern("lost");
  EXPECT_THROW(storage_->SavePart("_Sources", *failing, true), EAdvanced);
  EXPECT_EQ(ReadFile("_Sources"), before);
  // The half-written part must not stay behind under its "_~" name either, or the volume would
  // keep a stray entry after each failed save.
  EXPECT_FALSE(storage_->Volume()->Exists("_~_Sources"));
}
