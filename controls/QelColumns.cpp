/*
 * Implements copying, comparing, sorting marks and storage for the list view's columns. The sort
 * state has no field of its own: it is read from the Order of the columns, which SortByColumn
 * changes without moving any rows. Saving and loading share the Define methods, so the sequence of
 * fields there is the stored format, and Save and Load must keep the same nesting of groups.
 */
#include "controls/QelColumns.h"

#include "foundation/persistence/AdvFilers.h"

// ---- TQelColumn

void TQelColumn::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // The cast is unchecked: source must be a TQelColumn.
  const auto* column = static_cast<const TQelColumn*>(source);
  Header = column->Header;
  Footer = column->Footer;
  Width = column->Width;
  Visible = column->Visible;
  Horizontal = column->Horizontal;
  Vertical = column->Vertical;
  Image = column->Image;
  Order = column->Order;
  Hint = column->Hint;
  UserSized = column->UserSized;
}

void TQelColumn::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Header").DefineString(Header);
  filer.Field("Footer").DefineString(Footer);
  filer.Field("Width").DefineInteger(Width);
  filer.Field("Visible").DefineBoolean(Visible);
  filer.Field("Horizontal").DefineEnumerated(Horizontal);
  filer.Field("Vertical").DefineEnumerated(Vertical);
  filer.Field("Image").DefineInteger(Image);
  filer.Field("Order").DefineEnumerated(Order);
  filer.Field("Hint").DefineBoolean(Hint);
}

// UserSized is left out, so columns differing only in that flag count as the same.
bool TQelColumn::SameAs(const TQelColumn& other) const {
  return Header == other.Header && Footer == other.Footer && Width == other.Width &&
         Visible == other.Visible && Horizontal == other.Horizontal &&
         Vertical == other.Vertical && Image == other.Image && Order == other.Order &&
         Hint == other.Hint;
}

// ---- TQelColumns

TQelColumn* TQelColumns::AddColumn() {
  auto* column = new TQelColumn();
  Add(column);
  return column;
}

void TQelColumns::SortByColumn(int32_t column, TQelSortOrder order) {
  TQelColumn* target = GetColumn(column);
  // For a column already sorted, the order argument is ignored: asking for Ascending on an
  // Ascending column makes it Descending. The other columns are reset only when the sort moves to
  // an unsorted column.
  switch (target->Order) {
    case TQelSortOrder::Ascending:
      target->Order = TQelSortOrder::Descending;
      return;
    case TQelSortOrder::Descending:
      target->Order = TQelSortOrder::Ascending;
      return;
    case TQelSortOrder::None:
      break;
  }
  for (int32_t i = 0; i < Count(); ++i) GetColumn(i)->Order = TQelSortOrder::None;
  target->Order = order;
}

int32_t TQelColumns::SortColumn() const {
  for (int32_t i = Count() - 1; i >= 0; --i) {
    if (GetColumn(i)->Order != TQelSortOrder::None) return i;
  }
  return -1;
}

int32_t TQelColumns::SortDirection() const {
  const int32_t column = SortColumn();
  return column < 0 ? 1 : QelSortDirection(GetColumn(column)->Order);
}

bool TQelColumns::SameAs(const TQelColumns& other) const {
  if (Count() != other.Count()) return false;
  for (int32_t i = 0; i < Count(); ++i) {
    if (!GetColumn(i)->SameAs(*other.GetColumn(i))) return false;
  }
  return true;
}

void TQelColumns::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* columns = static_cast<const TQelColumns*>(source);
  Header = columns->Header;
  Footer = columns->Footer;
}

void TQelColumns::DefineFlags(TAdvFiler& filer) {
  filer.Field("Header").DefineBoolean(Header);
  filer.Field("Footer").DefineBoolean(Footer);
}

void TQelColumns::Save(TAdvFiler& filer) {
  filer.DefineBegin();
  Define(filer);
  for (int32_t i = 0; i < Count(); ++i) {
    const std::string key = ItemKey(i);
    filer.Field(key).DefineBegin();
    DefineItem(filer, i);
    filer.Field(key).DefineEnd();
  }
  // The flags must follow the items, because Load takes the first boolean as the end of the
  // columns.
  DefineFlags(filer);
  filer.DefineEnd();
}

void TQelColumns::Load(TAdvFiler& filer) {
  // Emptying the list first makes Count start at 0, so the keys built below run in the same
  // sequence as those Save wrote.
  Clear();
  filer.DefineBegin();
  Define(filer);
  // Items are groups; the flags after them are booleans.
  for (TAdvFilerType next = filer.Peek();
       next != TAdvFilerType::Boolean && next != TAdvFilerType::End; next = filer.Peek()) {
    const int32_t index = Count();
    const std::string key = ItemKey(index);
    filer.Field(key).DefineBegin();
    // The column must be in the list before DefineItem can fill it by index. If reading fails,
    // that half-read column is removed and the exception passed on, while columns read earlier
    // stay.
    InternalInsert(index);
    try {
      DefineItem(filer, index);
    } catch (...) {
      InternalDelete(index);
      throw;
    }
    filer.Field(key).DefineEnd();
  }
  DefineFlags(filer);
  filer.DefineEnd();
}
