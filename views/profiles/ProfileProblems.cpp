/*
 * Finds include and exclude keywords that clash within a profile or between profiles, describes
 * each clash in HTML and applies the answer chosen for it. CheckProfileKeywords walks the profiles
 * and appends to a TProfileProblems list; ProfileProblemChoicesOf words three answers, and
 * ResolveProfileProblem carries one out, keeping the keyword lists and the problem list in step.
 * Problems refer to profiles by index, so a list kept while profiles are removed or reordered no
 * longer fits them. The export functions turn the descriptions back into plain text.
 */
#include "views/profiles/ProfileProblems.h"

#include <algorithm>

#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"
#include "model/selection/Profiles.h"

namespace {

using TProfileKind = TProfileProblemKind;

const TAdvStrings& ProfileSideList(const TProfile& profile, TProfileSide side) {
  return side == TProfileSide::Include ? profile.Includes() : profile.Excludes();
}

// An empty part is found at position 0, so an empty keyword counts as contained in every text.
bool KeywordContains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}
// The compared range is clipped to the text's length, so a text shorter than the head is simply
// unequal: "sale" does not begin with "sales".
bool KeywordBeginsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

std::string BoldProfileName(const TProfiles& profiles, int32_t p) {
  return "<b>" + EncodeHTML(profiles.GetProfile(p)->Name()) + "</b>";
}
// The keyword is encoded before the tags go round it, so its own characters are not read as
// markup. ProfileProblemExportLine undoes both steps in the reverse order.
std::string QuotedKeyword(const std::string& keyword) {
  return "\"<i>" + EncodeHTML(keyword) + "</i>\"";
}

// Both indexes must be valid, because the profiles are used without a test. Keyword x belongs to
// profile p and y to profile q. The last three kinds lie within one profile, so q is not named
// there, and an exact duplicate shows only x because both keywords are equal.
std::string ProfileProblemDescription(const TProfiles& profiles, TProfileKind kind, int32_t p,
                                      int32_t q, const std::string& x, const std::string& y) {
  const std::string name = BoldProfileName(profiles, p);
  switch (kind) {
    case TProfileKind::ExactDuplicate:
      return name + " and " + BoldProfileName(profiles, q) + " both include " + QuotedKeyword(x) +
             ".";
    case TProfileKind::PartialDuplicate:
      return name + " includes " + QuotedKeyword(x) + ", and " + BoldProfileName(profiles, q) +
             " includes " + QuotedKeyword(y) + ".";
    case TProfileKind::OverridingExclude:
      return name + " includes " + QuotedKeyword(x) + " and excludes " + QuotedKeyword(y) + ".";
    case TProfileKind::SuperfluousInclude:
      return name + " includes " + QuotedKeyword(x) + " and " + QuotedKeyword(y) + ".";
    case TProfileKind::SuperfluousExclude:
      return name + " excludes " + QuotedKeyword(x) + " and " + QuotedKeyword(y) + ".";
  }
  return {};
}

TProfileSide FirstSideOf(TProfileKind kind) {
  return kind == TProfileKind::SuperfluousExclude ? TProfileSide::Exclude : TProfileSide::Include;
}
// Only an overriding exclude mixes the sides, with the include first and the exclude second.
// RemoveNaming matches keywords by these sides, so a new kind needs the right answer here and in
// FirstSideOf, or its problems outlive their keywords.
TProfileSide SecondSideOf(TProfileKind kind) {
  return kind == TProfileKind::OverridingExclude || kind == TProfileKind::SuperfluousExclude
             ? TProfileSide::Exclude
             : TProfileSide::Include;
}

void AddProfileProblem(const TProfiles& profiles, TProfileProblems& problems, TProfileKind kind,
                       int32_t p, int32_t q, const std::string& x, const std::string& y) {
  problems.Add(kind, p, q, FirstSideOf(kind), SecondSideOf(kind), x, y,
               ProfileProblemDescription(profiles, kind, p, q, x, y));
}

