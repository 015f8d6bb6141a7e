#pragma once

// The alias troubleshooter's findings: items that two groups of one alias
// both take, plain items that a mask of another group takes first (never
// matched), and items that a mask of their own group already takes
// (superfluous); the check that finds them, the choices that resolve one,
// and the export's lines. Descriptions and choices are HTML in which names
// and items are escaped. Qt-free; the check may run on a worker over a
// catalogue nobody else touches meanwhile.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TCatalogue;

enum class TAliasProblemKind : uint8_t { Overlap = 0, NeverMatched = 1, Superfluous = 2 };

struct TAliasProblem {
  TAliasProblemKind kind = TAliasProblemKind::Overlap;
  int32_t alias = 0;   // index in the catalogue
  int32_t group1 = 0;  // indexes of the groups within the alias
  int32_t group2 = 0;
  std::string entry1;
  std::string entry2;
  std::string description;  // HTML
  bool active = true;       // false once ignored
};

// The sort orders, each falling through to the next on a tie: Alias to
// Group1, Group1 to Entry1, Entry1 to Group2, Group2 to Entry2.
enum class TAliasProblemSort : int32_t { Alias = 0, Group1, Group2, Entry1, Entry2 };
inline constexpr const char* kAliasProblemSortNames[] = {"Alias", "Group 1", "Group 2", "Entry 1",
                                                         "Entry 2"};

class TAliasProblems {
 public:
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  bool Valid(int32_t index) const { return index >= 0 && index < Count(); }
  const TAliasProblem& Get(int32_t index) const { return items_[static_cast<std::size_t>(index)]; }
  void Add(TAliasProblemKind kind, int32_t alias, int32_t group1, int32_t group2,
           std::string entry1, std::string entry2, std::string description);
  void Ignore(int32_t index) { items_[static_cast<std::size_t>(index)].active = false; }
  void Delete(int32_t index) { items_.erase(items_.begin() + index); }
  void Clear() { items_.clear(); }
  // Stable: problems equal on every key keep their order.
  void Sort(TAliasProblemSort by);

 private:
  std::vector<TAliasProblem> items_;
};

// Checks every alias of the catalogue in order into `problems`; the mask
// tests only for aliases with wildcards on. `after_alias` is told each
// alias's index once it is checked and answers false to stop. A mask that
// does not compile takes nothing.
void CheckAliasCatalogue(const TCatalogue& catalogue, TAliasProblems& problems,
                         const std::function<bool(int32_t alias)>& after_alias);

// A problem's description with its bold tags taken out and its entities
// decoded: one line of the export.
std::string AliasProblemExportLine(const TAliasProblem& problem);
// The export: every problem's line, ignored ones too, each ending in a line
// feed.
std::string AliasProblemsExportText(const TAliasProblems& problems);

// The question and choices (HTML) that resolve a problem; kinds 1 and 2
// have no third choice.
struct TAliasProblemChoices {
  std::string question;
  std::string choice[3];
};
TAliasProblemChoices AliasProblemChoicesOf(const TAliasProblem& problem,
                                           const TCatalogue& catalogue);

enum class TAliasProblemOutcome { Unchanged, Ignored, Deleted };
// Carries out the answer (1 to 3, or -1 for a closed dialog) to the
// problem at `index`: an item deleted from its group (when still there), the
// problem then leaving the list; or the problem marked ignored.
TAliasProblemOutcome ResolveAliasProblem(TAliasProblems& problems, int32_t index, int32_t answer,
                                         TCatalogue& catalogue);
