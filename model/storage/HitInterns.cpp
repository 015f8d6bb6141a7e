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

uint32_t AskedUnlessEmpty(const TMultiReference& table, std::string_view text) {
  return text.empty() ? 0 : Asked(table, text);
}

uint32_t Index(int32_t value) { return static_cast<uint32_t>(value); }

}  // namespace

// The growing dictionaries' slots first: they are the likely cache misses,
// so that they arrive while the rest is hashed.
TGrowingTexts AskGrowing(const TStorage& storage, const THit& hit) {
  TGrowingTexts texts;
  texts.resource = hit.Resource();
  texts.referer = hit.Referer();
  texts.query = hit.Query();
  texts.resource_hash = AskedUnlessEmpty(*storage.Resources(), texts.resource);
  texts.referer_hash = Asked(*storage.Referers(), texts.referer);
  texts.query_hash = AskedUnlessEmpty(*storage.Queries(), texts.query);
  return texts;
}

void AskGrowingValues(const TStorage& storage, const TGrowingTexts& texts) {
  if (!texts.resource.empty()) storage.Resources()->PrefetchValue(texts.resource_hash);
  storage.Referers()->PrefetchValue(texts.referer_hash);
  if (!texts.query.empty()) storage.Queries()->PrefetchValue(texts.query_hash);
}

void InternGrowing(TStorage& storage, const TGrowingTexts& texts, THitBlock& block) {
  block.RefererIndex = Index(storage.Referers()->InternHashed(texts.referer, texts.referer_hash));
  block.QueryIndex = Index(storage.Queries()->InternHashed(texts.query, texts.query_hash));
  block.ResourceIndex =
      Index(storage.Resources()->InternHashed(texts.resource, texts.resource_hash));
}

void InternSteady(TStorage& s, THit& hit, std::string& keywords, const TGrowingTexts* growing) {
  THitBlock& block = hit.Block();
  TReference& sources = *s.Sources();
  TReference& agents = *s.Agents();
  TReference& destinations = *s.Destinations();
  TReference& extensions = *s.Extensions();
  TReference& keyword_table = *s.Keywords();
  TReference& methods = *s.HTTPMethods();
  const uint32_t source_hash = Asked(sources, hit.Source());
  const uint32_t agent_hash = Asked(agents, hit.Agent());
  const uint32_t destination_hash = Asked(destinations, hit.Destination());
  s.DestinationIP()->PrefetchAddress(hit.DestinationAddress());
  s.SourceIP()->PrefetchAddress(hit.SourceAddress());
  const std::string_view extension = hit.GetExtension();
  const uint32_t extension_hash = Asked(extensions, extension);
  hit.GetKeywords(keywords);
  const uint32_t keyword_hash = Asked(keyword_table, keywords);
  const uint32_t method_hash = Asked(methods, hit.Method());
  const std::string_view category = hit.Category();
  const uint32_t category_hash = category.empty() ? 0 : TInternTable::HashText(category);

  // The slots are on their way: fetch the texts they lead to.
  if (growing) AskGrowingValues(s, *growing);
  sources.PrefetchValue(source_hash);
  agents.PrefetchValue(agent_hash);
  destinations.PrefetchValue(destination_hash);

  block.SourceIndex = Index(sources.InternHashed(hit.Source(), source_hash));
  block.DestinationIndex = Index(destinations.InternHashed(hit.Destination(), destination_hash));
  block.AgentIndex = Index(agents.InternHashed(hit.Agent(), agent_hash));
  block.ExtensionIndex = Index(extensions.InternHashed(extension, extension_hash));
  block.KeywordIndex = Index(keyword_table.InternHashed(keywords, keyword_hash));
  block.DestinationAddressIndex = Index(s.DestinationIP()->InternAddress(hit.DestinationAddress()));
  block.SourceAddressIndex = Index(s.SourceIP()->InternAddress(hit.SourceAddress()));
  block.MethodIndex = Index(methods.InternHashed(hit.Method(), method_hash));
  block.ProfileIndex = category.empty() ? -1 : s.Profiles()->InternHashed(category, category_hash);
}

std::size_t LargestGrowingTable(const TStorage& storage) {
  return std::max({storage.Resources()->Window()->TableBytes(), storage.Referers()->TableBytes(),
                   storage.Queries()->Window()->TableBytes()});
}

void InternAll(TStorage& storage, THit& hit, std::string& keywords) {
  const TGrowingTexts growing = AskGrowing(storage, hit);
  InternSteady(storage, hit, keywords, &growing);
  InternGrowing(storage, growing, hit.Block());
}

}  // namespace hit_interns
