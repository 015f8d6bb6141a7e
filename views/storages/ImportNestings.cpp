#include "views/storages/ImportNestings.h"

void TImportNesting::EndImport() {
  ++end_depth_;
  try {
    steps_.ShowImportStatus();
    steps_.KeepSynopsis();
    int32_t answer = steps_.ShowInputsSummary();
    // Reviewing the issues brings the summary back, until another answer.
    while (answer == static_cast<int32_t>(TSummaryAnswer::Review)) {
      steps_.ShowImportIssues();
      steps_.RestoreSynopsis();
      answer = steps_.ShowInputsSummary();
    }
    if (answer == static_cast<int32_t>(TSummaryAnswer::Continue)) {
      RunCheck(false);
    } else if (answer == static_cast<int32_t>(TSummaryAnswer::ContinueIgnore)) {
      RunCheck(true);
    }
  } catch (...) {
    steps_.ClearInputModule();
    if (end_depth_ == 1) steps_.EndImportAction();
    --end_depth_;
    throw;
  }
  steps_.ClearInputModule();
  if (end_depth_ == 1) steps_.EndImportAction();
  --end_depth_;
}

void TImportNesting::RunCheck(bool ignore_limit) {
  steps_.LeaveBusyLevel();
  RunImport([&] { steps_.RunChecks(ignore_limit); });
}

void TImportNesting::EndAfterFailure() noexcept {
  try {
    EndImport();
  } catch (...) {
    // The work's own failure goes on to the caller; the busy state and the
    // module were given back above whatever the ending raised.
  }
}
