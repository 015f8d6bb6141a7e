#pragma once

// String aliases: each alias lists the member values or wildcard patterns
// that belong to it, and TStringAccess maps a value to its alias:
//
//   1. a value equal to an alias name or an exact pattern (ASCII case
//      ignored) gets that alias; the alias added last wins, within one alias
//      its name before its patterns;
//   2. else the wildcard patterns, longest mask first, among equal lengths
//      the one added last first;
//   3. else the value itself, or the file's Unknown name when asked for.
//
// Stored form: TAliases' fields, then Relation and Wildcards; a TStringAlias
// stores Name, then Strings (its patterns).

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvStringLists.h"
#include "model/selection/Aliases.h"
#include "model/selection/StringMasks.h"

class TStringAlias : public TAlias {
  ADV_CLASS(TStringAlias, TAlias)

  TStringAlias();

  const TAdvStrings& Patterns() const { return *patterns_; }

  // Patterns compare ignoring ASCII case; a present one is not added again.
  virtual void AddPattern(std::string_view text) { patterns_->Add(text); }
  virtual void InsertPattern(int32_t index, std::string_view text);
  virtual void DeletePattern(int32_t index);
  // Deletes the pattern when present.
  virtual void RemovePattern(std::string_view text);
  // True when present; `index` is its place, else where it would go (the end).
  virtual bool FindPattern(std::string_view text, int32_t& index) const {
    return patterns_->Find(text, index);
  }
  virtual int32_t IndexOfPattern(std::string_view text) const { return patterns_->IndexOf(text); }
  virtual bool ExistsPatternIndex(int32_t index) const { return patterns_->ExistsByIndex(index); }
  virtual void SortPatterns() { patterns_->SortedBy(); }
  virtual int32_t GetPatternCount() const { return patterns_->Count(); }
  const std::string& GetPattern(int32_t index) const { return patterns_->GetString(index); }

  // Adds each pattern of `other` that differs from this alias's name.
  void Merge(const TAlias& other) override;
  // The patterns joined by ", ".
  void GetDescription(std::string& out) const override { out = patterns_->GetAsText(); }

  void Define(TAdvFiler& filer) override;
  void Assign(const TAdvObject* source) override;

 private:
  TRef<TAdvStrings> patterns_;
};

class TStringAliases : public TAliases {
  ADV_CLASS(TStringAliases, TAliases)

  TStringAliases();

  // The group of the catalogue whose alias names are this file's member
  // values; empty for none.
  const std::string& Relation() const { return relation_; }
  void SetRelation(std::string_view name) { relation_.assign(name); }
  // Patterns holding "*", "?" or "[" are masks; when false every pattern is
  // an exact value. True when created.
  bool Wildcards() const { return wildcards_; }
  void SetWildcards(bool wildcards) { wildcards_ = wildcards; }

  TStringAlias* GetStringAlias(int32_t index) const {
    return static_cast<TStringAlias*>(GetAlias(index));
  }

  const TAdvClassInfo& ItemClass() const override { return TStringAlias::ClassInfo(); }

  // Pattern counts, ties by name.
  static int32_t CompareByPatternCount(const TAlias* a, const TAlias* b);
  void SortByPatternCount() { SortBy(&CompareByPatternCount); }

  // Assigns `value` to the alias `alias_name` as the alias views do: true
  // when the file changed. Refills the combined patterns at every call;
  // TStringAliasAssigner (StringAliasAssigners.h) gives the same answers for
  // many values in a row.
  virtual bool AssignValue(std::string_view value, std::string_view alias_name);
  virtual int32_t GetTotalPatterns() const;
  // That file's name equals this file's Relation (case ignored).
  virtual bool IsRelation(const TAliases& file) const;
  // Some alias has that name or lists that text (case ignored).
  virtual bool IsAssigned(std::string_view text) const;
  // The same, with `alias` left out.
  virtual bool IsAssignedElsewhere(std::string_view text, const TAlias* alias) const;

  // The combined list of every alias's patterns, in alias order.
  const TAdvStrings& CombinedPatterns() const { return *combined_; }
  void CollectPatterns();

  // Patterns of the other file's aliases that are assigned nowhere here are
  // added to the same-named alias (found or added).
  void Merge(const TAliases& other) override;
  // One CSV line per alias: its name, then its patterns.
  void ExportCSV(const std::string& path) override;
  // Clears the file, then reads one alias per CSV line (name, patterns);
  // lines naming an alias again join their patterns into it.
  void ImportCSV(const std::string& path) override;

  void Define(TAdvFiler& filer) override;
  void Load(TAdvFiler& filer) override;
  // TAliases' fields, Relation and Wildcards; refills the combined patterns.
  void Assign(const TAdvObject* source) override;

 private:
  // Keeps the combined patterns current while it assigns.
  friend class TStringAliasAssigner;

  std::string relation_;
  bool wildcards_ = true;
  TRef<TAdvStrings> combined_;
};

// Maps values through one string alias file with a mask set built when it
// opens. An invalid wildcard pattern raises when it opens.
class TStringAccess : public TAliasAccess {
  ADV_CLASS(TStringAccess, TAliasAccess)

  TStringAccess();

  // Reset, then Build from the bound file.
  void Open() override;
  // Clears the mask set.
  void Reset() override;

  // Adds every alias of `file` to the mask set: its name as an exact pattern
  // of itself, then its patterns (masks when the file allows wildcards).
  virtual void Build(TAliases& file);
  // The alias of `text`; when none, the text itself, or the file's Unknown
  // name when `use_unknown` is set and it is not empty.
  virtual void Map(std::string_view text, bool use_unknown, std::string& name);

  const TStringMasks& Masks() const { return *masks_; }

  // The file and the patterns of the mask set, without its remembered
  // answers: a copy for an analysis worker, ready to map. Copies are made
  // and released on the thread that owns the original (reference counts are
  // not atomic); the worker only maps.
  void Assign(const TAdvObject* source) override;

 private:
  TRef<TStringMasks> masks_;
};
