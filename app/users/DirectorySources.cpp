/*
 * Builds the text side of directory searches: escaping filter values, parsing ranged attribute
 * names, and reading a large group's members in steps. ReadMemberRanges asks for one range at a
 * time through TRangeSearch and uses ParseAttributeRange to check that the answer is the range it
 * asked for. Members are appended as they arrive, so those already read stay in the caller's list
 * when the reading ends early or raises.
 */
#include "app/users/DirectorySources.h"

#include <charconv>


namespace {

bool ParseRangeNumber(std::string_view text, uint32_t& value) {
  // Ten digits are enough for the largest 32-bit value, 4294967295, and can never overflow the
  // 64-bit number parsed below.
  if (text.empty() || text.size() > 10) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  uint64_t wide = 0;
  std::from_chars(text.data(), text.data() + text.size(), wide);
  if (wide > 0xFFFFFFFFull) return false;
  value = static_cast<uint32_t>(wide);
  return true;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The values of the returned attribute that is the asked range; none when
// the server sent that range under another name.
const std::vector<std::string>* ValuesOfRange(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& returned,
    const TAttributeRange& asked) {
  for (const auto& [name, values] : returned) {
    TAttributeRange range;
    if (!ParseAttributeRange(name, range)) continue;
    // The high bound counts only for a closed range; one that ends in "*" has none, and its field
    // stays 0.
    if (EqualsIgnoringAsciiCase(range.attribute, asked.attribute) && range.low == asked.low &&
        range.to_end == asked.to_end && (asked.to_end || range.high == asked.high)) {
      return &values;
    }
  }
  return nullptr;
}

}  // namespace

std::string EscapeFilterValue(std::string_view value) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(value.size());
  for (char c : value) {
    // These characters have a meaning inside a filter, so they go out as hex: "a*(b" becomes
    // "a\2a\28b".
    if (c == '\\' || c == '*' || c == '(' || c == ')' || c == '\0') {
      const auto byte = static_cast<uint8_t>(c);
      escaped += '\\';
      escaped += kHexDigits[byte >> 4];
      escaped += kHexDigits[byte & 0x0F];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

bool ParseAttributeRange(std::string_view text, TAttributeRange& range) {
  static constexpr std::string_view kRange = ";range=";
  const size_t semicolon = text.find(';');
  if (semicolon == 0 || semicolon == std::string_view::npos) return false;
  // Only the text at the first semicolon is tried, so a name with another option before the range
  // is refused.
  if (!EqualsIgnoringAsciiCase(text.substr(semicolon, kRange.size()), kRange)) return false;
  const std::string_view bounds = text.substr(semicolon + kRange.size());
  const size_t dash = bounds.find('-');
  if (dash == std::string_view::npos) return false;
  // Parsing into a local leaves the caller's range unchanged whenever the answer is false.
  TAttributeRange parsed;
  parsed.attribute.assign(text.substr(0, semicolon));
  if (!ParseRangeNumber(bounds.substr(0, dash), parsed.low)) return false;
  const std::string_view high = bounds.substr(dash + 1);
  if (high == "*") {
    parsed.to_end = true;
  } else if (!ParseRangeNumber(high, parsed.high) || parsed.high < parsed.low) {
    return false;
  }
  range = std::move(parsed);
  return true;
}

void ReadMemberRanges(TRangeSearch& search, const std::string& group_dn,
                      std::vector<std::string>& members, const TRangeLimits& limits) {
  TAttributeRange asked;
  asked.attribute = "member";
  asked.low = 0;
  // With 2500 members and the default size, 0-999 and 1000-1999 match. The request for 2000-2999
  // comes back as 2000-*, which does not match, so 2000-* is asked for and brings the last 500:
  // four rounds in all.
  for (int32_t round = 0;; ++round) {
    if (round >= limits.max_rounds) {
      throw EDirectory(nullptr, "ReadMemberRanges",
                       "The group " + group_dn + " has more members than can be read.");
    }
    // Both bounds are inclusive, hence the minus one: low 1000 gives 1000-1999.
    asked.high = asked.low + limits.range_size - 1;
    const std::string name =
        asked.to_end ? "member;range=" + std::to_string(asked.low) + "-*"
                     : "member;range=" + std::to_string(asked.low) + "-" + std::to_string(asked.high);
    std::vector<std::pair<std::string, std::vector<std::string>>> returned;
    if (!search.SearchObject(group_dn, name, returned)) return;
    const std::vector<std::string>* values = ValuesOfRange(returned, asked);
    if (values == nullptr) {
      // The server gave the last range its own name: read it as such.
      if (asked.to_end) return;
      // The low index stays as it is, so the open range starts just after the members already
      // appended. This repeat uses up a round too.
      asked.to_end = true;
      continue;
    }
    if (values->empty()) return;
    members.insert(members.end(), values->begin(), values->end());
    if (asked.to_end) return;
    asked.low += limits.range_size;
  }
}
