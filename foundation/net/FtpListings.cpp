/*
 * Turns the text of an FTP folder listing into entries of name, size, local time and folder flag.
 * ParseFtpListing cuts the answer into lines and hands each to the machine parser or to
 * ParseListLine, which picks the DOS or Unix form by the first character; names must then pass
 * IsPlainFtpName. The line parsers write the caller's entry only once the whole line is accepted,
 * so a refused line leaves it as it was. Nothing here keeps state between calls.
 */
#include "foundation/net/FtpListings.h"

#include <array>
#include <cstddef>

#include "foundation/objects/AsciiCase.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// The value of a run of digits; false for an empty run, another character or
// a value beyond 64 bits.
bool ReadNumber(std::string_view text, int64_t& value) {
  // Eighteen digits stay below 10^18, so the sum cannot overflow int64_t; a longer run is refused
  // even if its value would fit. `value` is left alone on failure, so callers keep their default.
  if (!AllDigits(text) || text.size() > 18) return false;
  value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return true;
}

// Makes no checks of its own: callers test for digits first and pass at most four, so int is wide
// enough.
int DigitsValue(std::string_view text) {
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

// A blank-separated word of a line and where it starts.
struct TWord {
  std::string_view text;
  std::size_t start = 0;
};

// The first `limit` words of the line.
template <std::size_t N>
std::size_t SplitWords(std::string_view line, std::array<TWord, N>& words) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (count < N) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // The offset is kept because names may hold blanks: the parsers cut the name from the line by
    // position, not from words.
    words[count++] = {line.substr(start, i - start), start};
  }
  return count;
}

// The month 1 ... 12 of an English short month name (any case); 0 otherwise.
int MonthOf(std::string_view text) {
  for (std::size_t i = 0; i < kShortMonthNames.size(); ++i) {
    if (AsciiEqualsIgnoreCase(text, kShortMonthNames[i])) return static_cast<int>(i) + 1;
  }
  return 0;
}

// "HH:MM" (one or two digits of hour) into a time of day.
bool ReadClock(std::string_view text, int& hour, int& minute) {
  const std::size_t colon = text.find(':');
  // The minutes must be exactly two digits: "5:06" has its colon at 1 and 1 + 3 = 4 characters,
  // while "5:6" and "05:06:07" fail.
  if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() != colon + 3) {
    return false;
  }
  const std::string_view h = text.substr(0, colon);
  const std::string_view m = text.substr(colon + 1);
  if (!AllDigits(h) || !AllDigits(m)) return false;
  hour = DigitsValue(h);
  minute = DigitsValue(m);
  return hour < 24 && minute < 60;
}

bool EncodeLocal(int year, int month, int day, int hour, int minute, int second, TDateTime& value) {
  TDateTime date = 0;
  TDateTime time = 0;
  if (!DateTryEncode(year, month, day, date) || !TimeTryEncode(hour, minute, second, 0, time)) {
    return false;
  }
  // A TDateTime counts days, with the time of day as the fraction, so the parts simply add: noon
  // contributes 0.5.
  value = date + time;
  return true;
}

// "YYYYMMDDHHMMSS" with an optional fraction, UTC, as local time.
bool ReadMachineTime(std::string_view text, TDateTime& value) {
  if (text.size() < 14 || !AllDigits(text.substr(0, 14))) return false;
  TDateTime utc = 0;
  if (!EncodeLocal(DigitsValue(text.substr(0, 4)), DigitsValue(text.substr(4, 2)),
                   DigitsValue(text.substr(6, 2)), DigitsValue(text.substr(8, 2)),
                   DigitsValue(text.substr(10, 2)), DigitsValue(text.substr(12, 2)), utc)) {
    return false;
  }
  // The zone's offset depends on the moment, so the UTC time is first turned into Unix seconds:
  // days since the epoch times 86400, plus the time of day. The 0.5 rounds, since a fraction of a
  // day is inexact in a double.
  const int64_t day = DateDay(utc) - kUnixEpochDay;
  const int64_t unix_seconds =
      day * kSecondsPerDay + static_cast<int64_t>(DateTimeOfDay(utc) * kSecondsPerDay + 0.5);
  int32_t offset = 0;
  if (!TimeZone().OffsetAt(unix_seconds, offset)) offset = 0;
  value = utc + static_cast<double>(offset) / kSecondsPerDay;
  return true;
}

