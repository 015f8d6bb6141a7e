#pragma once

// The Aliases dock's rules that need no widget: which names the unassigned
// list takes, the filter over it, the name a new group gets from a name, the
// captions of the task pad, Find's search over the groups, when building
// the list asks first, and the order of deletions. Qt-free.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/objects/AdvObjects.h"

class TAdvMask;
class TGroupAccess;
class TStringAliases;

inline constexpr char kAliasesDockName[] = "Aliases";

// A text belongs on the unassigned list of the alias that `access` is open
// on: with an unknown value when it maps to it; without, when it maps to
// itself and no group is named or holds it (case ignored).
bool IsUnassignedName(TGroupAccess& access, const TStringAliases& alias, std::string_view text);

// The filter over the unassigned list: "bob, ann OR *smith" holds the terms
// BOB, ANN and *SMITH. A term with "*" or "?" is a mask, any other a
// substring; candidates are compared in upper case. An empty filter takes
// every candidate. A term that does not compile as a mask is taken as a
// substring.
class TUnassignedFilter {
 public:
  explicit TUnassignedFilter(std::string_view text);
  ~TUnassignedFilter();
  TUnassignedFilter(const TUnassignedFilter&) = delete;
  TUnassignedFilter& operator=(const TUnassignedFilter&) = delete;

  const std::vector<std::string>& Terms() const { return terms_; }
  bool Takes(std::string_view candidate) const;

 private:
  std::vector<std::string> terms_;
  std::vector<TRef<TAdvMask>> masks_;  // one per term, none for a substring
};

// The filter's terms, upper-cased, split at "," with ", ", " ," and " OR "
// read as ",".
std::vector<std::string> UnassignedFilterTerms(std::string_view text);

// The name of a group made from an unassigned text: after its last "\",
// else before its first "@", else the text, with its first letter upper.
std::string GroupNameForText(std::string_view text);

// An alias's name made singular and lower case: "Departments" department,
// "Files" file, "Categories" category, "Boxes" box, "Data" data.
std::string SingularAliasName(std::string_view name);

// More than this many masks ask before the unassigned list is built.
inline constexpr int32_t kUnassignedQuietMasks = 25;
inline bool UnassignedBuildNeedsQuestion(int32_t masks) { return masks > kUnassignedQuietMasks; }

// Find over the groups of an alias: the first group (in order) whose name
// matches the mask, with no item; else whose highest-index item matches,
// with that item. {-1, -1} for no hit. An invalid mask raises.
struct TAliasFindHit {
  int32_t group = -1;
  int32_t item = -1;
};
TAliasFindHit FindInAliasGroups(const TStringAliases& alias, std::string_view mask);

// The rows in the order deletions take them: highest first, each once.
std::vector<int32_t> DeletionOrder(std::vector<int32_t> rows);

// --- The task pad.

// What the task pad is shown from.
struct TAliasesPadFacts {
  bool guide = false;
  bool list_shown = false;                  // the alias list is visible
  bool groups_shown = false;                // the groups of an alias are visible
  const TStringAliases* current = nullptr;  // the current alias (location)
  const TStringAliases* focused = nullptr;  // the current alias, or the list's focused one
  int32_t aliases = 0;                      // in the catalogue
  int32_t selected_rows = 0;                // of the visible list
  bool focus_valid = false;                 // the visible list's focused row
  std::string focused_group;                // its name at the groups
  int32_t unassigned_selected = 0;
  bool unassigned_shown = false;  // the pane is visible and its flag set
  bool storages_open = false;     // a storage is open and "UnassignedRunOnStorages" on
  bool analysis_open = false;
};

struct TAliasesPad {
  bool down = false;
  bool save = false;
  bool aliases = false;  // the group "Aliases"
  bool add_alias = false, edit_alias = false, delete_alias = false, delete_all_aliases = false;
  bool groups = false;  // the group "Groups"
  std::string groups_caption;
  bool add_group = false, edit_group = false, delete_group = false, delete_all_groups = false;
  std::string add_group_caption, edit_group_caption, delete_group_caption,
      delete_all_groups_caption;
  bool advanced = false;
  bool export_csv = false, import_users = false, resolve_ips = false, troubleshoot = false;
  bool unassigned = false;     // the group "Unassigned"
  std::string toggle_caption;  // "Show unassigned list" or "Hide unassigned list"
  bool refresh_unassigned = false, add_to_group = false, add_as_group = false, add_multiple = false;
};

inline constexpr char kShowUnassignedCaption[] = "Show unassigned list";
inline constexpr char kHideUnassignedCaption[] = "Hide unassigned list";

TAliasesPad AliasesPadOf(const TAliasesPadFacts& facts);

// The summaries an alias's unassigned list can be built from the storages
// for, and those Windows users can be imported into.
bool AliasBuildsFromStorages(const TStringAliases& alias);
bool AliasTakesWindowsUsers(const TStringAliases& alias);

// --- Locations: "Home", "Aliases", one entry per alias, "Guide".

// The alias the location names: none at the guide, for fewer than two
// parts or for a name the catalogue lacks.
int32_t AliasIndexOfLocation(const std::vector<std::string>& parts, bool guide,
                             const std::vector<std::string>& names);
int32_t AliasesLocationIndex(bool guide, int32_t aliases, int32_t current);
std::string AliasesLocationText(bool guide, const std::string* current);

// --- CSV files.

// Where the CSV dialogs of an alias start: the alias's own folder inside
// the "Aliases" folder; while that folder does not exist, its nearest
// existing parent. "" for no "Aliases" folder.
std::string AliasCsvStartFolder(std::string_view aliases_folder, std::string_view alias);

// --- Texts.
std::string MergeAliasesQuestion(std::string_view file);
std::string MergeCsvQuestion(std::string_view alias, std::string_view file);
std::string DeleteAliasQuestion(std::string_view alias);
std::string DeleteGroupQuestion(std::string_view group);
std::string ClearGroupsQuestion(std::string_view alias);
inline constexpr char kSaveAliasesBeforeClear[] =
    "Do you wish to save your current aliases before they are cleared?";
inline constexpr char kDeleteSelectedAliases[] =
    "Are you sure you want to delete the selected aliases?";
inline constexpr char kDeleteSelectedGroups[] =
    "Are you sure you want to delete the selected items?";
inline constexpr char kSelectGroupForUnassigned[] =
    "Please select a group to assign your selected unassigned items to.";
inline constexpr char kNoSummaryForResolve[] =
    "You must have an existing Summary on which to perform the IP resolution.";
std::string AliasNotFoundMessage(std::string_view text);
