#pragma once

// The keyword trie of the profile classification. Keywords are made of 66
// characters: "a".."z", "0".."9" and the 30 punctuation characters of
// kProfileCharacters; every other byte (upper-case letters included) has no
// slot, so a text is never matched past it.
//
// The trie keeps its nodes in one array and links them by index: a node is
// a TNode number, 0 being the root. While keywords are added every node has
// a table of all 66 slots; Freeze then packs the trie for the scans (nodes
// with few children list them, the others keep a table), so that a trie of
// many thousand keywords stays within the processor's caches.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/objects/AdvObjects.h"

class TProfileNode;

inline constexpr int32_t kProfileSlotCount = 66;
// The punctuation characters after the letters and digits, in slot order.
inline constexpr std::string_view kProfileCharacters = ":@!$&'()*+,;=%[]-./_~?`\"#^<> \\";

// The slot of every byte, -1 for none.
constexpr std::array<int8_t, 256> MakeProfileCharacterIndex() {
  std::array<int8_t, 256> index{};
  for (auto& slot : index) slot = -1;
  int8_t slot = 0;
  for (char c = 'a'; c <= 'z'; ++c) index[static_cast<unsigned char>(c)] = slot++;
  for (char c = '0'; c <= '9'; ++c) index[static_cast<unsigned char>(c)] = slot++;
  for (char c : kProfileCharacters) index[static_cast<unsigned char>(c)] = slot++;
  return index;
}
inline constexpr std::array<int8_t, 256> kProfileCharacterIndex = MakeProfileCharacterIndex();
inline int32_t ProfileSlotOf(char c) { return kProfileCharacterIndex[static_cast<unsigned char>(c)]; }
// The first byte of `keyword` without a slot, or -1 when every byte has one.
int32_t FirstInvalidProfileCharacter(std::string_view keyword);

class TProfileDictionary : public TAdvObject {
  ADV_CLASS(TProfileDictionary, TAdvObject)

  using TNode = uint32_t;
  static constexpr TNode kRoot = 0;

  TProfileDictionary();

  // Follows the keyword from the root, making missing nodes; the last one
  // becomes terminal and carries `object` (not owned; replacing an earlier
  // one). A byte without a slot raises "Invalid index chr(%d)" (method
  // "SetItems"), leaving the nodes made so far.
  // Only before Freeze (raises after).
  void Add(std::string_view keyword, TProfileNode* object);
  // Packs the trie; the answers stay the same. Clear makes it open again.
  void Freeze();
  // From `node` at text[position]: while the node is not terminal and the
  // next byte has a child, steps to it, counting the bytes in `count`
  // (reset to 0 first). Answers the first terminal met or the last node.
  TNode Walk(TNode node, std::string_view text, size_t position, int32_t& count) const {
    count = 0;
    while (!IsTerminal(node) && position < text.size()) {
      const TNode child = Child(node, text[position]);
      if (child == 0) break;
      node = child;
      ++position;
      ++count;
    }
    return node;
  }
  // The first position from `position` on where a walk from the root can
  // take a step or stops at once on a terminal root (the text's size when
  // none): a walk from any position before it stops at the non-terminal
  // root after no step, so the scans pass those positions over unwalked.
  size_t NextStart(std::string_view text, size_t position) const {
    if (IsTerminal(kRoot)) return position;
    while (position < text.size() && !starts_[static_cast<unsigned char>(text[position])]) {
      ++position;
    }
    return position;
  }
  // The child of `node` for byte `c`, or 0 for none.
  TNode Child(TNode node, char c) const {
    const int32_t slot = ProfileSlotOf(c);
    if (slot < 0) return 0;
    if (!frozen_) return nodes_[node].children[static_cast<size_t>(slot)];
    const TPacked& packed = packed_[node];
    if (packed.dense) return tables_[packed.begin][static_cast<size_t>(slot)];
    for (uint32_t e = packed.begin, end = packed.begin + packed.count; e < end; ++e) {
      if (edges_[e].slot == slot) return edges_[e].child;
    }
    return 0;
  }
  bool IsTerminal(TNode node) const {
    return frozen_ ? packed_[node].terminal : nodes_[node].terminal;
  }
  TProfileNode* ObjectOf(TNode node) const {
    return frozen_ ? packed_[node].object : nodes_[node].object;
  }
  // Only the root remains, open for keywords.
  void Clear();
  // Nodes, the root included.
  int32_t NodeCount() const {
    return static_cast<int32_t>(frozen_ ? packed_.size() : nodes_.size());
  }

 private:
  using TTable = std::array<TNode, kProfileSlotCount>;
  struct TEntry {
    TTable children{};
    TProfileNode* object = nullptr;
    bool terminal = false;
  };
  struct TPacked {
    TProfileNode* object = nullptr;
    uint32_t begin = 0;  // into tables_ when dense, else into edges_
    uint8_t count = 0;
    bool dense = false;
    bool terminal = false;
  };
  struct TEdge {
    uint32_t child;
    int32_t slot;
  };

  std::vector<TEntry> nodes_;
  // The bytes the root has a child for.
  std::array<bool, 256> starts_{};
  bool frozen_ = false;
  std::vector<TPacked> packed_;
  std::vector<TEdge> edges_;
  std::vector<TTable> tables_;
};
