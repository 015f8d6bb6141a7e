/*
 * Keeps one item per code of a small fixed list, in an array whose position is the code. The walk
 * and GetCount skip items without hits, while Get, Reset, Merge and Assign also reach the empty
 * ones. To filter, a chosen item is turned back into its code, and that code sets one bit in the
 * mask of a TCodeFilter.
 */
#include "model/summaries/FixedTotals.h"

#include <algorithm>
#include <bit>

#include "foundation/collections/AdvLists.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvConversions.h"

// ---- TCodeTotal

void TCodeTotal::SetCode(uint8_t code) {
  code_ = code;
  const std::span<const std::string_view> names = CodeNames();
  SetName(code < names.size() ? names[code] : std::string_view{});
}

void TCodeTotal::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<const TCodeTotal>(source)) code_ = other->code_;
}

// ---- TFixedTotals

TFixedTotals::TFixedTotals(const TAdvClassInfo& item_class) {
  // The first instance both proves the class and tells, through CodeNames, how many items to make.
  // An empty list still leaves one item, code 0 with no name.
  TRef<TAdvObject> made(item_class.CreateInstance());
  auto* first = AdvCast<TCodeTotal>(made.get());
  if (!first) {
    throw ESummaries("Create", std::string("Class ") + item_class.name + " is not a code total");
  }
  made.release();
  items_.emplace_back(first);
  const std::size_t count = first->CodeNames().size();
  for (std::size_t code = 1; code < count; ++code) {
    items_.emplace_back(static_cast<TCodeTotal*>(item_class.CreateInstance()));
  }
  for (std::size_t code = 0; code < items_.size(); ++code) {
    items_[code]->SetCode(static_cast<uint8_t>(code));
  }
}

TSummary* TFixedTotals::Get(std::string_view name) {
  // Runs from the last code down, so of two equal names the higher code wins.
  for (std::size_t code = items_.size(); code-- > 0;) {
    if (AsciiEqualsIgnoreCase(items_[code]->Name(), name)) return items_[code].get();
  }
  return nullptr;
}

// Leaves the cursor on an item with hits or at the end, which lets More be a plain bounds test.
// With hits 0, 4, 0, 2 the walk yields codes 1 and 3.
void TFixedTotals::SkipEmpty() {
  while (cursor_ < items_.size() && items_[cursor_]->Hits() == 0) ++cursor_;
}

void TFixedTotals::First() {
  cursor_ = 0;
  SkipEmpty();
}

TSummary* TFixedTotals::Next() {
  if (cursor_ >= items_.size()) return nullptr;
  TSummary* item = items_[cursor_++].get();
  SkipEmpty();
  return item;
}

bool TFixedTotals::More() const { return cursor_ < items_.size(); }

int32_t TFixedTotals::GetCount() const {
  int32_t count = 0;
  for (const TRef<TCodeTotal>& item : items_) count += item->Hits() != 0 ? 1 : 0;
  return count;
}

void TFixedTotals::Reset() {
  inherited::Reset();
  for (const TRef<TCodeTotal>& item : items_) item->Reset();
}

void TFixedTotals::Merge(const TSummary& other) {
  inherited::Merge(other);
  const auto* fixed = AdvCast<const TFixedTotals>(&other);
  if (!fixed) return;
  // Items pair up by code, not by name; the shorter length keeps both arrays in bounds.
  const std::size_t count = std::min(items_.size(), fixed->items_.size());
  for (std::size_t code = 0; code < count; ++code) items_[code]->Merge(*fixed->items_[code]);
}

void TFixedTotals::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* fixed = AdvCast<const TFixedTotals>(source);
  if (!fixed) return;
  const std::size_t count = std::min(items_.size(), fixed->items_.size());
  for (std::size_t code = 0; code < count; ++code) items_[code]->Assign(fixed->items_[code].get());
}

int32_t TFixedTotals::CodeOf(const TSummary& item) {
  if (const auto* coded = AdvCast<const TCodeTotal>(&item)) return coded->Code();
  const auto* found = static_cast<const TCodeTotal*>(Get(item.GetName()));
  return found ? found->Code() : -1;
}

TRef<TFilter> TFixedTotals::Filter(const TSummary& item) {
  TRef<TCodeFilter> filter = NewCodeFilter();
  if (!filter) return inherited::Filter(item);
  const int32_t code = CodeOf(item);
  if (code >= 0) filter->SetFlag(static_cast<uint32_t>(code), true);
  return filter;
}

TRef<TFilter> TFixedTotals::Filter(const TAdvList& items) {
  TRef<TCodeFilter> filter = NewCodeFilter();
  if (!filter) return inherited::Filter(items);
  for (int32_t i = 0; i < items.Count(); ++i) {
    const auto* item = AdvCast<const TSummary>(items.GetObject(i));
    const int32_t code = item ? CodeOf(*item) : -1;
    if (code >= 0) filter->SetFlag(static_cast<uint32_t>(code), true);
  }
  return filter;
}

// ---- TCodeFilter

TCodeFilter::TCodeFilter(std::span<const std::string_view> names)
    : names_(names.first(std::min<std::size_t>(names.size(), 64))) {}

void TCodeFilter::SetFlag(uint32_t code, bool value) {
  // names_ holds at most 64 names, so this test also keeps the shift below the width of the mask.
  // Setting code 3 turns flags 5 into 13, and clearing it gives 5 again.
  if (code >= names_.size()) return;
  const uint64_t bit = uint64_t{1} << code;
  flags_ = value ? (flags_ | bit) : (flags_ & ~bit);
}

int32_t TCodeFilter::GetValueCount() const { return std::popcount(flags_); }

std::string TCodeFilter::GetValue(int32_t index) const {
  int32_t remaining = index;
  for (std::size_t code = 0; code < names_.size(); ++code) {
    // The index counts set flags, not codes: with codes 1 and 4 set, index 1 passes over code 1
    // and answers the name of code 4.
    if (Flag(static_cast<uint32_t>(code)) && remaining-- == 0) return std::string(names_[code]);
  }
  Error("GetValue", "Index out of bounds (" + IntegerToString(index) + ")");
  return {};
}

void TCodeFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // The names stay those of this filter, so the copied bits mean the same only when both share one
  // list.
  if (const auto* other = AdvCast<const TCodeFilter>(source)) flags_ = other->flags_;
}
