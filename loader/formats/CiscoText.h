#pragma once

// The text routines the Cisco formats share: ASCII comparisons, trimming,
// month names and the words of a split. Views only; nothing allocates but
// CiscoAppendNumber's growth of the caller's text.

#include <charconv>
#include <span>
#include <string>
#include <string_view>

#include "loader/LineCursors.h"
#include "loader/LoaderSupport.h"

// The characters that end a word, a user or a site in a message.
inline constexpr TCharStops kCiscoWordEnds(" \t\b");
inline constexpr TCharStops kCiscoUserEnds(" \t\b(@");
inline constexpr TCharStops kCiscoSiteEnds(" \t\b(:");

inline char CiscoLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// ASCII case only: identifiers, labels and month names are ASCII.
inline bool CiscoEqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (CiscoLower(a[i]) != CiscoLower(b[i])) return false;
  }
  return true;
}

inline bool CiscoBeginsNoCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && CiscoEqualsNoCase(text.substr(0, start.size()), start);
}

inline bool CiscoIsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool CiscoIsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "Jan" to "Dec" (any case) as 1 to 12, else 0; only three letters can be one.
inline int CiscoMonth(std::string_view text) {
  return text.size() == 3 && CiscoIsLetter(text.front()) ? MonthAbbrevToNumber(text) : 0;
}

// One of a few characters; a plain loop, as the library's set search asks
// memchr once per character of the text.
inline bool CiscoIsOneOf(char c, std::string_view chars) {
  for (const char one : chars) {
    if (c == one) return true;
  }
  return false;
}

inline std::string_view CiscoTrim(std::string_view text, std::string_view chars) {
  while (!text.empty() && CiscoIsOneOf(text.front(), chars)) text.remove_prefix(1);
  while (!text.empty() && CiscoIsOneOf(text.back(), chars)) text.remove_suffix(1);
  return text;
}

inline bool CiscoHasEither(std::string_view text, char a, char b) {
  for (const char c : text) {
    if (c == a || c == b) return true;
  }
  return false;
}

inline void CiscoAppendNumber(std::string& text, int value) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
}

// The element `index` of the first `count` entries of a split; empty past
// them, so a line short of a word reads that word empty.
inline std::string_view CiscoWord(std::span<const std::string_view> words, int count, int index) {
  return index < count ? words[index] : std::string_view();
}

// The text without what stands before it of the syslog transport: one
// opening double quote, a "<priority>", or a relay's "WTSyslog[" tag.
inline std::string_view CiscoStripTransport(std::string_view line) {
  if (!line.empty() && line.front() == '"') return line.substr(1);
  if (!line.empty() && line.front() == '<') {
    const std::size_t close = line.find('>');
    return close == line.npos ? line : line.substr(close + 1);
  }
  if (CiscoBeginsNoCase(line, "WTSyslog[")) return line.substr(9);
  return line;
}
