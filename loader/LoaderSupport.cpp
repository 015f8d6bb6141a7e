#include "loader/LoaderSupport.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvDates.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

constexpr std::size_t kNone = std::string_view::npos;

std::size_t SkipBlanks(std::string_view line, std::size_t position) {
  while (position < line.size() && line[position] == ' ') ++position;
  return position;
}

// The end of a quoted run that starts at `position` (just after its opening
// quote): the first quote not directly followed by another, or the line's end.
std::size_t QuotedRunEnd(std::string_view line, std::size_t position) {
  while (position < line.size()) {
    if (line[position] == '"') {
      if (position + 1 < line.size() && line[position + 1] == '"') {
        position += 2;
        continue;
      }
      return position;
    }
    ++position;
  }
  return line.size();
}

// Stores fields one after another while the caller's array has room.
class TFieldSink {
 public:
  explicit TFieldSink(std::span<std::string_view> fields) : fields_(fields) {}

  // False when the array is full: the split stops there.
  bool Store(std::string_view field) {
    if (count_ == fields_.size()) return false;
    fields_[count_++] = field;
    return true;
  }
  int Count() const { return static_cast<int>(count_); }

 private:
  std::span<std::string_view> fields_;
  std::size_t count_ = 0;
};

constexpr std::size_t kSeparatorMaskBytes = 64;

// Bit i set when byte i of the 64 bytes at `p` is the separator.
uint64_t FullSeparatorMask(const char* p, char separator) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(separator);
  uint64_t matches = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
    matches |= static_cast<uint64_t>(
                   static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))))
               << (16 * part);
  }
  return matches;
#else
  uint64_t matches = 0;
  for (std::size_t i = 0; i < kSeparatorMaskBytes; ++i) matches |= uint64_t{p[i] == separator} << i;
  return matches;
#endif
}

// Bit i set when byte i of the block at `p` is the separator; the block is
// the next 64 bytes or the `left` bytes that remain, whichever is fewer (a
// short block is copied out first, so no load passes the line's end).
uint64_t SeparatorMask(const char* p, std::size_t left, char separator) {
  if (left >= kSeparatorMaskBytes) return FullSeparatorMask(p, separator);
  char tail[kSeparatorMaskBytes];
  std::memcpy(tail, p, left);
  // Filler that never matches: the separator with its low bit flipped.
  std::memset(tail + left, separator ^ 1, kSeparatorMaskBytes - left);
  return FullSeparatorMask(tail, separator);
}

// SeparatorMask of the block at `block_at` of a line of `size` bytes. The
// last block of a line of 64 bytes or more is read as the line's last 64
// bytes, shifted down, rather than copied out.
uint64_t LineSeparatorMask(const char* line, std::size_t size, std::size_t block_at,
                           char separator) {
  const std::size_t left = size - block_at;
  if (left >= kSeparatorMaskBytes || size < kSeparatorMaskBytes) {
    return SeparatorMask(line + block_at, left, separator);
  }
  return FullSeparatorMask(line + size - kSeparatorMaskBytes, separator) >>
         (kSeparatorMaskBytes - left);
}

// Finds a one-byte separator from a position on. Fields are short, so the
// search compares 64 bytes at once and keeps their matches as a bit mask for
// the next fields: a field costs a bit scan, not a call and a mispredicted
// branch into the library's search.
class TSeparatorSearch {
 public:
  TSeparatorSearch(std::string_view line, char separator) : line_(line), separator_(separator) {}

  // The first separator at or after `from`, or kNone.
  std::size_t Find(std::size_t from) {
#if defined(__SSE2__)
    const std::size_t size = line_.size();
    if (size < kBlock) return line_.find(separator_, from);
    while (from < size) {
      if (from >= block_at_ && from - block_at_ < kBlock) {
        if (const uint64_t later = matches_ >> (from - block_at_)) {
          return from + static_cast<unsigned>(std::countr_zero(later));
        }
        from = block_at_ + kBlock;
        continue;
      }
      // The last block is the line's last 64 bytes, so no load passes its
      // end; the shift above drops what lies before `from`.
      block_at_ = std::min(from, size - kBlock);
      matches_ = Matches(line_.data() + block_at_);
    }
    return kNone;
#else
    return line_.find(separator_, from);
#endif
  }

 private:
  static constexpr std::size_t kBlock = 64;

#if defined(__SSE2__)
  uint64_t Matches(const char* block) const { return SeparatorMask(block, kBlock, separator_); }
#endif

