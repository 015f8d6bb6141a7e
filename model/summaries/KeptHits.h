#pragma once

// TKeptHits: the individual hits a level keeps, compact. A full hit object
// holds eight 255-byte text buffers (about 2 KB); a kept hit is its stored
// block, its two addresses and its texts, which are copied once, back to
// back, into an arena of text chunks. The list shares arenas: a merged or
// copied list holds the other's arenas by reference and appends only into
// its own, so lists on different threads never write to one arena.
//
// A kept hit outlives the storage it was read from (storages close when the
// analysis ends): it keeps the storage's path for finding its content again.
//
// Not locked: one thread at a time per list.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/hits/Hits.h"

// The texts of a kept hit, in this order.
enum class TKeptText : uint8_t {
  kSource,
  kDestination,
  kResource,
  kQuery,
  kAgent,
  kReferer,
  kCategory,
  kMethod,
};
inline constexpr std::size_t kKeptTextCount = 8;

struct TKeptHit {
  THitBlock block;
  uint32_t source_address = 0;
  uint32_t destination_address = 0;
  const char* texts = nullptr;  // in an arena of the list
  std::array<uint8_t, kKeptTextCount> lengths{};
  // Into the list's storage paths; -1 for none.
  int32_t storage = -1;
  // Where the profile keyword was found in the site or address (-1 for
  // none) and its length, so that the hits table can mark it.
  int32_t match_position = -1;
  uint32_t match_length = 0;

  std::string_view Text(TKeptText which) const;
  bool HasContent() const { return block.ContentOffset >= 0; }
};

class TKeptHits {
 public:
  TKeptHits();
  ~TKeptHits();
  TKeptHits(const TKeptHits&) = delete;
  TKeptHits& operator=(const TKeptHits&) = delete;

  int32_t Count() const { return static_cast<int32_t>(hits_.size()); }
  const TKeptHit& Get(int32_t index) const { return hits_.at(static_cast<std::size_t>(index)); }
  // A kept hit has content.
  bool HasContent() const { return has_content_; }
  void SetHasContent(bool has_content) { has_content_ = has_content; }

  // Copies the hit: its block, addresses, keyword match, category (else the
  // name of the profile it was stored with) and the texts it gives
  // (a storage-bound hit fetches them from its dictionaries here), and the
  // path of its storage.
  void Add(THit& hit);
  // Fills `hit` (cleared first) with the kept hit at `index`; a storage-bound
  // hit is left unbound, with the storage's path.
  void Load(int32_t index, THit& hit) const;
  // The storage path of the kept hit; empty for none.
  const std::string& StoragePath(const TKeptHit& hit) const;

  // Every hit and arena released.
  void Clear();
  // The other's hits added; their texts stay in the other's arenas, which
  // this list shares from now on.
  void AddAll(const TKeptHits& other);
  // Clear, then AddAll; HasContent copied.
  void CopyFrom(const TKeptHits& other);

  // Sorts by a comparer of full hits (THits' comparers): each comparison
  // loads the two kept hits into reused hit objects. Not stable. A negative
  // direction sorts descending.
  void SortWith(int (*compare)(const THit*, const THit*), int32_t direction = 1);

  // Bytes held: the kept hits and every arena chunk reachable from here.
  std::size_t BytesKept() const;

 private:
  class TArena;

  int32_t StorageIndex(std::string_view path);

  std::vector<TKeptHit> hits_;
  std::shared_ptr<TArena> own_;                  // appended to
  std::vector<std::shared_ptr<TArena>> shared_;  // only read
  std::vector<std::string> storage_paths_;
  bool has_content_ = false;
};