// Partial duplicates of profile p: an include x that begins with (or, in
// the re-check, contains) a different include y of another profile that
// does not exclude x.
void CheckPartialDuplicates(const TProfiles& profiles, int32_t p, bool contains,
                            TProfileProblems& problems) {
  const TAdvStrings& includes = profiles.GetProfile(p)->Includes();
  for (int32_t i = 0; i < includes.Count(); ++i) {
    const std::string& x = includes.GetString(i);
    // Every other profile is visited, not just the later ones, because the relation has a
    // direction: "salesteam" begins with "sales", but not the other way round.
    for (int32_t q = 0; q < profiles.GetCount(); ++q) {
      if (q == p) continue;
      const TProfile& other = *profiles.GetProfile(q);
      for (int32_t j = 0; j < other.Includes().Count(); ++j) {
        const std::string& y = other.Includes().GetString(j);
        // Equal keywords are left to the exact duplicate check in CheckOneProfile.
        if (x == y) continue;
        // For x "presales" and y "sales" the prefix test fails and the contains test succeeds, so
        // the flag decides whether such a pair is reported.
        if (!(contains ? KeywordContains(x, y) : KeywordBeginsWith(x, y))) continue;
        // An exclude of x in the other profile settles the clash. The second answer to a partial
        // duplicate adds just that exclude.
        if (other.Excludes().IndexOf(x) >= 0) continue;
        AddProfileProblem(profiles, problems, TProfileKind::PartialDuplicate, p, q, x, y);
      }
    }
  }
}

// Keywords of one list that contain another keyword of the same list.
void CheckSuperfluousKeywords(const TProfiles& profiles, int32_t p, TProfileSide side,
                      TProfileProblems& problems) {
  const TAdvStrings& list = ProfileSideList(*profiles.GetProfile(p), side);
  const TProfileKind kind =
      side == TProfileSide::Include ? TProfileKind::SuperfluousInclude : TProfileKind::SuperfluousExclude;
  for (int32_t i = 0; i < list.Count(); ++i) {
    for (int32_t j = 0; j < list.Count(); ++j) {
      // Both orders of a pair are tested. Of "log" and "logfile", only the order with "logfile"
      // first is reported; two equal entries are reported twice, once each way.
      if (i != j && KeywordContains(list.GetString(i), list.GetString(j))) {
        AddProfileProblem(profiles, problems, kind, p, p, list.GetString(i), list.GetString(j));
      }
    }
  }
}

void CheckOneProfile(const TProfiles& profiles, int32_t p, TProfileProblems& problems) {
  const TProfile& profile = *profiles.GetProfile(p);
  const TAdvStrings& includes = profile.Includes();
  for (int32_t i = 0; i < includes.Count(); ++i) {
    const std::string& x = includes.GetString(i);
    // Starting behind p reports each pair of profiles once, under the lower index: with three
    // profiles the pairs are 0 and 1, 0 and 2, then 1 and 2.
    for (int32_t q = p + 1; q < profiles.GetCount(); ++q) {
      const TAdvStrings& others = profiles.GetProfile(q)->Includes();
      for (int32_t j = 0; j < others.Count(); ++j) {
        if (x == others.GetString(j)) {
          AddProfileProblem(profiles, problems, TProfileKind::ExactDuplicate, p, q, x, x);
        }
      }
    }
  }
  CheckPartialDuplicates(profiles, p, false, problems);
  for (int32_t i = 0; i < includes.Count(); ++i) {
    for (int32_t e = 0; e < profile.Excludes().Count(); ++e) {
      const std::string& exclude = profile.Excludes().GetString(e);
      // The direction matters: include "salestest" with exclude "test" is reported, while include
      // "test" with exclude "salestest" is not.
      if (KeywordContains(includes.GetString(i), exclude)) {
        AddProfileProblem(profiles, problems, TProfileKind::OverridingExclude, p, p,
                          includes.GetString(i), exclude);
      }
    }
  }
  CheckSuperfluousKeywords(profiles, p, TProfileSide::Include, problems);
  CheckSuperfluousKeywords(profiles, p, TProfileSide::Exclude, problems);
}