  std::string_view line_;
  char separator_;
  std::size_t block_at_ = kNone;
  uint64_t matches_ = 0;
};

// Stores the unquoted field at `start` (an empty one only with keep_empty);
// answers where the next field starts, or kNone when the split is over.
std::size_t PlainField(std::string_view line, std::size_t start, TSeparatorSearch& search,
                       bool keep_empty, TFieldSink& sink) {
  const std::size_t end = search.Find(start);
  if (end == kNone) {
    sink.Store(line.substr(start));
    return kNone;
  }
  if ((end > start || keep_empty) && !sink.Store(line.substr(start, end - start))) return kNone;
  return end + 1;
}

bool StartsWithInsensitive(std::string_view text, std::string_view prefix) {
  return BeginsWithText(text, prefix);
}

bool EqualsInsensitive(std::string_view a, std::string_view b) { return EqualsText(a, b); }

// The first double quote from `position` on that no backslash escapes (a
// backslash takes the character after it, a backslash too); the line's end
// when there is none. So outside text inside a quoted value cannot close it
// early and forge the pairs after it.
std::size_t EscapedQuoteEnd(std::string_view line, std::size_t position) {
  // Jumps from one quote or backslash to the next: values are mostly plain
  // text, and a byte-by-byte walk dominated the named-value splits.
  while ((position = FindEitherChar(line, position, '"', '\\')) < line.size()) {
    if (line[position] == '"') return position;
    position += 2;
  }
  return line.size();
}

}  // namespace

// --- Splitters -----------------------------------------------------------------

int SplitFields(std::string_view line, char separator, std::span<std::string_view> fields,
                bool keep_empty) {
  // One walk over the line's separator bits, 64 bytes at a time: a field
  // costs a bit scan, with no call and no search restarted. Blanks after a
  // blank separator are separators already, whose empty fields are dropped
  // without keep_empty (and kept with it), so only another separator skips
  // the blanks after it itself.
  const bool skip_blanks = separator != ' ';
  const char* const data = line.data();
  const std::size_t size = line.size();
  const std::size_t capacity = fields.size();
  std::size_t count = 0;
  std::size_t start = 0;
  for (std::size_t block_at = 0; block_at < size; block_at += kSeparatorMaskBytes) {
    if (start >= block_at + kSeparatorMaskBytes) continue;
    uint64_t matches = LineSeparatorMask(data, size, block_at, separator);
    if (start > block_at) matches &= ~uint64_t{0} << (start - block_at);
    for (; matches != 0; matches &= matches - 1) {
      const std::size_t end = block_at + static_cast<unsigned>(std::countr_zero(matches));
      if (end < start) continue;  // a separator among skipped blanks
      if (end > start || keep_empty) {
        if (count == capacity) return static_cast<int>(count);
        fields[count++] = std::string_view(data + start, end - start);
      }
      start = end + 1;
      if (skip_blanks) {
        while (start < size && data[start] == ' ') ++start;
      }
    }
  }
  if (start < size && count < capacity) {
    fields[count++] = std::string_view(data + start, size - start);
  }
  return static_cast<int>(count);
}

int SplitByString(std::string_view line, std::string_view separator,
                  std::span<std::string_view> fields, bool keep_empty) {
  TFieldSink sink(fields);
  if (separator.empty()) {
    if (!line.empty()) sink.Store(line);
    return sink.Count();
  }
  const bool skip_blanks = !(keep_empty && separator.front() == ' ');
  std::size_t start = 0;
  if (separator.find(separator.front(), 1) == std::string_view::npos) {
    // The separator's first character does not recur in it (", ", "\t"):
    // the single-restart match finds what a plain search finds, and the
    // search jumps from one first character to the next.
    const std::string_view rest = separator.substr(1);
    const auto find_from = [&](std::size_t from) {
      for (std::size_t at = FindEitherChar(line, from, separator.front(), separator.front());
           at < line.size(); at = FindEitherChar(line, at + 1, separator.front(), separator.front())) {
        // The rest is a byte or two: compared in place, not by a call.
        std::size_t k = 0;
        while (k < rest.size() && at + 1 + k < line.size() && line[at + 1 + k] == rest[k]) ++k;
        if (k == rest.size()) return at;
      }
      return line.size();
    };
    for (std::size_t at = find_from(0); at < line.size(); at = find_from(start)) {
      if (!sink.Store(line.substr(start, at - start))) return sink.Count();
      start = at + separator.size();
      if (skip_blanks) start = SkipBlanks(line, start);
      if (start >= line.size()) break;
    }
    if (start < line.size()) sink.Store(line.substr(start));
    return sink.Count();
  }
  std::size_t matched = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c != separator[matched]) {
      matched = c == separator.front() ? 1 : 0;
      continue;
    }
    if (++matched < separator.size()) continue;
    if (!sink.Store(line.substr(start, i + 1 - separator.size() - start))) return sink.Count();
    matched = 0;
    start = i + 1;
    if (skip_blanks) start = SkipBlanks(line, start);
    i = start - 1;
  }
  if (start < line.size()) sink.Store(line.substr(start));
  return sink.Count();
}

