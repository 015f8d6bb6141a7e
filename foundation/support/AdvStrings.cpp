/*
 * Compares, searches, edits, pads, trims and splits byte strings, folding case for ASCII letters
 * only. Most routines read views and return a new string; StringInsert and StringDelete change
 * their target, and PCharSplit cuts up the caller's buffer. Positions in StringFindFrom,
 * CharacterLastPos, StringInsert and StringDelete count from 1, with 0 meaning not found, whereas
 * StringArrayIndexOf counts from 0 and answers -1. The case-blind prefix, suffix and replace
 * routines share the helpers at the top.
 */
#include "foundation/support/AdvStrings.h"

#include <algorithm>

#include "foundation/objects/AsciiCase.h"

namespace {

// The casts make bytes above 127 sort after ASCII even where char is signed: 0xE9 counts as 233,
// not as a negative number.
int ByteDifference(char a, char b) {
  return static_cast<int>(static_cast<unsigned char>(a)) -
         static_cast<int>(static_cast<unsigned char>(b));
}

// The first position (0-based) of find in text at or after from, comparing
// ASCII-upper-cased bytes; npos when absent.
std::size_t FindInsensitive(std::string_view text, std::string_view find, std::size_t from) {
  if (find.empty() || text.size() < find.size()) return std::string_view::npos;
  const char first = AsciiUpper(find[0]);
  // Adding the length to i, instead of subtracting it from the text's size, keeps the unsigned
  // arithmetic from wrapping.
  for (std::size_t i = from; i + find.size() <= text.size(); ++i) {
    // Comparing one byte first spares the full comparison at most positions that cannot match.
    if (AsciiUpper(text[i]) != first) continue;
    if (AsciiEqualsIgnoreCase(text.substr(i + 1, find.size() - 1), find.substr(1))) return i;
  }
  return std::string_view::npos;
}

bool StartsInsensitive(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         AsciiEqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool EndsInsensitive(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         AsciiEqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

// The ASCII-upper-cased value of every byte, as unsigned.
struct TUpperTable {
  int values[256];
  constexpr TUpperTable() : values() {
    for (int c = 0; c < 256; ++c) values[c] = c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
  }
  constexpr int operator[](unsigned char c) const { return values[c]; }
};
// Built at compile time. Bytes other than 'a' to 'z' map to themselves, so differences of two
// entries order the whole byte range.
constexpr TUpperTable kUpper;

// Covers the space and the control characters below it. Without the cast, bytes above 127 could be
// negative and would be trimmed too.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

// ---- Comparison and search ------------------------------------------------

int StringCompareInsensitive(std::string_view a, std::string_view b) {
  // The first differing byte decides and its distance is returned, so callers may rely on the sign
  // only: 'a' against 'C' gives 65 - 67 = -2. When the shorter text is a prefix of the longer, the
  // shorter sorts first.
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    if (int d =
            kUpper[static_cast<unsigned char>(a[i])] - kUpper[static_cast<unsigned char>(b[i])]) {
      return d;
    }
  }
  return (a.size() > b.size()) - (a.size() < b.size());
}

int StringCompareSensitive(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (int d = ByteDifference(a[i], b[i])) return d;
  }
  return (a.size() > b.size()) - (a.size() < b.size());
}

int PCharCompareInsensitive(const char* a, const char* b, std::size_t n) {
  // A null pointer compares as an empty text.
  if (!a) a = "";
  if (!b) b = "";
  for (std::size_t i = 0; i < n; ++i) {
    if (int d = ByteDifference(AsciiUpper(a[i]), AsciiUpper(b[i]))) return d;
    // The bytes were found equal, so a zero in a is a zero in b too; going on would read past both
    // terminators.
    if (a[i] == 0) break;  // both ended
  }
  return 0;
}

int StringCompareInsensitiveLength(std::string_view a, std::string_view b, std::size_t n) {
  return StringCompareInsensitive(a.substr(0, std::min(n, a.size())),
                                  b.substr(0, std::min(n, b.size())));
}

bool StringContains(std::string_view text, std::string_view find) {
  // An empty find would match at 0 in the library's search; here it occurs nowhere.
  return !find.empty() && text.find(find) != std::string_view::npos;
}

std::size_t StringFindFrom(std::string_view text, std::string_view find, std::size_t start) {
  if (find.empty() || start < 1 || start > text.size()) return 0;
  // Converts the one-based start to zero-based and the result back: 'b' in 'abcb' from 3 searches
  // from offset 2, hits 3 and answers 4.
  std::size_t at = text.find(find, start - 1);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::size_t StringCount(std::string_view find, std::string_view text) {
  if (find.empty()) return 0;
  std::size_t count = 0;
  for (std::size_t at = text.find(find); at != std::string_view::npos;
       at = text.find(find, at + find.size())) {
    ++count;
  }
  return count;
}

bool StringContainsAny(std::string_view text, const TCharSet& set) {
  return std::any_of(text.begin(), text.end(), [&](char c) { return set.Contains(c); });
}

std::size_t CharacterLastPos(char c, std::string_view text) {
  std::size_t at = text.rfind(c);
  return at == std::string_view::npos ? 0 : at + 1;
}

bool StringEndsWith(std::string_view text, std::string_view suffix) {
  // The text must be longer than the suffix, so '.txt' does not end with '.txt' here, though
  // EndsInsensitive alone would say yes.
  return text.size() > suffix.size() && EndsInsensitive(text, suffix);
}

int StringArrayIndexOf(std::span<const std::string> texts, std::string_view text) {
  // Runs from the end, so the last of several equal entries is answered. The test precedes the
  // decrement, which lets the unsigned index stop at 0.
  for (std::size_t i = texts.size(); i-- > 0;) {
    if (AsciiEqualsIgnoreCase(texts[i], text)) return static_cast<int>(i);
  }
  return -1;
}

int StringArrayIndexOf(std::span<const std::string_view> texts, std::string_view text) {
  for (std::size_t i = texts.size(); i-- > 0;) {
    if (AsciiEqualsIgnoreCase(texts[i], text)) return static_cast<int>(i);
  }
  return -1;
}

bool StringToBoolean(std::string_view text) { return AsciiEqualsIgnoreCase(text, "True"); }

// ---- Building and editing ---------------------------------------------------

std::string StringReplace(std::string_view text, std::string_view find,
                          std::string_view replacement, bool case_sensitive) {
  std::string result;
  std::size_t rest = 0;
  while (true) {
    // An empty find is treated as absent; it would otherwise match at the same place for ever.
    std::size_t at = find.empty()     ? std::string_view::npos
                     : case_sensitive ? text.find(find, rest)
                                      : FindInsensitive(text, find, rest);
    if (at == std::string_view::npos) break;
    result.append(text, rest, at - rest);
    result.append(replacement);
    // The search goes on behind the match in the source text, so replacements are not searched
    // again: 'a' to 'aa' turns 'aba' into 'aabaa'.
    rest = at + find.size();
  }
  result.append(text, rest);
  return result;
}

std::string StringReplaceCharacters(std::string_view text, const TCharSet& set, char replacement) {
  std::string result(text);
  for (char& c : result) {
    if (set.Contains(c)) c = replacement;
  }
  return result;
}

bool StringSplit(std::string_view text, std::string_view delimiter, std::string_view& left,
                 std::string_view& right) {
  // Splits at the first delimiter only: 'a=b=c' at '=' gives 'a' and 'b=c'. The two views point
  // into text's storage and are valid only as long as it is.
  std::size_t at = delimiter.empty() ? std::string_view::npos : text.find(delimiter);
  if (at == std::string_view::npos) {
    left = {};
    right = {};
    return false;
  }
  left = text.substr(0, at);
  right = text.substr(at + delimiter.size());
  return true;
}

bool StringSplit(std::string_view text, std::string_view delimiter, std::string& left,
                 std::string& right) {
  std::string_view l, r;
  bool found = StringSplit(text, delimiter, l, r);
  left.assign(l);
  right.assign(r);
  return found;
}

void StringInsert(std::string_view text, std::string& target, int index) {
  // An index below 1 inserts at the front, and one past the end appends.
  std::size_t at = index < 1 ? 0 : std::min<std::size_t>(index - 1, target.size());
  target.insert(at, text);
}

void StringDelete(std::string& target, int index, int count) {
  if (index < 1 || static_cast<std::size_t>(index) > target.size() || count <= 0) return;
  // A count reaching past the end is cut by erase: index 2 and count 10 leave 'a' of 'abc'.
  target.erase(index - 1, count);
}

std::string StringMultiply(std::string_view text, int count) {
  std::string result;
  if (count <= 0) return result;
  result.reserve(text.size() * count);
  for (int i = 0; i < count; ++i) result.append(text);
  return result;
}

std::string StringFill(char c, int count) {
  // A negative count must not reach the constructor, where it would convert to a huge size.
  return count <= 0 ? std::string() : std::string(count, c);
}

std::string StringPadLeft(std::string_view text, char c, int length) {
  // For a text already long enough the count is 0 or negative and StringFill gives nothing, so the
  // text is returned uncut.
  std::string result = StringFill(c, length - static_cast<int>(text.size()));
  result.append(text);
  return result;
}

std::string StringPadRight(std::string_view text, char c, int length) {
  std::string result(text);
  // The comparison is made in int because the subtraction after it is unsigned and would wrap for
  // a longer text.
  if (length > static_cast<int>(text.size())) result.append(length - text.size(), c);
  return result;
}

std::string StringPadCentre(std::string_view text, char c, int length) {
  int fill = length - static_cast<int>(text.size());
  if (fill <= 0) return std::string(text);
  std::string result(fill / 2, c);
  result.append(text);
  // The right side takes the odd character: 'ab' padded to 5 has 3 to fill, 1 on the left and 2 on
  // the right.
  result.append(fill - fill / 2, c);
  return result;
}

std::string StringTrimLeft(std::string_view text) {
  std::size_t from = 0;
  while (from < text.size() && IsTrimmed(text[from])) ++from;
  return std::string(text.substr(from));
}

std::string StringTrimRight(std::string_view text) {
  std::size_t to = text.size();
  while (to > 0 && IsTrimmed(text[to - 1])) --to;
  return std::string(text.substr(0, to));
}

std::string StringTrim(std::string_view text) {
  std::size_t from = 0;
  // The right end stops at from, so a text of nothing but blanks comes out empty.
  std::size_t to = text.size();
  while (from < to && IsTrimmed(text[from])) ++from;
  while (to > from && IsTrimmed(text[to - 1])) --to;
  return std::string(text.substr(from, to - from));
}

std::string StringTrimCharacters(std::string_view text, const TCharSet& set) {
  std::size_t from = 0;
  std::size_t to = text.size();
  while (from < to && set.Contains(text[from])) ++from;
  while (to > from && set.Contains(text[to - 1])) --to;
  return std::string(text.substr(from, to - from));
}

std::string StringUpper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = AsciiUpper(c);
  return result;
}

std::string StringLower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = AsciiLower(c);
  return result;
}

