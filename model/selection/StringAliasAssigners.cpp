/*
 * Assigns values to aliases through two hash tables keyed by upper-cased text, one for patterns
 * and one for alias names. The constructor refills the file's combined patterns and then indexes
 * them, so the order of those two steps matters. Assign asks the pattern table first, then the
 * name table, and updates the tables, the file and the combined list together.
 */
#include "model/selection/StringAliasAssigners.h"

#include "foundation/objects/AsciiCase.h"
#include "model/selection/StringAliases.h"

namespace {

std::string UpperCasedForAssigner(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = AsciiUpper(c);
  return folded;
}

}  // namespace

TStringAliasAssigner::TStringAliasAssigner(TStringAliases& aliases) : aliases_(aliases) {
  aliases_.CollectPatterns();
  Index();
}

void TStringAliasAssigner::Index() {
  patterns_.clear();
  names_.clear();
  const TAdvStrings& combined = *aliases_.combined_;
  // Only the presence of a key is tested, so a pattern listed twice simply counts 2.
  for (int32_t i = 0; i < combined.Count(); ++i) ++patterns_[UpperCasedForAssigner(combined.GetString(i))];
  for (int32_t i = 0; i < aliases_.GetCount(); ++i) {
    // emplace keeps the first entry of a key, so of two aliases named East and EAST the earlier
    // one is found.
    names_.emplace(UpperCasedForAssigner(aliases_.GetAlias(i)->Name()), aliases_.GetStringAlias(i));
  }
}

TStringAlias* TStringAliasAssigner::Named(const std::string& folded_name) const {
  const auto found = names_.find(folded_name);
  return found != names_.end() ? found->second : nullptr;
}

bool TStringAliasAssigner::Assign(std::string_view value, std::string_view alias_name) {
  const std::string folded_value = UpperCasedForAssigner(value);
  if (patterns_.count(folded_value) > 0) return false;
  if (TStringAlias* alias = Named(folded_value)) {
    // An alias named like the value takes the new name, or joins the alias
    // of that name: rare, so the tables are simply made again.
    TStringAlias* target = Named(UpperCasedForAssigner(alias_name));
    if (target && target != alias) {
      target->Merge(*alias);
      aliases_.Delete(aliases_.IndexByName(value));
    } else {
      alias->SetName(alias_name);
    }
    aliases_.CollectPatterns();
    Index();
    return true;
  }
  const std::string folded_name = UpperCasedForAssigner(alias_name);
  TStringAlias* target = Named(folded_name);
  if (!target) {
    TRef<TAlias> made = aliases_.NewAlias();
    made->SetName(alias_name);
    target = aliases_.GetStringAlias(aliases_.Add(made.release()));
    names_.emplace(folded_name, target);
  }
  int32_t index;
  // FindPattern also sets the index that InsertPattern needs for a missing value.
  if (target->FindPattern(value, index)) return false;
  target->InsertPattern(index, value);
  aliases_.combined_->Add(value);
  ++patterns_[folded_value];
  return true;
}
