#pragma once

// LoaderSupport: the line splitters and the small text, protocol and date
// routines the log formats share.
//
// Every routine works on views. A line is never written to: where a field
// ends at a separator, the field is a view that stops there. The fields of a
// split are views into the line (or, for SplitFieldsJoinSurplus, into the
// caller's join buffer) and live as long as it does. Splitters take the
// caller's field array as a span; its size bounds the split: once the array
// is full the split stops and the rest of the line is dropped. A field that
// would begin where the line ends (a line ending with a separator) is never
// stored. Blanks are the character ' '. None allocates, except the join
// buffer's growth; none raises unless it says so.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvStrings.h"
#include "loader/NamePlaces.h"

// --- Splitters -----------------------------------------------------------------

// Splits at every `separator`. Without keep_empty, empty fields are dropped
// and blanks after a separator skipped; with it, empty fields keep their place
// and blanks after a separator are skipped unless the separator is a blank.
// Answers the number of fields stored.
int SplitFields(std::string_view line, char separator, std::span<std::string_view> fields,
                bool keep_empty);

// Splits at every occurrence of `separator`, matched left to right with a
// single restart: at a mismatch the character counts as the separator's first
// when it equals it, and nothing further is tried ("aab" is not found in
// "aaab"). Empty fields between two separators are stored either way; blanks
// that begin a field are skipped unless keep_empty is set and the separator
// begins with a blank. An empty separator leaves the line one field.
int SplitByString(std::string_view line, std::string_view separator,
                  std::span<std::string_view> fields, bool keep_empty);

// SplitFields for a layout of `expected` columns of which the one at
// `join_index` is free text that may hold the separator. Surplus fields from
// join_index on are joined back with the separator into `joined` (the
// caller's buffer, reused line after line), which becomes that field; the
// later fields move down. A short line is taken as lacking the free text: the
// fields from join_index on move up so the last columns stay in place, and
// the fields left open (join_index among them) are empty. Answers `expected`
// (at most fields.size()); only a field array longer than `expected` can
// bring surplus fields. `line` must not lie in `joined`.
int SplitFieldsJoinSurplus(std::string_view line, char separator,
                           std::span<std::string_view> fields, int expected, int join_index,
                           bool keep_empty, std::string& joined);

// Reads blank-separated pairs name=value, the value bare (to the next blank),
// in double quotes (to the next quote no backslash escapes: "\"" and "\\"
// stay inside as written; an unclosed quote runs to the end of the line) or,
// with doubled_quotes and a value that begins with two quotes, between that
// pair and the next pair. A token without "=" is skipped. A value goes to the
// field at its name's index in `names` (IndexOfText over the first
// fields.size() names); other names are ignored. Every field is emptied first. Answers the highest index stored + 1
// (0 when none).
int SplitNamedValues(std::string_view line, std::span<std::string_view> fields, bool doubled_quotes,
                     std::span<const std::string_view> names);
// The same split with the names' places looked up in `names`.
int SplitNamedValues(std::string_view line, std::span<std::string_view> fields, bool doubled_quotes,
                     const TNamePlaces& names);

// SplitFields, where a field that begins with a double quote runs from after
// it to the next quote not doubled (a doubled quote stays as two in the text);
// what follows the closing quote up to the separator is ignored. A quoted
// field is stored even empty.
int SplitQuotedFields(std::string_view line, char separator, std::span<std::string_view> fields,
                      bool keep_empty);

// Any member of `separators` separates. A double quote, wherever it stands,
// starts a quoted run: the field starts again after it and ends at the next
// quote not directly followed by another. Blanks after a separator are
// skipped unless keep_empty is set and the set holds the blank.
int SplitQuotedBySet(std::string_view line, const TCharSet& separators,
                     std::span<std::string_view> fields, bool keep_empty);

// The index of the last name equal to `text` (case-sensitive); -1 when none.
int IndexOfText(std::span<const std::string_view> names, std::string_view text);

// --- Cutting texts -------------------------------------------------------------

// The text after the n-th `separator` (blanks after it skipped) up to the next
// one or the end; for n = 0 the text before the first. Empty when the text has
// fewer than n separators, and for n = 0 when it has none.
std::string_view FieldAfterSeparators(std::string_view text, char separator, int n);

// The text before the first `c` (or all of it); `cursor` moves past that `c`,
// or to the end when there is none.
std::string_view NextToken(std::string_view& cursor, char c);

