#pragma once

// How a store turns a hit's texts into dictionary indexes, in two parts: the
// texts of the dictionaries that grow with the log (resources, referrers,
// queries), whose look-ups miss the cache, and the steady ones (users, hosts,
// agents, extensions, keywords, methods, addresses, profiles), whose tables
// stay small. Each part asks the memory for what its look-ups will read
// before it reads it. Every dictionary receives one text per hit, so the
// order of the parts among each other gives the same indexes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class THit;
struct THitBlock;
class TStorage;

// A hit's texts of the growing dictionaries with their hashes (an empty
// resource or query is no value and has none).
struct TGrowingTexts {
  std::string_view resource;
  std::string_view referer;
  std::string_view query;
  uint32_t resource_hash = 0;
  uint32_t referer_hash = 0;
  uint32_t query_hash = 0;
};

namespace hit_interns {

// The hit's growing texts hashed, their table slots asked for.
TGrowingTexts AskGrowing(const TStorage& storage, const THit& hit);
// Then the texts the slots likely lead to.
void AskGrowingValues(const TStorage& storage, const TGrowingTexts& texts);
// Their indexes into the block.
void InternGrowing(TStorage& storage, const TGrowingTexts& texts, THitBlock& block);
// The steady dictionaries' indexes into the hit's block (`keywords` is
// reused); `growing`, when given, has its texts asked for while the steady
// slots arrive.
void InternSteady(TStorage& storage, THit& hit, std::string& keywords,
                  const TGrowingTexts* growing);
// The memory of the growing dictionaries' look-up tables together: while
// they are small enough to stay in the processor's caches, interning their
// texts in stages costs more than it saves.
std::size_t GrowingTablesBytes(const TStorage& storage);
// Every index of the hit at once: the growing slots asked for first, their
// texts while the steady slots arrive, the growing texts interned last.
void InternAll(TStorage& storage, THit& hit, std::string& keywords);

}  // namespace hit_interns