int32_t CompareProfileProblems(const TProfileProblem& a, const TProfileProblem& b,
                               TProfileProblemSort by) {
  using TSort = TProfileProblemSort;
  const auto by_index = [](int32_t left, int32_t right) {
    return left < right ? -1 : (left > right ? 1 : 0);
  };
  // Compares the chosen column first and, on a tie, those that follow it in the enum up to
  // Keyword2. Columns before the chosen one are not looked at, so two problems that differ only
  // there compare as equal. A new column has to lie between the existing ones in the enum to be
  // reached.
  for (auto at = static_cast<int32_t>(by); at <= static_cast<int32_t>(TSort::Keyword2); ++at) {
    int32_t c = 0;
    switch (static_cast<TSort>(at)) {
      case TSort::Kind:
        c = by_index(static_cast<int32_t>(a.kind), static_cast<int32_t>(b.kind));
        break;
      case TSort::Profile1:
        c = by_index(a.profile1, b.profile1);
        break;
      case TSort::Keyword1:
        // Keywords that differ only in case tie here and leave the decision to the next column.
        c = StringCompareInsensitive(a.keyword1, b.keyword1);
        break;
      case TSort::Profile2:
        c = by_index(a.profile2, b.profile2);
        break;
      case TSort::Keyword2:
        c = StringCompareInsensitive(a.keyword2, b.keyword2);
        break;
    }
    if (c != 0) return c;
  }
  return 0;
}

std::string DeleteKeywordChoice(const TProfiles& profiles, TProfileSide side,
                                const std::string& keyword, int32_t p) {
  const char* list = side == TProfileSide::Include ? "Include" : "Exclude";
  // The profile may be gone by the time the choices are shown; its name is then left empty.
  const TProfile* profile = profiles.ExistsByIndex(p) ? profiles.GetProfile(p) : nullptr;
  return std::string("Delete <b>") + list + " \"" + EncodeHTML(keyword) + "\"</b> from <b>" +
         EncodeHTML(profile ? profile->Name() : std::string()) + "</b>";
}

// Identity of a problem across changes of the list, where its index may have moved. The
// description is not compared, as it is only text made from these fields and the profile names.
bool SameProfileProblem(const TProfileProblem& a, const TProfileProblem& b) {
  return a.kind == b.kind && a.profile1 == b.profile1 && a.profile2 == b.profile2 &&
         a.side1 == b.side1 && a.side2 == b.side2 && a.keyword1 == b.keyword1 &&
         a.keyword2 == b.keyword2;
}

}  // namespace

const char* ProfileProblemKindName(TProfileProblemKind kind) {
  switch (kind) {
    case TProfileKind::ExactDuplicate:
      return "Exact duplicate";
    case TProfileKind::PartialDuplicate:
      return "Partial duplicate";
    case TProfileKind::OverridingExclude:
      return "Overriding exclude";
    case TProfileKind::SuperfluousInclude:
      return "Superfluous include";
    case TProfileKind::SuperfluousExclude:
      return "Superfluous exclude";
  }
  return "";
}

void TProfileProblems::Add(TProfileProblemKind kind, int32_t profile1, int32_t profile2,
                           TProfileSide side1, TProfileSide side2, std::string keyword1,
                           std::string keyword2, std::string description) {
  items_.push_back({kind, profile1, profile2, side1, side2, std::move(keyword1),
                    std::move(keyword2), std::move(description), true});
}

void TProfileProblems::Sort(TProfileProblemSort by) {
  // Problems that compare as equal keep their present order, so sorting by one column and then by
  // a later one leaves the first order visible among ties.
  std::stable_sort(items_.begin(), items_.end(),
                   [by](const TProfileProblem& a, const TProfileProblem& b) {
                     return CompareProfileProblems(a, b, by) < 0;
                   });
}

void TProfileProblems::RemoveNaming(int32_t profile, TProfileSide side,
                                    const std::string& keyword) {
  // Runs backwards because deleting an item shifts the ones behind it, and those have been visited
  // already. The reference to the problem must not be used after Delete.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    const TProfileProblem& problem = Get(i);
    if ((problem.profile1 == profile && problem.side1 == side && problem.keyword1 == keyword) ||
        (problem.profile2 == profile && problem.side2 == side && problem.keyword2 == keyword)) {
      Delete(i);
    }
  }
}

void CheckProfileKeywords(const TProfiles& profiles, TProfileProblems& problems,
                          const std::function<bool(int32_t profile)>& after_profile) {
  for (int32_t p = 0; p < profiles.GetCount(); ++p) {
    CheckOneProfile(profiles, p, problems);
    // Called once the profile's problems are complete, so the caller can show progress. Returning
    // false ends the check but keeps the problems found so far; an empty function lets it run to
    // the end.
    if (after_profile && !after_profile(p)) return;
  }
}

void CheckProfilePartial(const TProfiles& profiles, int32_t p, TProfileProblems& problems) {
  if (profiles.ExistsByIndex(p)) CheckPartialDuplicates(profiles, p, true, problems);
}

