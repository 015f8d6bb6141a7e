#pragma once

// TGroups: a collection whose items are groups of the items of another
// collection (the Source), formed through a group alias of the catalogue
// (departments of users, for example). A group holds the summed counters of
// its members.
//
// A group alias whose Relation names another group first groups the source
// through that group (the Parent collection), then groups the Parent's
// groups. A relation chain that comes back to a group already in it stops
// there.
//
// Use: SetCatalogue, SetGroupAlias, then SetSource (which groups). Changing
// the alias does not regroup until SetSource is called again. Not locked.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/selection/GroupAliases.h"
#include "model/summaries/SummaryHashes.h"

class TGroups : public THashSummaries {
  SUMMARIES_CLASS(TGroups, THashSummaries)

  TGroups();

  // The alias accessor. Owned.
  TGroupAccess& Access() const { return *access_; }
  // The grouped collection; borrowed, must outlive the grouping and the
  // member look-ups.
  TSummaries* Source() const { return source_; }
  // The grouping by the relation group; none without one.
  TGroups* Parent() const { return parent_.get(); }

  TGroupAliases* GetGroupAlias() const;
  // Binds the alias and takes its name; builds the Parent when the alias
  // names a relation found in the catalogue (none releases it).
  void SetGroupAlias(TGroupAliases* alias);
  // Forgets what was grouped, then groups every item of `source` (none
  // leaves the collection empty).
  void SetSource(TSummaries* source);
  TCatalogue* GetCatalogue() const { return access_->Catalogue(); }
  void SetCatalogue(TCatalogue* catalogue) { access_->SetCatalogue(catalogue); }

  // The item class of the Source; none without a source.
  const TAdvClassInfo* SourceItemClass() const { return item_class_; }

  // Items of the Source's item class.
  TSummary* Force(std::string_view name) override;
  // One item of the Source (or of the Parent) into its group.
  void MergeItem(TSummary& item) override;

  // Those of the Source; the base's without one.
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  void AddOveralls(TOveralls& overalls) override;
  void AddPrimaries(TPrimaries& primaries) override;

  // Stores in every source item its group (relations followed).
  void BeginMembers() override;
  void EndMembers() override;
  // The source items whose stored group is the group's name (ignoring
  // case); needs BeginMembers.
  void GetMembers(TAdvList& list, TSummary& group) override;
  // The same, mapping each source item's name on the spot.
  void AddMembers(TAdvList& list, TSummary& group) override;

  // The Source's name, with " (" alias name ")" when an alias is set; empty
  // without a Source.
  std::string GetCaption() const override;
  // The alias name, else the Source's name; empty without a Source.
  std::string GetNoun() const override;

  // The items emptied and the Source forgotten.
  void Reset() override;
  // The items, the accessor, the Source and a copy of the Parent.
  void Assign(const TAdvObject* source) override;

 protected:
  ~TGroups() override;

 private:
  void SetGroupAliasChain(TGroupAliases* alias, std::vector<std::string>& passed);
  // Runs `work` with the accessor open (chained as asked), closing it
  // whatever happens.
  template <class Work>
  void WithAccess(bool chained, Work&& work);
  bool DropsUnnamed() const;

  TRef<TGroupAccess> access_;
  TSummaries* source_ = nullptr;
  TRef<TGroups> parent_;
  const TAdvClassInfo* item_class_ = nullptr;
  std::string group_;  // reused by MergeItem
};
