/*
 * Describes the columns of a table and turns its cell values into text. A table holds one column
 * list, which it grows or cuts to the wanted count, and GetText takes a cell's value from
 * GetNumber and passes it through FormatNumber.
 */
#include "foundation/collections/AdvTables.h"

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"

const char* AlignmentName(TAdvAlignment alignment) {
  switch (alignment) {
    case TAdvAlignment::Right:
      return "right";
    case TAdvAlignment::Center:
      return "center";
    case TAdvAlignment::Left:
      // Leaves the switch for the shared return, which also answers for a value outside the
      // enumeration.
      break;
  }
  return "left";
}

// ---- TAdvColumn

int32_t TAdvColumn::WidthCharacters() const { return StringToIntegerDefault(width_, 0); }

void TAdvColumn::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TAdvColumn>(source);
  // A source of another class is refused before any of the fields below change.
  if (!other) throw EAdvAssign(this, source);
  alignment_ = other->alignment_;
  title_ = other->title_;
  footer_ = other->footer_;
  visible_ = other->visible_;
  width_ = other->width_;
}

// ---- TAdvColumns

TAdvColumn* TAdvColumns::AddColumn() {
  // Add answers the place it used, so the column is fetched from there and not assumed to be last.
  const int32_t index = Add(new TAdvColumn);
  return GetColumn(index);
}

TAdvColumn* TAdvColumns::ForceColumn(int32_t index) {
  // Only a negative index is an error; one past the end makes the list grow.
  if (index < 0) CheckIndex("ForceColumn", index);
  // With 2 columns and index 4, three hidden columns are added at 2, 3 and 4, the last being the
  // one returned.
  while (Count() <= index) {
    auto column = MakeRef<TAdvColumn>();
    column->SetVisible(false);
    Add(column.release());
  }
  return GetColumn(index);
}

int32_t TAdvColumns::IndexByTitle(std::string_view title) const {
  // Runs backwards, so of several columns with equal titles the last one is found.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    const TAdvColumn* column = GetColumn(i);
    if (column && StringCompareInsensitive(column->Title(), title) == 0) return i;
  }
  return -1;
}

int32_t TAdvColumns::VisibleCount() const {
  int32_t visible = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    const TAdvColumn* column = GetColumn(i);
    if (column && column->Visible()) ++visible;
  }
  return visible;
}

void TAdvColumns::EqualWidths() {
  if (Count() == 0) return;
  // Whole-number division: three columns get 33% each. Hidden columns count too, and the check
  // above prevents a division by zero.
  const std::string width = Format("%d%%", {100 / Count()});
  for (int32_t i = 0; i < Count(); ++i) {
    if (TAdvColumn* column = GetColumn(i)) column->SetWidth(width);
  }
}

void TAdvColumns::Assign(const TAdvObject* source) {
  const auto& other = AssignSource<TAdvColumns>(source);
  inherited::Assign(source);
  width_ = other.width_;
  show_header_ = other.show_header_;
  show_footer_ = other.show_footer_;
}

// ---- TAdvTable

TAdvTable::TAdvTable() : columns_(MakeRef<TAdvColumns>()) {}

void TAdvTable::SetColumnCount(int32_t count) {
  while (columns_->Count() < count) columns_->AddColumn();
  // SetCount is used only to cut the list; growing goes through AddColumn so that new places hold
  // real columns.
  if (columns_->Count() > count) columns_->SetCount(count);
}

double TAdvTable::GetNumber(int32_t /*column*/) { return 0; }

std::string TAdvTable::GetText(int32_t column) { return FormatNumber(column, GetNumber(column)); }

// The column is ignored here, so all columns share one number format.
std::string TAdvTable::FormatNumber(int32_t /*column*/, double value) {
  return RealToString(value);
}
