/*
 * Holds one sorted table and lends it to each Wingate-based format it prepares, with dates set to
 * "M/D/Y".
 */
#include "loader/formats/InterquickLoaders.h"

#include "loader/formats/InterquickFormats.h"

namespace {

TRef<TAdvStringMatch> NewInterquickTable() {
  TRef<TAdvStringMatch> table = MakeRef<TAdvStringMatch>();
  table->SetSorted(true);
  return table;
}

}  // namespace

TInterquickLoader::TInterquickLoader() : table_(NewInterquickTable()) {
  RegisterFormat<TInterquickFormat>();
  DateParser().SetIndices("M/D/Y");
}

void TInterquickLoader::PrepareFormat(TFormat& format) {
  inherited::PrepareFormat(format);
  if (auto* wingate = AdvCast<TWingateFormat>(&format)) {
    // The last argument passes on the format's own present setting, not a choice made here.
    wingate->Lend(table_.get(), true, wingate->UseInternal());
  }
}
