#pragma once

// Routines on texts: comparison and search, building and editing, splitting,
// hexadecimal forms and English word forms. Texts are UTF-8 byte strings,
// counted and indexed in bytes; positions are 1-based with 0 for "not found";
// an empty text is valid everywhere. Ignoring case means folding the ASCII
// letters only; other bytes compare by value (unsigned). None of them holds
// state; none raises. Inputs are views: they are read, never kept.
//
// Number <-> text conversions are in AdvConversions.h, Format in AdvFormats.h.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A set of byte values (256 members).
class TCharSet {
 public:
  constexpr TCharSet() = default;
  constexpr explicit TCharSet(std::string_view members) {
    for (char c : members) Include(c);
  }

  constexpr TCharSet& Include(char c) {
    auto b = static_cast<unsigned char>(c);
    bits_[b >> 6] |= uint64_t{1} << (b & 63);
    return *this;
  }
  // Every byte from first to last, both included.
  constexpr TCharSet& IncludeRange(char first, char last) {
    for (int b = static_cast<unsigned char>(first); b <= static_cast<unsigned char>(last); ++b) {
      Include(static_cast<char>(b));
    }
    return *this;
  }
  constexpr bool Contains(char c) const {
    auto b = static_cast<unsigned char>(c);
    return (bits_[b >> 6] >> (b & 63)) & 1;
  }

 private:
  uint64_t bits_[4] = {0, 0, 0, 0};
};

// ---- Comparison and search ------------------------------------------------

// <0, 0 or >0 as a sorts before, with or after b, ignoring ASCII case; a
// prefix sorts first. The comparison of names, keys and extensions.
int StringCompareInsensitive(std::string_view a, std::string_view b);
// The same on bytes.
int StringCompareSensitive(std::string_view a, std::string_view b);
// At most n characters of two zero-terminated texts, ignoring case; a null
// pointer reads as an empty text.
int PCharCompareInsensitive(const char* a, const char* b, std::size_t n);
// Compares the first n characters of both texts, ignoring case (0 when they
// agree, also when both are shorter and equal).
int StringCompareInsensitiveLength(std::string_view a, std::string_view b, std::size_t n);

// find occurs in text, case-sensitive; an empty find is never found.
bool StringContains(std::string_view text, std::string_view find);
// The position of the first occurrence of find at or after start; 0 when
// absent, when find is empty, or when start is outside 1..text length.
std::size_t StringFindFrom(std::string_view text, std::string_view find, std::size_t start);
// Non-overlapping occurrences of find in text (note the order), case-sensitive;
// 0 for an empty find.
std::size_t StringCount(std::string_view find, std::string_view text);
bool StringContainsAny(std::string_view text, const TCharSet& set);
// The position of the last occurrence of c, or 0.
std::size_t CharacterLastPos(char c, std::string_view text);
// True only when text is longer than suffix and ends with it ignoring case:
// a suffix as long as the text gives false.
bool StringEndsWith(std::string_view text, std::string_view suffix);
// The index of the last text equal to text ignoring case, or -1.
int StringArrayIndexOf(std::span<const std::string> texts, std::string_view text);
int StringArrayIndexOf(std::span<const std::string_view> texts, std::string_view text);
// text equals "True" ignoring case.
bool StringToBoolean(std::string_view text);

// ---- Building and editing ---------------------------------------------------

// Every occurrence of find replaced, left to right; a replacement is never
// searched again. Ignoring ASCII case when case_sensitive is false. An empty
// find leaves the text unchanged.
std::string StringReplace(std::string_view text, std::string_view find,
                          std::string_view replacement, bool case_sensitive);
// Every character of the set replaced by replacement; the length is kept.
std::string StringReplaceCharacters(std::string_view text, const TCharSet& set, char replacement);
// Splits at the first occurrence of delimiter (case-sensitive): left before
// it, right after it. Absent (or an empty delimiter): both empty, false. The
// views point into text.
bool StringSplit(std::string_view text, std::string_view delimiter, std::string_view& left,
                 std::string_view& right);
bool StringSplit(std::string_view text, std::string_view delimiter, std::string& left,
                 std::string& right);
