#pragma once

// Criteria: filters that narrow hits by one hit field (users, sites,
// protocols, ...). The user includes values or wildcard patterns, optionally
// through an alias group of the catalogue, so that a department or a group of
// sites is chosen by its alias name. TCriteria is the list of them that every
// filter bundle carries.
//
// Each kind tests a hit read back from a storage through the hit's fetching
// getters (TTalladorHit); its input-side variant (TInput...) tests a hit as
// the log format filled it, reading the fields directly.
//
// Stored form (Define), after TFilter's "Enabled":
//   "Aliases" String, "Includes" Object, "Excludes" Object, "Style" Enumerated
// TCriteria stores TFilters' form.
//
// A prepared criterion writes to its mask set and accessors on every test:
// one thread at a time; workers run their own clones.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/collections/AdvStringLists.h"
#include "model/selection/Filters.h"

class TAlias;
class TCatalogue;
class TGroupAccess;
class TStringMasks;
class TAliases;

enum class TCriterionStyle : uint8_t { Exclude = 0, Include = 1 };

inline constexpr std::string_view CriterionStyleCaptions[] = {"exclude", "include"};

class TCriterion : public TFilter {
  ADV_CLASS(TCriterion, TFilter)

  TCriterion();

  // The alias group through which values are matched; empty for raw values.
  const std::string& Aliases() const { return aliases_; }
  void SetAliases(std::string_view name) { aliases_.assign(name); }
  // Sorted, duplicates ignored, joined by ", ".
  TAdvStrings& Includes() const { return *includes_; }
  // Values the user left out: kept, copied and stored, not tested.
  TAdvStrings& Excludes() const { return *excludes_; }
  // The values offered for choosing; filled by the views, not stored.
  TAdvStrings& Values() const { return *values_; }
  TCriterionStyle Style() const { return style_; }
  void SetStyle(TCriterionStyle style) { style_ = style; }
  // Where Aliases is looked up; borrowed. Set by the criteria list.
  TCatalogue* Catalogue() const { return catalogue_; }
  void SetCatalogue(TCatalogue* catalogue) { catalogue_ = catalogue; }

  // The (mapped) text passes the criterion. Only while prepared.
  virtual bool Matches(std::string_view text);
  // The caption of the dimension the criterion stands for; the base gives
  // the class name without its "T" and "Criterion".
  virtual void GetName(std::string& text) const;
  virtual void GetTitle(std::string& text) const { GetName(text); }
  // The dimension names in the name: both sides of a " / ", else the name.
  virtual void GetSummaryNames(TAdvStrings& names) const;
  // Adds the text to Excludes unless Includes holds it.
  virtual void ExcludeValue(std::string_view text);

  // Compiles the masks (and accessors) of the includes; raises the mask error
  // for a pattern that cannot be compiled.
  void Prepare() override;
  void Unprepare() override;
  // Includes, Excludes and Aliases emptied.
  void Clear() override;
  // Enabled and some include.
  bool IsActive() const override;
  // "include: fred, mary"; empty without includes.
  std::string GetDescription() const override;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

  // While prepared: the value a mask match must have for a hit to pass.
  bool Sense() const { return sense_; }

 protected:
  ~TCriterion() override;

  // The catalogue accessors are opened on: the program's, else this one's.
  TCatalogue* AccessCatalogue() const;
  // A text buffer the kinds reuse hit after hit.
  std::string& Scratch() { return scratch_; }

 private:
  // Adds each text as a pattern and, when the group at `depth` of the
  // relation chain has an alias of that name, that alias's patterns through
  // the next group, and so on. An alias is expanded once per depth: what it
  // adds does not depend on the path that reached it, and aliases naming the
  // same aliases of the next group would otherwise double the walk at every
  // link of the chain.
  void Expand(const TAdvStrings& texts, std::size_t depth);
  TAliases* FindGroup(std::string_view name) const;

  std::string aliases_;
  TRef<TAdvStrings> includes_;
  TRef<TAdvStrings> excludes_;
  TRef<TAdvStrings> values_;
  TCriterionStyle style_ = TCriterionStyle::Include;
  TCatalogue* catalogue_ = nullptr;
  TRef<TStringMasks> masks_;
  // From the last relation back to the criterion's group; empty when the
  // group's chain has no wildcards.
  std::vector<TRef<TGroupAccess>> accessors_;
  bool sense_ = true;
  std::vector<TAliases*> chain_;  // while preparing
  // While preparing: the aliases expanded, by depth.
  std::set<std::pair<std::size_t, const TAlias*>> expanded_;
  std::string mapped_[2];  // reused by Matches
  std::string answer_;
  std::string scratch_;
};

class TCriteria : public TFilters {
  ADV_CLASS(TCriteria, TFilters)

  TCriteria() = default;

  TCriterion* GetCriterion(int32_t index) const;
  TCatalogue* Catalogue() const { return catalogue_; }
  // The list's catalogue and every member's.
  void SetCatalogue(TCatalogue* catalogue);

  // The last member of exactly that class; -1 when none.
  virtual int32_t IndexOfClass(const TAdvClassInfo& criterion_class) const;
  // The member of that class, added when missing; either way with the list's
  // catalogue and its Values emptied. Borrowed.
  virtual TCriterion* ForceCriterion(const TAdvClassInfo& criterion_class);
  virtual void ForceCriteria(const std::vector<const TAdvClassInfo*>& classes);
  // The titles of the active members joined by ", ".
  virtual std::string GetNames() const;

  // Each active member's "title description", joined by "; ".
  std::string GetDescription() const override;
  // TFilters' copy and the catalogue.
  void Assign(const TAdvObject* source) override;

 private:
  TCatalogue* catalogue_ = nullptr;
};
