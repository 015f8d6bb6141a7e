#include "model/storage/References.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/FoundationClasses.h"
#include "foundation/streams/AdvMemories.h"
#include "model/ModelClasses.h"
#include "model/storage/Compressed.h"
#include "tests/foundation/volumes/VolumesTesting.h"

namespace {

using volumes_testing::Int32;

std::string Saved(TAdvPersistent& object, int32_t room = 4096) {
  TRef<TAdvMemory> memory = TAdvMemory::CreateCapacity(room);
  object.SaveToStream(memory.get());
  return std::string(reinterpret_cast<const char*>(memory->GetData()),
                     static_cast<std::size_t>(memory->GetSize()));
}

// A memory stream holding `bytes`, positioned at its start.
TRef<TAdvMemory> MemoryHolding(const std::string& bytes) {
  TRef<TAdvMemory> memory = TAdvMemory::CreateCapacity(static_cast<int32_t>(bytes.size()) + 1);
  memory->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  memory->SetPosition(0);
  return memory;
}

void LoadInto(TAdvPersistent& object, const std::string& bytes) {
  object.LoadFromStream(MemoryHolding(bytes).get());
}

std::string Object(const std::string& name) {
  return std::string(1, '\x07') + static_cast<char>(name.size()) + name;
}

// `plain` through a compressed stream of blocks of `block` plain bytes.
std::string CompressedBytes(const std::string& plain, int32_t block) {
  TRef<TAdvMemory> memory = TAdvMemory::CreateCapacity(2 * static_cast<int32_t>(plain.size()) + 4096);
  TRef<TCompressed> adapter = TCompressed::CreateOn(memory.get(), block, 65536);
  adapter->Open();
  adapter->Write(plain.data(), static_cast<int32_t>(plain.size()));
  adapter->Close();
  return std::string(reinterpret_cast<const char*>(memory->GetData()),
                     static_cast<std::size_t>(memory->GetSize()));
}

// Loads `object` from a compressed stream, as a storage's parts are loaded.
void LoadCompressed(TAdvPersistent& object, const std::string& framed) {
  TRef<TAdvMemory> memory = MemoryHolding(framed);
  TRef<TCompressed> adapter = TCompressed::CreateOn(memory.get(), 262144, 65536);
  adapter->Open();
  object.LoadFromStream(adapter.get());
}

class References : public ::testing::Test {
 protected:
  References() {
    RegisterFoundationClasses();
    RegisterModelClasses();
  }
};

}  // namespace

TEST_F(References, InternIgnoresCaseAndKeepsTheFirstSpelling) {
  TRef<TReference> reference(new TReference());
  reference->BeginUpdate();
  EXPECT_EQ(reference->Intern("Alice"), 0);
  EXPECT_EQ(reference->Intern("bob"), 1);
  EXPECT_EQ(reference->Intern("ALICE"), 0);
  EXPECT_EQ(reference->Intern(""), 2);
  EXPECT_EQ(reference->Intern(""), 2);
  reference->EndUpdate();
  EXPECT_EQ(reference->Text(0), "Alice");

  // A new update finds the values kept by the last one.
  reference->BeginUpdate();
  EXPECT_EQ(reference->Intern("BOB"), 1);
  EXPECT_EQ(reference->Intern("carol"), 3);
  reference->EndUpdate();
  EXPECT_EQ(reference->Count(), 4);

  // Indexes never given out read as empty.
  std::string text = "stale";
  reference->GetText(4, text);
  EXPECT_EQ(text, "");
  reference->GetText(-1, text);
  EXPECT_EQ(text, "");
}

TEST_F(References, ManyValuesGrowTheTableAndKeepTheirIndexes) {
  TRef<TReference> reference(new TReference());
  reference->BeginUpdate();
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(reference->Intern("/v" + std::to_string(i)), i);
  for (int i = 0; i < 20000; i += 7) ASSERT_EQ(reference->Intern("/V" + std::to_string(i)), i);
  reference->EndUpdate();
  EXPECT_EQ(reference->Count(), 20000);

  // Outside an update every text is appended, found or not.
  EXPECT_EQ(reference->Intern("/v1"), 20000);
  EXPECT_EQ(reference->Intern("/v1"), 20001);
}

