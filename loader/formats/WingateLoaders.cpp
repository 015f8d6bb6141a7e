/*
 * Owns the table of requests waiting for their traffic and lends it to each Wingate format it
 * prepares, so a request read in one import can meet its traffic in the next. The table is saved
 * with the loader, and Reset empties it, after which traffic for those requests gives no hit.
 */
#include "loader/formats/WingateLoaders.h"

#include "foundation/persistence/AdvFilers.h"
#include "loader/formats/WingateFormats.h"

namespace {

TRef<TAdvStringMatch> NewWingateTable() {
  TRef<TAdvStringMatch> table = MakeRef<TAdvStringMatch>();
  table->SetSorted(true);
  return table;
}

}  // namespace

TWingateLoader::TWingateLoader() : table_(NewWingateTable()) {
  RegisterFormat<TWingateFormat>();
  DateParser().SetIndices("M/D/Y");
}

void TWingateLoader::PrepareFormat(TFormat& format) {
  inherited::PrepareFormat(format);
  if (auto* wingate = AdvCast<TWingateFormat>(&format)) {
    wingate->Lend(table_.get(), traffic_, use_internal_);
  }
}

void TWingateLoader::Reset() {
  inherited::Reset();
  table_->Clear();
}

void TWingateLoader::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<TWingateLoader>(source)) {
    // The entries go into this loader's own table object, so formats already linked to it keep
    // working on the same one.
    table_->Assign(other->table_.get());
    traffic_ = other->traffic_;
    use_internal_ = other->use_internal_;
  }
}

void TWingateLoader::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Table").DefineObject(table_);
  filer.Field("Traffic").DefineBoolean(traffic_);
  filer.Field("UseInternal").DefineBoolean(use_internal_);
  // A stored nil (a damaged file) leaves an empty table; a stored one is
  // searched by key.
  if (!table_) table_ = NewWingateTable();
  table_->SetSorted(true);
}
