#pragma once

// TProfileCache: an output action's remembered classifications, the profile
// (with where its keyword matched) of each (site index, resource index) pair
// of the storage being read, so that the profiler runs once per pair.
//
// Two tables of plain entries, owned by the cache, so that a pair met for
// the first time allocates only now and then (a page, or a doubling):
// - an array indexed by the resource index, holding the first pair met of
//   each resource: most resources are fetched from one site, and a log's
//   new resources get neighbouring indexes, so these look-ups walk the array
//   nearly in order instead of missing the cache at random. It is made of
//   pages of kPageSlots resources, made when a pair of one of their
//   resources is first met; pages cost at most about kSlotsPerPair slots a
//   pair held, so a run meeting a few resources all over a large dictionary
//   does not pay for the whole dictionary: a page refused sends its
//   resources to the open table for good (the one page of Spilled slots).
// - an open-addressed table (linear probing, at most half full; the pair
//   whose key marks an empty slot held apart) for every other pair.
// Clear gives the memory back, so a finished run holds nothing. The profiles
// are borrowed from the accessor of the profiler that classified the pairs:
// the owner empties the cache before that accessor closes. One thread (the
// action's worker).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/LargeArrays.h"

class TProfileNode;

class TProfileCache {
 public:
  // What a pair was classified as: the matching profile (none for the
  // default one) and where its keyword matched.
  struct TAnswer {
    const TProfileNode* profile = nullptr;
    int32_t position = -1;
    uint32_t length = 0;
  };

  TProfileCache() = default;
  TProfileCache(const TProfileCache&) = delete;
  TProfileCache& operator=(const TProfileCache&) = delete;

  // The answer remembered for the pair, none when the pair was never met.
  const TAnswer* Find(uint32_t destination, uint32_t resource) const {
    const std::size_t page = resource >> kPageBits;
    if (page < pages_.size()) [[likely]] {
      const TResourceSlot* in_page = pages_[page];
      if (!in_page) return nullptr;
      const TResourceSlot& slot = in_page[resource & kPageMask];
      if (slot.state == TResourceState::Held) {
        if (slot.site == destination) return &slot.answer;
      } else if (slot.state == TResourceState::Empty) {
        return nullptr;
      }
    } else if (resource < kPagedResources) {  // no page: nothing met there
      return nullptr;
    }
    return FindPair(KeyOf(destination, resource));
  }
  // Remembers the answer for a pair that Find did not know.
  void Add(uint32_t destination, uint32_t resource, const TAnswer& answer);
  // Forgets every pair and gives back the tables' memory.
  void Clear();
  std::size_t Count() const { return count_; }

 private:
  static constexpr int kPageBits = 9;
  static constexpr std::size_t kPageSlots = std::size_t{1} << kPageBits;
  static constexpr std::size_t kPageMask = kPageSlots - 1;
  // Resources from here on always go to the open table: the page directory
  // stays below 4 MB.
  static constexpr uint64_t kPagedResources = uint64_t{1} << 28;

  // A resource's slot: no pair of the resource met (none in the open table
  // either), its first pair held here (its others in the open table), or
  // every pair of it in the open table.
  enum class TResourceState : uint32_t { Empty, Held, Spilled };
  struct TResourceSlot {
    TAnswer answer;
    uint32_t site = 0;
    TResourceState state = TResourceState::Empty;
  };
  // The key of an empty slot of the open table.
  static constexpr uint64_t kEmpty = ~uint64_t{0};
  struct TPairSlot {
    uint64_t key;
    TAnswer answer;
  };

  static uint64_t KeyOf(uint32_t destination, uint32_t resource) {
    return (uint64_t{destination} << 32) | resource;
  }
  std::size_t Home(uint64_t key) const {
    // Fibonacci hashing: neighbouring indexes spread over the table.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> shift_);
  }
  const TAnswer* FindPair(uint64_t key) const;
  // The slots of the page of `resource`, made when the budget allows, else
  // the page of Spilled slots.
  TResourceSlot* PageOf(uint32_t resource);
  void AddPair(uint64_t key, const TAnswer& answer);
  void Grow();

  // The page of each run of kPageSlots resources: none before a pair of it
  // is met; owned by made_pages_, or spilled_page_ (never written).
  std::vector<TResourceSlot*> pages_;
  std::vector<std::unique_ptr<TResourceSlot[]>> made_pages_;
  std::unique_ptr<TResourceSlot[]> spilled_page_;
  // Tables of millions of pairs are filled at random: in huge pages they
  // fault in a step per 2 MB rather than per 4 KB.
  std::vector<TPairSlot, platform::LargeArrayAllocator<TPairSlot>> pairs_;
  std::size_t mask_ = 0;
  int shift_ = 64;
  std::size_t pair_count_ = 0;
  std::size_t count_ = 0;
  TAnswer full_key_answer_;
  bool has_full_key_ = false;
};