// Values whose texts outgrow the 2 MB at which their memory grows by moving
// pages: each keeps its text and index through the growths, through a
// capacity cut that drops the last ones, and in an assigned copy.
TEST_F(References, ValuesBeyondTwoMegabytesKeepTheirTexts) {
  TRef<TStringReferences> values(new TStringReferences());
  const auto text = [](int i) { return "/a/long/path/" + std::to_string(i * 7919) + "/page.html"; };
  constexpr int kCount = 150000;  // about 5 MB of records
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(values->Add(text(i)), i);
  for (int i = 0; i < kCount; i += 997) ASSERT_EQ(values->Get(i), text(i)) << i;
  EXPECT_EQ(values->Get(kCount - 1), text(kCount - 1));

  TRef<TStringReferences> copy(new TStringReferences());
  copy->Assign(values.get());
  values->SetCapacity(100000);
  EXPECT_EQ(values->Count(), 100000);
  EXPECT_EQ(values->Get(100000), "");
  EXPECT_EQ(values->Add("after the cut"), 100000);
  EXPECT_EQ(values->Get(100000), "after the cut");
  EXPECT_EQ(values->Get(99999), text(99999));
  ASSERT_EQ(copy->Count(), kCount);
  EXPECT_EQ(copy->Get(kCount - 1), text(kCount - 1));
  EXPECT_EQ(copy->Get(100000), text(100000));
}

// Texts of every length up to three of the look-up's 16-byte steps, read in
// pieces that overlap at the end: a case variant finds its text, a text that
// differs in one byte anywhere does not.
TEST_F(References, EveryLengthFindsItsCaseVariantsOnly) {
  TRef<TReference> reference(new TReference());
  reference->BeginUpdate();
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUV";
  for (std::size_t length = 0; length <= letters.size(); ++length) {
    SCOPED_TRACE(length);
    const std::string text = letters.substr(0, length);
    const int32_t index = reference->Intern(text);
    ASSERT_EQ(index, reference->Count() - 1);  // new: no shorter text matched
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(reference->Intern(upper), index);
    EXPECT_EQ(TInternTable::HashText(upper), TInternTable::HashText(text));
    for (std::size_t at = 0; at < length; ++at) {
      std::string other = text;
      other[at] = '0';
      const int32_t count = reference->Count();
      EXPECT_EQ(reference->Intern(other), count) << "differing at " << at;
    }
  }
  reference->EndUpdate();
}

// A value interned twice in a row is found again without a look-up; that
// shortcut must not outlive the values it points into.
TEST_F(References, ARepeatedValueIsFoundAgainOnlyWhileItsValuesStand) {
  TRef<TReference> reference(new TReference());
  reference->BeginUpdate();
  EXPECT_EQ(reference->Intern("Alice"), 0);
  EXPECT_EQ(reference->Intern("alice"), 0);
  EXPECT_EQ(reference->Intern("bob"), 1);
  EXPECT_EQ(reference->Intern("Bob"), 1);
  EXPECT_EQ(reference->Intern("carol"), 2);  // same length, not the same text
  EXPECT_EQ(reference->Intern("alice"), 0);
  // Emptied in the update: the last value is gone with the others.
  reference->Clear();
  EXPECT_EQ(reference->Intern("alice"), 0);
  EXPECT_EQ(reference->Count(), 1);
  EXPECT_EQ(reference->Intern("zed"), 1);
  EXPECT_EQ(reference->Intern("alice"), 0);
  EXPECT_EQ(reference->Intern("zed"), 1);
  reference->EndUpdate();
  // Outside an update every text is appended, the last one too.
  EXPECT_EQ(reference->Intern("zed"), 2);
  EXPECT_EQ(reference->Intern("zed"), 3);

  // Another dictionary's values assigned in an update.
  TRef<TReference> other(new TReference());
  other->Intern("x");
  other->Intern("alice");
  reference->BeginUpdate();
  EXPECT_EQ(reference->Intern("alice"), 0);
  reference->Assign(other.get());
  reference->BeginUpdate();
  EXPECT_EQ(reference->Intern("alice"), 1);
  EXPECT_EQ(reference->Intern("zed"), 2);
  reference->EndUpdate();

  TRef<TIPReference> addresses(new TIPReference());
  addresses->BeginUpdate();
  EXPECT_EQ(addresses->InternAddress(7), 0);
  EXPECT_EQ(addresses->InternAddress(7), 0);
  EXPECT_EQ(addresses->InternAddress(9), 1);
  addresses->Clear();
  EXPECT_EQ(addresses->InternAddress(9), 0);
  EXPECT_EQ(addresses->Count(), 1);
  EXPECT_EQ(addresses->InternAddress(7), 1);
  EXPECT_EQ(addresses->InternAddress(7), 1);
  addresses->EndUpdate();
  EXPECT_EQ(addresses->InternAddress(7), 2);
  EXPECT_EQ(addresses->Count(), 3);
}

