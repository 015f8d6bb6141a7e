#pragma once

// The keyword trie of the profile classification. Keywords are made of 66
// characters: "a".."z", "0".."9" and the 30 punctuation characters of
// kProfileCharacters; every other byte (upper-case letters included) has no
// slot, so a text is never matched past it.
//
// The trie keeps its nodes in one array and links them by index: a node is
// a TNode number, 0 being the root.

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
const std::array<int8_t, 256>& ProfileCharacterIndex();
inline int32_t ProfileSlotOf(char c) {
  return ProfileCharacterIndex()[static_cast<unsigned char>(c)];
}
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
  void Add(std::string_view keyword, TProfileNode* object);
  // From `node` at text[position]: while the node is not terminal and the
  // next byte has a child, steps to it, counting the bytes in `count`
  // (reset to 0 first). Answers the first terminal met or the last node.
  TNode Walk(TNode node, std::string_view text, size_t position, int32_t& count) const;
  // The child of `node` for byte `c`, or 0 for none.
  TNode Child(TNode node, char c) const {
    const int32_t slot = ProfileSlotOf(c);
    return slot < 0 ? 0 : nodes_[node].children[static_cast<size_t>(slot)];
  }
  bool IsTerminal(TNode node) const { return nodes_[node].object != nullptr || nodes_[node].terminal; }
  TProfileNode* ObjectOf(TNode node) const { return nodes_[node].object; }
  // Only the root remains.
  void Clear();
  // Nodes, the root included.
  int32_t NodeCount() const { return static_cast<int32_t>(nodes_.size()); }

 private:
  struct TEntry {
    std::array<TNode, kProfileSlotCount> children{};
    TProfileNode* object = nullptr;
    bool terminal = false;
  };
  std::vector<TEntry> nodes_;
};
