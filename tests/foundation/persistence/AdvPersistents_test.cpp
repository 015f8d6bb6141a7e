/*
 * Checks that whole objects survive being saved to files and streams and loaded back into an
 * instance the test already holds. That instance is the root of the load, so a stored root that is
 * nil or of another class must raise and leave it alive. The file tests work in a TTempFolder,
 * whose listing can also show what a save left beside its target. Later tests cover what happens
 * to an existing file: its contents, its permissions, and its fate when writing fails halfway.
 */
#include "foundation/persistence/AdvPersistents.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "foundation/collections/AdvIntegers.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "tests/foundation/persistence/PersistenceTesting.h"
#include "tests/foundation/support/DescriptorTesting.h"

namespace {

namespace fs = std::filesystem;

TEST(AdvPersistents, FileRoundTrip) {
  RegisterTestClasses();
  TTempFolder folder;
  const std::string name = folder.File("chain.bin");
  PairOf("a", PairOf(std::string(10000, 'b')))->SaveToFile(name);
  auto back = MakeRef<TTestPair>();
  back->LoadFromFile(name);
  EXPECT_EQ(back->name, "a");
  ASSERT_NE(back->next, nullptr);
  EXPECT_EQ(back->next->name, std::string(10000, 'b'));
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"chain.bin"});
}

TEST(AdvPersistents, StringListFileLoadsOnlyIntoAStringList) {
  RegisterFoundationClasses();
  TTempFolder folder;
  const std::string name = folder.File("strings.bin");
  auto strings = MakeRef<TAdvStrings>();
  for (const char* text : {"one", "", "three"}) strings->Add(text);
  // Writer and reader are named by class here and must belong to the same stored form. The empty
  // middle string still has to count as an item.
  strings->SaveToFileWith(name, &TAdvWriter::ClassInfo());
  auto back = MakeRef<TAdvStrings>();
  back->LoadFromFileWith(name, &TAdvReader::ClassInfo());
  ASSERT_EQ(back->Count(), 3);
  EXPECT_EQ(back->GetString(2), "three");
  auto integers = MakeRef<TAdvIntegers>();
  EXPECT_EQ(TextOf<EAdvFiler>([&] { integers->LoadFromFileWith(name, &TAdvReader::ClassInfo()); }),
            "(TAdvReader.DefineObject): Expected object TAdvIntegers but found object TAdvStrings");
}

TEST(AdvPersistents, RootOfAnotherClassIsRefused) {
  RegisterTestClasses();
  TTempFolder folder;
  const std::string name = folder.File("pair.bin");
  PairOf("a")->SaveToFile(name);
  auto other = MakeRef<TTestOther>();
  EXPECT_EQ(TextOf<EAdvFiler>([&] { other->LoadFromFile(name); }),
            "(TAdvReader.DefineObject): Expected object TTestOther but found object TTestPair");
  // ReferenceCount() is 0 while a single TRef holds the object, so another value would mean that
  // the refused load kept or dropped a reference.
  EXPECT_EQ(other->ReferenceCount(), 0);
}

TEST(AdvPersistents, StoredNilLeavesTheObjectAlive) {
  auto memory = MemoryOf(Bytes({10}));
  auto pair = PairOf("kept");
  // Counts destructions from here on. A nil read into a nested reference releases the held object,
  // but doing so to the root would destroy the pair its caller still uses.
  TTestPair::destroyed = 0;
  EXPECT_EQ(TextOf<EAdvFiler>([&] { pair->LoadFromStream(memory.get()); }),
            "(TAdvReader.LoadFromStreamWith): Expected object TTestPair but found nil");
  EXPECT_EQ(TTestPair::destroyed, 0);
  EXPECT_EQ(pair->ReferenceCount(), 0);
  EXPECT_EQ(pair->name, "kept");
}

TEST(AdvPersistents, MissingFileFailsToLoad) {
  TTempFolder folder;
  auto pair = MakeRef<TTestPair>();
  EXPECT_NE(TextOf<EAdvFile>([&] {
              pair->LoadFromFile(folder.File("none.bin"));
            }).find("(TAdvFile.Open): Unable to open file [2: No such file or directory]"),
            std::string::npos);
}

