#include "model/selection/ProfileDictionaries.h"

#include "foundation/support/AdvFormats.h"

namespace {

std::array<int8_t, 256> MakeCharacterIndex() {
  std::array<int8_t, 256> index;
  index.fill(-1);
  int8_t slot = 0;
  for (char c = 'a'; c <= 'z'; ++c) index[static_cast<unsigned char>(c)] = slot++;
  for (char c = '0'; c <= '9'; ++c) index[static_cast<unsigned char>(c)] = slot++;
  for (char c : kProfileCharacters) index[static_cast<unsigned char>(c)] = slot++;
  return index;
}

}  // namespace

const std::array<int8_t, 256>& ProfileCharacterIndex() {
  static const std::array<int8_t, 256> index = MakeCharacterIndex();
  return index;
}

int32_t FirstInvalidProfileCharacter(std::string_view keyword) {
  for (char c : keyword) {
    if (ProfileSlotOf(c) < 0) return static_cast<unsigned char>(c);
  }
  return -1;
}

TProfileDictionary::TProfileDictionary() { nodes_.emplace_back(); }

void TProfileDictionary::Add(std::string_view keyword, TProfileNode* object) {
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
      nodes_[node].children[static_cast<size_t>(slot)] = child;
    }
    node = child;
  }
  nodes_[node].terminal = true;
  nodes_[node].object = object;
}

TProfileDictionary::TNode TProfileDictionary::Walk(TNode node, std::string_view text,
                                                   size_t position, int32_t& count) const {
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

void TProfileDictionary::Clear() {
  nodes_.clear();
  nodes_.emplace_back();
}
