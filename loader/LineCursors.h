#pragma once

// TLineCursor: a reading position in one line, for the formats whose lines
// are read word by word by a grammar ("skip past 'from ', scan to ':'").
//
// Everything it answers is a view into the line; nothing is written to the
// line, and no step reads or moves outside it: a search that finds nothing
// leaves the cursor at the end of the line, where every later step finds
// nothing and every text it answers is empty. Blanks, for SkipBlanks and
// the word ends, are ' ', tab and backspace.

#include <cstddef>
#include <cstdint>
#include <string_view>

// A set of stop characters, made once (constexpr) and tested by one bit.
class TCharStops {
 public:
  constexpr explicit TCharStops(std::string_view stops) {
    for (const char c : stops) {
      const auto byte = static_cast<unsigned char>(c);
      bits_[byte >> 6] |= uint64_t{1} << (byte & 63);
    }
  }
  constexpr bool Contains(char c) const {
    const auto byte = static_cast<unsigned char>(c);
    return (bits_[byte >> 6] >> (byte & 63) & 1) != 0;
  }

 private:
  uint64_t bits_[4] = {0, 0, 0, 0};
};

class TLineCursor {
 public:
  constexpr explicit TLineCursor(std::string_view line) noexcept : line_(line) {}

  std::string_view Line() const { return line_; }
  std::size_t Position() const { return at_; }
  bool AtEnd() const { return at_ >= line_.size(); }
  // The text from the cursor to the end of the line.
  std::string_view Rest() const { return line_.substr(at_); }
  // The character at the cursor; '\0' at the end.
  char Peek() const { return AtEnd() ? '\0' : line_[at_]; }
  // Moves by `count` characters, at most to the end.
  void Advance(std::size_t count) { at_ = count < line_.size() - at_ ? at_ + count : line_.size(); }
  // Moves to `position` (at most the end), for a grammar that reads a part
  // again.
  void MoveTo(std::size_t position) { at_ = position < line_.size() ? position : line_.size(); }

  static constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\b'; }

  // Passes blanks, tabs and backspaces.
  void SkipBlanks() {
    while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
  }

  // The text from the cursor to the next `c` (not included); the cursor
  // moves past that `c`. Without one: the rest, and the cursor is at the end.
  std::string_view ScanTo(char c) {
    const std::size_t start = at_;
    const std::size_t found = line_.find(c, at_);
    if (found == std::string_view::npos) {
      at_ = line_.size();
      return line_.substr(start);
    }
    at_ = found + 1;
    return line_.substr(start, found - start);
  }

  // ScanTo for the first of any character of `stops`; `stop` is the one
  // found, '\0' when none was (the cursor is then at the end).
  std::string_view ScanToAny(const TCharStops& stops, char& stop) {
    const std::size_t start = at_;
    for (std::size_t i = at_; i < line_.size(); ++i) {
      if (!stops.Contains(line_[i])) continue;
      stop = line_[i];
      at_ = i + 1;
      return line_.substr(start, i - start);
    }
    at_ = line_.size();
    stop = '\0';
    return line_.substr(start);
  }
  std::string_view ScanToAny(const TCharStops& stops) {
    char stop = '\0';
    return ScanToAny(stops, stop);
  }

  // Moves past the next occurrence of `word` and, when the word is longer
  // than one character, past the character after it too (a grammar skips
  // "from " and the "(" that follows it in one step). Without one the
  // cursor is at the end and the answer false.
  bool SkipPast(std::string_view word) {
    if (word.empty()) return true;
    const std::size_t found = line_.find(word, at_);
    if (found == std::string_view::npos) {
      at_ = line_.size();
      return false;
    }
    Advance(found - at_ + word.size() + (word.size() > 1 ? 1 : 0));
    return true;
  }

  // Moves just after the next occurrence of `word` (no character beyond
  // it). Without one the cursor is at the end and the answer false.
  bool SkipAfter(std::string_view word) {
    const std::size_t found = line_.find(word, at_);
    if (found == std::string_view::npos) {
      at_ = line_.size();
      return false;
    }
    at_ = found + word.size();
    return true;
  }

  // Where `word` next occurs from the cursor on, as an offset from the
  // cursor; npos when it does not.
  std::size_t Find(std::string_view word) const {
    const std::size_t found = line_.find(word, at_);
    return found == std::string_view::npos ? found : found - at_;
  }
  std::size_t Find(char c) const {
    const std::size_t found = line_.find(c, at_);
    return found == std::string_view::npos ? found : found - at_;
  }
  bool Contains(std::string_view word) const { return Find(word) != std::string_view::npos; }

  // When the rest begins with `word` (compared without regard to ASCII
  // case), moves past it and answers true.
  bool TakeNoCase(std::string_view word) {
    if (line_.size() - at_ < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      char a = line_[at_ + i], b = word[i];
      if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
      if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
      if (a != b) return false;
    }
    at_ += word.size();
    return true;
  }

 private:
  std::string_view line_;
  std::size_t at_ = 0;
};