TEST_F(References, AddressesAreKeptAsNumbers) {
  TRef<TIPReference> reference(new TIPReference());
  reference->BeginUpdate();
  EXPECT_EQ(reference->InternAddress(0x0A000001), 0);
  EXPECT_EQ(reference->InternAddress(0xC0A80001), 1);
  EXPECT_EQ(reference->InternAddress(0x0A000001), 0);
  reference->EndUpdate();
  std::string text;
  reference->GetText(0, text);
  EXPECT_EQ(text, "10.0.0.1");
  EXPECT_EQ(reference->GetAddress(1), 0xC0A80001u);
  EXPECT_EQ(reference->GetAddress(2), 0u);
  reference->GetText(2, text);
  EXPECT_EQ(text, "");
}

namespace {

// The address whose TInternTable::HashNumber is `hash` (the hash undone step
// by step), so that addresses can be chosen by their hashes.
uint32_t AddressOfHash(uint32_t hash) {
  const auto inverse = [](uint32_t odd) {
    uint32_t x = odd;
    for (int i = 0; i < 5; ++i) x *= 2 - odd * x;
    return x;
  };
  uint32_t x = hash;
  x ^= x >> 16;
  x *= inverse(0xC2B2AE35u);
  x ^= (x >> 13) ^ (x >> 26);
  x *= inverse(0x85EBCA6Bu);
  x ^= x >> 16;
  return x;
}

}  // namespace

// Addresses whose hashes differ in one bit only, in the lowest byte (0 and 1
// among them) or in the highest, keep indexes of their own, while interning
// and after the table is made again from the list; an address listed twice
// keeps its first index.
TEST_F(References, AddressesWithNearlyEqualHashesKeepTheirIndexes) {
  const uint32_t hashes[] = {0x12345600, 0x12345601, 0x12345602, 0x12345680,
                             0x92345600, 0x00000000, 0x00000001, 0xFFFFFFFF};
  std::vector<uint32_t> addresses;
  for (uint32_t hash : hashes) {
    addresses.push_back(AddressOfHash(hash));
    ASSERT_EQ(TInternTable::HashNumber(addresses.back()), hash);
  }
  TRef<TIPReference> reference(new TIPReference());
  reference->BeginUpdate();
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    EXPECT_EQ(reference->InternAddress(addresses[i]), static_cast<int32_t>(i)) << i;
  }
  for (std::size_t i = addresses.size(); i-- > 0;) {
    EXPECT_EQ(reference->InternAddress(addresses[i]), static_cast<int32_t>(i)) << i;
  }
  reference->EndUpdate();
  reference->Addresses()->Add(addresses[1]);  // listed twice
  reference->BeginUpdate();
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    EXPECT_EQ(reference->InternAddress(addresses[i]), static_cast<int32_t>(i)) << i;
    EXPECT_EQ(reference->GetAddress(static_cast<int32_t>(i)), addresses[i]);
  }
  EXPECT_EQ(reference->InternAddress(0x0A000001), static_cast<int32_t>(addresses.size()) + 1);
  reference->EndUpdate();
}