void CheckProfileOverriding(const TProfiles& profiles, int32_t p, const std::string& exclude,
                            TProfileProblems& problems) {
  if (!profiles.ExistsByIndex(p)) return;
  const TAdvStrings& includes = profiles.GetProfile(p)->Includes();
  for (int32_t i = 0; i < includes.Count(); ++i) {
    // Tests one exclude against the includes, which is enough after ResolveProfileProblem has
    // added it and spares a full check of the profile.
    if (KeywordContains(includes.GetString(i), exclude)) {
      AddProfileProblem(profiles, problems, TProfileKind::OverridingExclude, p, p,
                        includes.GetString(i), exclude);
    }
  }
}

void CheckProfileSuperfluousExclude(const TProfiles& profiles, int32_t p,
                                    const std::string& exclude, TProfileProblems& problems) {
  if (!profiles.ExistsByIndex(p)) return;
  const TAdvStrings& excludes = profiles.GetProfile(p)->Excludes();
  for (int32_t i = 0; i < excludes.Count(); ++i) {
    const std::string& x = excludes.GetString(i);
    // The new exclude is already in the list when this runs, and each text contains itself, so
    // without the first test it would be reported as superfluous to itself.
    if (x != exclude && KeywordContains(x, exclude)) {
      AddProfileProblem(profiles, problems, TProfileKind::SuperfluousExclude, p, p, x, exclude);
    }
  }
}

void RemoveProfileKeyword(TProfiles& profiles, TProfileProblems& problems, int32_t p,
                          TProfileSide side, const std::string& keyword) {
  if (profiles.ExistsByIndex(p)) {
    TProfile& profile = *profiles.GetProfile(p);
    TAdvStrings& list = side == TProfileSide::Include ? profile.Includes() : profile.Excludes();
    const int32_t at = list.IndexOf(keyword);
    // The entry found must equal the keyword exactly before anything is deleted, so a looser match
    // by IndexOf does not cost another keyword.
    if (at >= 0 && list.GetString(at) == keyword) list.Delete(keyword);
  }
  // Drops every problem that names the deleted keyword on this side of the profile, not just the
  // one being resolved. It runs even if the profile or the keyword was not found.
  problems.RemoveNaming(p, side, keyword);
}

// The texts in choice[0] to choice[2] stand for the answers 1 to 3 of ResolveProfileProblem. The
// two switches must agree kind by kind, or the user is offered one change and gets another.
TProfileProblemChoices ProfileProblemChoicesOf(const TProfileProblem& problem,
                                               const TProfiles& profiles) {
  TProfileProblemChoices choices;
  choices.caption = "Resolve " + StringLower(ProfileProblemKindName(problem.kind));
  const std::string k1 = "\"" + EncodeHTML(problem.keyword1) + "\"";
  const auto del = [&profiles](TProfileSide side, const std::string& keyword, int32_t p) {
    return DeleteKeywordChoice(profiles, side, keyword, p);
  };
  const TProfileSide include = TProfileSide::Include;
  const TProfileSide exclude = TProfileSide::Exclude;
  // The default for all kinds; the exact duplicate replaces it below with a longer text.
  choices.choice[2] = "Ignore";
  switch (problem.kind) {
    case TProfileKind::ExactDuplicate:
      choices.question = "Only one profile can be matched.";
      choices.choice[0] = del(include, problem.keyword1, problem.profile1);
      choices.choice[1] = del(include, problem.keyword2, problem.profile2);
      choices.choice[2] = "Ignore; rely on excludes";
      break;
    case TProfileKind::PartialDuplicate: {
      choices.question = "<b>Include " + k1 + "</b> will never be matched.";
      choices.choice[0] = del(include, problem.keyword1, problem.profile1);
      const TProfile* p2 = profiles.ExistsByIndex(problem.profile2)
                               ? profiles.GetProfile(problem.profile2)
                               : nullptr;
      choices.choice[1] = "Add <b>Exclude " + k1 + "</b> to <b>" +
                          EncodeHTML(p2 ? p2->Name() : std::string()) + "</b>";
      break;
    }
    case TProfileKind::OverridingExclude:
      choices.question = "<b>Include " + k1 + "</b> will never be matched.";
      choices.choice[0] = del(include, problem.keyword1, problem.profile1);
      choices.choice[1] = del(exclude, problem.keyword2, problem.profile2);
      break;
    case TProfileKind::SuperfluousInclude:
      choices.question = "<b>Include " + k1 + "</b> is superfluous.";
      choices.choice[0] = del(include, problem.keyword1, problem.profile1);
      choices.choice[1] = del(include, problem.keyword2, problem.profile2);
      break;
    case TProfileKind::SuperfluousExclude:
      choices.question = "<b>Exclude " + k1 + "</b> is superfluous.";
      choices.choice[0] = del(exclude, problem.keyword1, problem.profile1);
      choices.choice[1] = del(exclude, problem.keyword2, problem.profile2);
      break;
  }
  return choices;
}