// The position of the first `a` or `b` in `text` at or after `from`; the
// text's size when there is none. Inline: a tokenizer calls it for every
// field of every line, mostly for a few bytes.
inline std::size_t FindEitherChar(std::string_view text, std::size_t from, char a, char b) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t at = from;
#if defined(__SSE2__)
  // Sixteen bytes at a time while sixteen remain; the rest one by one.
  const __m128i first = _mm_set1_epi8(a);
  const __m128i second = _mm_set1_epi8(b);
  for (; at + 16 <= size; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, first), _mm_cmpeq_epi8(bytes, second));
    if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits))) {
      return at + static_cast<unsigned>(std::countr_zero(mask));
    }
  }
#endif
  for (; at < size; ++at) {
    if (data[at] == a || data[at] == b) return at;
  }
  return size;
}

// StringToIntegerDefault(text, default_value), with the usual short run of
// digits (a status code, a port) read inline; any other text the general
// way.
inline int32_t IntegerOrDefault(std::string_view text, int32_t default_value) {
  if (text.empty() || text.size() > 9) return StringToIntegerDefault(text, default_value);
  int32_t value = 0;
  for (const char c : text) {
    const auto digit = static_cast<unsigned>(c - '0');
    if (digit > 9) return StringToIntegerDefault(text, default_value);
    value = value * 10 + static_cast<int32_t>(digit);
  }
  return value;
}

// The vendor formats' text tests: "equals" (the whole text, any case) and
// "begins with" (the prefix's length, any case). Inline: formats ask them of
// fields on every line, mostly of a few bytes.
inline bool EqualsText(std::string_view text, std::string_view word) {
  return AsciiEqualsIgnoreCase(text, word);
}
inline bool BeginsWithText(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         AsciiEqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// `text` without members of `set` at either end.
std::string_view TrimChars(std::string_view text, const TCharSet& set);

// The text before the first `c`; all of it when there is none.
std::string_view CutAtChar(std::string_view text, char c);

// The text after the first `c`; empty when there is none.
std::string_view CutAfterChar(std::string_view text, char c);

// The text after the last `c`, and `text` becomes what stands before it. When
// the only `c` stands first the answer is empty; when there is none it is the
// whole text. In both cases `text` stays as it was.
std::string_view SplitAtLastChar(std::string_view& text, char c);

// Reads a host (letters, digits, "-" and ".") and, when `separator` follows
// it, blanks and a port (digits). `port` is empty without a separator.
// Answers the number of characters read.
std::size_t SplitHostAndPort(std::string_view text, char separator, std::string_view& host,
                             std::string_view& port);

// The text at the cursor up to its first "GMT", "+", "-" or "]". The cursor
// moves on to the first "]" from there (it then starts with it) or to the end.
std::string_view StripTimeZone(std::string_view& cursor);

// The text after the first `start` up to the first `end` after it (or the
// end); empty when `start` does not occur.
std::string_view TextBetween(std::string_view start, std::string_view end, std::string_view text);

// TextBetween as an integer, 0 when empty; raises EConvertError for any other
// text that is not one.
int IntegerBetween(std::string_view start, std::string_view end, std::string_view text);

bool ContainsChar(std::string_view text, char c);

// The address in "Name <address>": when the first "<" comes before the first
// ">", what stands between them without blanks, commas and angle brackets at
// either end; else empty.
std::string_view ExtractAngleAddress(std::string_view text);

// IPToString into the caller's buffer of at least 16 bytes, without the
// temporaries; the view answered is of that buffer.
std::string_view DottedAddress(uint32_t address, char* buffer);

// --- Protocols and dates -------------------------------------------------------

// "http" 0, "ftp" 3, "ssl" 6, "sendmail" 1 (any case); else 10 (Unknown).
int ServiceToProtocol(std::string_view word);

// The protocol kind of a well-known port; 10 (Unknown) for any other.
int PortToProtocol(int port);

// The protocol kind a name begins with (any case): "dns", "ftp", "gopher",
// "https"/"http", "nntp", "pop." "pop3" "pop:", "smtp", "shttp", "socks",
// "secure-http", "telnet", "www"; else 10 (Unknown).
int ProtocolFromName(std::string_view text);

// 1 to 12 for "Jan" to "Dec" (any case); 0 for any other text.
int MonthAbbrevToNumber(std::string_view text);

// A time stamp of weekday, month, day, time and year split at single blanks
// ("Wed Jun 30 21:49:08 1993"), read as yyyy-MM-dd hh:nn:ss. A day padded with
// a second blank leaves a field empty and the conversion fails. Raises
// EConvertError for a day or year that is not a number, EDateTime for a date
// that does not convert.
TDateTime AscTimeToDateTime(std::string_view text);
