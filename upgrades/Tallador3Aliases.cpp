/*
 * Moves alias and profile lists between their XML files and the model's objects, with the list
 * classes here as the form in between. Loading clears the list, opens the file with a table from
 * stored to present class names, checks the root class, reads the items and refuses empty ones.
 * Saving goes through the reverse table, so the read and write tables of a kind must mirror each
 * other or a saved file could not be read back. The copy and assign methods carry the entries to
 * and from the model.
 */
#include "upgrades/Tallador3Aliases.h"

#include "foundation/collections/AdvStringMatches.h"
#include "foundation/collections/EmptyPlaces.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvStrings.h"
#include "model/selection/Profiles.h"
#include "model/selection/StringAliases.h"
#include "upgrades/TranslatedFiles.h"

namespace Tallador3Upgrades {

namespace {

const TClassTranslations& Ta3AliasReadNames() {
  static const TClassTranslations names = {{"TAlias", TALLADOR3_QUALIFIED(TTa3Alias)},
                                           {"TAliases", TALLADOR3_QUALIFIED(TTa3Aliases)}};
  return names;
}

const TClassTranslations& Ta3AliasWriteNames() {
  static const TClassTranslations names = {{TALLADOR3_QUALIFIED(TTa3Alias), "TAlias"},
                                           {TALLADOR3_QUALIFIED(TTa3Aliases), "TAliases"}};
  return names;
}

const TClassTranslations& Ta3ProfileReadNames() {
  static const TClassTranslations names = {{"TProfile", TALLADOR3_QUALIFIED(TTa3Profile)},
                                           {"TProfiles", TALLADOR3_QUALIFIED(TTa3Profiles)}};
  return names;
}

const TClassTranslations& Ta3ProfileWriteNames() {
  static const TClassTranslations names = {{TALLADOR3_QUALIFIED(TTa3Profile), "TProfile"},
                                           {TALLADOR3_QUALIFIED(TTa3Profiles), "TProfiles"}};
  return names;
}

// Used by the constructor and for replacing a stored nil, so a profile's keyword lists have the
// same separator and sorting either way.
TRef<TAdvStrings> MakeTa3KeywordList() {
  auto list = MakeRef<TAdvStrings>();
  list->SetSeparator(", ");
  list->SetSorted(true);
  return list;
}

// Blanks and control characters around a text, as the older files' values
// were trimmed.
std::string_view TrimTa3Value(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

std::string_view StripTa3LineEnds(std::string_view text) {
  while (!text.empty() && (text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  return text;
}

}  // namespace

TTa3Alias::TTa3Alias() { SetSeparator(", "); }

void TTa3Alias::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Name").DefineString(name_);
}

void TTa3Alias::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // The cast makes no check of its own, so source must be a TTa3Alias.
  name_ = static_cast<const TTa3Alias*>(source)->name_;
}

int32_t TTa3Aliases::Add(std::string_view name) {
  auto alias = MakeRef<TTa3Alias>();
  alias->SetName(name);
  // release() hands the reference to the list, which holds the alias from here on.
  return TAdvList::Add(alias.release());
}

void TTa3Aliases::LoadFromFile(const std::string& path) {
  Clear();
  TTranslatedXMLFile file(path, Ta3AliasReadNames());
  const std::string root = file.ReadRootClass("Aliases");
  // "TAdvMatch" is not in the read names, so it is compared as stored, in any letter case. The
  // list form arrives under its translated name and must equal ClassName().
  if (!AsciiEqualsIgnoreCase(root, "TAdvMatch")) {
    if (root != ClassName()) {
      Error("LoadFromFile", "Expected object TAliases but found object " + root);
    }
    Load(file.Reader());
    // The other methods use the items without a null test, so a list with an empty place is
    // refused here.
    if (HasEmptyPlace(*this)) Error("LoadFromFile", "An alias file holds an empty item");
    return;
  }
  auto pairs = MakeRef<TAdvStringMatch>();
  pairs->Load(file.Reader());
  for (int32_t i = 0; i < pairs->Count(); ++i) {
    TTa3Alias& alias = *GetAlias(Add(pairs->GetKey(i)));
    std::string_view rest = TrimTa3Value(pairs->GetValue(i));
    // The value "a", CR, LF, "b" is cut at the line feed into "a" with its CR, which is stripped,
    // and "b". With no feed left, substr takes the whole rest and the loop ends. A blank line in
    // the middle is passed on as an empty text, while an empty value gives an alias without
    // members.
    while (!rest.empty()) {
      const std::size_t feed = rest.find('\n');
      alias.TAdvStrings::Add(StripTa3LineEnds(rest.substr(0, feed)));
      rest = feed == std::string_view::npos ? std::string_view() : rest.substr(feed + 1);
    }
  }
}

void TTa3Aliases::SaveToFile(const std::string& path, uint32_t mode) {
  SaveTranslatedXML(*this, path, "Aliases", Ta3AliasWriteNames(), mode);
}

void TTa3Aliases::CopyToAliases(TStringAliases& group) const {
  group.Clear();
  for (int32_t i = 0; i < Count(); ++i) {
    const TTa3Alias& alias = *GetAlias(i);
    // A repeated name gets the alias made earlier, so its patterns are removed before the new ones
    // go in: X with a and b, followed by X with c, leaves X with c alone.
    auto& target = static_cast<TStringAlias&>(*group.ForceByName(alias.Name()));
    while (target.GetPatternCount() > 0) target.DeletePattern(0);
    for (int32_t j = 0; j < alias.Count(); ++j) target.AddPattern(alias.GetString(j));
  }
}

void TTa3Aliases::AssignFromAliases(const TStringAliases* group) {
  Clear();
  // Tested after Clear, so a null group still empties the list.
  if (!group) return;
  for (int32_t i = 0; i < group->GetCount(); ++i) {
    const auto& alias = static_cast<const TStringAlias&>(*group->GetAlias(i));
    TTa3Alias& copy = *GetAlias(Add(alias.Name()));
    for (int32_t j = 0; j < alias.GetPatternCount(); ++j)
      copy.TAdvStrings::Add(alias.GetPattern(j));
  }
}

TTa3Profile::TTa3Profile() : includes_(MakeTa3KeywordList()), excludes_(MakeTa3KeywordList()) {}

void TTa3Profile::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Includes").DefineObject(includes_);
  filer.Field("Excludes").DefineObject(excludes_);
  // A stored nil leaves the reference empty, but Includes() and Excludes() dereference it
  // unchecked, so an empty list takes its place.
  if (!includes_) includes_ = MakeTa3KeywordList();
  if (!excludes_) excludes_ = MakeTa3KeywordList();
  // Files written before profiles had descriptions end the object here.
  const bool reading = IsA<TAdvReader>(&filer);
  // A filer that is not a reader skips the Peek and goes straight to the description.
  if (!reading || filer.Peek() != TAdvFilerType::End) {
    filer.Field("Description").DefineString(description_);
  }
}

void TTa3Profile::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto& other = *static_cast<const TTa3Profile*>(source);
  description_ = other.description_;
  // The keywords are copied into this profile's own lists, not shared, so a later change to one
  // profile does not reach the other.
  includes_->Assign(other.includes_.get());
  excludes_->Assign(other.excludes_.get());
}

