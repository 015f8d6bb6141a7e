#pragma once

// The departments dimension: the users of the same level grouped by the
// group alias "Departments" of the workspace's alias catalogue. A department
// is a user item: it carries the counters and the browsing time of its
// users, united or summed as the group says. Derived: it costs nothing per
// hit.
//
// The level's users are reached through TLevelCollections, the one question
// a departments collection asks of the level that holds it.

#include <string>
#include <string_view>

#include "foundation/collections/AdvIntegers.h"
#include "model/hits/Hits.h"
#include "model/selection/ValueFilters.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/Groups.h"
#include "model/summaries/Users.h"

// The collections of a level, by default name.
class TLevelCollections {
 public:
  // The collection of that default name the level holds, or none. Borrowed.
  virtual TSummaries* CollectionByDefaultName(std::string_view default_name) = 0;

 protected:
  ~TLevelCollections() = default;
};

class TDepartments : public TGroups {
  DIMENSION_CLASS(TDepartments, TGroups)

  // Bound to the catalogue's "Departments" group (none when it has none).
  TDepartments();

  static const TAdvClassInfo& ItemClass() { return TUser::ClassInfo(); }

  // The level's collections; borrowed, set by the level with SetLevel, and
  // must outlive the collection's use. None outside a level.
  TLevelCollections* LevelCollections() const { return collections_; }
  void SetLevelCollections(TLevelCollections* collections) { collections_ = collections; }
  // The users being grouped: the level's, or an own empty collection.
  TSummaries* Users() const { return users_.get(); }

  // A department bound to a group spelt in another case keeps the default
  // name; any other name raises as for every collection.
  void SetName(std::string_view name) override;
  // "Departments", without the group's qualifier.
  std::string GetCaption() const override { return DefaultName(); }

  // Takes a new reference to the level's users, or an own empty users
  // collection.
  void Prepare() override;
  // Groups the users, then the base's.
  void Complete() override;
  // The base's; then, in a level, the group looked up again and the level's
  // users regrouped, so alias changes since construction take effect.
  void Finish() override;
  // Groups `source` (SetSource).
  void MergeFrom(TSummaries& source) override;
  // In a level that holds users: Finish has just regrouped them.
  bool FinishedFromSource() override;
  // Finish, then the users' rows counted over the departments.
  void AddPrimaries(TPrimaries& primaries) override;

  // A TDepartmentsFilter of the user item, or of every listed user item
  // (the members of the chosen departments).
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;

  void Assign(const TAdvObject* source) override;

 protected:
  ~TDepartments() override;

 private:
  // The catalogue's "Departments" group bound; none without one.
  void BindGroup();
  // Regroups from `source` (SetSource).
  void Group(TSummaries* source);

  TLevelCollections* collections_ = nullptr;
  TRef<TSummaries> users_;
  bool grouping_ = false;  // within SetSource
};

class TDepartmentView : public TUserView {
  ADV_CLASS(TDepartmentView, TUserView)

  TDepartmentView() = default;

 protected:
  ~TDepartmentView() override = default;
};

// Hits of chosen users, by name (the hit's Source, case ignored). Indexes
// keeps the users' dictionary indexes beside the names; they number the
// texts of one storage only, so the test never uses them.
class TDepartmentsFilter : public TNamesFilter {
  ADV_CLASS(TDepartmentsFilter, TNamesFilter)

  TDepartmentsFilter();

  // Sorted, duplicates ignored. Owned.
  TAdvIntegers& Indexes() const { return *indexes_; }

  bool Accepts(THit& hit) override { return Matches(hit.GetSource()); }
  bool HasHitText() const override { return true; }
  void GetHitText(THit& hit, std::string& text) const override { text.assign(hit.GetSource()); }
  void Clear() override;
  void Assign(const TAdvObject* source) override;

 private:
  TRef<TAdvIntegers> indexes_;
};
