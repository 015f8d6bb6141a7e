/*
 * Fills a hit's block with dictionary indexes by cutting each look-up into stages: take the hash
 * and request the table slot, request the text that slot leads to, then compare or insert. The
 * hashes and views taken in the first stage travel to the last in TGrowingTexts and TAsked, so
 * later stages never hash a text again. The requests only affect timing; the indexes come from the
 * interning calls alone. InternAll interleaves both groups of dictionaries, so that one group's
 * work fills the other's wait for memory.
 */
#include "model/storage/HitInterns.h"

#include <algorithm>

#include "model/hits/Hits.h"
#include "model/storage/Storages.h"

namespace hit_interns {

namespace {

template <class Table>
uint32_t Asked(const Table& table, std::string_view text) {
  const uint32_t hash = TInternTable::HashText(text);
  table.Prefetch(hash);
  return hash;
}

// The 0 is never looked up: TMultiReference::InternHashed returns kNoIndex for an empty text
// before it uses the hash.
uint32_t AskedUnlessEmpty(const TMultiReference& table, std::string_view text) {
  return text.empty() ? 0 : Asked(table, text);
}

// Keeps the 32 bits as they are, so -1 becomes 4294967295.
uint32_t Index(int32_t value) { return static_cast<uint32_t>(value); }

}  // namespace

// The growing dictionaries' slots first: they are the likely cache misses,
// so that they arrive while the rest is hashed.
TGrowingTexts AskGrowing(const TStorage& storage, const THit& hit) {
  TGrowingTexts texts;
  // These are views, not copies: the characters behind them must stay in place until InternGrowing
  // has run.
  texts.resource = hit.Resource();
  texts.referer = hit.Referer();
  texts.query = hit.Query();
  texts.resource_hash = AskedUnlessEmpty(*storage.Resources(), texts.resource);
  // Unlike the other two, an empty referrer is hashed and interned like any other text.
  texts.referer_hash = Asked(*storage.Referers(), texts.referer);
  texts.query_hash = AskedUnlessEmpty(*storage.Queries(), texts.query);
  return texts;
}

void AskGrowingValues(const TStorage& storage, const TGrowingTexts& texts) {
  if (!texts.resource.empty()) storage.Resources()->PrefetchValue(texts.resource_hash);
  storage.Referers()->PrefetchValue(texts.referer_hash);
  if (!texts.query.empty()) storage.Queries()->PrefetchValue(texts.query_hash);
}

// A windowed dictionary that this text fills saves its window and starts the next inside the call.
// The index is computed before that: with windows of 1000 starting at 2000, the last value gets
// 999 + 2000 = 2999, and the start then moves to 3000.
void InternGrowing(TStorage& storage, const TGrowingTexts& texts, THitBlock& block) {
  block.RefererIndex = Index(storage.Referers()->InternHashed(texts.referer, texts.referer_hash));
  block.QueryIndex = Index(storage.Queries()->InternHashed(texts.query, texts.query_hash));
  block.ResourceIndex =
      Index(storage.Resources()->InternHashed(texts.resource, texts.resource_hash));
}

namespace {

// A steady dictionary's text on its way to an index: found in the
// dictionary's cache at once, or hashed and its slot asked for.
struct TAsked {
  std::string_view text;
  TInternCache::TKey key;
  int32_t index;
  // Set only when `index` is negative; a cached text is never hashed.
  uint32_t hash;
};

TAsked AskCached(const TReference& table, std::string_view text) {
  TAsked asked{text, TInternCache::KeyOf(text), -1, 0};
  asked.index = table.Cached(asked.key, text);
  if (asked.index < 0) asked.hash = Asked(table, text);
  return asked;
}

void AskValue(const TReference& table, const TAsked& asked) {
  if (asked.index < 0) table.PrefetchValue(asked.hash);
}

// Passes on the hash and key already computed, so a miss in the cache repeats neither.
int32_t Interned(TReference& table, const TAsked& asked) {
  return asked.index >= 0 ? asked.index : table.InternKeyed(asked.text, asked.hash, asked.key);
}

}  // namespace

void InternSteady(TStorage& s, THit& hit, std::string& keywords, const TGrowingTexts* growing) {
  THitBlock& block = hit.Block();
  TReference& sources = *s.Sources();
  TReference& agents = *s.Agents();
  TReference& destinations = *s.Destinations();
  TReference& extensions = *s.Extensions();
  TReference& keyword_table = *s.Keywords();
  TReference& methods = *s.HTTPMethods();
  TReference& profiles = *s.Profiles();
  const TAsked source = AskCached(sources, hit.Source());
  const TAsked agent = AskCached(agents, hit.Agent());
  const TAsked destination = AskCached(destinations, hit.Destination());
  s.DestinationIP()->PrefetchAddress(hit.DestinationAddress());
  s.SourceIP()->PrefetchAddress(hit.SourceAddress());
  const TAsked extension = AskCached(extensions, hit.GetExtension());
  // `keyword` views this string, so it must not change until the keyword is interned below.
  hit.GetKeywords(keywords);
  const TAsked keyword = AskCached(keyword_table, keywords);
  const TAsked method = AskCached(methods, hit.Method());
  const std::string_view category = hit.Category();

  // The slots are on their way: fetch the texts they lead to.
  if (growing) AskGrowingValues(s, *growing);
  AskValue(sources, source);
  AskValue(agents, agent);
  AskValue(destinations, destination);

  block.SourceIndex = Index(Interned(sources, source));
  block.DestinationIndex = Index(Interned(destinations, destination));
  block.AgentIndex = Index(Interned(agents, agent));
  block.ExtensionIndex = Index(Interned(extensions, extension));
  block.KeywordIndex = Index(Interned(keyword_table, keyword));
  block.DestinationAddressIndex = Index(s.DestinationIP()->InternAddress(hit.DestinationAddress()));
  block.SourceAddressIndex = Index(s.SourceIP()->InternAddress(hit.SourceAddress()));
  block.MethodIndex = Index(Interned(methods, method));
  // An empty category is not interned and gets -1; any other is asked for and interned in one
  // step.
  block.ProfileIndex = category.empty() ? -1 : Interned(profiles, AskCached(profiles, category));
}

// For resources and queries this counts only the table of the window now in memory.
std::size_t GrowingTablesBytes(const TStorage& storage) {
  return storage.Resources()->Window()->TableBytes() + storage.Referers()->TableBytes() +
         storage.Queries()->Window()->TableBytes();
}

void InternAll(TStorage& storage, THit& hit, std::string& keywords) {
  const TGrowingTexts growing = AskGrowing(storage, hit);
  InternSteady(storage, hit, keywords, &growing);
  InternGrowing(storage, growing, hit.Block());
}

}  // namespace hit_interns