void TTa3Profiles::LoadFromFile(const std::string& path) {
  Clear();
  TTranslatedXMLFile file(path, Ta3ProfileReadNames());
  const std::string root = file.ReadRootClass("Profiles");
  // Profile files have just one form, so any other root is an error.
  if (root != ClassName()) {
    Error("LoadFromFile", "Expected object TProfiles but found object " + root);
  }
  Load(file.Reader());
  // AssignTo dereferences each profile without a test, so empty places must be stopped here.
  if (HasEmptyPlace(*this)) Error("LoadFromFile", "A profiles file holds an empty item");
}

void TTa3Profiles::SaveToFile(const std::string& path, uint32_t mode) {
  SaveTranslatedXML(*this, path, "Profiles", Ta3ProfileWriteNames(), mode);
}

void TTa3Profiles::AssignTo(TProfiles& target) const {
  target.Clear();
  // The profiles here bring no description for the list as a whole, so the target's is blanked to
  // keep an old one from standing over the new entries.
  target.SetDescription("");
  for (int32_t i = 0; i < Count(); ++i) {
    const TTa3Profile& from = *GetProfile(i);
    TRef<TAlias> made = target.NewAlias();
    // NewAlias answers the general TAlias; the cast relies on a TProfiles making its items as
    // TProfile.
    auto& profile = static_cast<TProfile&>(*made);
    profile.SetName(from.Name());
    profile.SetDetails(from.Description());
    profile.Includes().Assign(&from.Includes());
    profile.Excludes().Assign(&from.Excludes());
    // Added only once filled, with its reference passed to the target; if a step above raises, the
    // TRef still releases the unfinished profile.
    target.Add(made.release());
  }
}

// The reverse of AssignTo, with the model's Details becoming the Description. The description of
// source itself is not copied, so a list taken from a model and assigned back returns with that
// text blank.
void TTa3Profiles::AssignFrom(const TProfiles& source) {
  Clear();
  for (int32_t i = 0; i < source.GetCount(); ++i) {
    const TProfile& from = *source.GetProfile(i);
    auto profile = MakeRef<TTa3Profile>();
    profile->SetName(from.Name());
    profile->SetDescription(from.Details());
    profile->Includes().Assign(&from.Includes());
    profile->Excludes().Assign(&from.Excludes());
    TAdvNamedList::Add(profile.release());
  }
}

}  // namespace Tallador3Upgrades
