#pragma once

// The profile, alias and catalogue files of the first large-capacity
// generation: XML under the current class names, which the readers translate
// ("TProfile" to TTuvo1Profile, "TAliases" to TTuvo1Aliases, ...). An alias
// list stores its items first and then its own fields:
//
//   list       := Begin item* "Name" string "Unknown" string
//                 [string list: "Relation" string [group list: "Drilldowns"
//                 TStringSet]] End
//   catalogue  := Begin item* End          (each item an alias list)
//
// A file whose items are followed by no "Name" string is of an older form:
// EBackCompat "Unable to load file for <class>. Invalid format or file should
// be upgraded", on which the profile reader goes on to the version-3 form.
// Only read and converted: saving raises.

#include <string>

#include "foundation/collections/AdvLists.h"
#include "foundation/collections/AdvNamedLists.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/streams/FileReplacements.h"
#include "model/BackCompat.h"

class TAlias;
class TAliases;
class TCatalogue;
class TStringSet;

class TTuvo1Alias : public TAdvNamed {
  ADV_CLASS(TTuvo1Alias, TAdvNamed)
  ADV_RAISES(EBackCompat)

  TTuvo1Alias() = default;
  // Gives a current alias of the matching kind what it stores.
  virtual void Fill(TAlias& target) const;
};

class TTuvo1StringAlias : public TTuvo1Alias {
  ADV_CLASS(TTuvo1StringAlias, TTuvo1Alias)

  TTuvo1StringAlias();
  TAdvStrings& Strings() const { return *strings_; }
  // The name; the strings become the patterns of a string alias only.
  void Fill(TAlias& target) const override;
  void Define(TAdvFiler& filer) override;

 private:
  TRef<TAdvStrings> strings_;
};

class TTuvo1GroupAlias : public TTuvo1StringAlias {
  ADV_CLASS(TTuvo1GroupAlias, TTuvo1StringAlias)

  TTuvo1GroupAlias() = default;
};

class TTuvo1Profile : public TTuvo1Alias {
  ADV_CLASS(TTuvo1Profile, TTuvo1Alias)

  TTuvo1Profile();
  TAdvStrings& Includes() const { return *includes_; }
  TAdvStrings& Excludes() const { return *excludes_; }
  const std::string& Details() const { return details_; }
  void SetDetails(std::string_view text) { details_.assign(text); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // Name, description (the details), enabled flag and keywords of a profile.
  void Fill(TAlias& target) const override;
  void Define(TAdvFiler& filer) override;

 private:
  TRef<TAdvStrings> includes_;
  TRef<TAdvStrings> excludes_;
  std::string details_;
  bool enabled_ = true;
};

class TTuvo1Aliases : public TAdvList {
  ADV_CLASS(TTuvo1Aliases, TAdvList)
  ADV_RAISES(EBackCompat)

  TTuvo1Aliases() = default;

  const TAdvClassInfo& ItemClass() const override { return TTuvo1Alias::ClassInfo(); }
  TTuvo1Alias* GetAlias(int32_t index) const { return static_cast<TTuvo1Alias*>(GetObject(index)); }
  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_.assign(name); }
  const std::string& Unknown() const { return unknown_; }
  void SetUnknown(std::string_view text) { unknown_.assign(text); }

  // Reads the file; the list is then named by `path`, also after a failure.
  void LoadFromFile(const std::string& path) override;
  // Not supported: raises.
  void SaveToFile(const std::string& path, uint32_t mode = kDocumentMode) override;

  // Replaces the items of `target`, names it after this list, empties its
  // description and gives it this list's Unknown name.
  virtual void AssignTo(TAliases& target) const;

  void Load(TAdvFiler& filer) override;
  void Save(TAdvFiler& filer) override;

 protected:
  // The fields after the items.
  virtual void DefineTail(TAdvFiler& filer);

 private:
  std::string name_;
  std::string unknown_;
};

class TTuvo1StringAliases : public TTuvo1Aliases {
  ADV_CLASS(TTuvo1StringAliases, TTuvo1Aliases)

  TTuvo1StringAliases() = default;
  const std::string& Relation() const { return relation_; }
  void SetRelation(std::string_view name) { relation_.assign(name); }
  // Also the relation of a string-alias target.
  void AssignTo(TAliases& target) const override;

 protected:
  void DefineTail(TAdvFiler& filer) override;

 private:
  std::string relation_;
};

class TTuvo1GroupAliases : public TTuvo1StringAliases {
  ADV_CLASS(TTuvo1GroupAliases, TTuvo1StringAliases)

  TTuvo1GroupAliases();
  TStringSet& Drilldowns() const { return *drilldowns_; }
  // Also the drilldown set of a group-alias target.
  void AssignTo(TAliases& target) const override;

 protected:
  void DefineTail(TAdvFiler& filer) override;

 private:
  TRef<TStringSet> drilldowns_;
};

class TTuvo1Profiles : public TTuvo1Aliases {
  ADV_CLASS(TTuvo1Profiles, TTuvo1Aliases)

  // Unknown "Miscellaneous".
  TTuvo1Profiles();
  const TAdvClassInfo& ItemClass() const override { return TTuvo1Profile::ClassInfo(); }
};

class TTuvo1Catalogue : public TAdvList {
  ADV_CLASS(TTuvo1Catalogue, TAdvList)
  ADV_RAISES(EBackCompat)

  TTuvo1Catalogue() = default;
  const TAdvClassInfo& ItemClass() const override { return TTuvo1Aliases::ClassInfo(); }
  TTuvo1Aliases* GetAliases(int32_t index) const {
    return static_cast<TTuvo1Aliases*>(GetObject(index));
  }

  void LoadFromFile(const std::string& path) override;
  void SaveToFile(const std::string& path, uint32_t mode = kDocumentMode) override;
  // Empties `target`, then adds one group-alias list per list here, in order,
  // named after it and filled by its AssignTo.
  void AssignTo(TCatalogue& target) const;
};
