/*
 * Copies the three toolbar choices from another object and names them for a filer, base class
 * first; Assign casts unchecked, so its source must be a TToolbarSettings.
 */
#include "reports/tasks/ToolbarSettings.h"

#include "foundation/persistence/AdvFilers.h"

void TToolbarSettings::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  auto* other = static_cast<const TToolbarSettings*>(source);
  Location = other->Location;
  Size = other->Size;
  Captions = other->Captions;
}

void TToolbarSettings::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Location").DefineEnumerated(Location);
  filer.Field("Size").DefineEnumerated(Size);
  filer.Field("Captions").DefineEnumerated(Captions);
}
