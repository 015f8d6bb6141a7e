/*
 * Finds alias entries that clash with or repeat one another, words the question and choices for
 * each, and carries out the user's answer. CheckAliasCatalogue runs a TAliasChecker over each
 * TStringAliases of the catalogue, which appends its findings to TAliasProblems. A finding holds
 * catalogue and group indexes and entry texts, not pointers; ProblemGroup looks the group up again
 * when it is needed. AliasProblemChoicesOf and ResolveAliasProblem share one numbering, where
 * answer 1 means choice[0], so they must change together. Descriptions are HTML with the names and
 * entries escaped, which the export turns back into plain text.
 */
#include "views/aliases/AliasProblems.h"

#include <algorithm>
#include <unordered_set>

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"
#include "model/selection/AdvMasks.h"
#include "model/selection/Catalogues.h"
#include "model/selection/StringAliases.h"

namespace {

// The key under which entries count as equal in Overlaps. Both the stored sets and the lookups
// have to use it, or entries differing only in case would be missed.
std::string FoldedProblemItem(const std::string& text) { return StringLower(text); }

std::string ProblemBoldQuoted(const std::string& text) {
  // The text is escaped before the tags go around it, so an entry such as "a<b" shows as typed and
  // cannot be mistaken for markup.
  return "\"<b>" + EncodeHTML(text) + "</b>\"";
}
std::string ProblemBold(const std::string& text) { return "<b>" + EncodeHTML(text) + "</b>"; }

// Every problem of one alias, in the order of the check.
class TAliasChecker {
 public:
  // Alias and problem list are held by reference and must outlive the checker. `index` is the
  // alias's place in the catalogue and goes into each problem.
  TAliasChecker(const TStringAliases& alias, int32_t index, TAliasProblems& problems)
      : alias_(alias), index_(index), problems_(problems) {}

  // The entries of all groups are folded before the first comparison, because Overlaps looks from
  // one group into the sets of those after it.
  void Run() {
    const int32_t groups = alias_.GetCount();
    folded_.resize(static_cast<std::size_t>(groups));
    for (int32_t g = 0; g < groups; ++g) {
      const TAdvStrings& items = alias_.GetStringAlias(g)->Patterns();
      for (int32_t i = 0; i < items.Count(); ++i) {
        folded_[static_cast<std::size_t>(g)].insert(FoldedProblemItem(items.GetString(i)));
      }
    }
    for (int32_t j = 0; j < groups; ++j) {
      Overlaps(j);
      // Without wildcards a "*" is an ordinary character, so only equal entries can clash.
      if (!alias_.Wildcards()) continue;
      NeverMatched(j);
      Superfluous(j);
    }
  }

 private:
  const std::string& GroupName(int32_t g) const { return alias_.GetStringAlias(g)->Name(); }
  const TAdvStrings& Items(int32_t g) const { return alias_.GetStringAlias(g)->Patterns(); }

  // The mask, compiled into the one mask object; false when it does not
  // compile.
  bool UseMask(const std::string& mask) {
    try {
      // Replaces the mask compiled before, so a caller must finish its matching before it calls
      // this again. Masks that do not compile are skipped by the callers and give no problem here.
      mask_->SetMask(mask);
      return true;
    } catch (const EAdvanced&) {
      return false;
    }
  }

  void Overlaps(int32_t j) {
    const TAdvStrings& items = Items(j);
    // Only later groups are searched, so each pair is met once: three groups give (0,1), (0,2) and
    // (1,2). Masks are compared as text here, so "A*" in two groups is an overlap.
    for (int32_t a = j + 1; a < alias_.GetCount(); ++a) {
      const auto& other = folded_[static_cast<std::size_t>(a)];
      for (int32_t i = 0; i < items.Count(); ++i) {
        const std::string& item = items.GetString(i);
        if (!other.contains(FoldedProblemItem(item))) continue;
        problems_.Add(TAliasProblemKind::Overlap, index_, j, a, item, item,
                      "In " + ProblemBold(alias_.Name()) + ", " + ProblemBold(GroupName(j)) +
                          " and " + ProblemBold(GroupName(a)) + " both contain " +
                          ProblemBoldQuoted(item) + ".");
      }
    }
  }

