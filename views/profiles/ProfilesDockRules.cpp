/*
 * Decides what the profile list offers and says without touching a widget. The caller copies its
 * state into plain fact structs and gets back visibility flags; other functions order and format
 * rows, search the keywords, map guide links, and check names and files. Nothing is kept between
 * calls, so a result depends on the arguments alone, and the profiles passed in are only read.
 */
#include "views/profiles/ProfilesDockRules.h"

#include <utility>

#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"
#include "model/selection/AdvMasks.h"
#include "model/selection/ProfileDictionaries.h"
#include "model/selection/Profiles.h"

bool ProfilesRerunShown(const TProfilesRerunFacts& facts) {
  // The comparison is strict: an analysis made at exactly the profiles' modification time counts
  // as up to date.
  return facts.analysis_open && !facts.applying && facts.analysed_at < facts.profiles_modified &&
         facts.first_level_profiles;
}

TProfilesPad ProfilesPadOf(const TProfilesPadFacts& facts) {
  TProfilesPad pad;
  const bool any = facts.profiles > 0;
  pad.save = any;
  // Edit works on one profile, so it goes once two rows are selected, while remove stays. With the
  // focus valid and three rows selected, edit is false and remove true.
  pad.edit = facts.list_shown && facts.focus_valid && facts.selected_rows < 2;
  pad.remove = facts.list_shown && facts.focus_valid;
  pad.remove_all = any;
  pad.export_csv = any;
  pad.rerun = facts.rerun;
  return pad;
}

int32_t CompareProfilesByColumn(const TAlias* a, const TAlias* b, int32_t column,
                                int32_t direction) {
  int32_t c = 0;
  if (column == 1) {
    std::string left, right;
    a->GetDescription(left);
    b->GetDescription(right);
    c = StringCompareInsensitive(left, right);
  } else if (column == 2) {
    c = TProfiles::CompareByKeywordCount(a, b);
  }
  // The direction is applied after the tie-break, so a descending sort also reverses the names
  // among equal descriptions or counts.
  if (c == 0) c = StringCompareInsensitive(a->Name(), b->Name());
  return direction * c;
}

std::string ProfileRowDescription(std::string_view details) {
  std::string text(details);
  // The search resumes at the blank just written, so two line breaks in a row become two blanks. A
  // lone CR or LF is left as it is.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.replace(at, 2, " ");
  }
  return EncodeHTML(text);
}

TProfileFindHit FindProfileKeyword(const TProfiles& profiles, std::string_view mask) {
  const TRef<TAdvMask> compiled = TAdvMask::Create(mask);
  for (int32_t p = 0; p < profiles.GetCount(); ++p) {
    const TProfile& profile = *profiles.GetProfile(p);
    // Profile order outranks the kind of match: a keyword hit in profile 0 wins over a name hit in
    // profile 1. Within one profile the name is tried first.
    if (compiled->Matches(profile.Name())) return {p, -1, -1};
    const int32_t include = compiled->IndexOfMatch(profile.Includes());
    const int32_t exclude = compiled->IndexOfMatch(profile.Excludes());
    if (include >= 0 || exclude >= 0) return {p, include, exclude};
  }
  return {};
}

TProfilesGuideCommand ProfilesGuideCommandFor(std::string_view link) {
  using TCommand = TProfilesGuideCommand;
  static constexpr std::pair<const char*, TCommand> kLinks[] = {
      {"summaries", TCommand::Summaries},       {"reports", TCommand::Reports},
      {"addProfile", TCommand::AddProfile},     {"exportProfilesCSV", TCommand::ExportCsv},
      {"importProfilesCSV", TCommand::ImportCsv}, {"aboutProfiles", TCommand::AboutProfiles},
      {"hideguide", TCommand::HideGuide}};
  for (const auto& [name, command] : kLinks) {
    if (StringCompareInsensitive(link, name) == 0) return command;
  }
  return TCommand::Other;
}

bool IsProfilesDocumentFile(std::string_view file, std::string_view extension) {
  const std::size_t slash = file.find_last_of('/');
  // Cutting the folders off first keeps a dot in a folder name from counting: "a.b/c" has no
  // extension.
  const std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return false;
  return StringCompareInsensitive(name.substr(dot + 1), extension) == 0;
}

std::string ProfileNameProblem(const TProfiles& profiles, std::string_view present,
                               std::string_view name) {
  if (name.empty()) return kProfileNameEmpty;
  // Comparing with the present name first lets a profile keep its name or change only its case.
  if (StringCompareInsensitive(name, present) != 0 && profiles.ExistsByName(name))
    return kProfileNameExists;
  return {};
}

std::string ProfileKeywordProblem(std::string_view keyword) {
  // The result is a character code, negative when every character is allowed, and it is reported
  // as a number because the character may not be printable.
  const int32_t invalid = FirstInvalidProfileCharacter(StringLower(keyword));
  if (invalid < 0) return {};
  return "The keyword '" + std::string(keyword) + "' holds chr(" + std::to_string(invalid) +
         "), which a keyword may not hold.";
}

std::string MergeProfilesQuestion(std::string_view file) {
  return "Would you like to merge the following file into your existing profiles?\r\r" +
         std::string(file);
}

std::string DeleteProfileQuestion(std::string_view name) {
  return "Are you sure you want to delete the profile\r'" + std::string(name) + "'?";
}

std::string KeywordNotFoundMessage(std::string_view text) {
  return "Could not find keyword '" + std::string(text) + "'";
}
