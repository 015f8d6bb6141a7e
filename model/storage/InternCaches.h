#pragma once

// TInternCache: the texts a dictionary answered lately, found again by their
// bytes alone. Consecutive hits repeat a user, a site, an agent, a method or
// an extension, and a dictionary whose values are few meets the same ones
// all the time: such a text is answered here without hashing it and without
// reading the look-up table.
//
// The cache is direct-mapped: a text's key (its length and its first and
// last eight bytes, which make up the whole of a text of up to sixteen)
// picks one entry, which holds the key of a text interned, the index the
// dictionary answered and where that value's record begins. A longer text
// matches only when its bytes between those equal the value's. So a match
// equals, ignoring case, the value the dictionary answered for an equal
// text: the dictionary would answer it the same index, since it compares
// texts ignoring case and never hands out a second index for a text it
// holds. It is the dictionary's to forget the cache whenever its values or
// its table change otherwise than by interning.

#include <cstdint>
#include <cstring>
#include <string_view>

class TInternCache {
 public:
  struct TKey {
    uint64_t first;
    uint64_t last;
    uint32_t size;
    uint32_t entry;
  };

  TInternCache() { Forget(); }

  static TKey KeyOf(std::string_view text) {
    const char* bytes = text.data();
    const std::size_t size = text.size();
    TKey key{0, 0, static_cast<uint32_t>(size), 0};
    if (size >= 8) {
      key.first = Load<uint64_t>(bytes);
      key.last = Load<uint64_t>(bytes + size - 8);
    } else if (size >= 4) {
      key.first = Load<uint32_t>(bytes);
      key.last = Load<uint32_t>(bytes + size - 4);
    } else {
      for (std::size_t i = 0; i < size; ++i) {
        key.first |= uint64_t{static_cast<uint8_t>(bytes[i])} << (8 * i);
      }
    }
    const uint64_t mixed =
        (key.first ^ (key.last * 0x9E3779B97F4A7C15ull) ^ size) * 0xFF51AFD7ED558CCDull;
    key.entry = static_cast<uint32_t>(mixed >> (64 - kEntryBits));
    return key;
  }

  // The index cached for `text` (whose key is `key`), or -1.
  // `text_at(record)` gives a cached value's text, read only for a text
  // longer than sixteen bytes.
  template <class TextAt>
  int32_t Find(const TKey& key, std::string_view text, TextAt&& text_at) const {
    const TEntry& entry = entries_[key.entry];
    if (entry.size != key.size || entry.first != key.first || entry.last != key.last) {
      return -1;
    }
    if (key.size > 16 &&
        std::memcmp(text.data() + 8, text_at(entry.record).data() + 8, key.size - 16) != 0) {
      return -1;
    }
    return entry.index;
  }
  // Remembers the index and the value's record the dictionary answered for
  // a text of key `key`.
  void Remember(const TKey& key, int32_t index, uint64_t record) {
    entries_[key.entry] = {key.first, key.last, record, key.size, index};
  }
  void Forget() {
    for (TEntry& entry : entries_) entry.size = kNoSize;
  }

  static constexpr int kEntryBits = 6;

 private:
  // No text is this long: an entry that holds none.
  static constexpr uint32_t kNoSize = ~uint32_t{0};

  struct TEntry {
    uint64_t first;
    uint64_t last;
    uint64_t record;
    uint32_t size;
    int32_t index;
  };

  template <class T>
  static uint64_t Load(const char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
  }

  TEntry entries_[1 << kEntryBits];
};
