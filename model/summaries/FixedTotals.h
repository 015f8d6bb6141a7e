#pragma once

// The fixed dimensions: collections of a small table of N items, one per
// code 0..N-1, all made with the collection and named from the dimension's
// name table (protocols, request results, the yes/no dimensions, months,
// weeks, days, hours). A hit is counted by the item of its code; items never
// come or go, so the per-hit work is one array access.
//
// TCodeFilter is the filter of a fixed dimension: one flag per code. Only
// its Enabled flag is stored; the flags live with the object (and its
// copies).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/selection/Filters.h"
#include "model/summaries/HitBatches.h"
#include "model/summaries/Totals.h"

// An item of a fixed dimension: a total with its code. Setting the code sets
// the name from the item class's name table.
class TCodeTotal : public TTotal {
  ADV_CLASS(TCodeTotal, TTotal)

  TCodeTotal() = default;

  uint8_t Code() const { return code_; }
  // Code := code; the name becomes the table's entry for it (empty outside
  // the table).
  void SetCode(uint8_t code);

  // The names by code; empty in the base. Its size is the number of codes.
  virtual std::span<const std::string_view> CodeNames() const { return {}; }

  // The total's fields and Code.
  void Assign(const TAdvObject* source) override;

 private:
  uint8_t code_ = 0;
};

// A fixed collection: the items of codes 0..N-1 of `item_class` (a
// TCodeTotal class; N the size of its name table), made at construction.
class TFixedTotals : public TCustomTotals {
  SUMMARIES_CLASS(TFixedTotals, TCustomTotals)

  // The class record asks for a default-constructible class; a fixed
  // collection without an item table has no items.
  TFixedTotals() = default;

  static const TAdvClassInfo& ItemClass() { return TCodeTotal::ClassInfo(); }

  int32_t CodeCount() const { return static_cast<int32_t>(items_.size()); }
  // The item of a code, or none outside the table. Borrowed.
  TCodeTotal* ItemOfCode(uint32_t code) const {
    return code < items_.size() ? items_[code].get() : nullptr;
  }

  // Counts the hit in the item of `code`; a code outside the table (a
  // damaged store) counts nowhere and answers none.
  TSummary* CountCode(uint32_t code, THit& hit) {
    TCodeTotal* item = ItemOfCode(code);
    return item ? item->AddHit(hit) : nullptr;
  }
  // Counts each hit of the block in the item of its `code_of` (a code
  // below 0 or outside the table counts nowhere), as CountCode: the hits of
  // one code in a row are summed apart and added to their item at once,
  // since hits of a block mostly share their code.
  template <class CodeOf>
  void CountCodes(const THitBatch& batch, CodeOf&& code_of) {
    TCodeTotal* item = nullptr;
    int64_t current = -1;
    TTotalSums sums;
    for (int i = 0; i < batch.count; ++i) {
      const THitBlock& block = batch.blocks[static_cast<std::size_t>(i)];
      const int64_t code = code_of(block);
      if (code != current) {
        if (item) item->CountSums(sums);
        sums = TTotalSums();
        current = code;
        item = code < 0 ? nullptr : ItemOfCode(static_cast<uint32_t>(code));
      }
      sums.AddBlock(block);
    }
    if (item) item->CountSums(sums);
  }

  // The item whose name equals `name` ignoring case, searched from the last
  // code down, or none.
  TSummary* Get(std::string_view name) override;
  // Get: fixed collections never make items.
  TSummary* Force(std::string_view name) override { return Get(name); }

  // The items with hits, in code order.
  void First() override;
  TSummary* Next() override;
  bool More() const override;
  int32_t GetCount() const override;

  // The collection's Hits and every item's counters to 0.
  void Reset() override;
  // Hits added; each item merged with the other's item of the same code.
  void Merge(const TSummary& other) override;
  // TSummaries' fields and every item's counters.
  void Assign(const TAdvObject* source) override;

  // The dimension's code filter with the flag of the item's code, or of the
  // code of every listed item.
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;

 protected:
  explicit TFixedTotals(const TAdvClassInfo& item_class);
  ~TFixedTotals() override = default;

  // A new empty code filter of the dimension; none in the base (Filter then
  // raises).
  virtual TRef<class TCodeFilter> NewCodeFilter() const { return {}; }

 private:
  // The code of a collection item, or of the item of its name; -1 when none.
  int32_t CodeOf(const TSummary& item);
  void SkipEmpty();

