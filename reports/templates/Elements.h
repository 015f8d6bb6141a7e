#pragma once

// The report element tree of a template. A branch element stands for one
// summary (users, sites, dates ...), optionally grouped by an alias, with a
// selection of its rows; its children are the drilldowns made for each
// selected row, and its overview lists further summaries shown side by side
// for the rows. A display element is a leaf that shows one summary as a
// table and/or a chart. The root of a template is a branch without a parent,
// called "Organization".
//
// Stored form (Define), after TAdvPersistent's fields:
//   TElement         "Enabled" Boolean (optional on reading: older files lack
//                    it), "Name" String, "Description" String, "Summaries"
//                    String (the summary class shown), "Aliases" String (the
//                    alias group applied, empty for none), "Selection" Object
//                    (TSelection), "Column" Integer, "Direction" Integer
//   TBranchElement   TElement's, "Children" Object (TElements, each item with
//                    its class), "Overview" Object (TOverviewDisplay),
//                    "Collapsed" Boolean
//   TDisplayElement  TElement's, "Table" Object (TTableDisplay), "Chart"
//                    Object (TChartDisplay)
//
// Not locked: the main thread, or one report run at a time.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"
#include "foundation/persistence/AdvPersistents.h"

class TBranchElement;
class TChartDisplay;
class TOverviewDisplay;
class TSelection;
class TSummaryList;
class TTableDisplay;

class TElement : public TAdvPersistent {
  ADV_CLASS(TElement, TAdvPersistent)

  TElement();

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Empty: the caption falls back to the summary name.
  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_.assign(name); }
  const std::string& Description() const { return description_; }
  void SetDescription(std::string_view text) { description_.assign(text); }
  // The name of the summary class shown.
  const std::string& Summaries() const { return summaries_; }
  void SetSummaries(std::string_view name) { summaries_.assign(name); }
  // The alias group applied; empty for none.
  const std::string& Aliases() const { return aliases_; }
  void SetAliases(std::string_view name) { aliases_.assign(name); }
  // Which rows remain. Owned; ShareSelection makes another element's
  // selection this one's too (one more reference), so that both change
  // together.
  TSelection& Selection() const { return *selection_; }
  void ShareSelection(TSelection& selection);
  int32_t SortColumn() const { return sort_column_; }
  void SetSortColumn(int32_t column) { sort_column_ = column; }
  // 1 ascending, -1 descending.
  int32_t SortDirection() const { return sort_direction_; }
  void SetSortDirection(int32_t direction) { sort_direction_ = direction; }

  // The branch holding the element (borrowed); none for the root. Not stored.
  TBranchElement* Parent() const { return parent_; }
  void SetParent(TBranchElement* parent) { parent_ = parent; }
  // The levels computed for the element during a report run; none outside a
  // run. Owned; SetLevels takes over the caller's reference and frees the
  // previous list.
  TSummaryList* Levels() const { return levels_.get(); }
  void SetLevels(TSummaryList* levels);

  // Aliases is not empty.
  virtual bool IsAliased() const { return !aliases_.empty(); }
  // "Organization" for the root; else Aliases when aliased, else Summaries.
  virtual void GetSummaryName(std::string& text) const;
  // The number of ancestors (0 for the root).
  virtual int32_t GetDepth() const;
  // "Organization" for the root; else the title lower-cased and what the
  // selection keeps ("top 10 users by hits").
  virtual void GetDescription(std::string& text) const;
  // Name when set, else GetSummaryName.
  virtual void GetCaption(std::string& text) const;
  // Name when set, else the selection's title for any number of rows
  // ("Top 10 Users"); `count` is not used.
  virtual void GetTitle(int32_t count, std::string& text) const;
  // The selection selects something.
  virtual bool HasSelection() const;
  // 0 for a leaf; a branch counts itself and its descendants.
  virtual int32_t CountElements() const { return 0; }
  // The element is one of this element's ancestors.
  virtual bool HasAncestor(const TElement* element) const;
  // Enabled; no name, description, summaries or aliases; selection cleared.
  virtual void Clear();

  // Every stored field; not Parent nor Levels.
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TElement() override;

 private:
  bool enabled_ = true;
  std::string name_;
  std::string description_;
  std::string summaries_;
  std::string aliases_;
  TRef<TSelection> selection_;
  int32_t sort_column_ = 1;
  int32_t sort_direction_ = 1;
  TBranchElement* parent_ = nullptr;
  TRef<TSummaryList> levels_;
};

// The children of a branch.
class TElements : public TAdvList {
  ADV_CLASS(TElements, TAdvList)

  TElements() = default;

