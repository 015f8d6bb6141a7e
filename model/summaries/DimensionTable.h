#pragma once

// The dimension table: for every dimension collection class, the fixed
// texts and answers its class gives (default name and description, protocol
// mask, shown by default, detail), how it is fed, the names of its item,
// view and filter classes, its most-active overview rows and how its view
// orders the name column. Held once, here; the collection classes read their
// class answers from it (DIMENSION_CLASS) and build their most-active rows
// from it (AddDimensionPrimaries).

#include <cstdint>
#include <span>
#include <string_view>

#include "model/summaries/Overviews.h"
#include "model/summaries/Summaries.h"

// How a dimension keys its items.
enum class TDimensionKind : uint8_t {
  kDictionary,   // an index into a storage dictionary, taken from the hit
  kText,         // a text computed from the hit
  kNumber,       // a 32-bit number of the hit
  kFixed,        // a small code of the hit; all items made at construction
  kGrouped,      // groups of another collection's items by an alias
  kSessionList,  // time spans
};

// The value a most-active row ranks items by.
enum class TDimensionMeasure : uint8_t {
  kHits,
  kIncoming,
  kOutgoing,
  kTransferred,
  kBrowsingTime,
  // Measures of the e-mail addresses collection, compared by its own code.
  kSent,
  kReceived,
  kSize,
};

// When a most-active row is added: always, or when the collection's total
// of that value is above 0.
enum class TDimensionCondition : uint8_t {
  kAlways,
  kBrowsingTime,
  kIncoming,
  kOutgoing,
  kTransferred,
};

// How the view orders its name column.
enum class TNameOrder : uint8_t { kText, kNumber };

struct TDimensionPrimary {
  // A format with one "%s", the collection's noun.
  std::string_view caption;
  TDimensionMeasure measure;
  // The overview kind of the value shown: 0 incoming, 1 outgoing,
  // 2 transferred, 3 time, 4 hits.
  uint8_t kind;
  TDimensionCondition condition;
};

struct TDimensionRow {
  std::string_view collection;  // the class name, "TUsers"
  std::string_view item;
  std::string_view view;         // empty: no view class
  std::string_view filter;       // for one item
  std::string_view list_filter;  // for a list of items; may equal `filter`
  // Filters left out of the class factory.
  bool filters_registered;
  const char* default_name;
  const char* default_description;
  TDimensionKind kind;
  // Empty for a dimension fed hits; else the default name of the collection
  // it is derived from.
  std::string_view source;
  uint32_t protocol_mask;
  bool shown_by_default;
  bool is_detail;
  std::span<const TDimensionPrimary> primaries;
  TNameOrder name_order;
  // The caption of the Hits column: "Hits", or "Messages" for mail.
  std::string_view hits_caption;

  bool IsHitFed() const { return source.empty(); }
};

// Every dimension, in the order the analysis offers them.
std::span<const TDimensionRow> DimensionRows();
// The row of a collection class, or none.
const TDimensionRow* FindDimension(std::string_view collection_class);
// The row of a collection class; raises ESummaries when the class has none.
const TDimensionRow& DimensionRow(std::string_view collection_class);

// The class record of a dimension class: the table's answers with the
// class's own ItemClass.
template <class T>
TSummariesClassInfo DimensionClassInfo(std::string_view class_name) {
  const TDimensionRow& row = DimensionRow(class_name);
  return {T::ClassInfo(),         &T::ItemClass, row.protocol_mask, row.default_description,
          row.shown_by_default, row.is_detail, row.default_name};
}

// Declares a dimension collection class: SUMMARIES_CLASS with the class
// answers (DefaultName, DefaultDescription, ProtocolMask, ShownByDefault,
// IsDetail) from the dimension table. ItemClass stays the class's own.
#define DIMENSION_CLASS(Name, Parent)                                                    \
  SUMMARIES_CLASS_WITH(Name, Parent, ::DimensionClassInfo<Name>(#Name))                  \
  static const TDimensionRow& Dimension() {                                              \
    static const TDimensionRow& row = ::DimensionRow(#Name);                             \
    return row;                                                                          \
  }                                                                                      \
  static uint32_t ProtocolMask() { return Dimension().protocol_mask; }                   \
  static const char* DefaultDescription() { return Dimension().default_description; }    \
  static bool ShownByDefault() { return Dimension().shown_by_default; }                  \
  static bool IsDetail() { return Dimension().is_detail; }                               \
  bool IsHitFed() const override { return Dimension().IsHitFed(); }                      \
  std::string GetSourceName() const override { return std::string(Dimension().source); }

// The comparison of two items a most-active row ranks by; none for the
// e-mail measures, which their collection compares itself.
TItemCompare DimensionComparer(TDimensionMeasure measure);

// Adds the row's most-active rows whose condition holds for `collection`.
// `comparer` gives the comparison of a measure (DimensionComparer when
// none); a row without a comparison is skipped.
void AddDimensionPrimaries(TSummaries& collection, TPrimaries& primaries,
                           const TDimensionRow& row,
                           TItemCompare (*comparer)(TDimensionMeasure) = nullptr);