bool ParseUnixLine(std::string_view line, TDateTime now, TFtpListEntry& entry) {
  const char type = line[0];
  if (type != '-' && type != 'd' && type != 'l') return false;
  std::array<TWord, 9> words;
  const std::size_t count = SplitWords(line, words);
  // Nine words are mode, links, owner, group, size, month, day, time and the start of the name;
  // without a group there are eight.
  if (count < 8 || words[0].text.size() < 10) return false;
  // The date begins at the first month name that follows a size; the owner
  // and group columns before it vary between servers.
  for (std::size_t i = 3; i + 2 < count; ++i) {
    // In "drwxr-xr-x 2 ftp ftp 4096 Mar  4 05:06 logs" the match is at i = 5, with the size in
    // word 4, the day in 6 and the time in 7. Asking for digits on both sides keeps a group called
    // "may" from being taken for the month.
    const int month = MonthOf(words[i].text);
    if (month == 0 || !AllDigits(words[i - 1].text) || !AllDigits(words[i + 1].text) ||
        words[i + 1].text.size() > 2) {
      continue;
    }
    const TWord& last = words[i + 2];
    // Only one blank after the time is a separator; further blanks belong to the name.
    const std::size_t name_start = last.start + last.text.size() + 1;
    if (name_start >= line.size()) return false;
    int64_t size = 0;
    if (!ReadNumber(words[i - 1].text, size)) return false;
    const int day = DigitsValue(words[i + 1].text);
    int hour = 0;
    int minute = 0;
    TDateTime modified = 0;
    if (ReadClock(last.text, hour, minute)) {
      const int year = DateYear(now);
      bool valid = EncodeLocal(year, month, day, hour, minute, 0, modified);
      // With `now` at 2 January 2024, "Dec 31 23:00" read as 2024 lies far ahead and becomes 2023.
      // The second try also serves 29 February: in March 2025 that day does not exist in the
      // current year and is found in 2024.
      if (!valid || modified > now + 1) {
        valid = EncodeLocal(year - 1, month, day, hour, minute, 0, modified);
      }
      if (!valid) return false;
    } else if (last.text.size() == 4 && AllDigits(last.text)) {
      if (!EncodeLocal(DigitsValue(last.text), month, day, 0, 0, 0, modified)) return false;
    } else {
      return false;
    }
    std::string_view name = line.substr(name_start);
    if (type == 'l') name = name.substr(0, name.find(" -> "));
    entry.name.assign(name);
    entry.size = size;
    entry.modified = modified;
    entry.folder = type == 'd';
    return true;
  }
  return false;
}

// "MM-DD-YY" or "MM-DD-YYYY".
bool ReadDosDate(std::string_view text, int& year, int& month, int& day) {
  if ((text.size() != 8 && text.size() != 10) || text[2] != '-' || text[5] != '-') return false;
  const std::string_view y = text.substr(6);
  if (!AllDigits(text.substr(0, 2)) || !AllDigits(text.substr(3, 2)) || !AllDigits(y)) {
    return false;
  }
  month = DigitsValue(text.substr(0, 2));
  day = DigitsValue(text.substr(3, 2));
  year = DigitsValue(y);
  // 69 becomes 2069 and 70 becomes 1970.
  if (y.size() == 2) year += year < 70 ? 2000 : 1900;
  return true;
}

