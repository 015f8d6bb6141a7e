/*
 * Looks up format entries by input name through one search key, renamed for each ForceName call
 * and reused.
 */
#include "loader/FormatHashes.h"

void TFormatHashable::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  format_ = nullptr;
}

TFormatHash::TFormatHash() { SetSearchKey(new TFormatHashable()); }

TFormatHashable& TFormatHash::ForceName(std::string_view name) {
  SearchKey()->SetName(name);
  return *static_cast<TFormatHashable*>(TAdvStringHash::Force(SearchKey()));
}
