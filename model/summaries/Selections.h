#pragma once

// TSelection: which items of a summary a report element shows: all of them,
// the top or bottom N by a column, named items, items whose names match
// masks, or items whose column value reaches a threshold.
//
// Stored form (Define): TAdvPersistent's fields, then
//   "Style" Enumerated, "Keep" Integer, "Column" Integer, "Direction"
//   Integer, "Names" Object, "Filters" Object, "Exact" Boolean,
//   "Value" Real
// In tagged binary files "Value" is optional (files written before it end
// after "Exact"), and a String may follow it (a field of older files), which
// is read and dropped. Other filers always have "Value".

#include <cstdint>
#include <string>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/persistence/AdvPersistents.h"
#include "model/selection/AdvMasks.h"

enum class TSelectionStyle : uint8_t {
  All = 0,
  TopOrBottom = 1,
  Selected = 2,
  Matched = 3,
  Filtered = 4
};

class TSelection : public TAdvPersistent {
  ADV_CLASS(TSelection, TAdvPersistent)

  TSelection();

  TSelectionStyle Style() const { return style_; }
  void SetStyle(TSelectionStyle style) { style_ = style; }
  // Items kept by TopOrBottom.
  int32_t Keep() const { return keep_; }
  void SetKeep(int32_t keep) { keep_ = keep; }
  // The column ranked or compared; -1 for the view's default.
  int32_t Column() const { return column_; }
  void SetColumn(int32_t column) { column_ = column; }
  // -1 top (largest first), 1 bottom.
  int32_t Direction() const { return direction_; }
  void SetDirection(int32_t direction) { direction_ = direction; }
  // Item names of Selected. Owned.
  TAdvStrings& Names() const { return *names_; }
  // Mask texts of Matched. Owned.
  TAdvStrings& Filters() const { return *filters_; }
  // The threshold of Filtered.
  double Value() const { return value_; }
  void SetValue(double value) { value_ = value; }
  // Kept and stored with the selection.
  bool Exact() const { return exact_; }
  void SetExact(bool exact) { exact_ = exact; }

  // The defaults, except Exact.
  virtual void Clear();
  virtual void SelectAll() { style_ = TSelectionStyle::All; }
  virtual void SelectTop(int32_t count);
  virtual void SelectBottom(int32_t count);
  virtual void SelectNames(const TAdvStrings& names);
  virtual void SelectMatching(std::string_view mask);
  // The style has what it needs (a count, names, masks or a threshold).
  virtual bool IsValid() const;
  // The masks of Filters, rebuilt in order; raises for an invalid mask.
  virtual TAdvMasks& GetMasks();
  // A format taking the summary's noun for `count` items ("Top 10 %s").
  virtual void GetCaption(int32_t count, std::string& text) const;

  // Style, Keep, Column, Direction, Names, Filters and Value; not the masks
  // nor Exact.
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  TSelectionStyle style_ = TSelectionStyle::All;
  int32_t keep_ = 5;
  int32_t column_ = -1;
  int32_t direction_ = 1;
  TRef<TAdvStrings> names_;
  TRef<TAdvStrings> filters_;
  TRef<TAdvMasks> masks_;
  double value_ = 0;
  bool exact_ = false;
};