// "HH:MM" with an optional "AM" or "PM".
bool ReadDosTime(std::string_view text, int& hour, int& minute) {
  int half = -1;
  if (text.size() > 2) {
    const std::string_view suffix = text.substr(text.size() - 2);
    if (AsciiEqualsIgnoreCase(suffix, "AM")) half = 0;
    if (AsciiEqualsIgnoreCase(suffix, "PM")) half = 1;
    if (half >= 0) text.remove_suffix(2);
  }
  if (!ReadClock(text, hour, minute)) return false;
  if (half >= 0) {
    if (hour < 1 || hour > 12) return false;
    // 12 counts as 0 in each half: 12:30AM gives 0:30, 12:30PM gives 12:30 and 05:06PM gives
    // 17:06.
    hour = hour % 12 + 12 * half;
  }
  return true;
}

bool ParseDosLine(std::string_view line, TFtpListEntry& entry) {
  std::array<TWord, 3> words;
  if (SplitWords(line, words) < 3) return false;
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  TDateTime modified = 0;
  if (!ReadDosDate(words[0].text, year, month, day) || !ReadDosTime(words[1].text, hour, minute) ||
      !EncodeLocal(year, month, day, hour, minute, 0, modified)) {
    return false;
  }
  const bool folder = AsciiEqualsIgnoreCase(words[2].text, "<DIR>");
  int64_t size = 0;
  if (!folder && !ReadNumber(words[2].text, size)) return false;
  std::size_t name_start = words[2].start + words[2].text.size();
  while (name_start < line.size() && line[name_start] == ' ') ++name_start;
  if (name_start >= line.size()) return false;
  entry.name.assign(line.substr(name_start));
  entry.size = size;
  entry.modified = modified;
  entry.folder = folder;
  return true;
}

}  // namespace

// The first blank ends the facts, so later blanks stay in the name. Facts that are unknown or
// cannot be read leave the defaults: without a type the entry is a file, and a bad size or time
// stays 0. "type=dir;modify=20230304050600; logs" gives two facts and the folder "logs".
bool ParseMachineListLine(std::string_view line, TFtpListEntry& entry) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos || blank + 1 >= line.size()) return false;
  std::string_view facts = line.substr(0, blank);
  TFtpListEntry parsed;
  parsed.name.assign(line.substr(blank + 1));
  while (!facts.empty()) {
    const std::size_t end = facts.find(';');
    const std::string_view fact = facts.substr(0, end);
    facts = end == std::string_view::npos ? std::string_view() : facts.substr(end + 1);
    const std::size_t equals = fact.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = fact.substr(0, equals);
    const std::string_view value = fact.substr(equals + 1);
    if (AsciiEqualsIgnoreCase(key, "type")) {
      if (AsciiEqualsIgnoreCase(value, "cdir") || AsciiEqualsIgnoreCase(value, "pdir")) {
        return false;
      }
      parsed.folder = AsciiEqualsIgnoreCase(value, "dir");
    } else if (AsciiEqualsIgnoreCase(key, "size")) {
      ReadNumber(value, parsed.size);
    } else if (AsciiEqualsIgnoreCase(key, "modify")) {
      ReadMachineTime(value, parsed.modified);
    }
  }
  entry = std::move(parsed);
  return true;
}

bool ParseListLine(std::string_view line, TDateTime now, TFtpListEntry& entry) {
  if (line.empty()) return false;
  // DOS lines begin with the digits of the month, Unix lines with a type letter or '-', so one
  // character decides.
  if (IsDigit(line[0])) return ParseDosLine(line, entry);
  return ParseUnixLine(line, now, entry);
}

bool IsPlainFtpName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    // Unsigned, so that bytes from 0x80 on, as in UTF-8 names, are not taken for negative values
    // below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

void ParseFtpListing(std::string_view listing, bool machine, TDateTime now,
                     std::vector<TFtpListEntry>& entries) {
  // One entry serves all lines: each successful parse sets every field, so nothing carries over
  // from the line before.
  TFtpListEntry entry;
  while (!listing.empty()) {
    const std::size_t end = listing.find('\n');
    std::string_view line = listing.substr(0, end);
    listing = end == std::string_view::npos ? std::string_view() : listing.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const bool parsed =
        machine ? ParseMachineListLine(line, entry) : ParseListLine(line, now, entry);
    if (parsed && IsPlainFtpName(entry.name)) entries.push_back(entry);
  }
}
