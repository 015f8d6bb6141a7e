#pragma once

// The overview of a collection: TOveralls, its totals (number of items,
// hits, bytes, times), and TPrimaries, its most active items by each
// measure. Both read as two-column tables ("Type", "Value"); collections add
// their rows through TSummaries::AddOveralls and AddPrimaries, and the tables
// then fill them in from the completed collection.
//
// Kinds of overview values: 0 incoming bytes, 1 outgoing bytes, 2 bytes
// transferred, 3 time (milliseconds), 4 hits, 5 cost of bytes, 6 cost of
// time, 7 number of items. Kinds 0 to 2 are shown only when the metrics
// show that traffic kind.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/persistence/AdvPersistents.h"
#include "model/summaries/SummaryLists.h"
#include "model/summaries/SummaryViewsBase.h"

class TSummaryView;

// A plain ascending comparison of two items.
using TItemCompare = int32_t (*)(const TSummary& a, const TSummary& b);

// A comparison method of a summary view bound to its view; none when empty.
struct TSummaryComparer {
  using TMethod = int32_t (TSummaryView::*)(const TSummary& a, const TSummary& b) const;

  const TSummaryView* view = nullptr;
  TMethod method = nullptr;

  explicit operator bool() const { return view != nullptr && method != nullptr; }
  int32_t operator()(const TSummary& a, const TSummary& b) const { return (view->*method)(a, b); }
};

// The value of an overview row of `kind`, formatted with the metrics' units.
std::string FormatOverviewValue(const TMetrics& metrics, uint8_t kind, int64_t value);

// The items with the highest value by Compare; its members are the tied
// items.
class TPrimary : public TSummaryList {
  ADV_CLASS(TPrimary, TSummaryList)

  TPrimary() = default;

  TItemCompare Compare = nullptr;
  // A format with one "%s" until Build fills in the noun.
  std::string Caption;
  std::string ValueText;
  int64_t Value = 0;
  uint8_t Kind = 0;

  // Joins the tie, replaces it, or is ignored, by Compare against the first
  // member; an empty primary takes the item at once.
  virtual void Consider(TSummary& item);
  // The members from the collection, then the caption and the value text.
  virtual void Build(TSummaries& collection);

 protected:
  ~TPrimary() override = default;

  // Consider's rule with any comparison; `take` adds the item.
  template <class CompareFn, class TakeFn>
  void ConsiderWith(TSummary& item, CompareFn&& compare, TakeFn&& take);
};

// The top items of a summary view, by the view's comparer, kept as copies.
class TViewPrimary : public TPrimary {
  ADV_CLASS(TViewPrimary, TPrimary)

  TViewPrimary() = default;

  TSummaryComparer Comparer;

  // As TPrimary, with Comparer, adding a copy of the item; nothing without a
  // Comparer.
  void Consider(TSummary& item) override;

 protected:
  ~TViewPrimary() override = default;
};

class TPrimaries : public TObjectView {
  ADV_CLASS(TPrimaries, TObjectView)

  TPrimaries() = default;

  TPrimary* GetPrimary(int32_t index) const { return static_cast<TPrimary*>(GetRow(index)); }

  // Column 0 the caption; column 1 the value text, then " (" value ")" when
  // Value > 0.
  std::string GetText(int32_t column) override;
  // Drops the rows without members, orders each row's members by name;
  // "Type" and "Value", no footer row.
  void SetupColumns() override;

  // The collection's rows (AddPrimaries), each then built from it.
  virtual void Build(TSummaries& collection);
  // A row, when the metrics show `kind`.
  virtual void Add(TItemCompare compare, std::string_view caption, uint8_t kind, int64_t value);

 protected:
  ~TPrimaries() override = default;
};

class TOverall : public TAdvPersistent {
  ADV_CLASS(TOverall, TAdvPersistent)

  TOverall() = default;

  // For kind 7 a format with one "%s" until Prepare fills in the noun.
  std::string Caption;
  int64_t Value = 0;
  uint8_t Kind = 0;
  // Shown instead of the formatted value when not empty.
  std::string Text;

  // A number-of-items row takes the collection's count and its noun.
  virtual void Prepare(TSummaries& collection);
};

class TOveralls : public TObjectView {
  ADV_CLASS(TOveralls, TObjectView)

  TOveralls() = default;

  TOverall* GetOverall(int32_t index) const { return static_cast<TOverall*>(GetRow(index)); }

  // Column 0 the caption; column 1 the text, else the value by kind.
  std::string GetText(int32_t column) override;
  // Rows by caption; "Type" and "Value", no footer row.
  void SetupColumns() override;
  // By caption ignoring case, and only for column 0.
  void Sort(int32_t column, int32_t direction) override;
  // A row whose caption is already there is refused, silently.
  void InsertRow(int32_t index, TAdvObject* object) override;

  virtual int32_t CompareCaption(const TOverall& a, const TOverall& b) const;
  virtual void AddText(std::string_view caption, std::string_view text);
  // A row, when the metrics show `kind` and the value is above 0.
  virtual void Add(std::string_view caption, uint8_t kind, int64_t value);
  // The row of that caption, ignoring case, or -1.
  virtual int32_t IndexOfCaption(std::string_view caption) const;
  bool HasCaption(std::string_view caption) const { return IndexOfCaption(caption) >= 0; }
  // The collection's rows (AddOveralls), each then prepared from it.
  virtual void Build(TSummaries& collection);

 protected:
  ~TOveralls() override = default;
};
