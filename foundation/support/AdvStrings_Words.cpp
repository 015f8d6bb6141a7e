/*
 * Derives English singular and plural forms from the last few letters of a word alone, with no
 * word list. The rules are tried in order and the first match decides.
 */
#include <string>

#include "foundation/support/AdvStrings.h"

// English singular and plural forms of the words used in messages.

namespace {

bool EndsWith(std::string_view word, std::string_view ending) {
  return word.size() >= ending.size() && word.substr(word.size() - ending.size()) == ending;
}

bool IsSibilant(char c) { return c == 'h' || c == 'j' || c == 's' || c == 'x' || c == 'z'; }

bool IsConsonant(char c) {
  static constexpr TCharSet kConsonants("BCDFGHJKLMNPQRSTVWXYZbcdfghjklmnpqrstvwxyz");
  return kConsonants.Contains(c);
}

}  // namespace

std::string StringSingular(std::string_view word) {
  const std::size_t n = word.size();
  // The length test keeps word[n - 2] inside the word.
  if (n < 2 || word.back() != 's') return std::string(word);
  if (word[n - 2] != 'e') return std::string(word.substr(0, n - 1));
  if (EndsWith(word, "ies")) {
    if (n >= 4) return std::string(word.substr(0, n - 3)) + 'y';
    return std::string(word.substr(0, n - 1));
  }
  // The letter before "es" decides: 'x' in "boxes" drops both letters, 'l' in "files" drops only
  // the 's'.
  if (n >= 3 && IsSibilant(word[n - 3])) return std::string(word.substr(0, n - 2));
  return std::string(word.substr(0, n - 1));
}

std::string StringPlural(std::string_view word, int64_t count) {
  std::string result(word);
  if (word.empty() || count == 1) return result;
  const std::size_t n = word.size();
  // Must precede the sibilant test, which accepts any final 'h' and would give "monthes".
  if (EndsWith(word, "th")) {
    result += 's';
  } else if (IsSibilant(word.back())) {
    result += "es";
  } else if (n >= 3 && word.back() == 'y' && IsConsonant(word[n - 2])) {
    result.replace(n - 1, 1, "ies");
  } else {
    result += 's';
  }
  return result;
}
