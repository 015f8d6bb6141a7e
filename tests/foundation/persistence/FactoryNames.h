#pragma once

// Helpers of the class-registration tests: the names a factory holds, and a
// table of stored names written as one text.

#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/persistence/AdvFactories.h"

// The stored name of every entry of `factory`.
inline std::set<std::string> FactoryNames(const TAdvFactory& factory) {
  std::set<std::string> names;
  factory.ForEach([&](TAdvHashable* item) {
    names.insert(static_cast<TAdvClassHashable*>(item)->Name());
  });
  return names;
}

// The blank-separated words of `text`, in order.
inline std::vector<std::string> NameWords(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream stream{std::string(text)};
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}
