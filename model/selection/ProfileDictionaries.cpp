/*
 * Builds the keyword trie and packs it for scanning. Add grows full-table nodes, Freeze turns them
 * into edge lists or tables under the same node numbers, and Clear returns to a lone root that
 * takes keywords again.
 */
#include "model/selection/ProfileDictionaries.h"

#include "foundation/support/AdvFormats.h"

int32_t FirstInvalidProfileCharacter(std::string_view keyword) {
  for (char c : keyword) {
    // The unsigned cast keeps bytes above 127 positive, distinct from the -1 answer.
    if (ProfileSlotOf(c) < 0) return static_cast<unsigned char>(c);
  }
  return -1;
}

// The root must exist before any walk. No node links back to it, which lets child index 0 mean
// "none".
TProfileDictionary::TProfileDictionary() { nodes_.emplace_back(); }

void TProfileDictionary::Add(std::string_view keyword, TProfileNode* object) {
  if (frozen_) Error("Add", "The keywords are frozen");
  TNode node = kRoot;
  for (char c : keyword) {
    const int32_t slot = ProfileSlotOf(c);
    if (slot < 0) {
      Error("SetItems", Format("Invalid index chr(%d)", {static_cast<int32_t>(static_cast<unsigned char>(c))}));
    }
    TNode child = nodes_[node].children[static_cast<size_t>(slot)];
    if (child == 0) {
      child = static_cast<TNode>(nodes_.size());
      nodes_.emplace_back();
      // Indexed afresh, because emplace_back may have moved the nodes.
      nodes_[node].children[static_cast<size_t>(slot)] = child;
      if (node == kRoot) starts_[static_cast<unsigned char>(c)] = true;
    }
    node = child;
  }
  // An empty keyword makes the root itself terminal.
  nodes_[node].terminal = true;
  nodes_[node].object = object;
}

void TProfileDictionary::Freeze() {
  // A second pass would rebuild packed_ from the emptied nodes_ and lose the trie.
  if (frozen_) return;
  // Nodes with this many children or more keep a table of all slots.
  constexpr uint8_t kDenseFrom = 8;
  packed_.assign(nodes_.size(), TPacked{});
  edges_.clear();
  tables_.clear();
  for (size_t n = 0; n < nodes_.size(); ++n) {
    const TEntry& entry = nodes_[n];
    TPacked& packed = packed_[n];
    packed.object = entry.object;
    packed.terminal = entry.terminal;
    uint8_t count = 0;
    for (TNode child : entry.children) count += child != 0;
    if (count >= kDenseFrom) {
      packed.dense = true;
      packed.begin = static_cast<uint32_t>(tables_.size());
      tables_.push_back(entry.children);
      continue;
    }
    // The node's edges lie together from begin on: three children take 24 bytes instead of a
    // 264-byte table.
    packed.begin = static_cast<uint32_t>(edges_.size());
    packed.count = count;
    for (int32_t slot = 0; slot < kProfileSlotCount; ++slot) {
      const TNode child = entry.children[static_cast<size_t>(slot)];
      if (child != 0) edges_.push_back({child, slot});
    }
  }
  // Swapping releases the memory, which clear() would keep.
  std::vector<TEntry>().swap(nodes_);
  frozen_ = true;
}

void TProfileDictionary::Clear() {
  frozen_ = false;
  packed_.clear();
  edges_.clear();
  tables_.clear();
  nodes_.clear();
  nodes_.emplace_back();
  starts_.fill(false);
}