// Fails in the middle of writing its fields.
class TTestBroken : public TAdvPersistent {
  ADV_CLASS(TTestBroken, TAdvPersistent)
  void Define(TAdvFiler& filer) override {
    // The large field comes first so that much output precedes the error. A save writing straight
    // into the target would by then have overwritten the earlier document.
    std::string big(100000, 'x');
    filer.Field("Big").DefineString(big);
    Error("Define", "Broken on purpose");
  }
};

TEST(AdvPersistents, FailedSaveKeepsThePreviousFile) {
  RegisterTestClasses();
  TTempFolder folder;
  const std::string name = folder.File("doc.bin");
  PairOf("previous")->SaveToFile(name);
  const std::string before = ReadWholeFile(name);
  auto broken = MakeRef<TTestBroken>();
  EXPECT_EQ(TextOf([&] { broken->SaveToFile(name); }), "(TTestBroken.Define): Broken on purpose");
  EXPECT_EQ(ReadWholeFile(name), before);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"doc.bin"});  // no temporary left
}

TEST(AdvPersistents, SaveReplacesTheFileAndKeepsItsPermissions) {
  RegisterTestClasses();
  TTempFolder folder;
  const std::string name = folder.File("secret.bin");
  WriteWholeFile(name, std::string(50000, 'o'));
  fs::permissions(name, fs::perms::owner_read | fs::perms::owner_write);
  PairOf("new")->SaveToFile(name);
  EXPECT_EQ(fs::status(name).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  auto back = MakeRef<TTestPair>();
  back->LoadFromFile(name);
  EXPECT_EQ(back->name, "new");
  // 11 bytes for the class tag, length and name, 1 for the begin tag, 8 for the string with its
  // tag and length, 1 for the nil next and 1 for the end tag.
  EXPECT_EQ(fs::file_size(name), 22u);  // not the 50,000 bytes before
}

TEST(AdvPersistents, DocumentHoldingSecretsIsSavedForItsOwnerOnly) {
  RegisterTestClasses();
  TTempFolder folder;
  // Fixes the umask so that the expected modes do not depend on the environment: 0666 without the
  // bits of 022 is 0644.
  support_testing::TUmaskScope umask(022);
  const std::string name = folder.File("task.bin");
  PairOf("scrambled")->SaveToFile(name, kSecretDocumentMode);
  EXPECT_EQ(support_testing::ModeOf(name), 0600u);
  PairOf("plain")->SaveToFile(folder.File("plain.bin"));
  EXPECT_EQ(support_testing::ModeOf(folder.File("plain.bin")), 0644u);
}

TEST(AdvPersistents, SaveIntoAMissingFolderFails) {
  TTempFolder folder;
  auto pair = PairOf("x");
  EXPECT_NE(TextOf<EAdvFile>([&] {
              pair->SaveToFile(folder.File("no/such/doc.bin"));
            }).find("Unable to open file [2: No such file or directory]"),
            std::string::npos);
}

// Records the key under which the root object is written.
class TKeyRecordingWriter : public TAdvWriter {
  ADV_CLASS(TKeyRecordingWriter, TAdvWriter)
  ADV_FILER_OVERLOADS;
  // Static because SaveToStreamWith gets only the class and makes the writer itself, so the test
  // has no instance to ask. A test must clear it first.
  static inline std::vector<std::string> keys;
  void DefineObject(TAdvObject*& object, const TAdvClassInfo& expected) override {
    // Recorded before delegating, so a parent's key precedes those of the objects nested in it.
    keys.push_back(TakeField());
    inherited::DefineObject(object, expected);
  }
};

TEST(AdvPersistents, RootIsKeyedByTheClassNameWithoutItsFirstLetter) {
  RegisterTestClasses();
  TKeyRecordingWriter::keys.clear();
  auto memory = MakeRef<TAdvStretchMemory>();
  PairOf("a")->SaveToStreamWith(memory.get(), &TKeyRecordingWriter::ClassInfo());
  // "Next" is recorded although the pair holds no next: a nil reference also passes through
  // DefineObject.
  EXPECT_EQ(TKeyRecordingWriter::keys, (std::vector<std::string>{"TestPair", "Next"}));
}

}  // namespace