  std::vector<TRef<TCodeTotal>> items_;
  std::size_t cursor_ = 0;
};

// Hits whose code has its flag set. A subclass gives the hit's code and the
// names of the codes.
class TCodeFilter : public TDataFilter {
  ADV_ABSTRACT_CLASS(TCodeFilter, TDataFilter)

  // At most 64 codes.
  explicit TCodeFilter(std::span<const std::string_view> names);

  int32_t CodeCount() const { return static_cast<int32_t>(names_.size()); }
  bool Flag(uint32_t code) const { return code < 64 && ((flags_ >> code) & 1) != 0; }
  // Codes outside the table are ignored.
  void SetFlag(uint32_t code, bool value);

  // The hit's code.
  virtual uint32_t HitCode(THit& hit) const = 0;

  virtual bool Matches(uint32_t code) const { return Flag(code); }
  virtual void AddValue(uint32_t code) { SetFlag(code, true); }

  bool Accepts(THit& hit) override { return Matches(HitCode(hit)); }
  // The names of the flagged codes, in code order.
  int32_t GetValueCount() const override;
  std::string GetValue(int32_t index) const override;
  void Clear() override { flags_ = 0; }
  // Enabled and the flags.
  void Assign(const TAdvObject* source) override;

 protected:
  ~TCodeFilter() override = default;

 private:
  std::span<const std::string_view> names_;
  uint64_t flags_ = 0;
};

// The parts of a fixed dimension made from its name table `Names` (a
// std::array of std::string_view) and the code of a hit (`HitCode`): the
// item, the filter and the collection, each then declared with its own
// class name:
//
//   using TProtocolBase = TCodeTotalOf<ProtocolCaptions>;
//   class TProtocol : public TProtocolBase { ADV_CLASS(TProtocol, TProtocolBase) };

template <const auto& Names>
class TCodeTotalOf : public TCodeTotal {
 public:
  std::span<const std::string_view> CodeNames() const override { return Names; }

 protected:
  ~TCodeTotalOf() override = default;
};

template <const auto& Names, uint32_t (*HitCodeOf)(const THit&)>
class TCodeFilterOf : public TCodeFilter {
 public:
  TCodeFilterOf() : TCodeFilter(Names) {}
  uint32_t HitCode(THit& hit) const override { return HitCodeOf(hit); }

 protected:
  ~TCodeFilterOf() override = default;
};

// Whether a block-code reader was given. Told by specialisation rather than
// by comparing the pointer with nullptr, which the undefined-behaviour
// sanitizer's build does not take as a constant expression.
template <uint32_t (*BlockCodeOf)(const THitBlock&)>
struct TReadsBlockCodes {
  static constexpr bool kValue = true;
};
template <>
struct TReadsBlockCodes<nullptr> {
  static constexpr bool kValue = false;
};

// `BlockCodeOf`, when given, is the code of a stored hit from its block
// (the same code HitCodeOf answers for it): the collection then counts
// blocks of hits.
template <class Item, class CodeFilter, uint32_t (*HitCodeOf)(const THit&),
          uint32_t (*BlockCodeOf)(const THitBlock&) = nullptr>
class TFixedTotalsOf : public TFixedTotals {
 public:
  TFixedTotalsOf() : TFixedTotals(Item::ClassInfo()) {}

  // The item of the hit's code; none for a code outside the table.
  TSummary* AddHit(THit& hit) override { return CountCode(HitCodeOf(hit), hit); }
  // Blocks of hits are counted by the class that declares it does
  // (BatchClass), never by a class derived from it, which may count
  // otherwise.
  bool CountsBatches() const override {
    return TReadsBlockCodes<BlockCodeOf>::kValue && BatchClass() == &this->ClassType();
  }
  // Each hit of the block counted into the item of its code, as AddHit.
  void AddBatch(const THitBatch& batch) override {
    if constexpr (TReadsBlockCodes<BlockCodeOf>::kValue) {
      CountCodes(batch, [](const THitBlock& block) { return BlockCodeOf(block); });
    } else {
      TFixedTotals::AddBatch(batch);
    }
  }

 protected:
  ~TFixedTotalsOf() override = default;
  TRef<TCodeFilter> NewCodeFilter() const override { return MakeRef<CodeFilter>(); }
  // The one class that counts blocks of hits; none in the frame.
  virtual const TAdvClassInfo* BatchClass() const { return nullptr; }
};