int SplitFieldsJoinSurplus(std::string_view line, char separator,
                           std::span<std::string_view> fields, int expected, int join_index,
                           bool keep_empty, std::string& joined) {
  expected = std::clamp(expected, 0, static_cast<int>(fields.size()));
  const int count = SplitFields(line, separator, fields, keep_empty);
  if (join_index < 0 || join_index >= expected) return expected;
  if (count > expected) {
    const int surplus = count - expected;
    joined.assign(fields[join_index]);
    for (int i = join_index + 1; i <= join_index + surplus; ++i) {
      joined += separator;
      joined += fields[i];
    }
    fields[join_index] = joined;
    std::copy(fields.begin() + join_index + surplus + 1, fields.begin() + count,
              fields.begin() + join_index + 1);
  } else if (count < expected) {
    const int missing = expected - count;
    if (join_index < count) {
      std::copy_backward(fields.begin() + join_index, fields.begin() + count,
                         fields.begin() + expected);
    }
    std::fill(fields.begin() + std::min(join_index, count),
              fields.begin() + std::min(join_index, count) + missing, std::string_view());
  }
  return expected;
}

namespace {

// The named-value split with the place of a name given by `place_of` (-1:
// not stored).
template <class PlaceOf>
int SplitNamedValuesBy(std::string_view line, std::span<std::string_view> fields,
                       bool doubled_quotes, const PlaceOf& place_of) {
  std::fill(fields.begin(), fields.end(), std::string_view());
  int result = 0;
  std::size_t position = 0;
  while ((position = SkipBlanks(line, position)) < line.size()) {
    const std::size_t name_end = FindEitherChar(line, position, '=', ' ');
    if (name_end >= line.size() || line[name_end] == ' ') {
      position = name_end;  // a token without "=": skipped
      continue;
    }
    const std::string_view name = line.substr(position, name_end - position);
    std::size_t value_start = name_end + 1;
    std::size_t value_end;
    if (doubled_quotes && line.substr(value_start, 2) == "\"\"") {
      value_start += 2;
      value_end = std::min(line.find("\"\"", value_start), line.size());
      position = value_end + 2;
    } else if (line.substr(value_start, 1) == "\"") {
      value_start += 1;
      value_end = EscapedQuoteEnd(line, value_start);
      position = value_end + 1;
    } else {
      value_end = std::min(line.find(' ', value_start), line.size());
      position = value_end;
    }
    const int index = place_of(name);
    if (index >= 0) {
      fields[static_cast<std::size_t>(index)] = line.substr(value_start, value_end - value_start);
      result = std::max(result, index + 1);
    }
  }
  return result;
}

}  // namespace

int SplitNamedValues(std::string_view line, std::span<std::string_view> fields, bool doubled_quotes,
                     std::span<const std::string_view> names) {
  names = names.first(std::min(names.size(), fields.size()));
  return SplitNamedValuesBy(line, fields, doubled_quotes,
                            [names](std::string_view name) { return IndexOfText(names, name); });
}

int SplitNamedValues(std::string_view line, std::span<std::string_view> fields, bool doubled_quotes,
                     const TNamePlaces& names) {
  // A table longer than the fields keeps the first fields.size() names only.
  if (names.Size() > fields.size()) return SplitNamedValues(line, fields, doubled_quotes, names.Names());
  return SplitNamedValuesBy(line, fields, doubled_quotes,
                            [&names](std::string_view name) { return names.IndexOf(name); });
}

int SplitQuotedFields(std::string_view line, char separator, std::span<std::string_view> fields,
                      bool keep_empty) {
  const bool skip_blanks = !(keep_empty && separator == ' ');
  TFieldSink sink(fields);
  TSeparatorSearch search(line, separator);
  std::size_t start = 0;
  while (start < line.size()) {
    if (line[start] == '"') {
      const std::size_t close = QuotedRunEnd(line, start + 1);
      if (!sink.Store(line.substr(start + 1, close - start - 1))) break;
      const std::size_t end = close < line.size() ? line.find(separator, close + 1) : kNone;
      if (end == kNone) break;
      start = end + 1;
    } else {
      start = PlainField(line, start, search, keep_empty, sink);
      if (start == kNone) break;
    }
    if (skip_blanks) start = SkipBlanks(line, start);
  }
  return sink.Count();
}

