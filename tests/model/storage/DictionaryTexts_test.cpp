#include "model/storage/DictionaryTexts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/storage/MultiReferences.h"
#include "tests/model/storage/StorageTesting.h"

namespace {

// A dictionary that counts the windows it unpacks.
class WindowCountingDictionary : public TMultiReference {
 public:
  void LoadWindow(int64_t n) override {
    ++loads;
    TMultiReference::LoadWindow(n);
  }
  int loads = 0;
};

// Fourteen texts in windows of three ("t0" .. "t13", one 200 bytes long so
// that its length takes two bytes), saved to the storage's volume.
class DictionaryTexts : public storage_testing::StorageFixture {
 protected:
  DictionaryTexts() : dictionary_(new WindowCountingDictionary()) {
    dictionary_->SetName("_Words");
    dictionary_->SetVolume(storage_->Volume());
    dictionary_->SetWindowSize(3);
    dictionary_->BeginUpdate();
    for (int i = 0; i < 14; ++i) {
      EXPECT_EQ(dictionary_->Intern(TextOf(i)), i);
    }
    dictionary_->EndUpdate();
    dictionary_->Release();
  }

  static std::string TextOf(int i) {
    return i == 7 ? std::string(200, 'x') : "t" + std::to_string(i);
  }

  // The texts GetText answers one index after another.
  std::vector<std::string> OneByOne(const std::vector<int32_t>& indexes) {
    std::vector<std::string> texts;
    for (const int32_t index : indexes) {
      std::string text;
      dictionary_->GetText(index, text);
      texts.push_back(text);
    }
    return texts;
  }

  TRef<WindowCountingDictionary> dictionary_;
};

}  // namespace

// Whatever order the indexes come in, each window they reach is unpacked
// once and each position reads the text GetText answers for its index
// (empty for -1 and for indexes never given out). A list reaching more
// windows than it has indexes is read in its own order.
TEST_F(DictionaryTexts, ReadsEachWindowOnceAndAnswersEveryPositionAsGetText) {
  struct Case {
    const char* name;
    std::vector<int32_t> indexes;
    int loads;
  };
  const Case cases[] = {
      {"back and forth", {12, 13, 9, 10, 11, 9, 6, 7, 8, 3, 6, 0, 3, 1, 0}, 5},
      {"repeats, -1 and past the total", {7, 7, -1, 2, 16, 7, -1}, 2},
      {"one window", {2, 1, 0}, 1},
      {"more windows than indexes", {13, 0}, 2},
      {"nothing", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> expected = OneByOne(c.indexes);
    dictionary_->Release();
    dictionary_->loads = 0;
    TDictionaryTexts texts;
    texts.Read(*dictionary_, c.indexes);
    EXPECT_EQ(dictionary_->loads, c.loads);
    std::vector<std::string> read;
    for (std::size_t n = 0; n < c.indexes.size(); ++n) read.emplace_back(texts.Text(n));
    EXPECT_EQ(read, expected);
  }
  EXPECT_EQ(OneByOne({7, 13, -1}), (std::vector<std::string>{TextOf(7), TextOf(13), ""}));
}