char CharacterUpper(char c) { return AsciiUpper(c); }

std::string StringIncludeLeadingCharacter(std::string_view text, char c) {
  if (!text.empty() && text.front() == c) return std::string(text);
  std::string result(1, c);
  result.append(text);
  return result;
}

std::string StringIncludeTrailingCharacter(std::string_view text, char c) {
  std::string result(text);
  // An empty text stays empty, whereas StringIncludeLeadingCharacter turns it into the character
  // alone.
  if (!text.empty() && text.back() != c) result.push_back(c);
  return result;
}

std::string StringExcludeLeadingCharacter(std::string_view text, char c) {
  if (!text.empty() && text.front() == c) text.remove_prefix(1);
  return std::string(text);
}

std::string StringIncludeSuffix(std::string_view text, std::string_view suffix) {
  std::string result(text);
  // A suffix in other letter case counts as present and keeps its spelling: 'A.TXT' is unchanged
  // by '.txt'.
  if (!EndsInsensitive(text, suffix)) result.append(suffix);
  return result;
}

std::string StringExcludePrefix(std::string_view text, std::string_view prefix) {
  if (StartsInsensitive(text, prefix)) text.remove_prefix(prefix.size());
  return std::string(text);
}

std::string StringExcludeSuffix(std::string_view text, std::string_view suffix) {
  if (EndsInsensitive(text, suffix)) text.remove_suffix(suffix.size());
  return std::string(text);
}