int SplitQuotedBySet(std::string_view line, const TCharSet& separators,
                     std::span<std::string_view> fields, bool keep_empty) {
  const bool skip_blanks = !(keep_empty && separators.Contains(' '));
  TFieldSink sink(fields);
  std::size_t start = 0;       // where the field's text begins
  std::size_t quote_end = kNone;  // where a quoted run closed it, if one did
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '"') {
      start = i + 1;
      quote_end = QuotedRunEnd(line, start);
      i = quote_end + 1;
    } else if (separators.Contains(c)) {
      const std::size_t end = quote_end != kNone ? quote_end : i;
      if ((i > start || keep_empty) && !sink.Store(line.substr(start, end - start))) {
        return sink.Count();
      }
      start = i + 1;
      if (skip_blanks) start = SkipBlanks(line, start);
      quote_end = kNone;
      i = start;
    } else {
      ++i;
    }
  }
  if (quote_end != kNone) {
    sink.Store(line.substr(start, std::min(quote_end, line.size()) - start));
  } else if (start < line.size()) {
    sink.Store(line.substr(start));
  }
  return sink.Count();
}

int IndexOfText(std::span<const std::string_view> names, std::string_view text) {
  // Length and first byte settle most names without a call to compare.
  const std::size_t size = text.size();
  for (int i = static_cast<int>(names.size()) - 1; i >= 0; --i) {
    const std::string_view name = names[static_cast<std::size_t>(i)];
    if (name.size() == size && (size == 0 || name[0] == text[0]) && name == text) return i;
  }
  return -1;
}

// --- Cutting texts -------------------------------------------------------------

std::string_view FieldAfterSeparators(std::string_view text, char separator, int n) {
  if (n <= 0) {
    const std::size_t end = text.find(separator);
    return end == kNone ? std::string_view() : text.substr(0, end);
  }
  std::size_t start = 0;
  for (int k = 0; k < n; ++k) {
    const std::size_t found = text.find(separator, start);
    if (found == kNone) return {};
    start = found + 1;
  }
  start = SkipBlanks(text, start);
  return text.substr(start, text.find(separator, start) - start);
}

std::string_view NextToken(std::string_view& cursor, char c) {
  const std::size_t end = cursor.find(c);
  const std::string_view token = cursor.substr(0, end);
  cursor.remove_prefix(end == kNone ? cursor.size() : end + 1);
  return token;
}

