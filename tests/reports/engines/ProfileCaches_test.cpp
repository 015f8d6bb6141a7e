#include "reports/engines/ProfileCaches.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TPair = std::pair<uint32_t, uint32_t>;

// An answer that names its pair, so a pair given another's answer shows.
TProfileCache::TAnswer AnswerOf(TPair pair) {
  return {nullptr, static_cast<int32_t>(pair.first * 7 + pair.second),
          pair.first ^ (pair.second << 3)};
}

// Each pair met is added when the cache does not know it yet, as an action
// adds what it classified; afterwards every pair met, and only those, is
// found with its own answer.
void ExpectRemembers(const std::vector<TPair>& met, const std::vector<TPair>& never_met) {
  TProfileCache cache;
  std::map<TPair, int> added;
  for (const TPair& pair : met) {
    const TProfileCache::TAnswer* found = cache.Find(pair.first, pair.second);
    if (added.count(pair)) {
      ASSERT_NE(found, nullptr) << pair.first << "/" << pair.second << " forgotten";
    } else {
      ASSERT_EQ(found, nullptr) << pair.first << "/" << pair.second << " found before added";
      cache.Add(pair.first, pair.second, AnswerOf(pair));
      added[pair] = 1;
    }
  }
  EXPECT_EQ(cache.Count(), added.size());
  for (const auto& [pair, unused] : added) {
    const TProfileCache::TAnswer* found = cache.Find(pair.first, pair.second);
    ASSERT_NE(found, nullptr) << pair.first << "/" << pair.second;
    EXPECT_EQ(found->position, AnswerOf(pair).position) << pair.first << "/" << pair.second;
    EXPECT_EQ(found->length, AnswerOf(pair).length) << pair.first << "/" << pair.second;
  }
  for (const TPair& pair : never_met) {
    EXPECT_EQ(cache.Find(pair.first, pair.second), nullptr) << pair.first << "/" << pair.second;
  }
  cache.Clear();
  EXPECT_EQ(cache.Count(), 0u);
  for (const auto& [pair, unused] : added) {
    EXPECT_EQ(cache.Find(pair.first, pair.second), nullptr) << "after Clear";
  }
}

TEST(ProfileCaches, RemembersEveryPairMetAndNoOther) {
  constexpr uint32_t kLast = 0xFFFFFFFFu;
  // New resources in order, each from one site, then fetched again.
  std::vector<TPair> log_order;
  for (uint32_t r = 0; r < 30000; ++r) log_order.push_back({r % 37, r});
  for (uint32_t r = 0; r < 30000; r += 3) log_order.push_back({r % 37, r});
  // A few resources fetched from many sites, over and over.
  std::vector<TPair> shared;
  for (int round = 0; round < 3; ++round) {
    for (uint32_t s = 0; s < 500; ++s) shared.push_back({s, s % 5});
  }
  // Resources scattered over a large dictionary, each far from the others,
  // then many neighbouring ones: the scattered ones outrun what the pairs
  // held may cost in resource pages, and are fetched again (from their
  // first site and from others, with their neighbours) once many pairs are
  // held.
  std::vector<TPair> scattered;
  for (uint32_t r = 0; r < 200; ++r) scattered.push_back({r % 3, 100000 + r * 4096});
  for (uint32_t r = 0; r < 120000; ++r) scattered.push_back({1, r});
  for (uint32_t r = 0; r < 200; ++r) scattered.push_back({r % 3, 100000 + r * 4096});
  for (uint32_t r = 0; r < 200; ++r) scattered.push_back({7, 100000 + r * 4096});
  for (uint32_t r = 0; r < 200; ++r) scattered.push_back({r % 3, 100001 + r * 4096});
  const std::vector<TPair> extremes = {
      {kLast, kLast}, {kLast, 0}, {0, kLast},      {0, 0},          {kLast, 1},
      {1, kLast},     {kLast, kLast}, {0, 0},      {kLast - 1, 5},  {0, 1u << 27},
      {0, (1u << 28) - 1}, {3, (1u << 28) + 5}, {3, (1u << 28) + 5}, {4, 1u << 31}};
  struct TCase {
    std::string name;
    std::vector<TPair> met;
    std::vector<TPair> never_met;
  };
  const std::vector<TCase> cases = {
      {"nothing met", {}, {{0, 0}, {kLast, kLast}, {3, 4000000}}},
      {"log order", log_order, {{37, 0}, {0, 1}, {1, 30000}, {5, 40000000}}},
      {"many sites per resource", shared, {{500, 0}, {0, 1}, {1, 5}}},
      {"scattered resources", scattered,
       {{0, 100002}, {2, 100000}, {8, 100000}, {1, 100001 + 198 * 4096}, {0, 120000}}},
      {"extreme indexes", extremes, {{kLast, 2}, {2, kLast}, {1, 0}, {0, 1}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRemembers(c.met, c.never_met);
  }
}

}  // namespace
