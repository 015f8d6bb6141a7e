#pragma once

// The tokenizer of the common log layout and its heirs:
//   host ident user [date zone] "method url protocol" status size ...
// A format walks the line by tokens (the text up to a stop character) and
// skips (past the next stop character), in the order of its columns. The
// line is read, never written: tokens are views into it.
//
// kBackslashEscapes: a double quote preceded by a backslash is text, not a
// stop (Apache writes \" inside quoted fields); off, every quote stops.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "loader/LoaderSupport.h"

// Where a line's blanks, double quotes and "[" stand, a bit per byte, found
// in one pass over the line: every token's end is then a bit scan, not a
// search of its own. Lines longer than kMaxBytes are searched byte by byte.
class TCommonLogStops {
 public:
  static constexpr unsigned kBlank = 1, kQuote = 2, kBracket = 4;
  static constexpr std::size_t kMaxBytes = 1024;

  explicit TCommonLogStops(std::string_view line) : size_(line.size()) {
    if (size_ > kMaxBytes) return;
    blocks_ = (size_ + 63) / 64;
    for (std::size_t block = 0; block < blocks_; ++block) {
      const std::size_t at = block * 64;
      const std::size_t count = std::min<std::size_t>(64, size_ - at);
      if (count == 64 || size_ < 64) {
        Mark(line.data() + at, count, block);
      } else {
        // The last block as the line's last 64 bytes, shifted down: no copy.
        Mark(line.data() + size_ - 64, 64, block);
        blanks_[block] >>= 64 - count;
        quotes_[block] >>= 64 - count;
        brackets_[block] >>= 64 - count;
      }
    }
  }

  bool Marked() const { return size_ <= kMaxBytes; }

  // The first byte of `kSet` at or after `from`; the line's size when none.
  template <unsigned kSet>
  std::size_t Find(std::size_t from) const {
    std::size_t block = from / 64;
    if (block >= blocks_) return size_;
    uint64_t bits = Bits<kSet>(block) & (~uint64_t{0} << (from % 64));
    while (bits == 0) {
      if (++block >= blocks_) return size_;
      bits = Bits<kSet>(block);
    }
    return block * 64 + static_cast<unsigned>(std::countr_zero(bits));
  }

 private:
  // The marks of one block of `count` (1 to 64) bytes; bits past the line's
  // end stay clear (a short block is copied out first, so no load passes
  // the line's end).
  void Mark(const char* p, std::size_t count, std::size_t block) {
    char tail[64];
    if (count < 64) {
      std::memcpy(tail, p, count);
      std::memset(tail + count, 0, 64 - count);
      p = tail;
    }
    uint64_t blanks = 0, quotes = 0, brackets = 0;
#if defined(__SSE2__)
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i bracket = _mm_set1_epi8('[');
    for (int part = 0; part < 4; ++part) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
      const auto bits = [&](__m128i wanted) {
        return static_cast<uint64_t>(
                   static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))))
               << (16 * part);
      };
      blanks |= bits(blank);
      quotes |= bits(quote);
      brackets |= bits(bracket);
    }
#else
    for (std::size_t i = 0; i < 64; ++i) {
      blanks |= uint64_t{p[i] == ' '} << i;
      quotes |= uint64_t{p[i] == '"'} << i;
      brackets |= uint64_t{p[i] == '['} << i;
    }
#endif
    blanks_[block] = blanks;
    quotes_[block] = quotes;
    brackets_[block] = brackets;
  }

  template <unsigned kSet>
  uint64_t Bits(std::size_t block) const {
    return ((kSet & kBlank) ? blanks_[block] : 0) | ((kSet & kQuote) ? quotes_[block] : 0) |
           ((kSet & kBracket) ? brackets_[block] : 0);
  }

  static constexpr std::size_t kMaxBlocks = kMaxBytes / 64;
  std::size_t size_;
  std::size_t blocks_ = 0;
  uint64_t blanks_[kMaxBlocks];
  uint64_t quotes_[kMaxBlocks];
  uint64_t brackets_[kMaxBlocks];
};

// Walks a line by tokens and skips.
template <bool kBackslashEscapes>
class TCommonLogTokenizer {
 public:
  explicit TCommonLogTokenizer(std::string_view line) : line_(line), stops_(line) {}

  bool AtEnd() const { return cursor_ >= line_.size(); }
  std::string_view Rest() const { return line_.substr(cursor_); }

  // The text up to the first stop character (`stop` is the one that ended
  // it, 0 at the line's end); the cursor moves past it and the blanks after.
  template <unsigned kStops>
  std::string_view Token(char& ended_by) {
    const std::size_t start = cursor_;
    const std::size_t stop = FindStop<kStops>();
    const bool counted = stop < line_.size();
    ended_by = counted ? line_[stop] : '\0';
    const std::string_view token = line_.substr(start, std::min(stop, line_.size()) - start);
    if (counted) {
      cursor_ = stop + 1;
      SkipBlanks();
    } else {
      cursor_ = line_.size();
    }
    return token;
  }

  // Past the next stop character and the blanks after it; to the end when
  // there is none.
  template <unsigned kStops>
  void Skip() {
    const std::size_t stop = FindStop<kStops>();
    cursor_ = std::min(stop, line_.size());
    if (cursor_ < line_.size()) {
      ++cursor_;
      SkipBlanks();
    }
  }

  void StepOver(char c) {
    if (!AtEnd() && line_[cursor_] == c) ++cursor_;
  }

  // The date up to its zone; the cursor moves past "]" and the blanks after.
  std::string_view Date() {
    std::string_view cursor = line_.substr(cursor_);
    const std::string_view date = StripTimeZone(cursor);
    cursor_ = line_.size() - cursor.size();
    if (!AtEnd()) {
      ++cursor_;
      SkipBlanks();
    }
    return date;
  }

 private:
  // The first stop character from the cursor on; with kBackslashEscapes one
  // that is not a quote escaped by a backslash (a quote at the cursor itself
  // always stops).
  template <unsigned kStops>
  std::size_t FindStop() const {
    std::size_t i = FirstStop<kStops>(cursor_);
    while (kBackslashEscapes && (kStops & TCommonLogStops::kQuote) && i < line_.size() && line_[i] == '"' &&
           i > cursor_ && line_[i - 1] == '\\') {
      i = FirstStop<kStops>(i + 1);
    }
    return i;
  }
  // The first stop character at or after `from`; the line's size when none.
  template <unsigned kStops>
  std::size_t FirstStop(std::size_t from) const {
    if (stops_.Marked()) return stops_.template Find<kStops>(from);
    constexpr char a = kStops & TCommonLogStops::kBlank   ? ' '
                       : kStops & TCommonLogStops::kQuote ? '"'
                                                       : '[';
    constexpr char b = kStops & TCommonLogStops::kQuote ? '"' : a;
    return FindEitherChar(line_, from, a, b);
  }
  void SkipBlanks() {
    while (cursor_ < line_.size() && line_[cursor_] == ' ') ++cursor_;
  }

  std::string_view line_;
  TCommonLogStops stops_;
  std::size_t cursor_ = 0;
};
