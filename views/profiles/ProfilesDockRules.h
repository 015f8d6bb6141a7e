#pragma once

// The Profiles dock's rules that need no widget: when "Rerun Analysis"
// shows, what the task pad shows, the list's order and row texts, Find's
// search over the profiles, which dropped files open as profile files, the
// profile dialog's name check and the dock's texts. Qt-free.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/support/AdvDates.h"

class TAlias;
class TProfiles;

inline constexpr char kProfilesDockName[] = "Profiles";

// --- "Rerun Analysis".

struct TProfilesRerunFacts {
  bool analysis_open = false;         // the open analysis has a level
  TDateTime analysed_at = 0;          // when it was made
  TDateTime profiles_modified = 0;    // the profiles' modification time
  bool applying = false;              // "Apply profiles" is running
  bool first_level_profiles = false;  // its first level holds a "Profiles" summary
};
// Shown when an analysis is open, made before the profiles last changed,
// holding a "Profiles" summary in its first level, and not being re-applied.
bool ProfilesRerunShown(const TProfilesRerunFacts& facts);

// --- The task pad.

struct TProfilesPadFacts {
  bool list_shown = false;  // the dock is at the profile list
  int32_t profiles = 0;
  bool focus_valid = false;  // the list's focused row names a profile
  int32_t selected_rows = 0;
  bool rerun = false;  // ProfilesRerunShown
};
struct TProfilesPad {
  bool save = false;
  bool edit = false, remove = false, remove_all = false;
  bool export_csv = false;
  bool rerun = false;  // the group "Rerun Analysis"
};
TProfilesPad ProfilesPadOf(const TProfilesPadFacts& facts);

// --- The list.

// The list's order for a column: 0 name, 1 description, 2 number of
// keywords; ties by name; texts ignore case. Scaled by `direction` (1 or
// -1).
int32_t CompareProfilesByColumn(const TAlias* a, const TAlias* b, int32_t column,
                                int32_t direction);
// The description's row text: every CR LF one blank, HTML-escaped.
std::string ProfileRowDescription(std::string_view details);

// --- Find.

// The first profile (in order) whose name matches the mask, with no
// keyword; else whose includes or excludes hold a match, with the highest
// matching include and the highest matching exclude (-1 where none). No
// hit: profile -1. An invalid mask raises.
struct TProfileFindHit {
  int32_t profile = -1;
  int32_t include = -1;
  int32_t exclude = -1;
};
TProfileFindHit FindProfileKeyword(const TProfiles& profiles, std::string_view mask);

// --- The guide's links.

enum class TProfilesGuideCommand {
  Summaries,
  Reports,
  AddProfile,
  ExportCsv,  // with no profile: kNoProfilesToExport instead
  ImportCsv,
  AboutProfiles,
  HideGuide,
  Other  // the base dock's links
};
// The command of a guide link, case ignored.
TProfilesGuideCommand ProfilesGuideCommandFor(std::string_view link);

// --- Files.

// A dropped file opens as profiles when its extension is "." + `extension`
// in any case; any other is imported as CSV.
bool IsProfilesDocumentFile(std::string_view file, std::string_view extension);

// --- The profile dialog.

// Why the dialog may not close with the name: "You need to enter a name."
// for an empty one; "The specified name already exists." for one that
// differs (case ignored) from the profile's present name and that another
// profile bears; else "".
std::string ProfileNameProblem(const TProfiles& profiles, std::string_view present,
                               std::string_view name);
// Why a keyword may not join a profile's lists ("" when it may): a
// character outside the keyword characters (after lower-casing).
std::string ProfileKeywordProblem(std::string_view keyword);

// --- Texts.
std::string MergeProfilesQuestion(std::string_view file);
std::string DeleteProfileQuestion(std::string_view name);
std::string KeywordNotFoundMessage(std::string_view text);
inline constexpr char kSaveProfilesBeforeClear[] =
    "Do you wish to save your current profiles before they are cleared?";
inline constexpr char kDeleteSelectedProfiles[] =
    "Are you sure you want to delete the selected profiles?";
inline constexpr char kNoProfilesToExport[] =
    "You must have at least one profile defined in order to conduct a profile export.";
inline constexpr char kProfileNameEmpty[] = "You need to enter a name.";
inline constexpr char kProfileNameExists[] = "The specified name already exists.";
