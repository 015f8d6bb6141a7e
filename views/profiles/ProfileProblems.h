#pragma once

// The profile troubleshooter's findings: the same include in two profiles,
// an include that a shorter include of another profile takes first, an
// include that an exclude of its own profile cancels, and includes or
// excludes that another keyword of the same profile makes superfluous; the
// check and the re-checks after an edit, the pruning that follows a deleted
// keyword, the choices that resolve a problem, and the export's lines.
//
// Keyword tests are plain and case-sensitive ("contains", "begins with",
// equality); only the look-up of a keyword among another profile's excludes
// ignores case, as the profile lists themselves do. The first check tests a
// partial duplicate with "begins with", the re-check after an edit with
// "contains", so a re-check may list pairs the first check passed over.
//
// Descriptions and choices are HTML in which names and keywords are
// escaped. Qt-free; the check may run on a worker over profiles nobody else
// touches meanwhile.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TProfiles;

enum class TProfileProblemKind : uint8_t {
  ExactDuplicate = 0,
  PartialDuplicate = 1,
  OverridingExclude = 2,
  SuperfluousInclude = 3,
  SuperfluousExclude = 4
};

// "Exact duplicate", "Partial duplicate", "Overriding exclude",
// "Superfluous include", "Superfluous exclude".
const char* ProfileProblemKindName(TProfileProblemKind kind);

// Which list of its profile a keyword of a problem is in.
enum class TProfileSide : uint8_t { Include = 0, Exclude = 1 };

struct TProfileProblem {
  TProfileProblemKind kind = TProfileProblemKind::ExactDuplicate;
  int32_t profile1 = 0;  // indexes into the profiles; equal inside one profile
  int32_t profile2 = 0;
  TProfileSide side1 = TProfileSide::Include;
  TProfileSide side2 = TProfileSide::Include;
  std::string keyword1;
  std::string keyword2;
  std::string description;  // HTML
  bool active = true;       // false once ignored
};

// The sort orders, each falling through on a tie: Kind to Profile1,
// Profile1 to Keyword1, Keyword1 to Profile2, Profile2 to Keyword2.
enum class TProfileProblemSort : int32_t { Kind = 0, Profile1, Keyword1, Profile2, Keyword2 };
inline constexpr const char* kProfileProblemSortNames[] = {"Problem type", "Profile 1",
                                                           "Keyword 1", "Profile 2", "Keyword 2"};

class TProfileProblems {
 public:
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  bool Valid(int32_t index) const { return index >= 0 && index < Count(); }
  const TProfileProblem& Get(int32_t index) const {
    return items_[static_cast<std::size_t>(index)];
  }
  // Added active.
  void Add(TProfileProblemKind kind, int32_t profile1, int32_t profile2, TProfileSide side1,
           TProfileSide side2, std::string keyword1, std::string keyword2,
           std::string description);
  void Ignore(int32_t index) { items_[static_cast<std::size_t>(index)].active = false; }
  void Delete(int32_t index) { items_.erase(items_.begin() + index); }
  void Clear() { items_.clear(); }
  // Stable: problems equal on every key keep their order.
  void Sort(TProfileProblemSort by);
  // Removes, from the last to the first, every problem whose first or second
  // (profile, side, keyword) is the one given, keywords compared exactly.
  void RemoveNaming(int32_t profile, TProfileSide side, const std::string& keyword);

 private:
  std::vector<TProfileProblem> items_;
};

// The whole check over every profile in order into `problems`.
// `after_profile` is told each profile's index once it is checked and
// answers false to stop.
void CheckProfileKeywords(const TProfiles& profiles, TProfileProblems& problems,
                          const std::function<bool(int32_t profile)>& after_profile);

// The re-checks after an edit. Partial duplicates of profile `p` ("contains");
// overriding excludes of `p` by its exclude `exclude`; superfluous excludes
// of `p` that contain `exclude` and differ from it.
void CheckProfilePartial(const TProfiles& profiles, int32_t p, TProfileProblems& problems);
void CheckProfileOverriding(const TProfiles& profiles, int32_t p, const std::string& exclude,
                            TProfileProblems& problems);
void CheckProfileSuperfluousExclude(const TProfiles& profiles, int32_t p,
                                    const std::string& exclude, TProfileProblems& problems);

// Deletes the keyword (exactly as written) from the profile's includes or
// excludes, then the problems that name it.
void RemoveProfileKeyword(TProfiles& profiles, TProfileProblems& problems, int32_t p,
                          TProfileSide side, const std::string& keyword);

// The question and the three choices (HTML) that resolve a problem.
struct TProfileProblemChoices {
  std::string caption;  // "Resolve " + the kind's name in lower case
  std::string question;
  std::string choice[3];
};
TProfileProblemChoices ProfileProblemChoicesOf(const TProfileProblem& problem,
                                               const TProfiles& profiles);

enum class TProfileProblemOutcome { Unchanged, Ignored, Resolved };
// Carries out the answer (1 to 3, or -1 for a closed dialog) to the problem
// at `index`: choice 3 marks it ignored; choices 1 and 2 delete or add a
// keyword, re-check where the change may make new problems, and take the
// problem off the list when it is still there.
TProfileProblemOutcome ResolveProfileProblem(TProfiles& profiles, TProfileProblems& problems,
                                             int32_t index, int32_t answer);

// A problem's description with its bold and italic tags taken out and its
// entities decoded: one line of the export.
std::string ProfileProblemExportLine(const TProfileProblem& problem);
// Every problem's line, ignored ones too, each ending in a line feed.
std::string ProfileProblemsExportText(const TProfileProblems& problems);
