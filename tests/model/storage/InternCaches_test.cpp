#include "model/storage/InternCaches.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/volumes/Volumes.h"
#include "model/storage/MultiReferences.h"
#include "model/storage/References.h"
#include "tests/foundation/volumes/VolumesTesting.h"

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// What a dictionary answers, worked out without any look-up: the first
// index whose value equals the text ignoring case, else a new one.
class TModel {
 public:
  int32_t Intern(const std::string& text) {
    const auto [at, added] = first_.try_emplace(Lower(text), count_);
    if (added) ++count_;
    return at->second;
  }
  void Append(const std::string& text) {
    first_.try_emplace(Lower(text), count_);
    ++count_;
  }

 private:
  std::map<std::string, int32_t> first_;
  int32_t count_ = 0;
};

// Two texts of each length from 0 to 40 whose keys pick the same cache
// entry but differ: each evicts the other.
std::vector<std::string> EntryRivals() {
  std::vector<std::string> rivals;
  for (std::size_t length = 0; length <= 40; ++length) {
    std::map<uint32_t, std::string> by_entry;
    for (int n = 0;; ++n) {
      std::string text = std::to_string(n);
      text.resize(length, 'x');
      if (length > 0) text.back() = static_cast<char>('a' + n % 26);
      if (length > 1) text[0] = static_cast<char>('A' + n % 26);
      const uint32_t entry = TInternCache::KeyOf(text).entry;
      const auto [at, added] = by_entry.try_emplace(entry, text);
      if (!added && at->second != text) {
        rivals.push_back(at->second);
        rivals.push_back(text);
        break;
      }
      if (length == 0) break;  // one empty text only
    }
  }
  return rivals;
}

// Long texts of one length, equal in their first and last eight bytes: the
// same key, told apart by the bytes between.
std::vector<std::string> SameKeys() {
  std::vector<std::string> texts;
  for (const char* middle : {"-one-", "-two-", "-ONE-", "-0ne-", "-one_"}) {
    texts.push_back(std::string("ABCDefgh") + middle + "ijklMNOP");
  }
  return texts;
}

// A run of texts with repeats close together and far apart, case variants,
// rivals for a cache entry and texts of one key.
std::vector<std::string> Texts() {
  std::vector<std::string> base = EntryRivals();
  for (const std::string& text : SameKeys()) base.push_back(text);
  for (int i = 0; i < 300; ++i) base.push_back("user" + std::to_string(i * 7 % 301));
  base.push_back("Mozilla/5.0 (X11; Linux x86_64; rv:120.0) Gecko/20100101 Firefox/120.0");
  base.push_back("GET");
  std::vector<std::string> texts;
  uint32_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1103515245u + 12345u;
    const uint32_t draw = state >> 8;
    std::string text = base[draw % 5 == 0 ? draw % base.size() : draw % 16];
    if (draw % 7 == 0) {
      for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    texts.push_back(text);
    if (draw % 3 == 0) texts.push_back(texts.back());  // repeated at once
  }
  return texts;
}

}  // namespace

// Every answer is the dictionary's own rule (the first value equal ignoring
// case), whichever texts share a cache entry or a key, and whatever values
// stood before the update (one spelled twice keeps its first index).
TEST(InternCaches, ADictionaryAnswersByItsRuleWhateverItCached) {
  TRef<TReference> reference(new TReference());
  TModel model;
  for (const char* before : {"GET", "get", "user7", "USER7", "ABCDefgh-two-ijklMNOP"}) {
    reference->Intern(before);  // outside an update: appended
    model.Append(before);
  }
  reference->BeginUpdate();
  const std::vector<std::string> texts = Texts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(reference->Intern(texts[i]), model.Intern(texts[i])) << i << " " << texts[i];
  }
  // Hashed by the caller, the same answers.
  for (const std::string& text : SameKeys()) {
    EXPECT_EQ(reference->InternHashed(text, TInternTable::HashText(text)), model.Intern(text));
  }
  reference->EndUpdate();
}

// A text kept in the cache is not answered from it once the values went:
// emptied, or another window begun.
TEST(InternCaches, NothingCachedOutlivesItsValues) {
  TRef<TReference> reference(new TReference());
  reference->BeginUpdate();
  EXPECT_EQ(reference->Intern("first"), 0);
  EXPECT_EQ(reference->Intern("second"), 1);
  reference->ClearKeepingRoom();
  EXPECT_EQ(reference->Intern("second"), 0);
  EXPECT_EQ(reference->Intern("first"), 1);
  reference->EndUpdate();
  EXPECT_EQ(reference->Intern("first"), 2);  // outside an update: appended

  volumes_testing::TTempFolder folder;
  TRef<TAfsVolume> volume(TVFSVolume::CreateNamed(folder / "Test.Storage").release());
  volume->SetMode(kAfsModeCreate);
  volume->Open();
  TRef<TMultiReference> resources = TMultiReference::CreateNamed("_Resources");
  resources->SetVolume(volume.get());
  resources->SetWindowSize(3);
  resources->BeginUpdate();
  // Each window answers from its own values: a text of a full window gets
  // a new index in the next one.
  const std::pair<const char*, int32_t> steps[] = {
      {"/a", 0}, {"/b", 1}, {"/a", 0}, {"/A", 0}, {"/c", 2},  // window 0 full
      {"/a", 3}, {"/a", 3}, {"/b", 4}, {"/B", 4}, {"/d", 5},  // window 1 full
      {"/d", 6}, {"", -1},  {"/D", 6}};
  for (const auto& [text, index] : steps) EXPECT_EQ(resources->Intern(text), index) << text;
  resources->EndUpdate();
  volume->Close();
}
