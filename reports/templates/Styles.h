#pragma once

// Analysis styles: a named set of summary class names that the drilldown
// module offers as the summaries of an analysis, and their list.
//
// Stored form (Define): "Name" String, "Description" String, then the set's
// items (the list form of AdvItems.h).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"
#include "model/selection/StringSets.h"
#include "model/summaries/Summaries.h"

// Sorted, duplicates ignored.
class TStyle : public TStringSet {
  ADV_CLASS(TStyle, TStringSet)

  TStyle();
  static TRef<TStyle> CreateNamed(std::string_view name, std::string_view description);

  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_.assign(name); }
  const std::string& Description() const { return description_; }
  void SetDescription(std::string_view text) { description_.assign(text); }

  // Adds the default name of each summary class.
  void AddSummaries(std::initializer_list<TSummariesClass> classes);
  // At least one summary class.
  bool HasSummaries() const { return Count() > 0; }
  // The description becomes the names of the set joined by ", ".
  void DescribeFromItems();

  // The set, the name and the description.
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  std::string name_;
  std::string description_;
};

// Found by Name ignoring case.
class TStyles : public TAdvList {
  ADV_CLASS(TStyles, TAdvList)

  TStyles() = default;

  const TAdvClassInfo& ItemClass() const override { return TStyle::ClassInfo(); }
  TStyle* GetStyle(int32_t index) const { return static_cast<TStyle*>(GetObject(index)); }

  // The style of that name, made with an empty description and added when
  // missing. Borrowed.
  TStyle* Force(std::string_view name);
  // -1 for none.
  int32_t IndexOfName(std::string_view name) const;
  bool Exists(std::string_view name) const { return IndexOfName(name) >= 0; }
};