  void NeverMatched(int32_t j) {
    const TAdvStrings& masks = Items(j);
    // Runs over earlier groups as well as later ones, unlike Overlaps, because the roles differ: j
    // supplies the mask and k the plain entry. With "AB*" in group 0 and "ABC" in group 1, the
    // problem is found at j = 0, k = 1.
    for (int32_t k = 0; k < alias_.GetCount(); ++k) {
      if (k == j) continue;
      const TAdvStrings& items = Items(k);
      for (int32_t m = 0; m < masks.Count(); ++m) {
        const std::string& mask = masks.GetString(m);
        if (!IsWildcard(mask) || !UseMask(mask)) continue;
        for (int32_t n = 0; n < items.Count(); ++n) {
          const std::string& item = items.GetString(n);
          // Entries that are masks themselves are left out; only plain text is tested against
          // another group's mask.
          if (IsWildcard(item) || !mask_->Matches(item)) continue;
          problems_.Add(TAliasProblemKind::NeverMatched, index_, j, k, mask, item,
                        "In " + ProblemBold(alias_.Name()) + ", " + ProblemBold(GroupName(j)) +
                            " contains " + ProblemBoldQuoted(mask) + ", and " +
                            ProblemBold(GroupName(k)) + " contains " + ProblemBoldQuoted(item) +
                            ".");
        }
      }
    }
  }

  void Superfluous(int32_t j) {
    const TAdvStrings& items = Items(j);
    for (int32_t m = 0; m < items.Count(); ++m) {
      const std::string& mask = items.GetString(m);
      if (!IsWildcard(mask) || !UseMask(mask)) continue;
      for (int32_t n = 0; n < items.Count(); ++n) {
        const std::string& item = items.GetString(n);
        // A mask matches its own text, hence n == m is skipped. Other masks are tested as text
        // too: beside "A*", both "ABC" and "AB*" are reported as superfluous.
        if (n == m || !mask_->Matches(item)) continue;
        // Both group numbers are j, so the choice to delete, which uses group2 and entry2, removes
        // the covered entry and leaves the mask.
        problems_.Add(TAliasProblemKind::Superfluous, index_, j, j, mask, item,
                      "In " + ProblemBold(alias_.Name()) + ", " + ProblemBold(GroupName(j)) +
                          " contains " + ProblemBoldQuoted(mask) + " and " +
                          ProblemBoldQuoted(item) + ".");
      }
    }
  }

  const TStringAliases& alias_;
  int32_t index_;
  TAliasProblems& problems_;
  // One set for each group, at the group's index; filled by Run before the checks.
  std::vector<std::unordered_set<std::string>> folded_;
  TRef<TAdvMask> mask_ = MakeRef<TAdvMask>();
};

// Compares by the chosen key and, on a tie, moves on to the next: Alias, Group1, Entry1, Group2,
// Entry2. Group2 goes straight to Entry2. The loop ends because no step leads back and Entry2
// returns in any case. With equal alias and group1, the entries "a*" and "b*" decide.
int CompareProblemKey(const TAliasProblem& a, const TAliasProblem& b, TAliasProblemSort by) {
  for (;;) {
    switch (by) {
      case TAliasProblemSort::Alias:
        if (a.alias != b.alias) return a.alias < b.alias ? -1 : 1;
        by = TAliasProblemSort::Group1;
        break;
      case TAliasProblemSort::Group1:
        // Groups are ordered by their index in the alias, not by name.
        if (a.group1 != b.group1) return a.group1 < b.group1 ? -1 : 1;
        by = TAliasProblemSort::Entry1;
        break;
      case TAliasProblemSort::Group2:
        if (a.group2 != b.group2) return a.group2 < b.group2 ? -1 : 1;
        by = TAliasProblemSort::Entry2;
        break;
      case TAliasProblemSort::Entry1:
        if (int c = StringCompareInsensitive(a.entry1, b.entry1)) return c;
        by = TAliasProblemSort::Group2;
        break;
      case TAliasProblemSort::Entry2:
        return StringCompareInsensitive(a.entry2, b.entry2);
    }
  }
}

std::string DeleteChoice(const std::string& item, const TStringAlias* group) {
  // A group that can no longer be found leaves an empty name in the text.
  return "Delete " + ProblemBoldQuoted(item) + " from " +
         ProblemBold(group ? group->Name() : std::string());
}

TStringAlias* ProblemGroup(const TCatalogue& catalogue, int32_t alias, int32_t group) {
  // The indexes were noted during the check and the catalogue may have changed since, so both are
  // tested again. Null also stands for an alias of another kind. The group is returned for
  // changing, although the catalogue is const here.
  if (alias < 0 || alias >= catalogue.Count()) return nullptr;
  auto* aliases = AdvCast<TStringAliases>(catalogue.GetAliases(alias));
  if (!aliases || !aliases->ExistsByIndex(group)) return nullptr;
  return aliases->GetStringAlias(group);
}

}  // namespace

void TAliasProblems::Add(TAliasProblemKind kind, int32_t alias, int32_t group1, int32_t group2,
                         std::string entry1, std::string entry2, std::string description) {
  items_.push_back(TAliasProblem{kind, alias, group1, group2, std::move(entry1), std::move(entry2),
                                 std::move(description), true});
}

