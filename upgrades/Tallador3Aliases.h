#pragma once

// The alias and profile files of version 3, which are also the form of the
// shared alias and profile files. XML, with the class names translated:
//
//   alias file   := object "TAliases" { item: object "TAlias"
//                   ( "Name" string, then its member texts as a string list ) }
//                 | object "TAdvMatch" (a TAdvStringMatch: alias name = key,
//                   member texts = the value's lines)
//   profile file := object "TProfiles" { item: object "TProfile"
//                   ( "Name" string, "Includes" TAdvStrings, "Excludes"
//                     TAdvStrings, ["Description" string] ) }
//
// The root element is written under the key "Aliases" or "Profiles". Errors of
// the XML reader (a missing file, a wrong class, a type mismatch) pass to the
// caller unchanged.

#include <string>

#include "foundation/collections/AdvLists.h"
#include "foundation/collections/AdvNamedLists.h"
#include "foundation/collections/AdvStringLists.h"
#include "upgrades/Tallador3Classes.h"

class TProfiles;
class TStringAliases;

namespace Tallador3Upgrades {

// An alias: its name and its member texts (joined by ", ").
class TTa3Alias : public TAdvStrings {
  TALLADOR3_CLASS(TTa3Alias, TAdvStrings)

  TTa3Alias();

  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_.assign(name); }

  void Define(TAdvFiler& filer) override;
  void Assign(const TAdvObject* source) override;

 private:
  std::string name_;
};

// The aliases of one alias kind.
class TTa3Aliases : public TAdvList {
  TALLADOR3_CLASS(TTa3Aliases, TAdvList)

  TTa3Aliases() = default;

  const TAdvClassInfo& ItemClass() const override { return TTa3Alias::ClassInfo(); }
  TTa3Alias* GetAlias(int32_t index) const { return static_cast<TTa3Alias*>(GetObject(index)); }
  // Adds a new alias named `name` and answers its index.
  int32_t Add(std::string_view name);
  using TAdvList::Add;

  // Clears the list, then reads the file: the list form, or the older
  // name/value form ("TAdvMatch"), whose values are trimmed, split at line
  // feeds, and each piece stripped of carriage returns and line feeds.
  void LoadFromFile(const std::string& path) override;
  void SaveToFile(const std::string& path, uint32_t mode = kDocumentMode) override;

  // Empties `group`, then gives it one alias per alias here, in order, with
  // the member texts as its patterns; of two same-named aliases the later
  // wins.
  void CopyToAliases(TStringAliases& group) const;
  // Clears the list; then one alias per alias of `group` (none without a
  // group) with all its patterns.
  void AssignFromAliases(const TStringAliases* group);
};

// A profile: name, description and its sorted include and exclude keywords.
class TTa3Profile : public TAdvNamed {
  TALLADOR3_CLASS(TTa3Profile, TAdvNamed)

  TTa3Profile();

  const std::string& Description() const { return description_; }
  void SetDescription(std::string_view text) { description_.assign(text); }
  TAdvStrings& Includes() const { return *includes_; }
  TAdvStrings& Excludes() const { return *excludes_; }

  // "Description" is read only when the object holds one more value, and
  // always written.
  void Define(TAdvFiler& filer) override;
  void Assign(const TAdvObject* source) override;

 private:
  std::string description_;
  TRef<TAdvStrings> includes_;
  TRef<TAdvStrings> excludes_;
};

class TTa3Profiles : public TAdvNamedList {
  TALLADOR3_CLASS(TTa3Profiles, TAdvNamedList)

  TTa3Profiles() = default;

  const TAdvClassInfo& ItemClass() const override { return TTa3Profile::ClassInfo(); }
  TTa3Profile* GetProfile(int32_t index) const {
    return static_cast<TTa3Profile*>(GetObject(index));
  }

  void LoadFromFile(const std::string& path) override;
  void SaveToFile(const std::string& path, uint32_t mode = kDocumentMode) override;

  // Replaces the profiles and the description of `target` by these; its
  // name for unmatched hits stays.
  void AssignTo(TProfiles& target) const;
  // Clears the list, then copies every profile of `source`.
  void AssignFrom(const TProfiles& source);
};

}  // namespace Tallador3Upgrades
