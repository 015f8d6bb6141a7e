#pragma once

// The alias catalogue: the ordered list of every alias group of the system,
// kept as one XML file. Older forms are read too: the single-group alias
// files of version 3 (by their extensions) and the catalogue of the
// large-capacity generation 1, through the readers the model context offers.
//
// Relations between groups come from files and may loop; every walk of a
// relation chain stops at a group it has already passed, and a loop is
// reported once (ModelContext().ReportProblem) when the catalogue is loaded
// or changed.
//
// Inserting and deleting groups publishes the aliases (ModelContext). One
// thread at a time.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"
#include "model/selection/GroupAliases.h"

// The name of the group whose aliases `group`'s aliases expand into: its
// relation; empty for none, or for a group that is not of text aliases.
const std::string& GroupRelation(const TAliases* group);

class TCatalogue : public TAdvList {
  ADV_CLASS(TCatalogue, TAdvList)

  using TCompare = std::function<int32_t(const TAliases*, const TAliases*)>;

  // A catalogue of TGroupAliases.
  TCatalogue();
  // A catalogue whose groups are of `group_class` (a TAliases descendant).
  static TRef<TCatalogue> CreateFor(const TAdvClassInfo& group_class);

  const TAdvClassInfo& GroupClass() const { return *group_class_; }
  const TAdvClassInfo& ItemClass() const override { return *group_class_; }

  TAliases* GetAliases(int32_t index) const { return static_cast<TAliases*>(GetObject(index)); }

  static int32_t CompareByName(const TAliases* a, const TAliases* b);
  static int32_t CompareByDescription(const TAliases* a, const TAliases* b);
  // Numbers of aliases.
  static int32_t CompareByCount(const TAliases* a, const TAliases* b);
  // A group's name with a search key, ignoring case.
  static int32_t CompareWithName(const TAliases* group, std::string_view name);
  void SortBy(const TCompare& compare);
  void SortByName() { SortBy(&CompareByName); }
  void SortByDescription() { SortBy(&CompareByDescription); }
  void SortByCount() { SortBy(&CompareByCount); }
  int32_t CompareItem(const TAdvObject* a, const TAdvObject* b) const override;

  // -1 when none.
  int32_t IndexOfGroup(std::string_view name) const;
  bool ExistsGroup(std::string_view name) const { return IndexOfGroup(name) >= 0; }
  // Borrowed; none when missing.
  TAliases* FindGroup(std::string_view name) const;
  // The group, added empty (of GroupClass) when missing. Borrowed.
  TAliases* ForceGroupPlain(std::string_view name);
  // Always adds an empty group of that name; answers its index.
  int32_t AddGroup(std::string_view name);
  // The group, added when missing with the defaults of the known kinds
  // ("Usernames", "Sitenames", "Files", "Departments"). Borrowed.
  TAliases* ForceGroup(std::string_view name);
  // The group exists and holds an alias.
  bool HasAliases(std::string_view name) const;
  int32_t GetTotalAliases() const;

  // True when giving `group` the relation `relation` would close a cycle.
  bool WouldLoop(std::string_view group, std::string_view relation) const;
  // The names of the groups on relation loops, in catalogue order, joined by
  // ", "; empty when there is none.
  std::string DescribeLoops() const;

  // Links to the groups whose drilldowns hold `summary`:
  // <b><a NAME>NAME,</a></b> ... <b><a NAME>NAME.</a></b>, names HTML-escaped.
  void DescribeGroupsFor(std::string_view summary, std::string& text) const;

  // Each group of `other` merged into the same-named group here, or added
  // with a new reference.
  void Merge(const TCatalogue& other);
  // A temporary catalogue of the same group class loaded from the file and
  // merged in.
  void MergeFromFile(const std::string& path);

  // Publishes the aliases; reports a relation loop that was not reported.
  virtual void Changed();

  // Inserting and deleting publish (Changed).
  void Insert(int32_t index, TAdvObject* object) override;
  // Deletes and releases the group at `index`.
  void Delete(int32_t index) { InternalDelete(index); }

  // The XML form, or an older form (see the file comment). An unknown form
  // raises EBackCompat "Unsupported aliases file format".
  void LoadFromFile(const std::string& path) override;
  void SaveToFile(const std::string& path, uint32_t mode = kDocumentMode) override;

  // The group a version-3 single-group alias file fills, by the file's
  // extension (ignoring case): ".UserAliases" and ".Usernames" fill
  // "Usernames", ".SiteAliases" and ".Sitenames" "Sitenames", ".FileAliases"
  // and ".Filetypes" "Files", ".Departments" "Departments"; empty for others.
  static std::string_view OlderGroupFor(const std::string& path);

 protected:
  void InternalDelete(int32_t index) override;

 private:
  bool LoadVersion3(const std::string& path, std::string_view group_name);
  bool LoadXML(const std::string& path);
  bool LoadGeneration1(const std::string& path);
  // Replaces the groups by those of `other`; one Changed.
  void TakeGroups(TCatalogue& other);
  // Runs `change` with publication held, then publishes once when it or
  // anything in it (`changes`) changed the catalogue.
  void ChangeHeld(bool changes, const std::function<void()>& change);
  void ReleaseHold();
  // Reports the relation loops when they differ from those last reported.
  void ReportLoops();

  const TAdvClassInfo* group_class_;
  int32_t holding_ = 0;      // changes are published once when this drops to 0
  bool held_change_ = false;
  std::string reported_loops_;
};
