#include "model/summaries/Locations.h"

#include "foundation/persistence/AdvFilers.h"

void TLocation::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  parts_->Assign(static_cast<const TLocation*>(source)->parts_.get());
}

void TLocation::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Parts").DefineObject(parts_);
}
