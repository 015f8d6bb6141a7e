/*
 * Runs an edit between the module's two updating events and reports a change.
 */
#include "views/docks/SharedDocumentEdits.h"

#include "app/modules/SharedDocumentModules.h"

bool EditSharedDocument(TSharedDocumentModule* module, const std::function<bool()>& edit) {
  if (!module) return false;
  const TSharedDocumentModule::TUpdatingEvent& updating = module->OnUpdating();
  if (updating) updating(true);
  struct TLowerSharedGuard {
    const TSharedDocumentModule::TUpdatingEvent& updating;
    ~TLowerSharedGuard() {
      if (updating) updating(false);
    }
  } lower{updating};
  const bool changed = edit();
  // Called before `lower` goes out of scope, so the change is marked while the guard is still
  // raised.
  if (changed) module->Changed();
  return changed;
}
