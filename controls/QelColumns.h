#pragma once

// The column model of the list view: one TQelColumn per column and the
// TQelColumns of a view, with whether it shows a header and a footer row.
// Qt-free.
//
// Stored form (a TQelColumn's Define, in this order):
//   "Header" string, "Footer" string, "Width" int32, "Visible" boolean,
//   "Horizontal" enumerated, "Vertical" enumerated, "Image" int32,
//   "Order" enumerated, "Hint" boolean
// TQelColumns: inside its group, its items (each an "Item[<index>]" group
// holding the column as TAdvList stores it), then "Header" boolean and
// "Footer" boolean:
//   columns := Begin { Begin column End } Header Footer End

#include <cstdint>
#include <string>

#include "controls/QelItems.h"
#include "foundation/collections/AdvLists.h"

class TQelColumn : public TAdvPersistent {
  ADV_CLASS(TQelColumn, TAdvPersistent)

  std::string Header;    // header text (cell markup allowed)
  std::string Footer;    // footer text (cell markup allowed)
  int32_t Width = 80;    // pixels
  bool Visible = true;   // a hidden column takes no room anywhere
  TQelHAlign Horizontal = TQelHAlign::Left;
  TQelVAlign Vertical = TQelVAlign::Center;
  int32_t Image = -1;    // image index, kept and stored
  TQelSortOrder Order = TQelSortOrder::None;  // shown by the header arrow
  bool Hint = true;      // a cut-off cell shows its whole text as a hint
  // The user gave Width by dragging or double-clicking the column's edge:
  // fitting to the contents leaves it (TQelView::FitColumnsToContents).
  // Not stored; the owner clears it when the column shows something else.
  bool UserSized = false;

  // Copies all nine fields and UserSized.
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
  // All nine fields equal (texts compared case-sensitively).
  bool SameAs(const TQelColumn& other) const;
};

class TQelColumns : public TAdvList {
  ADV_CLASS(TQelColumns, TAdvList)

  bool Header = true;  // the view shows a header row
  bool Footer = true;  // the view shows a footer row

  TQelColumn* GetColumn(int32_t index) const {
    return static_cast<TQelColumn*>(GetObject(index));
  }
  // A new column with the defaults, added at the end; borrowed.
  TQelColumn* AddColumn();

  // A column already sorted Ascending or Descending flips to the other
  // order; otherwise every column's order becomes None and `column` gets
  // `order`. `column` is an index.
  void SortByColumn(int32_t column, TQelSortOrder order);
  // The highest index whose order is not None; -1 when none.
  virtual int32_t SortColumn() const;
  // The sort column's direction (+1, or -1 for Descending); +1 when none.
  virtual int32_t SortDirection() const;

  // Equal counts and every column SameAs its counterpart.
  bool SameAs(const TQelColumns& other) const;

  const TAdvClassInfo& ItemClass() const override { return TQelColumn::ClassInfo(); }
  // The columns and both flags.
  void Assign(const TAdvObject* source) override;
  // The items, then the two flags (the stored form above).
  void Save(TAdvFiler& filer) override;
  void Load(TAdvFiler& filer) override;

 private:
  void DefineFlags(TAdvFiler& filer);
};