// Inserts text into target before the 1-based index; an index below 1 inserts
// at the start, one beyond the end appends.
void StringInsert(std::string_view text, std::string& target, int index);
// Deletes count characters of target from the 1-based index; nothing for an
// index outside the text or a count <= 0; the count is cut at the end.
void StringDelete(std::string& target, int index, int count);
// text repeated count times; empty for count <= 0.
std::string StringMultiply(std::string_view text, int count);
// count copies of c; empty for count <= 0.
std::string StringFill(char c, int count);
// Filled with c to length on the left, the right, or both sides (the odd fill
// character after); a longer text comes back whole.
std::string StringPadLeft(std::string_view text, char c, int length);
std::string StringPadRight(std::string_view text, char c, int length);
std::string StringPadCentre(std::string_view text, char c, int length);
// Without the blanks and control characters (bytes up to 32) at the left, the
// right, or both ends.
std::string StringTrimLeft(std::string_view text);
std::string StringTrimRight(std::string_view text);
std::string StringTrim(std::string_view text);
// Without the characters of the set at both ends.
std::string StringTrimCharacters(std::string_view text, const TCharSet& set);
// ASCII letters only; other bytes unchanged.
std::string StringUpper(std::string_view text);
std::string StringLower(std::string_view text);
char CharacterUpper(char c);
// c put in front unless text begins with it; an empty text gives c alone.
std::string StringIncludeLeadingCharacter(std::string_view text, char c);
// c appended unless text ends with it; an empty text stays empty.
std::string StringIncludeTrailingCharacter(std::string_view text, char c);
// The first character removed when it is c.
std::string StringExcludeLeadingCharacter(std::string_view text, char c);
// suffix appended unless text ends with it, ignoring case.
std::string StringIncludeSuffix(std::string_view text, std::string_view suffix);
// prefix removed when text begins with it, ignoring case.
std::string StringExcludePrefix(std::string_view text, std::string_view prefix);
// suffix removed when text ends with it, ignoring case (a suffix equal to the
// whole text removes it all).
std::string StringExcludeSuffix(std::string_view text, std::string_view suffix);

// Splits the zero-terminated buffer in place at separator and stores in
// fields a pointer to the start of each field; returns how many it stored.
// Each separator is overwritten with a zero byte. An empty field is stored
// only with keep_empty, except the last field, which is always stored. Blanks
// that begin a field after a separator are skipped, unless keep_empty is set
// and the separator is itself a blank. When fields is full the split stops
// and returns fields.size(). The pointers point into buffer. Allocates
// nothing.
int PCharSplit(char* buffer, char separator, std::span<char*> fields, bool keep_empty);

// The sum of the byte values, wrapping.
uint32_t StringByteSum(std::string_view text);

// The English singular of a plural word ("files" -> "file", "entries" ->
// "entry", "boxes" -> "box"); other words unchanged. Rule-based, so
// "series" gives "sery".
std::string StringSingular(std::string_view word);
// The English plural of word unless count is 1 ("day" -> "days", "entry" ->
// "entries", "match" -> "matches", "month" -> "months").
std::string StringPlural(std::string_view word, int64_t count);

// ---- Hexadecimal forms (upper-case digits) -----------------------------------

// The value of a hex digit (either case); 0 for any other character.
uint8_t HexDigitValue(char c);
// False for a character that is not a hex digit.
bool HexDigitTryValue(char c, uint8_t& value);
// False when either character is not a hex digit.
bool HexPairToByte(char high, char low, uint8_t& value);
// Decodes pairs of digits into buffer until it is full or text ends. A
// non-hex digit counts as 0; an odd last digit gives a byte with a low half 0.
void HexToBytes(std::string_view text, std::span<uint8_t> buffer);
// value * 16 + digit for every character (non-hex ones count as 0); wraps.
int64_t HexToInt64(std::string_view text);
// Two digits per byte, high half first.
std::string BytesToHex(const void* data, std::size_t count);
std::string ByteToHex(uint8_t value);
// The four bytes least significant first: 1 gives "01000000".
std::string IntegerBytesToHex(int32_t value);
