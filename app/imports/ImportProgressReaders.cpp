/*
 * Sums the byte positions, hits and begun inputs of the engine's actions into one snapshot, and
 * turns such a snapshot into the line shown to the user.
 */
#include "app/imports/ImportProgressReaders.h"

#include <algorithm>
#include <cmath>

#include "app/imports/CheckActions.h"
#include "foundation/support/AdvConversions.h"

TImportProgress TImportProgressReader::Read() const {
  TImportProgress progress;
  progress.inputs = inputs_;
  int64_t position = 0;
  int64_t total = 0;
  // The actions are fixed for the run; each one's counters are atomic.
  for (int32_t i = 0; i < engine_.Actions()->Count(); ++i) {
    TCheckAction* action = engine_.GetCheckAction(i);
    position += action->Position();
    total += action->Total();
    progress.hits += action->GetTotal();
    progress.inputs_begun += action->GetCount();
  }
  // With no bytes to read the fraction stays 0 rather than dividing by zero.
  if (total > 0) {
    progress.fraction = std::clamp(static_cast<double>(position) / static_cast<double>(total), 0.0, 1.0);
  }
  progress.limit_reached = engine_.LimitReached();
  return progress;
}

std::string TImportProgressReader::Caption(const TImportProgress& progress) {
  std::string text = "Reading";
  if (progress.inputs > 0) {
    // Before a worker has taken an input the count is 0, which the clamp shows as "input 1 of 5".
    const int32_t current = std::clamp(progress.inputs_begun, 1, progress.inputs);
    text += " input " + std::to_string(current) + " of " + std::to_string(progress.inputs);
  }
  // Rounded down, so 0.999 shows as 99% and 100% waits for the last byte.
  text += ": " + RealToStringNumber(static_cast<double>(progress.hits), 0) + " hits (" +
          std::to_string(static_cast<int>(std::floor(progress.fraction * 100.0))) + "%)";
  return text;
}
