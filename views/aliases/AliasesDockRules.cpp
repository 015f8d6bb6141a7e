/*
 * Decides what the Aliases dock shows and enables, from plain values and aliases handed in,
 * without touching a widget. The unassigned list rests on IsUnassignedName for membership and on
 * TUnassignedFilter, which splits its text once and then tests each candidate against the terms.
 * AliasesPadOf turns a snapshot of the dock's state into the flags and captions of the task pad,
 * using the summary tests and SingularAliasName. The remaining functions map locations to aliases
 * and back, order deletions, find the folder for CSV files and word the questions. Nothing is kept
 * between calls except the terms and masks inside a filter.
 */
#include "views/aliases/AliasesDockRules.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvStrings.h"
#include "model/selection/AdvMasks.h"
#include "model/selection/GroupAliases.h"

namespace {

// Replaces every `from` by `to` until none is left.
void ReplaceFilterSeparators(std::string& text, std::string_view from, std::string_view to) {
  // Each search restarts at the beginning, so a match formed by the last replacement is found too:
  // with ", " to ",", "A,  B" becomes "A, B" and then "A,B". `to` must not contain `from`, or the
  // loop would not end.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from)) {
    text.replace(at, from.size(), to);
  }
}

// The result is a view into the caller's text and lives no longer than that text.
std::string_view TrimFilterText(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The length is compared first because the subtraction would wrap around for a text shorter than
// the suffix.
bool EndsWithText(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Summaries of the unassigned list built from the storages, and of Windows
// users.
constexpr std::array<std::string_view, 7> kStorageBuiltSummaries = {
    "Extensions",     "Users",          "Sites",          "Browsers",
    "User Addresses", "Site Addresses", "Domain Suffixes"};
constexpr std::array<std::string_view, 5> kWindowsUserSummaries = {
    "Senders", "Recipients", "Internet Users", "User Addresses", "Users"};

// N lets the two lists of different length share this test. An alias that is not a TGroupAliases
// has no summaries to compare and answers false.
template <std::size_t N>
bool AliasAppliesToAny(const TStringAliases& alias,
                       const std::array<std::string_view, N>& summaries) {
  const auto* group = AdvCast<TGroupAliases>(&alias);
  if (!group) return false;
  return std::any_of(summaries.begin(), summaries.end(), [group](std::string_view summary) {
    return group->Drilldowns().IndexOf(summary) >= 0;
  });
}

}  // namespace

bool IsUnassignedName(TGroupAccess& access, const TStringAliases& alias, std::string_view text) {
  std::string mapped;
  access.Map(text, true, mapped);
  if (!alias.Unknown().empty()) return mapped == alias.Unknown();
  // Mapping to itself is not proof enough: a text held by a group of the same name does so as
  // well, hence the second test.
  return mapped == text && !alias.IsAssigned(text);
}

// --- The filter ----------------------------------------------------------------------

std::vector<std::string> UnassignedFilterTerms(std::string_view text) {
  // Upper-casing comes first so that "or" in any case is found as " OR " below. "x , y or z"
  // becomes "X , Y OR Z", then "X ,Y OR Z", "X,Y OR Z" and at last "X,Y,Z".
  std::string filter = StringUpper(TrimFilterText(text));
  ReplaceFilterSeparators(filter, ", ", ",");
  ReplaceFilterSeparators(filter, " ,", ",");
  ReplaceFilterSeparators(filter, " OR ", ",");
  std::vector<std::string> terms;
  std::size_t start = 0;
  while (start <= filter.size()) {
    // Without a further comma the term runs to the end of the text, and the step past it ends the
    // loop.
    const std::size_t end = std::min(filter.find(',', start), filter.size());
    // "a,,b" leaves an empty term, which would take every name.
    if (end > start) terms.emplace_back(filter.substr(start, end - start));
    start = end + 1;
  }
  return terms;
}

TUnassignedFilter::TUnassignedFilter(std::string_view text) : terms_(UnassignedFilterTerms(text)) {
  for (const std::string& term : terms_) {
    TRef<TAdvMask> mask;
    if (term.find_first_of("*?") != std::string::npos) {
      try {
        mask = TAdvMask::Create(term);
      } catch (const EAdvanced&) {
        mask = nullptr;  // read as a substring
      }
    }
    // Pushed for every term, null or not, because Takes reads masks_ and terms_ by the same index.
    masks_.push_back(std::move(mask));
  }
}

// Defined here, where TAdvMask is a complete type; the header only declares it.
TUnassignedFilter::~TUnassignedFilter() = default;

bool TUnassignedFilter::Takes(std::string_view candidate) const {
  if (terms_.empty()) return true;
  const std::string upper = StringUpper(candidate);
  // The terms are alternatives: the first one that matches settles it.
  for (std::size_t i = 0; i < terms_.size(); ++i) {
    if (masks_[i] ? masks_[i]->Matches(upper) : upper.find(terms_[i]) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// --- Names and captions ----------------------------------------------------------------

std::string GroupNameForText(std::string_view text) {
  std::string name;
  TGroupAliases::SuggestName(text, name);
  return name;
}

// Goes by the ending alone, testing the longer endings before the plain "s": "Companies" gives
// company, "Branches" branch and "Addresses" address. A word without a final "s" is only
// lower-cased.
std::string SingularAliasName(std::string_view name) {
  std::string word = StringLower(name);
  if (word.size() < 2 || word.back() != 's') return word;
  if (word.size() >= 4 && EndsWithText(word, "ies")) {
    word.replace(word.size() - 3, 3, "y");
  } else if (EndsWithText(word, "hes") || EndsWithText(word, "jes") || EndsWithText(word, "ses") ||
             EndsWithText(word, "xes") || EndsWithText(word, "zes")) {
    word.resize(word.size() - 2);
  } else {
    word.pop_back();
  }
  return word;
}

TAliasFindHit FindInAliasGroups(const TStringAliases& alias, std::string_view mask) {
  // Compiled once ahead of the loop, so an invalid mask raises even for an alias without groups.
  const TRef<TAdvMask> compiled = TAdvMask::Create(mask);
  for (int32_t g = 0; g < alias.GetCount(); ++g) {
    const TStringAlias* group = alias.GetStringAlias(g);
    // Name and items are tested group by group, so an item hit in group 0 wins over a name hit in
    // group 1.
    if (compiled->Matches(group->Name())) return {g, -1};
    const int32_t item = compiled->IndexOfMatch(group->Patterns());
    if (item >= 0) return {g, item};
  }
  return {};
}

std::vector<int32_t> DeletionOrder(std::vector<int32_t> rows) {
  // Deleting from the highest row down leaves the numbers of the rows still to go unchanged.
  // Sorting also brings equal rows together, which unique needs: 2, 5, 2 gives 5, 2.
  std::sort(rows.begin(), rows.end(), std::greater<>());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

// --- The task pad -------------------------------------------------------------------

bool AliasBuildsFromStorages(const TStringAliases& alias) {
  return AliasAppliesToAny(alias, kStorageBuiltSummaries);
}

bool AliasTakesWindowsUsers(const TStringAliases& alias) {
  return AliasAppliesToAny(alias, kWindowsUserSummaries);
}

TAliasesPad AliasesPadOf(const TAliasesPadFacts& facts) {
  TAliasesPad pad;
  pad.down = facts.list_shown && facts.focus_valid && facts.selected_rows == 1;
  pad.save = facts.aliases > 0;
  pad.aliases = facts.current == nullptr;
  pad.add_alias = true;
  // Editing takes one alias, so two or more selected rows rule it out, while deletion below
  // accepts several. With the list hidden, the alias in `focused` is the target.
  pad.edit_alias =
      facts.list_shown ? facts.focus_valid && facts.selected_rows < 2 : facts.focused != nullptr;
  pad.delete_alias = facts.list_shown ? facts.focus_valid : facts.focused != nullptr;
  pad.delete_all_aliases = facts.aliases > 0;

  if (facts.current) {
    const TStringAliases& alias = *facts.current;
    const std::string lower = StringLower(alias.Name());
    pad.groups = true;
    pad.groups_caption = alias.Name();
    pad.add_group = true;
    pad.add_group_caption = "Add new " + SingularAliasName(alias.Name());
    const bool group_focus = facts.groups_shown && facts.focus_valid;
    pad.edit_group = group_focus && facts.selected_rows < 2;
    pad.edit_group_caption = "Edit " + facts.focused_group;
    pad.delete_group = facts.groups_shown && facts.selected_rows > 0;
    // The caption names the group only when it is the single one selected; otherwise it speaks of
    // the selection, as in "Delete selected departments".
    pad.delete_group_caption = facts.selected_rows == 1 && group_focus
                                   ? "Delete " + facts.focused_group
                                   : "Delete selected " + lower;
    pad.delete_all_groups = alias.GetCount() > 0;
    pad.delete_all_groups_caption = "Delete all " + lower;
  }

  if (const TStringAliases* alias = facts.focused) {
    pad.advanced = true;
    pad.export_csv = alias->GetCount() > 0;
    // `focused` may be just the list's row, so the current alias is tested separately before it is
    // dereferenced.
    pad.import_users =
        facts.groups_shown && facts.current && AliasTakesWindowsUsers(*facts.current);
    pad.resolve_ips = facts.current != nullptr;
    pad.troubleshoot = true;
  }

  // pad.groups is set only with a current alias and is tested first, which keeps the dereference
  // of facts.current valid. An open analysis is enough for any alias; open storages count only for
  // summaries that can be built from them.
  pad.unassigned =
      pad.groups &&
      ((AliasBuildsFromStorages(*facts.current) && facts.storages_open) || facts.analysis_open);
  if (pad.unassigned && facts.unassigned_shown) {
    pad.toggle_caption = kHideUnassignedCaption;
    pad.refresh_unassigned = true;
    // Needs exactly one selected row as the target, whereas making new groups from the texts needs
    // none.
    pad.add_to_group = facts.unassigned_selected > 0 && facts.selected_rows == 1;
    pad.add_as_group = facts.unassigned_selected > 0;
    pad.add_multiple = facts.unassigned_selected > 1;
  } else {
    pad.toggle_caption = kShowUnassignedCaption;
  }
  return pad;
}

// --- Locations ----------------------------------------------------------------------

int32_t AliasIndexOfLocation(const std::vector<std::string>& parts, bool guide,
                             const std::vector<std::string>& names) {
  if (guide || parts.size() < 2) return -1;
  // An exact match is sought through all names before case is ignored. With "users" and "Users" in
  // the catalogue, the location "Users" gives 1, where a single pass ignoring case would stop at
  // 0.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == parts.back()) return static_cast<int32_t>(i);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (AsciiEqualsIgnoreCase(names[i], parts.back())) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t AliasesLocationIndex(bool guide, int32_t aliases, int32_t current) {
  // Entry 0 is "Home" and 1 is "Aliases", so alias i sits at i + 2 and the guide follows the last
  // alias: with three aliases they take 2 to 4 and the guide 5.
  if (guide) return aliases + 2;
  return current < 0 ? 1 : current + 2;
}

std::string AliasesLocationText(bool guide, const std::string* current) {
  if (guide) return "Guide";
  if (current) return std::string(kAliasesDockName) + " | " + *current;
  return kAliasesDockName;
}

// --- CSV files ----------------------------------------------------------------------

std::string AliasCsvStartFolder(std::string_view aliases_folder, std::string_view alias) {
  if (aliases_folder.empty()) return {};
  std::filesystem::path folder(PathIncludeTrailingDelimiter(aliases_folder) + std::string(alias));
  std::error_code error;
  // Climbs one level at a time and stops at the root at the latest, since a root has no relative
  // part. The error_code overload makes a folder that cannot be examined count as absent instead
  // of throwing.
  while (folder.has_relative_path() && !std::filesystem::is_directory(folder, error)) {
    folder = folder.parent_path();
  }
  return folder.string();
}

// --- Texts --------------------------------------------------------------------------

std::string MergeAliasesQuestion(std::string_view file) {
  return "Would you like to merge the following file into your existing aliases?\r\r" +
         std::string(file);
}

std::string MergeCsvQuestion(std::string_view alias, std::string_view file) {
  return "Would you like to merge '" + std::string(alias) + "' with the items in this file?\r\r" +
         std::string(file);
}

std::string DeleteAliasQuestion(std::string_view alias) {
  return "Are you sure you want to delete the alias\r'" + std::string(alias) + "'?";
}

std::string DeleteGroupQuestion(std::string_view group) {
  return "Are you sure you want to delete '" + std::string(group) + "'?";
}

std::string ClearGroupsQuestion(std::string_view alias) {
  return "Are you sure you want to delete all items in '" + std::string(alias) + "'?";
}

std::string AliasNotFoundMessage(std::string_view text) {
  return "Could not find alias '" + std::string(text) + "'";
}
