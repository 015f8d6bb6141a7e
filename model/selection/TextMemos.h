#pragma once

// The remembered answers of a mask set: text -> name, or "no match", looked
// up ignoring ASCII case, in one open-addressed table over one byte arena, so
// that a warm look-up costs one hash of the text and one probe, and nothing
// is allocated per answer.
//
// A cache: at kLimit answers, or when the arena would pass kArenaLimit bytes,
// everything is dropped and remembering starts again, so memory stays flat
// over any number of distinct texts. Texts or names of 64 KiB or more are not
// remembered. One thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TTextMemo {
 public:
  static constexpr int32_t kLimit = 65536;
  static constexpr std::size_t kArenaLimit = std::size_t{16} << 20;

  enum class TFound : uint8_t { None, Match, Miss };

  // The answer remembered for `text`; on Match `name` views the name (valid
  // until the next change of the memo).
  TFound Find(std::string_view text, std::string_view& name);
  // Remembers the answer for `text` (a name, or a miss).
  void Remember(std::string_view text, std::string_view name, bool matched);
  // Gives a remembered text a new name; a text not remembered stays so.
  void Rename(std::string_view text, std::string_view name);
  void Clear();
  int32_t Count() const { return count_; }

 private:
  static constexpr uint16_t kMissLength = 0xFFFF;

  struct TSlot {
    uint32_t hash = 0;  // 0: empty
    uint32_t key_offset = 0;
    uint32_t name_offset = 0;
    uint16_t key_length = 0;
    uint16_t name_length = 0;  // kMissLength: no match
  };

  // A text folded to upper case as little-endian words, the last one padded
  // with zero bytes; keys are kept in the arena in the same form, so keys
  // compare a word at a time.
  struct TKey {
    const uint64_t* words;
    std::size_t word_count;
    std::size_t length;  // in bytes
    uint32_t hash;       // never 0
  };

  // Texts up to this many words are folded on the stack.
  static constexpr std::size_t kShortWords = 32;

  // Folds `text` into `out` (its word count of words).
  static TKey Fold(std::string_view text, uint64_t* out);
  // Where the folded form of `text` goes: `local` when it fits, else folded_.
  uint64_t* FoldBuffer(std::string_view text, uint64_t* local);
  // The slot of `key`, or the empty slot where it would go.
  TSlot& Probe(const TKey& key);
  void Grow();
  uint32_t Append(std::string_view bytes);
  uint32_t AppendKey(const TKey& key);

  std::vector<TSlot> slots_;
  std::string arena_;
  std::vector<uint64_t> folded_;
  int32_t count_ = 0;
};
