#pragma once

// Assigns a run of values to the aliases of one string alias file with the
// answers, and the file, that TStringAliases::AssignValue gives value by
// value. AssignValue refills the combined patterns and scans them and the
// aliases at every call, which makes ten thousand values against a growing
// file quadratic; the assigner refills the combined patterns once, when it is
// made, keeps them current as it assigns (a pattern it adds is appended to
// them, where a refill would put it in alias order: a look-up does not
// depend on the order), and finds patterns and alias names in hash tables.
//
// Nothing else may change the file while an assigner works on it. One
// thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class TStringAlias;
class TStringAliases;

class TStringAliasAssigner {
 public:
  // Refills the file's combined patterns.
  explicit TStringAliasAssigner(TStringAliases& aliases);
  TStringAliasAssigner(const TStringAliasAssigner&) = delete;
  TStringAliasAssigner& operator=(const TStringAliasAssigner&) = delete;

  // AssignValue(value, alias_name): true when the file changed.
  bool Assign(std::string_view value, std::string_view alias_name);

 private:
  // The hash tables from the combined patterns and the aliases.
  void Index();
  // The first alias of that name (ASCII case ignored), or none.
  TStringAlias* Named(const std::string& folded_name) const;

  TStringAliases& aliases_;
  // Upper-cased pattern → the number of aliases listing it.
  std::unordered_map<std::string, int32_t> patterns_;
  // Upper-cased alias name → the first alias of that name in file order.
  std::unordered_map<std::string, TStringAlias*> names_;
};
