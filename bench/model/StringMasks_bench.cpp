// Mask-set and alias look-ups as analysis asks them, once per hit: generated
// user and site texts against 5,000 exact and 200 wildcard patterns, with the
// remembered answers warm (every text looked up once before timing).

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "model/selection/StringAliases.h"

namespace {

// HitTexts takes user and site numbers modulo these counts, so the texts stay in step with the
// patterns when either count changes.
constexpr int kExact = 5000;
constexpr int kWild = 200;

// Users that are exact patterns, sites that only masks name, and misses.
std::vector<std::string> HitTexts() {
  // Of every four texts two are exact users, one a site and one an address that no pattern covers.
  // At i = 6 the text is www6.site6.example.com, which *.site6.example.* matches. Sites come only
  // from i % 4 == 2, and 200 is a multiple of 4, so just 50 of the 200 wildcard patterns are ever
  // matched.
  std::vector<std::string> texts;
  for (int i = 0; i < 8192; ++i) {
    switch (i % 4) {
      case 0:
      case 1:
        texts.push_back("DOMAIN\\user" + std::to_string((i * 7) % kExact));
        break;
      case 2:
        texts.push_back("www" + std::to_string(i % 13) + ".site" + std::to_string(i % kWild) +
                        ".example.com");
        break;
      default:
        texts.push_back("10.0." + std::to_string(i % 251) + "." + std::to_string(i % 199));
    }
  }
  return texts;
}

// Holds the same names and patterns as the mask set in BM_StringMasksLookupWarm; change both
// together to keep the two timings comparable.
TRef<TStringAliases> AliasFile() {
  auto file = MakeRef<TStringAliases>();
  for (int i = 0; i < kExact; ++i) {
    // Five consecutive users share a name: user5 to user9 all go under Person 1.
    auto* alias = static_cast<TStringAlias*>(file->ForceByName("Person " + std::to_string(i / 5)));
    alias->AddPattern("DOMAIN\\user" + std::to_string(i));
  }
  for (int i = 0; i < kWild; ++i) {
    auto* alias = static_cast<TStringAlias*>(file->ForceByName("Site " + std::to_string(i)));
    alias->AddPattern("*.site" + std::to_string(i) + ".example.*");
  }
  return file;
}

void BM_StringMasksLookupWarm(benchmark::State& state) {
  auto masks = MakeRef<TStringMasks>();
  for (int i = 0; i < kExact; ++i) {
    masks->AddMask("Person " + std::to_string(i / 5), "DOMAIN\\user" + std::to_string(i), true);
  }
  for (int i = 0; i < kWild; ++i) {
    masks->AddMask("Site " + std::to_string(i), "*.site" + std::to_string(i) + ".example.*", true);
  }
  const auto texts = HitTexts();
  std::string name;
  for (const std::string& text : texts) masks->Lookup(text, name);
  std::size_t i = 0;
  int64_t found = 0;
  for (auto _ : state) {
    // The mask wraps the index without a division and relies on HitTexts returning exactly 8192
    // texts, a power of two.
    found += masks->Lookup(texts[i++ & 8191], name);
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StringMasksLookupWarm);

void BM_StringAccessMapWarm(benchmark::State& state) {
  // Declared before the access object, so it is released after it.
  auto file = AliasFile();
  file->SetUnknown("Others");
  auto access = MakeRef<TStringAccess>();
  access->SetFile(file.get());
  access->Open();
  const auto texts = HitTexts();
  std::string name;
  for (const std::string& text : texts) access->Map(text, true, name);
  std::size_t i = 0;
  for (auto _ : state) {
    access->Map(texts[i++ & 8191], true, name);
    benchmark::DoNotOptimize(name.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StringAccessMapWarm);

}  // namespace