// Answers 1 and 2 change a keyword list, and answer 3 only marks the problem as ignored. An
// invalid index or another answer changes nothing.
TProfileProblemOutcome ResolveProfileProblem(TProfiles& profiles, TProfileProblems& problems,
                                             int32_t index, int32_t answer) {
  if (!problems.Valid(index) || answer < 1 || answer > 3) return TProfileProblemOutcome::Unchanged;
  if (answer == 3) {
    problems.Ignore(index);
    return TProfileProblemOutcome::Ignored;
  }
  // A copy, not a reference: the calls below delete from and add to the list, which would leave a
  // reference into it dangling. The keyword references that follow point into this copy for the
  // same reason.
  const TProfileProblem problem = problems.Get(index);
  const bool first = answer == 1;
  const int32_t p1 = problem.profile1, p2 = problem.profile2;
  const std::string& k1 = problem.keyword1;
  const std::string& k2 = problem.keyword2;
  const TProfileSide include = TProfileSide::Include, exclude = TProfileSide::Exclude;
  switch (problem.kind) {
    case TProfileKind::ExactDuplicate:
    // Both kinds come down to deleting one of two includes. For a superfluous include p1 and p2
    // are the same profile, and only the keyword differs.
    case TProfileKind::SuperfluousInclude:
      if (first) {
        RemoveProfileKeyword(profiles, problems, p1, include, k1);
      } else {
        RemoveProfileKeyword(profiles, problems, p2, include, k2);
      }
      break;
    case TProfileKind::PartialDuplicate:
      if (first) {
        RemoveProfileKeyword(profiles, problems, p1, include, k1);
      } else if (profiles.ExistsByIndex(p2)) {
        // The new exclude can itself clash with keywords the profile already has, so it is checked
        // at once against the includes and the other excludes.
        profiles.GetProfile(p2)->Excludes().Add(k1);
        CheckProfileOverriding(profiles, p2, k1, problems);
        CheckProfileSuperfluousExclude(profiles, p2, k1, problems);
      }
      break;
    case TProfileKind::OverridingExclude:
      if (first) {
        RemoveProfileKeyword(profiles, problems, p1, include, k1);
      } else {
        RemoveProfileKeyword(profiles, problems, p2, exclude, k2);
        CheckProfilePartial(profiles, p2, problems);
      }
      break;
    case TProfileKind::SuperfluousExclude:
      RemoveProfileKeyword(profiles, problems, first ? p1 : p2, exclude, first ? k1 : k2);
      CheckProfilePartial(profiles, first ? p1 : p2, problems);
      break;
  }
  // Removing a keyword has usually dropped the problem already, but adding an exclude has not, so
  // it is looked for once more. The search goes by content because the index passed in may by now
  // belong to another problem.
  for (int32_t i = 0; i < problems.Count(); ++i) {
    if (SameProfileProblem(problems.Get(i), problem)) {
      problems.Delete(i);
      break;
    }
  }
  return TProfileProblemOutcome::Resolved;
}

std::string ProfileProblemExportLine(const TProfileProblem& problem) {
  std::string text = problem.description;
  // The tags are removed before the text is decoded. In the other order, a keyword that itself
  // spells one of these tags would be decoded first and then lost from the export.
  for (const std::string_view tag : {std::string_view("<b>"), std::string_view("</b>"),
                                     std::string_view("<i>"), std::string_view("</i>")}) {
    // The search resumes at the same place, since erasing moves the following text there.
    for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at)) {
      text.erase(at, tag.size());
    }
  }
  return DecodeHTML(text);
}

std::string ProfileProblemsExportText(const TProfileProblems& problems) {
  std::string text;
  for (int32_t i = 0; i < problems.Count(); ++i) {
    text += ProfileProblemExportLine(problems.Get(i));
    // Each line gets a line break, the last one too; an empty list gives an empty text.
    text += '\n';
  }
  return text;
}
