#pragma once

// Group aliases: the alias groups of the catalogue. A group names the
// summaries whose items it can name (Drilldowns) and may take its member
// values from the alias names of another group (Relation); its accessor can
// then map a value through that group first (Chained).
//
// Stored form: TStringAliases' fields, then Drilldowns (a TStringSet) and
// UnionOriginal (optional in tagged files, read only when a boolean follows).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/selection/StringAliases.h"
#include "model/selection/StringSets.h"

class TCatalogue;

class TGroupAlias : public TStringAlias {
  ADV_CLASS(TGroupAlias, TStringAlias)

  TGroupAlias() = default;
};

class TGroupAliases : public TStringAliases {
  ADV_CLASS(TGroupAliases, TStringAliases)

  TGroupAliases();

  // The summary names this group applies to. Owned.
  TStringSet& Drilldowns() const { return *drilldowns_; }
  bool UnionOriginal() const { return union_original_; }
  void SetUnionOriginal(bool union_original) { union_original_ = union_original; }

  const TAdvClassInfo& ItemClass() const override { return TGroupAlias::ClassInfo(); }

  // An alias name for a login or address: the part after its last "\", else
  // the part before its first "@", else the text; its first character
  // upper-cased (ASCII).
  static void SuggestName(std::string_view text, std::string& name);

  void Define(TAdvFiler& filer) override;
  // TStringAliases' copy, the drilldowns and UnionOriginal.
  void Assign(const TAdvObject* source) override;

 private:
  TRef<TStringSet> drilldowns_;
  bool union_original_ = false;
};

// Maps values through a group and, when chained, first through the group its
// Relation names in the catalogue. The chain stops at a group it has already
// passed, so a looping catalogue ends the chain there, and after
// kMaxChain groups, so that no catalogue can make it too deep to build.
class TGroupAccess : public TStringAccess {
  ADV_CLASS(TGroupAccess, TStringAccess)

  static constexpr std::size_t kMaxChain = 64;

  TGroupAccess();

  // The catalogue in which relations are looked up; kept alive.
  TCatalogue* Catalogue() const { return catalogue_.get(); }
  void SetCatalogue(TCatalogue* catalogue);
  bool Chained() const { return chained_; }
  void SetChained(bool chained) { chained_ = chained; }
  // The accessor of the relation group, none when there is no chain.
  TGroupAccess* RelationAccess() const { return relation_.get(); }

  // UnionOriginal of the bound group; false for a file of another class.
  bool GetUnionOriginal() const;

  // A catalogue is set and a file is bound.
  bool IsOpen() const override;
  // Releases the relation accessor (ignoring its errors), then closes.
  void Close() override;
  // Builds the mask set and, when chained, the relation accessor.
  void Build(TAliases& file) override;
  // Through the relation accessor first, when one is open.
  void Map(std::string_view text, bool use_unknown, std::string& name) override;
  // The catalogue, Chained and a copy of the relation accessor too.
  void Assign(const TAdvObject* source) override;

 protected:
  ~TGroupAccess() override;

 private:
  // The groups the chain has passed before this accessor (names).
  std::vector<std::string> passed_;
  TRef<TCatalogue> catalogue_;
  bool chained_ = false;
  TRef<TGroupAccess> relation_;
  std::string relation_name_;  // reused by Map
};