int PCharSplit(char* buffer, char separator, std::span<char*> fields, bool keep_empty) {
  if (!buffer) return 0;
  // When blanks separate and empty fields are kept, each further blank marks another empty field
  // and must not be skipped. Otherwise blanks after a separator are dropped, so 'a,, b' at ','
  // gives 'a', '' and 'b', or 'a' and 'b' without empty fields.
  const bool skip_blanks = !(keep_empty && separator == ' ');
  std::size_t count = 0;
  char* start = buffer;
  char* p = buffer;
  while (*p != 0) {
    if (*p != separator) {
      ++p;
      continue;
    }
    *p++ = 0;
    if (keep_empty || *start != 0) {
      // Once the array is full the remaining text is left out, though the separator just met has
      // already been overwritten with zero.
      if (count == fields.size()) return static_cast<int>(count);
      fields[count++] = start;
    }
    if (skip_blanks) {
      while (*p == ' ') ++p;
    }
    start = p;
  }
  if (count == fields.size()) return static_cast<int>(count);
  // The text after the last separator is stored even when empty and whatever keep_empty says: 'a,'
  // gives two fields and an empty buffer one. The fields point into the buffer, which must outlive
  // them.
  fields[count++] = start;
  return static_cast<int>(count);
}

uint32_t StringByteSum(std::string_view text) {
  uint32_t sum = 0;
  // Bytes add as 0 to 255 and the sum wraps at 2^32. ScrambleString derives its rotations from
  // this sum, so another way of adding would make stored values unreadable.
  for (char c : text) sum += static_cast<unsigned char>(c);
  return sum;
}
