/*
 * Brackets bulk changes between the raise and lower calls of an optional hook, and turns an
 * exception into a failure line and a false result. Attempt works through Guarded, so the guard is
 * already lowered when the failure is reported.
 */
#include "app/modules/SharedDocumentModules.h"

#include "foundation/support/AdvEncodings.h"
#include "model/selection/Aliases.h"

namespace {

constexpr uint8_t kFailureStyle = 7;

}  // namespace

void TSharedDocumentModule::Guarded(const std::function<void()>& work) {
  if (on_updating_) on_updating_(true);
  try {
    work();
  } catch (...) {
    if (on_updating_) on_updating_(false);
    throw;
  }
  if (on_updating_) on_updating_(false);
}

bool TSharedDocumentModule::Attempt(const std::string& failure,
                                    const std::function<void()>& work) {
  try {
    Guarded(work);
    return true;
  } catch (...) {
    Report(failure, kFailureStyle);
    return false;
  }
}

std::string TSharedDocumentModule::FileLine(const char* text, const std::string& file) {
  return std::string(text) + " <b>" + EncodeHTML(file) + ".</b>";
}

void TSharedDocumentModule::ReplaceAliases(TAliases& target, const TAliases& source) {
  TUpdateScope update(target);
  target.Clear();
  // The target was emptied first, so `source` must be another object, or nothing would be left to
  // copy.
  for (int32_t i = 0; i < source.GetCount(); ++i) target.Add(AdvClone(source.GetAlias(i)));
}
