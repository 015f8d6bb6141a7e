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

  // Texts up to this long are folded on the stack.
  static constexpr std::size_t kShortText = 256;

  // Folds `text` into `out` (text.size() bytes) and answers its hash, never 0.
  static uint32_t Fold(std::string_view text, char* out);
  // Where the folded form of `text` goes: `local` when it fits, else folded_.
  char* FoldBuffer(std::string_view text, char* local);
  // The slot of the folded key with `hash`, or the empty slot where it would go.
  TSlot& Probe(std::string_view key, uint32_t hash);
  void Grow();
  uint32_t Append(std::string_view bytes);

  std::vector<TSlot> slots_;
  std::string arena_;
  std::string folded_;
  int32_t count_ = 0;
};
