/*
 * Folds a text to upper-case words, hashes them and probes a table whose slots hold offsets into
 * one arena of keys and names. Find, Remember and Rename share this path through FoldBuffer, Fold
 * and Probe. Probe needs a table with an empty slot: Remember grows the table before probing, and
 * the other two return early while nothing is remembered. Offsets are stored, not pointers,
 * because the arena may move as it grows.
 */
#include "model/selection/TextMemos.h"

#include <cstring>

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// ASCII a..z to A..Z in eight bytes at once; other bytes unchanged.
uint64_t UpperEight(uint64_t x) {
  // Without the top bits a byte sum is at most 0x7F + 0x1F = 0x9E, so nothing carries into the
  // next byte.
  const uint64_t heptets = x & ~kHighBits;
  const uint64_t from_a = heptets + 0x1F1F1F1F1F1F1F1FULL;   // high bit: >= 'a'
  const uint64_t beyond_z = heptets + 0x0505050505050505ULL;  // high bit: > 'z'
  // 'a' (0x61) + 0x1F = 0x80 sets the high bit; 'z' (0x7A) + 5 = 0x7F does not, '{' does. ~x
  // leaves out the bytes that are not ASCII.
  const uint64_t lower = from_a & ~beyond_z & ~x & kHighBits;
  // 0x80 >> 2 is 0x20, the distance from 'a' to 'A'.
  return x - (lower >> 2);
}

uint64_t Mix(uint64_t h, uint64_t word) {
  h ^= word;
  h *= 0x9E3779B97F4A7C15ULL;
  return h ^ (h >> 29);
}

}  // namespace

TTextMemo::TKey TTextMemo::Fold(std::string_view text, uint64_t* out) {
  const std::size_t length = text.size();
  const std::size_t whole = length / 8;
  const std::size_t rest = length % 8;
  // Starting from the length tells a text from the same text with zero bytes at its end, which
  // pads to equal words.
  uint64_t h = length;
  for (std::size_t i = 0; i < whole; ++i) {
    uint64_t word;
    std::memcpy(&word, text.data() + i * 8, 8);
    out[i] = word = UpperEight(word);
    h = Mix(h, word);
  }
  if (rest > 0) {
    uint64_t word = 0;
    if (length >= 8) {
      // The last eight bytes, shifted so that only the rest stays.
      std::memcpy(&word, text.data() + length - 8, 8);
      // For 11 bytes, rest is 3: bytes 3 to 10 are read and 40 bits shifted out, leaving bytes 8
      // to 10 without reading past the end.
      word >>= 8 * (8 - rest);
    } else {
      for (std::size_t i = 0; i < rest; ++i) {
        word |= uint64_t{static_cast<uint8_t>(text[i])} << (8 * i);
      }
    }
    out[whole] = word = UpperEight(word);
    h = Mix(h, word);
  }
  const auto hash = static_cast<uint32_t>(h ^ (h >> 32));
  return TKey{out, whole + (rest > 0), length, hash ? hash : 1};
}

uint64_t* TTextMemo::FoldBuffer(std::string_view text, uint64_t* local) {
  const std::size_t words = (text.size() + 7) / 8;
  if (words <= kShortWords) return local;
  folded_.resize(words);
  return folded_.data();
}

TTextMemo::TSlot& TTextMemo::Probe(const TKey& key) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = key.hash & mask;; i = (i + 1) & mask) {
    TSlot& slot = slots_[i];
    if (slot.hash == 0) return slot;
    // Equal lengths also mean equal word counts, so the comparison below stays inside the stored
    // key.
    if (slot.hash != key.hash || slot.key_length != key.length) continue;
    const char* stored = arena_.data() + slot.key_offset;
    std::size_t w = 0;
    for (; w < key.word_count; ++w) {
      uint64_t word;
      // Names of any length lie between the keys, so a key may start at an unaligned offset.
      std::memcpy(&word, stored + w * 8, 8);
      if (word != key.words[w]) break;
    }
    if (w == key.word_count) return slot;
  }
}

TTextMemo::TFound TTextMemo::Find(std::string_view text, std::string_view& name) {
  if (count_ == 0 || text.size() >= kMissLength) return TFound::None;
  uint64_t local[kShortWords];
  const TSlot& slot = Probe(Fold(text, FoldBuffer(text, local)));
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

uint32_t TTextMemo::AppendKey(const TKey& key) {
  return Append({reinterpret_cast<const char*>(key.words), key.word_count * 8});
}

void TTextMemo::Remember(std::string_view text, std::string_view name, bool matched) {
  if (text.size() >= kMissLength || name.size() >= kMissLength) return;
  if (count_ >= kLimit || arena_.size() + text.size() + name.size() + 8 > kArenaLimit) Clear();
  // At most half the slots are used, so probing ends: the 513th answer turns 1024 slots into 2048.
  // This comes before Probe, as growing would invalidate the slot reference.
  if (slots_.empty() || std::size_t(count_ + 1) * 2 > slots_.size()) Grow();
  uint64_t local[kShortWords];
  const TKey key = Fold(text, FoldBuffer(text, local));
  TSlot& slot = Probe(key);
  if (slot.hash == 0) {
    slot.hash = key.hash;
    slot.key_offset = AppendKey(key);
    slot.key_length = static_cast<uint16_t>(key.length);
    ++count_;
  }
  slot.name_offset = matched ? Append(name) : 0;
  slot.name_length = matched ? static_cast<uint16_t>(name.size()) : kMissLength;
}

void TTextMemo::Rename(std::string_view text, std::string_view name) {
  if (count_ == 0 || text.size() >= kMissLength || name.size() >= kMissLength) return;
  uint64_t local[kShortWords];
  TSlot& slot = Probe(Fold(text, FoldBuffer(text, local)));
  if (slot.hash == 0) return;
  slot.name_offset = Append(name);
  // A real length also turns a remembered miss into a match.
  slot.name_length = static_cast<uint16_t>(name.size());
}

void TTextMemo::Grow() {
  std::vector<TSlot> old = std::move(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, TSlot{});
  const std::size_t mask = slots_.size() - 1;
  for (const TSlot& slot : old) {
    if (slot.hash == 0) continue;
    // The stored keys all differ, so the kept hash is enough to place them again.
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
