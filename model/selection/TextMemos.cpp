#include "model/selection/TextMemos.h"

#include <cstring>

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// ASCII a..z to A..Z in eight bytes at once; other bytes unchanged.
uint64_t UpperEight(uint64_t x) {
  const uint64_t heptets = x & ~kHighBits;
  const uint64_t from_a = heptets + 0x1F1F1F1F1F1F1F1FULL;   // high bit: >= 'a'
  const uint64_t beyond_z = heptets + 0x0505050505050505ULL;  // high bit: > 'z'
  const uint64_t lower = from_a & ~beyond_z & ~x & kHighBits;
  return x - (lower >> 2);
}

uint64_t Mix(uint64_t h, uint64_t word) {
  h ^= word;
  h *= 0x9E3779B97F4A7C15ULL;
  return h ^ (h >> 29);
}

}  // namespace

uint32_t TTextMemo::Fold(std::string_view text, char* out) {
  uint64_t h = text.size();
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    word = UpperEight(word);
    std::memcpy(out + i, &word, 8);
    h = Mix(h, word);
  }
  if (i < text.size()) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + i, text.size() - i);
    word = UpperEight(word);
    std::memcpy(out + i, &word, text.size() - i);
    h = Mix(h, word);
  }
  const auto hash = static_cast<uint32_t>(h ^ (h >> 32));
  return hash ? hash : 1;
}

char* TTextMemo::FoldBuffer(std::string_view text, char* local) {
  if (text.size() <= kShortText) return local;
  folded_.resize(text.size());
  return folded_.data();
}

TTextMemo::TSlot& TTextMemo::Probe(std::string_view key, uint32_t hash) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    TSlot& slot = slots_[i];
    if (slot.hash == 0) return slot;
    if (slot.hash == hash && slot.key_length == key.size() &&
        std::memcmp(arena_.data() + slot.key_offset, key.data(), key.size()) == 0) {
      return slot;
    }
  }
}

TTextMemo::TFound TTextMemo::Find(std::string_view text, std::string_view& name) {
  if (count_ == 0 || text.size() >= kMissLength) return TFound::None;
  char local[kShortText];
  char* key = FoldBuffer(text, local);
  const TSlot& slot = Probe({key, text.size()}, Fold(text, key));
  if (slot.hash == 0) return TFound::None;
  if (slot.name_length == kMissLength) return TFound::Miss;
  name = std::string_view(arena_.data() + slot.name_offset, slot.name_length);
  return TFound::Match;
}

uint32_t TTextMemo::Append(std::string_view bytes) {
  const auto offset = static_cast<uint32_t>(arena_.size());
  arena_.append(bytes);
  return offset;
}

void TTextMemo::Remember(std::string_view text, std::string_view name, bool matched) {
  if (text.size() >= kMissLength || name.size() >= kMissLength) return;
  if (count_ >= kLimit || arena_.size() + text.size() + name.size() > kArenaLimit) Clear();
  if (slots_.empty() || std::size_t(count_ + 1) * 2 > slots_.size()) Grow();
  char local[kShortText];
  char* key = FoldBuffer(text, local);
  const uint32_t hash = Fold(text, key);
  TSlot& slot = Probe({key, text.size()}, hash);
  if (slot.hash == 0) {
    slot.hash = hash;
    slot.key_offset = Append({key, text.size()});
    slot.key_length = static_cast<uint16_t>(text.size());
    ++count_;
  }
  slot.name_offset = matched ? Append(name) : 0;
  slot.name_length = matched ? static_cast<uint16_t>(name.size()) : kMissLength;
}

void TTextMemo::Rename(std::string_view text, std::string_view name) {
  if (count_ == 0 || text.size() >= kMissLength || name.size() >= kMissLength) return;
  char local[kShortText];
  char* key = FoldBuffer(text, local);
  TSlot& slot = Probe({key, text.size()}, Fold(text, key));
  if (slot.hash == 0) return;
  slot.name_offset = Append(name);
  slot.name_length = static_cast<uint16_t>(name.size());
}

void TTextMemo::Grow() {
  std::vector<TSlot> old = std::move(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, TSlot{});
  const std::size_t mask = slots_.size() - 1;
  for (const TSlot& slot : old) {
    if (slot.hash == 0) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].hash != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

void TTextMemo::Clear() {
  // The table and the arena keep their capacity: a full memo refills in place.
  for (TSlot& slot : slots_) slot = TSlot{};
  arena_.clear();
  count_ = 0;
}