  const TAdvClassInfo& ItemClass() const override { return TElement::ClassInfo(); }
  TElement* GetElement(int32_t index) const { return static_cast<TElement*>(GetObject(index)); }
  // The element with that Name, ignoring case; -1 for none.
  int32_t IndexOfName(std::string_view name) const;
  // Releases the element at `index` and closes its place.
  void DeleteAt(int32_t index) { InternalDelete(index); }
  // By Name or by Description, ignoring case.
  void SortByName();
  void SortByDescription();
};

class TBranchElement : public TElement {
  ADV_CLASS(TBranchElement, TElement)

  using TCompare = std::function<int32_t(const TElement* a, const TElement* b)>;

  TBranchElement();

  // Owned.
  TElements& Children() const { return *children_; }
  TOverviewDisplay& Overview() const { return *overview_; }
  // The node's state in the template editor.
  bool Collapsed() const { return collapsed_; }
  void SetCollapsed(bool collapsed) { collapsed_ = collapsed; }

  int32_t GetCount() const { return children_->Count(); }
  TElement* GetElement(int32_t index) const { return children_->GetElement(index); }

  // "Overview of " + the element's description when the overview is
  // visible, else "Drilldown of " + it.
  void GetDescription(std::string& text) const override;
  // The own selection selects something, and the overview lists a summary
  // or an enabled child has a selection.
  bool HasSelection() const override;
  // 1 plus the count of each child.
  int32_t CountElements() const override;

  // Makes this branch the Parent of every child.
  virtual void ReParent();
  // Appends a child, taking over the caller's reference; answers its index.
  virtual int32_t Add(TElement* element);
  // Puts a child at `index` (0..count), taking over the caller's reference.
  virtual void Insert(int32_t index, TElement* element);
  // Removes and frees the child at `index`.
  virtual void Delete(int32_t index);
  // Removes and frees the child.
  virtual void Remove(TElement* element);
  // Move with the indexes of the two children.
  virtual void MoveElement(TElement* element, TElement* target);
  // Moves the child at `from` to `to`; equal or invalid indexes raise
  // "Cannot move item %d to %d".
  virtual void Move(int32_t from, int32_t to);
  // 0 <= index < GetCount.
  virtual bool ValidIndex(int32_t index) const { return index >= 0 && index < GetCount(); }
  // The index of this very child; -1 for none.
  virtual int32_t IndexOf(const TElement* element) const;
  virtual bool Exists(const TElement* element) const { return IndexOf(element) >= 0; }
  // The child with that Name, ignoring case; -1 for none.
  virtual int32_t IndexOfName(std::string_view name) const;
  // The child IndexOfChild finds (borrowed); none.
  virtual TElement* FindChild(std::string_view summaries, std::string_view aliases,
                              const TAdvClassInfo& element_class) const;
  // From the last child to the first: the first whose Summaries and Aliases
  // equal the given ones (ignoring case) and whose class is exactly
  // `element_class`; -1 for none.
  virtual int32_t IndexOfChild(std::string_view summaries, std::string_view aliases,
                               const TAdvClassInfo& element_class) const;
  // The child IndexOfChild finds; else a new, disabled element of the class
  // selecting the top rows, put just after the last child of the same
  // Summaries (at the end for none). Borrowed.
  virtual TElement* ForceChild(std::string_view summaries, std::string_view aliases,
                               const TAdvClassInfo& element_class);
  virtual void Sort(const TCompare& compare);
  // The element's, no children, not collapsed, the overview showing
  // primaries and overalls of no summaries.
  void Clear() override;
  virtual int32_t CountBranches() const;
  virtual void ToggleCollapsed() { collapsed_ = !collapsed_; }
  // Deletes the direct children that are not enabled.
  virtual void DeleteDisabled();

  // The element's fields, copies of the children (parented here), the
  // overview and Collapsed.
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
  // Every child read keeps this branch as its Parent, also when the load
  // fails part way.
  void Load(TAdvFiler& filer) override;

 protected:
  ~TBranchElement() override;

 private:
  TRef<TElements> children_;
  TRef<TOverviewDisplay> overview_;
  bool collapsed_ = false;
};

class TDisplayElement : public TElement {
  ADV_CLASS(TDisplayElement, TElement)

  TDisplayElement();

  // Owned.
  TTableDisplay& Table() const { return *table_; }
  TChartDisplay& Chart() const { return *chart_; }

  // "Table and chart of", "Table of", "Chart of" or "No display of" by the
  // Visible flags of the two displays, a blank, and the element's
  // description.
  void GetDescription(std::string& text) const override;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TDisplayElement() override;

 private:
  TRef<TTableDisplay> table_;
  TRef<TChartDisplay> chart_;
};

// Calls `visit` with the element and every element below it, each parent
// before its children, children in order.
template <class Visit>
void ForEachElement(TElement& element, Visit&& visit) {
  visit(element);
  if (auto* branch = AdvCast<TBranchElement>(&element)) {
    for (int32_t i = 0; i < branch->GetCount(); ++i) ForEachElement(*branch->GetElement(i), visit);
  }
}
