#pragma once

// Table sources: the row-and-column view that every document writer reads.
// A writer takes the columns and their layout, then walks the rows:
//
//   source.First();
//   while (source.More()) {
//     for each column i whose Visible is set, in order: source.GetText(i);
//     source.Next();
//   }
//
// with a header row of the visible columns' titles before the rows when
// ShowHeader is set, and a footer row of their footers after them when
// ShowFooter is set. Concrete sources derive from TAdvTable and supply the
// rows; the base has none.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"

// The horizontal alignment of a column's cells.
enum class TAdvAlignment : uint8_t { Left = 0, Right = 1, Center = 2 };

// "left", "right" or "center", as the HTML writer writes it.
const char* AlignmentName(TAdvAlignment alignment);

class TAdvColumn : public TAdvObject {
  ADV_CLASS(TAdvColumn, TAdvObject)

  TAdvColumn() = default;

  TAdvAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAdvAlignment alignment) { alignment_ = alignment; }
  // The header text.
  const std::string& Title() const { return title_; }
  void SetTitle(std::string_view title) { title_.assign(title); }
  // The text under the column after the rows.
  const std::string& Footer() const { return footer_; }
  void SetFooter(std::string_view footer) { footer_.assign(footer); }
  // Invisible columns are skipped by the writers; true from construction.
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  // A width such as "25%" (HTML) or a number of characters (plain text).
  const std::string& Width() const { return width_; }
  void SetWidth(std::string_view width) { width_.assign(width); }
  // The width as a number of characters; 0 when it is not an integer.
  int32_t WidthCharacters() const;

  // Copies the alignment, title, footer, visibility and width.
  void Assign(const TAdvObject* source) override;

 private:
  TAdvAlignment alignment_ = TAdvAlignment::Left;
  std::string title_;
  std::string footer_;
  bool visible_ = true;
  std::string width_;
};

class TAdvColumns : public TAdvList {
  ADV_CLASS(TAdvColumns, TAdvList)

  TAdvColumns() = default;

  TAdvColumn* GetColumn(int32_t index) const { return static_cast<TAdvColumn*>(GetObject(index)); }

  // The table's overall width; "100%" from construction.
  const std::string& Width() const { return width_; }
  void SetWidth(std::string_view width) { width_.assign(width); }
  // The writers put a header row of the titles; true from construction.
  bool ShowHeader() const { return show_header_; }
  void SetShowHeader(bool show) { show_header_ = show; }
  // The writers put a footer row of the footers; true from construction.
  bool ShowFooter() const { return show_footer_; }
  void SetShowFooter(bool show) { show_footer_ = show; }

  // A new visible column at the end; borrowed.
  TAdvColumn* AddColumn();
  // The column at `index` (>= 0), appending invisible columns until it
  // exists; borrowed.
  TAdvColumn* ForceColumn(int32_t index);
  // The place of the last column with the title (ignoring case), or -1.
  int32_t IndexByTitle(std::string_view title) const;
  int32_t VisibleCount() const;
  // Gives every column the width "<100 div count>%"; nothing without columns.
  void EqualWidths();

  const TAdvClassInfo& ItemClass() const override { return TAdvColumn::ClassInfo(); }
  // The columns (as clones), the width and both flags.
  void Assign(const TAdvObject* source) override;

 private:
  std::string width_ = "100%";
  bool show_header_ = true;
  bool show_footer_ = true;
};

class TAdvTable : public TAdvObject {
  ADV_CLASS(TAdvTable, TAdvObject)

  TAdvTable();

  // The columns; owned by the table.
  TAdvColumns* Columns() const { return columns_.get(); }
  int32_t GetColumnCount() const { return columns_->Count(); }
  // Appends visible columns, or deletes columns from the end, until there
  // are `count`.
  virtual void SetColumnCount(int32_t count);

  // The style name of the current row ("RowEven", "RowOdd") for writers that
  // style rows; empty in the base.
  const std::string& RowClass() const { return row_class_; }
  void SetRowClass(std::string_view row_class) { row_class_.assign(row_class); }

  // The value of a cell of the current row; 0 in the base.
  virtual double GetNumber(int32_t column);
  // The text of a cell of the current row: FormatNumber of GetNumber.
  virtual std::string GetText(int32_t column);
  // To the first row; nothing in the base.
  virtual void First() {}
  // To the next row; nothing in the base.
  virtual void Next() {}
  // A current row exists; false in the base (no rows).
  virtual bool More() { return false; }
  // A cell value as text: RealToString in the base.
  virtual std::string FormatNumber(int32_t column, double value);

 private:
  TRef<TAdvColumns> columns_;
  std::string row_class_;
};

// A list of table sources.
class TAdvTables : public TAdvList {
  ADV_CLASS(TAdvTables, TAdvList)

  TAdvTables() = default;

  TAdvTable* GetTable(int32_t index) const { return static_cast<TAdvTable*>(GetObject(index)); }
  const TAdvClassInfo& ItemClass() const override { return TAdvTable::ClassInfo(); }
};