TEST_F(References, StoredFormsAreExact) {
  TRef<TReference> reference(new TReference());
  reference->BeginUpdate();
  reference->Intern("ab");
  reference->EndUpdate();
  const std::string strings = Object("TStringReferences") + "\x08\x09" + "\x02" + Int32(1) +
                              "\x08" + "\x03" + Int32(2) + "ab" + "\x09";
  EXPECT_EQ(Saved(*reference), Object("TReference") + "\x08" + strings + "\x09");

  TRef<TIPReference> addresses(new TIPReference());
  addresses->InternAddress(0x01020304);
  const std::string empty_strings =
      Object("TStringReferences") + "\x08\x09" + "\x02" + Int32(0) + "\x08\x09";
  const std::string cardinals = Object("TCardinalReferences") + "\x08\x09" + "\x02" + Int32(1) +
                                "\x08" + "\x02" + Int32(0x01020304) + "\x09";
  EXPECT_EQ(Saved(*addresses),
            Object("TIPReference") + "\x08" + empty_strings + cardinals + "\x09");

  TRef<TIPReference> loaded(new TIPReference());
  LoadInto(*loaded, Saved(*addresses));
  EXPECT_EQ(loaded->GetAddress(0), 0x01020304u);
  EXPECT_EQ(loaded->Count(), 1);
}

TEST_F(References, AStoredCountMustMatchItsValues) {
  const std::string lying = Object("TReference") + "\x08" + Object("TStringReferences") +
                            "\x08\x09" + "\x02" + Int32(0x7FFFFFFF) + "\x08" + "\x03" + Int32(1) +
                            "a" + "\x09" + "\x09";
  TRef<TReference> reference(new TReference());
  EXPECT_THROW(LoadInto(*reference, lying), EAdvanced);
}

// A list's texts are taken many at once from the decoded block: wherever
// the blocks end (inside a value's type, length or text), each comes back
// whole and in order, and a value of another type, a bad length or a count
// that differs raises as a value read alone does.
TEST_F(References, TextsReadFromCompressedBlocksComeBackWholeWhereverTheBlocksEnd) {
  TRef<TStringReferences> stored(new TStringReferences());
  for (int i = 0; i < 3000; ++i) {
    stored->Add(std::string(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26)) +
                std::to_string(i));
  }
  stored->Add(std::string(70000, 'L'));  // longer than a read step
  stored->Add("");
  for (const int32_t block : {16, 1000, 262144}) {
    SCOPED_TRACE(block);
    TRef<TStringReferences> loaded(new TStringReferences());
    LoadCompressed(*loaded, CompressedBytes(Saved(*stored, 1 << 20), block));
    ASSERT_EQ(loaded->Count(), stored->Count());
    for (int32_t i = 0; i < stored->Count(); ++i) ASSERT_EQ(loaded->Get(i), stored->Get(i)) << i;
  }

  const std::string head = Object("TStringReferences") + "\x08\x09" + "\x02" + Int32(3) + "\x08" +
                           "\x03" + Int32(1) + "a";
  const struct {
    const char* name;
    std::string rest;
    const char* message;
  } damaged[] = {
      {"another type", "\x02" + Int32(5) + "\x03" + Int32(1) + "b\x09",
       "Expected 'String', but found 'Integer'"},
      {"a negative length", "\x03" + Int32(-1) + "b\x09", "Invalid stored length -1"},
      {"a length beyond the stream", "\x03" + Int32(1 << 20) + "b\x09", ""},  // any refusal
      {"fewer values than counted", "\x03" + Int32(1) + "b\x09", "does not match"},
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.name);
    for (const bool compressed : {true, false}) {
      SCOPED_TRACE(compressed ? "compressed" : "in memory");
      TRef<TStringReferences> loaded(new TStringReferences());
      std::string failure;
      try {
        if (compressed) {
          LoadCompressed(*loaded, CompressedBytes(head + c.rest, 262144));
        } else {
          LoadInto(*loaded, head + c.rest);
        }
      } catch (const EAdvanced& error) {
        failure = error.what();
      }
      EXPECT_FALSE(failure.empty());
      EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
    }
  }
}