void TAliasProblems::Sort(TAliasProblemSort by) {
  // Stable, so problems that tie on every compared key keep their earlier order. Sorting moves
  // problems, so an index taken before it may then name another one.
  std::stable_sort(items_.begin(), items_.end(),
                   [by](const TAliasProblem& a, const TAliasProblem& b) {
                     return CompareProblemKey(a, b, by) < 0;
                   });
}

void CheckAliasCatalogue(const TCatalogue& catalogue, TAliasProblems& problems,
                         const std::function<bool(int32_t alias)>& after_alias) {
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    // Aliases of other kinds have no groups to compare and are passed over, but i still counts
    // them, as the problems store catalogue positions.
    if (const auto* alias = AdvCast<TStringAliases>(catalogue.GetAliases(i))) {
      TAliasChecker(*alias, i, problems).Run();
    }
    // Called for skipped aliases too, so progress reaches the catalogue's full count. A false
    // answer stops the check and keeps the problems found so far.
    if (after_alias && !after_alias(i)) return;
  }
}

std::string AliasProblemExportLine(const TAliasProblem& problem) {
  std::string text = problem.description;
  for (const std::string_view tag : {std::string_view("<b>"), std::string_view("</b>")}) {
    // The search goes on at the same position, since erasing pulls the following text there; a tag
    // directly behind the erased one is found as well.
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at)) {
      text.erase(at, tag.size());
    }
  }
  // Decoding has to come last. An entry "<b>" is held as "&lt;b&gt;"; decoded earlier, it would be
  // erased along with the real tags.
  return DecodeHTML(text);
}

std::string AliasProblemsExportText(const TAliasProblems& problems) {
  std::string text;
  for (int32_t i = 0; i < problems.Count(); ++i) {
    // One line for each problem, in the list's present order; an empty list gives an empty text.
    text += AliasProblemExportLine(problems.Get(i));
    text += '\n';
  }
  return text;
}

TAliasProblemChoices AliasProblemChoicesOf(const TAliasProblem& problem,
                                           const TCatalogue& catalogue) {
  TAliasProblemChoices choices;
  const TStringAlias* group1 = ProblemGroup(catalogue, problem.alias, problem.group1);
  const TStringAlias* group2 = ProblemGroup(catalogue, problem.alias, problem.group2);
  switch (problem.kind) {
    case TAliasProblemKind::Overlap:
      choices.question = "Only one group can be matched.";
      // The order here fixes the answers: 1 deletes from the first group, 2 from the second, 3
      // ignores.
      choices.choice[0] = DeleteChoice(problem.entry1, group1);
      choices.choice[1] = DeleteChoice(problem.entry2, group2);
      choices.choice[2] = "Ignore";
      break;
    case TAliasProblemKind::NeverMatched:
      choices.question = "<b>\"" + EncodeHTML(problem.entry2) + "\"</b> will never be matched.";
      // Only the plain entry is offered for deletion, not the mask that covers it, so "Ignore"
      // moves up to answer 2 for this kind and for Superfluous.
      choices.choice[0] = DeleteChoice(problem.entry2, group2);
      choices.choice[1] = "Ignore";
      break;
    case TAliasProblemKind::Superfluous:
      choices.question = ProblemBoldQuoted(problem.entry2) + " is superfluous.";
      choices.choice[0] = DeleteChoice(problem.entry2, group2);
      choices.choice[1] = "Ignore";
      break;
  }
  return choices;
}

TAliasProblemOutcome ResolveAliasProblem(TAliasProblems& problems, int32_t index, int32_t answer,
                                         TCatalogue& catalogue) {
  if (!problems.Valid(index) || answer < 1 || answer > 3) return TAliasProblemOutcome::Unchanged;
  const TAliasProblem problem = problems.Get(index);
  const bool overlap = problem.kind == TAliasProblemKind::Overlap;
  // "Ignore" is the last choice of each kind: the third for an overlap, the second otherwise.
  if ((overlap && answer == 3) || (!overlap && answer == 2)) {
    problems.Ignore(index);
    return TAliasProblemOutcome::Ignored;
  }
  // The other kinds have just two choices, so an answer of 3 changes nothing.
  if (!overlap && answer != 1) return TAliasProblemOutcome::Unchanged;
  // Only an overlap's first answer concerns entry1 in group1; the remaining deletions take entry2
  // from group2.
  const bool first = overlap && answer == 1;
  TStringAlias* group =
      ProblemGroup(catalogue, problem.alias, first ? problem.group1 : problem.group2);
  // When the group is gone there is nothing to remove, yet the problem is still taken off the list
  // and Deleted is answered.
  if (group) group->RemovePattern(first ? problem.entry1 : problem.entry2);
  problems.Delete(index);
  return TAliasProblemOutcome::Deleted;
}