std::string_view TrimChars(std::string_view text, const TCharSet& set) {
  while (!text.empty() && set.Contains(text.front())) text.remove_prefix(1);
  while (!text.empty() && set.Contains(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view CutAtChar(std::string_view text, char c) { return text.substr(0, text.find(c)); }

std::string_view CutAfterChar(std::string_view text, char c) {
  const std::size_t found = text.find(c);
  return found == kNone ? std::string_view() : text.substr(found + 1);
}

std::string_view SplitAtLastChar(std::string_view& text, char c) {
  const std::size_t found = text.rfind(c);
  if (found == kNone) return text;
  if (found == 0) return {};
  const std::string_view after = text.substr(found + 1);
  text = text.substr(0, found);
  return after;
}

std::size_t SplitHostAndPort(std::string_view text, char separator, std::string_view& host,
                             std::string_view& port) {
  static constexpr TCharSet kHostCharacters =
      TCharSet("-.").IncludeRange('a', 'z').IncludeRange('A', 'Z').IncludeRange('0', '9');
  std::size_t position = 0;
  while (position < text.size() && kHostCharacters.Contains(text[position])) ++position;
  host = text.substr(0, position);
  port = {};
  if (position >= text.size() || text[position] != separator) return position;
  position = SkipBlanks(text, position + 1);
  const std::size_t port_start = position;
  while (position < text.size() && text[position] >= '0' && text[position] <= '9') ++position;
  port = text.substr(port_start, position - port_start);
  return position;
}

std::string_view StripTimeZone(std::string_view& cursor) {
  std::size_t cut = 0;
  while (cut < cursor.size()) {
    const char c = cursor[cut];
    if (c == '+' || c == '-' || c == ']' || (c == 'G' && cursor.substr(cut, 3) == "GMT")) break;
    ++cut;
  }
  const std::string_view text = cursor.substr(0, cut);
  const std::size_t bracket = cursor.find(']', cut);
  cursor.remove_prefix(bracket == kNone ? cursor.size() : bracket);
  return text;
}

std::string_view TextBetween(std::string_view start, std::string_view end, std::string_view text) {
  const std::size_t found = text.find(start);
  if (found == kNone) return {};
  const std::string_view rest = text.substr(found + start.size());
  return end.empty() ? rest : rest.substr(0, rest.find(end));
}

int IntegerBetween(std::string_view start, std::string_view end, std::string_view text) {
  const std::string_view between = TextBetween(start, end, text);
  return between.empty() ? 0 : StringToInteger(between);
}

bool ContainsChar(std::string_view text, char c) { return text.find(c) != kNone; }

std::string_view ExtractAngleAddress(std::string_view text) {
  static constexpr TCharSet kTrimmed(" ,<>");
  const std::size_t open = text.find('<');
  const std::size_t close = text.find('>');
  if (open == kNone || close == kNone || open > close) return {};
  return TrimChars(text.substr(open + 1, close - open - 1), kTrimmed);
}

// --- Protocols and dates -------------------------------------------------------

int ServiceToProtocol(std::string_view word) {
  if (EqualsInsensitive(word, "http")) return 0;
  if (EqualsInsensitive(word, "ftp")) return 3;
  if (EqualsInsensitive(word, "ssl")) return 6;
  if (EqualsInsensitive(word, "sendmail")) return 1;
  return 10;
}

std::string_view DottedAddress(uint32_t address, char* buffer) {
  char* out = buffer;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const unsigned part = (address >> shift) & 0xFF;
    if (part >= 100) *out++ = static_cast<char>('0' + part / 100);
    if (part >= 10) *out++ = static_cast<char>('0' + part / 10 % 10);
    *out++ = static_cast<char>('0' + part % 10);
    if (shift > 0) *out++ = '.';
  }
  return {buffer, static_cast<std::size_t>(out - buffer)};
}

int PortToProtocol(int port) {
  switch (port) {
    case 21: return 3;
    case 23: return 2;
    case 25:
    case 110: return 1;
    case 53: return 7;
    case 70: return 8;
    case 80:
    case 8080: return 0;
    case 119: return 9;
    case 443: return 6;
    default: return 10;
  }
}

int ProtocolFromName(std::string_view text) {
  if (text.empty()) return 10;
  const auto is = [text](std::string_view prefix) { return StartsWithInsensitive(text, prefix); };
  switch (CharacterUpper(text.front())) {
    case 'D': return is("dns") ? 7 : 10;
    case 'F': return is("ftp") ? 3 : 10;
    case 'G': return is("gopher") ? 8 : 10;
    case 'H': return is("https") ? 6 : is("http") ? 0 : 10;
    case 'N': return is("nntp") ? 9 : 10;
    case 'P':
      return is("pop") && text.size() > 3 && (text[3] == '.' || text[3] == '3' || text[3] == ':')
                 ? 1
                 : 10;
    case 'S':
      if (is("smtp")) return 1;
      if (is("shttp") || is("secure-http")) return 6;
      return is("socks") ? 4 : 10;
    case 'T': return is("telnet") ? 2 : 10;
    case 'W': return is("www") ? 0 : 10;
    default: return 10;
  }
}

int MonthAbbrevToNumber(std::string_view text) {
  for (std::size_t i = 0; i < kShortMonthNames.size(); ++i) {
    if (EqualsInsensitive(text, kShortMonthNames[i])) return static_cast<int>(i) + 1;
  }
  return 0;
}

TDateTime AscTimeToDateTime(std::string_view text) {
  std::array<std::string_view, 5> fields;
  SplitFields(text, ' ', fields, true);
  const int year = StringToInteger(fields[4]);
  const int day = StringToInteger(fields[2]);
  const int month = MonthAbbrevToNumber(fields[1]);
  // "yyyy-mm-dd " and the time, built without allocating (no time of day is
  // long enough to be cut).
  std::array<char, 96> buffer;
  int length = std::snprintf(buffer.data(), buffer.size(), "%.4d-%.2d-%.2d ", year, month, day);
  const std::string_view time = fields[3].substr(0, buffer.size() - 1 - length);
  time.copy(buffer.data() + length, time.size());
  length += static_cast<int>(time.size());
  return StrToDateTimeAs(std::string_view(buffer.data(), length), "yyyy-MM-dd hh:nn:ss");
}
